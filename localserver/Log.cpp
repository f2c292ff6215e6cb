/*
 * Passes each line to the installed sink or, when none is set, to standard error, one at a time
 * under a mutex, so a sink must not log itself.
 */
#include "localserver/Log.h"

#include <iostream>
#include <mutex>

namespace localserver {
namespace {

std::mutex mutex;
LogSink sink;

}  // namespace

void SetLogSink(LogSink s) {
    std::lock_guard lock(mutex);
    sink = std::move(s);
}

void Log(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex);
    if (sink) return sink(level, line);
    static constexpr const char* kNames[] = {"info", "warn", "error"};
    std::cerr << "[velkor-server " << kNames[static_cast<int>(level)] << "] " << line << '\n';
}

}  // namespace localserver
