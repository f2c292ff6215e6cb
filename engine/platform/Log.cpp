#include "engine/platform/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct HookEntry {
    int id;
    std::shared_ptr<LogHook::Callback> callback;
};

struct LogState {
    // Recursive, because a hook may remove itself or another hook while it runs.
    std::recursive_mutex mutex;
    std::vector<HookEntry> hooks;
    int nextId = 1;
    std::shared_ptr<spdlog::logger> sink;

    LogState() {
        // Not registered with spdlog, so that no other logger's name can clash with it.
        sink = std::make_shared<spdlog::logger>("velkor",
                                                std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        sink->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        sink->set_level(spdlog::level::trace);
    }
};

LogState& State() {
    // Never destroyed, so that destructors of other statics may still write at exit.
    static LogState* state = new LogState;
    return *state;
}

std::atomic<LogLevel> currentLevel{LogLevel::Info};
thread_local bool insideHook = false;

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warn:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Off:
            break;
    }
    return spdlog::level::off;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (!Enabled(level)) return;
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sink->log(ToSpd(level), "{}", message);
    if (insideHook) return;
    // A copy, so that hooks added or removed by a callback leave this pass alone; a hook removed
    // meanwhile is skipped by the id check.
    std::vector<HookEntry> hooks = state.hooks;
    insideHook = true;
    for (const HookEntry& entry : hooks) {
        bool live = std::any_of(state.hooks.begin(), state.hooks.end(),
                                [&](const HookEntry& h) { return h.id == entry.id; });
        if (!live) continue;
        try {
            (*entry.callback)(level, message);
        } catch (...) {
            // A failing hook must not take the writer down with it.
        }
    }
    insideHook = false;
}

void Log::SetLevel(LogLevel level) {
    currentLevel.store(level);
}

LogLevel Log::Level() {
    return currentLevel.load();
}

LogHook::LogHook(Callback callback) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    id_ = state.nextId++;
    state.hooks.push_back({id_, std::make_shared<Callback>(std::move(callback))});
}

LogHook::~LogHook() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.hooks, [&](const HookEntry& h) { return h.id == id_; });
}

}  // namespace engine
