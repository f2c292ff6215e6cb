#pragma once
// What the socket and HTTP tests share: the log as lines, and waiting for another thread without
// sleeping.

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"

namespace net_test {

// Every log line written while it lives, from any thread.
class LogLines {
public:
    LogLines()
        : hook_([this](engine::LogLevel level, std::string_view line) {
              std::lock_guard lock(mutex_);
              lines_.push_back({level, std::string(line)});
          }) {}

    bool Contains(std::string_view part, engine::LogLevel min = engine::LogLevel::Debug) const {
        std::lock_guard lock(mutex_);
        for (const auto& [level, line] : lines_)
            if (level >= min && line.find(part) != std::string::npos) return true;
        return false;
    }
    int Errors() const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [level, line] : lines_) n += level == engine::LogLevel::Error;
        return n;
    }
    std::string All() const {
        std::lock_guard lock(mutex_);
        std::string all;
        for (const auto& [level, line] : lines_) all += line + "\n";
        return all;
    }

private:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    engine::LogHook hook_;
};

// Runs `step` until `done` holds or five seconds of real time have passed; gives `done()`.
template <class Step, class Done>
bool PollUntil(Step&& step, Done&& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        step();
        if (done()) return true;
        std::this_thread::yield();
    }
    return done();
}

}  // namespace net_test
