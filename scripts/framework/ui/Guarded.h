#pragma once
// Runs a piece of game code that the framework calls back (a click handler, a reply, a timer, a
// tween's completion, a bus receiver) so that an exception ends only that call: it is logged as an
// error with `where` and its message, and the caller goes on. True when the call returned normally.

#include <exception>
#include <string_view>
#include <utility>

namespace scripts {

void LogCallbackException(std::string_view where, const char* what);

template <class F>
bool Guarded(std::string_view where, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        LogCallbackException(where, e.what());
    } catch (...) {
        LogCallbackException(where, nullptr);
    }
    return false;
}

}  // namespace scripts
