/*
 * Checks which lines reach a LogHook, a callback that stays registered as long as its object lives
 * and is handed the level and the finished text of a line. Hooks record what they get, and the
 * tests compare that with what was written through Log or straight through spdlog. The level
 * belongs to the whole process, so a test that changes it has to put it back.
 */
#include "engine/platform/Log.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <optional>
#include <thread>
#include <vector>

namespace {

using engine::Log;
using engine::LogHook;
using engine::LogLevel;

struct Line {
    LogLevel level;
    std::string text;
    bool operator==(const Line&) const = default;
};

TEST(Log, HooksSeeLinesAtOrAboveTheLevel) {
    std::vector<Line> seen;
    LogHook hook([&](LogLevel level, std::string_view text) { seen.push_back({level, std::string(text)}); });
    Log::SetLevel(LogLevel::Info);
    Log::Debug("hidden {}", 1);
    Log::Info("信息：{}", "加载");
    Log::Warn("careful");
    Log::Error("broken {}/{}", "pages.pagehero.ab", "pagehero");
    Log::SetLevel(LogLevel::Error);
    Log::Warn("now hidden");
    // Back to Info, since the level outlives this test and later ones count Info lines and expect
    // Debug ones hidden.
    Log::SetLevel(LogLevel::Info);
    EXPECT_EQ(seen, (std::vector<Line>{{LogLevel::Info, "信息：加载"},
                                       {LogLevel::Warn, "careful"},
                                       {LogLevel::Error, "broken pages.pagehero.ab/pagehero"}}));
}

TEST(Log, LinesWrittenThroughSpdlogReachTheHooksToo) {
    std::vector<Line> seen;
    LogHook hook([&](LogLevel level, std::string_view text) { seen.push_back({level, std::string(text)}); });
    spdlog::error("rig line {}: {}", 3, "unknown bone");
    spdlog::debug("below the level");
    EXPECT_EQ(seen, (std::vector<Line>{{LogLevel::Error, "rig line 3: unknown bone"}}));
}

TEST(Log, AGoneHookSeesNothingAndAHookMayRemoveItself) {
    int outer = 0;
    std::optional<LogHook> self;
    int selfCalls = 0;
    {
        LogHook hook([&](LogLevel, std::string_view) { ++outer; });
        self.emplace([&](LogLevel, std::string_view) {
            ++selfCalls;
            // This destroys the hook whose lambda is running, so nothing after it may touch the
            // captures. The count is raised first, and "two" then finds no hook left.
            self.reset();
        });
        Log::Info("one");
    }
    Log::Info("two");
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(selfCalls, 1);
}

TEST(Log, ALineWrittenInsideAHookDoesNotComeBack) {
    int calls = 0;
    // Error passes the level, so if the inner line came back the hook would call itself without
    // end.
    LogHook hook([&](LogLevel, std::string_view) {
        ++calls;
        Log::Error("from inside");
    });
    Log::Error("outside");
    EXPECT_EQ(calls, 1);
}

TEST(Log, ManyThreadsWriteWholeLines) {
    std::mutex mutex;
    std::vector<std::string> seen;
    LogHook hook([&](LogLevel, std::string_view text) {
        std::lock_guard lock(mutex);
        seen.emplace_back(text);
    });
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            // Debug lies below the level, so just the Info lines count: 4 threads times 50 give
            // the 200 expected.
            for (int i = 0; i < 50; ++i) Log::Debug("x"), Log::Info("thread {} line {}", t, i);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
