#pragma once
// The server's time and its timers. Game rules read the time only from here, so that a host
// that steps its own clock (the driver) gets the same run for the same seed and script.
//
// The clock either follows the system's time or moves only when the host advances it. Timers
// run on the thread that owns the game state, in the order of their due times (ties in the
// order they were set); a timer set while others run waits for the next round.

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace localserver {

class Clock {
public:
    // `manualStart`: milliseconds since 1970 at which a stepped clock starts; without it the
    // clock follows the system's time.
    Clock(boost::asio::io_context& io, std::optional<std::int64_t> manualStart);

    // Milliseconds since 1970.
    std::int64_t Now() const;
    // "yyyy-MM-dd HH:mm:ss" of Now() in UTC, as records carry times; the client reads such a
    // text as UTC, so durations counted from it come out right.
    std::string NowText() const;
    static std::string Format(std::int64_t millis);
    // Milliseconds since 1970 of such a text read as UTC; null for anything else.
    static std::optional<std::int64_t> Parse(std::string_view text);

    bool Manual() const { return manual_; }

    using TimerId = std::uint64_t;
    // Runs `fn` once the clock reaches `due`.
    TimerId At(std::int64_t due, std::function<void()> fn);
    TimerId After(std::int64_t millis, std::function<void()> fn) { return At(Now() + millis, std::move(fn)); }
    void Cancel(TimerId id);

    // A stepped clock only: moves the time on and runs what has come due.
    void Advance(std::int64_t millis);

    // Drops every timer; for shutting down.
    void Clear();

private:
    void RunDue();
    void Arm();

    boost::asio::steady_timer wake_;
    bool manual_;
    std::int64_t manualNow_ = 0;
    TimerId nextId_ = 1;
    // Keyed by (due, id): the order in which timers run.
    std::map<std::pair<std::int64_t, TimerId>, std::function<void()>> timers_;
};

// A task that runs again and again on a clock. The wait before each run is asked for anew each
// time, so that a reload of the tables may change it; a wait of 0 or less ends the repeating
// until the next Start. Runs on the thread that owns the clock.
class Repeat {
public:
    Repeat(Clock& clock, std::function<std::int64_t()> waitMillis, std::function<void()> run)
        : clock_(clock), waitMillis_(std::move(waitMillis)), run_(std::move(run)) {}
    void Start();
    void Stop();

private:
    void Next();

    Clock& clock_;
    std::function<std::int64_t()> waitMillis_;
    std::function<void()> run_;
    Clock::TimerId timer_ = 0;
    bool running_ = false;
};

}  // namespace localserver
