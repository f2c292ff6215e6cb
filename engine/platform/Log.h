#pragma once

#include <fmt/format.h>

#include <functional>
#include <string_view>
#include <utility>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error, Off };

// The one log of the process. A line goes to standard error and then to every live LogHook,
// unless its level is below Log::SetLevel (default Info). It is spdlog's default logger, so lines
// written with spdlog directly go the same way. Any thread may write; lines are never torn or
// interleaved. A hook runs on the thread that wrote the line; a line written from inside a hook
// goes to standard error only, so a hook cannot recurse.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    template <class... A>
    static void Debug(fmt::format_string<A...> format, A&&... args) {
        if (Enabled(LogLevel::Debug)) Write(LogLevel::Debug, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    static void Info(fmt::format_string<A...> format, A&&... args) {
        if (Enabled(LogLevel::Info)) Write(LogLevel::Info, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    static void Warn(fmt::format_string<A...> format, A&&... args) {
        if (Enabled(LogLevel::Warn)) Write(LogLevel::Warn, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> format, A&&... args) {
        if (Enabled(LogLevel::Error)) Write(LogLevel::Error, fmt::format(format, std::forward<A>(args)...));
    }

    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static bool Enabled(LogLevel level) { return level >= Level() && level != LogLevel::Off; }
};

// Sees every line that the log lets through, for as long as it lives. Once the destructor has
// returned, the callback is not running and never runs again, so it may capture its owner.
class LogHook {
public:
    using Callback = std::function<void(LogLevel, std::string_view)>;

    explicit LogHook(Callback callback);
    ~LogHook();
    LogHook(const LogHook&) = delete;
    LogHook& operator=(const LogHook&) = delete;

private:
    int id_;
};

}  // namespace engine
