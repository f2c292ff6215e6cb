#include "engine/platform/Log.h"

#include <spdlog/sinks/base_sink.h>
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

LogLevel FromSpd(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace:
        case spdlog::level::debug:
            return LogLevel::Debug;
        case spdlog::level::info:
            return LogLevel::Info;
        case spdlog::level::warn:
            return LogLevel::Warn;
        case spdlog::level::err:
        case spdlog::level::critical:
            return LogLevel::Error;
        default:
            return LogLevel::Off;
    }
}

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

thread_local bool insideHook = false;

// Hands every line to the hooks. It does its own locking: a recursive mutex, because a hook may
// add or remove hooks while it runs, and its lines must not block on a lock the thread holds.
class HookSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    int Add(LogHook::Callback callback) {
        std::lock_guard lock(mutex_);
        int id = nextId_++;
        hooks_.push_back({id, std::make_shared<LogHook::Callback>(std::move(callback))});
        return id;
    }

    void Remove(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(hooks_, [&](const HookEntry& h) { return h.id == id; });
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (insideHook) return;
        std::lock_guard lock(mutex_);
        std::string_view text(msg.payload.data(), msg.payload.size());
        LogLevel level = FromSpd(msg.level);
        // A copy, so that hooks added or removed by a callback leave this pass alone; a hook
        // removed meanwhile is skipped by the id check.
        std::vector<HookEntry> hooks = hooks_;
        insideHook = true;
        for (const HookEntry& entry : hooks) {
            bool live = std::any_of(hooks_.begin(), hooks_.end(),
                                    [&](const HookEntry& h) { return h.id == entry.id; });
            if (!live) continue;
            try {
                (*entry.callback)(level, text);
            } catch (...) {
                // A failing hook must not take the writer down with it.
            }
        }
        insideHook = false;
    }
    void flush_() override {}

private:
    std::recursive_mutex mutex_;
    std::vector<HookEntry> hooks_;
    int nextId_ = 1;
};

struct LogState {
    std::shared_ptr<HookSink> hooks = std::make_shared<HookSink>();
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("velkor", spdlog::sinks_init_list{console, hooks});
        logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        logger->set_level(ToSpd(LogLevel::Info));
        // Code that writes through spdlog directly reaches the same lines and hooks.
        spdlog::set_default_logger(logger);
    }
};

LogState& State() {
    // Never destroyed, so that destructors of other statics may still write at exit.
    static LogState* state = new LogState;
    return *state;
}

std::atomic<LogLevel> currentLevel{LogLevel::Info};

// Made as the program starts, so that lines written through spdlog before the first Log call
// already go the same way.
const bool initialised = (State(), true);

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (!Enabled(level)) return;
    State().logger->log(ToSpd(level), "{}", message);
}

void Log::SetLevel(LogLevel level) {
    currentLevel.store(level);
    State().logger->set_level(ToSpd(level));
}

LogLevel Log::Level() {
    return currentLevel.load();
}

LogHook::LogHook(Callback callback) : id_(State().hooks->Add(std::move(callback))) {}

LogHook::~LogHook() {
    State().hooks->Remove(id_);
}

}  // namespace engine
