#pragma once
// The local server's log: one line per event, to standard error unless the host takes it.
// No line carries a password, a token, a session id or a frame's text.

#include <functional>
#include <string_view>

namespace localserver {

enum class LogLevel { Info, Warn, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces where lines go; an empty sink restores standard error. Set it before starting a server.
void SetLogSink(LogSink sink);
void Log(LogLevel level, std::string_view line);

}  // namespace localserver
