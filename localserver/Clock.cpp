/*
 * Keeps callbacks in a map ordered by due time and id, and runs them once that time is reached. On
 * a system clock, At stores a callback and Arm sets one asio timer for the earliest entry; its
 * handler calls RunDue, which runs the batch and arms again. A stepped clock is not armed: Advance
 * moves its time and calls RunDue directly. Repeat builds its repetition from single timers,
 * setting the next one after each run.
 */
#include "localserver/Clock.h"

#include <chrono>
#include <ctime>
#include <vector>

namespace localserver {

Clock::Clock(boost::asio::io_context& io, std::optional<std::int64_t> manualStart)
    : wake_(io), manual_(manualStart.has_value()), manualNow_(manualStart.value_or(0)) {}

std::int64_t Clock::Now() const {
    if (manual_) return manualNow_;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Clock::NowText() const {
    return Format(Now());
}

std::string Clock::Format(std::int64_t millis) {
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

std::optional<std::int64_t> Clock::Parse(std::string_view text) {
    // Exactly "yyyy-MM-dd HH:mm:ss", digits where digits belong.
    static constexpr std::string_view kShape = "0000-00-00 00:00:00";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    // tm counts years from 1900 and months from 0, so "2024-03-05" becomes 124, 2 and 5.
    std::tm parts{};
    parts.tm_year = number(0, 4) - 1900;
    parts.tm_mon = number(5, 2) - 1;
    parts.tm_mday = number(8, 2);
    parts.tm_hour = number(11, 2);
    parts.tm_min = number(14, 2);
    parts.tm_sec = number(17, 2);
    if (parts.tm_mon > 11 || parts.tm_mday < 1 || parts.tm_mday > 31 || parts.tm_hour > 23 ||
        parts.tm_min > 59 || parts.tm_sec > 59)
        return std::nullopt;
    return static_cast<std::int64_t>(timegm(&parts)) * 1000;
}

Clock::TimerId Clock::At(std::int64_t due, std::function<void()> fn) {
    TimerId id = nextId_++;
    // The id keeps timers with equal due times apart. Ids start at 1, which lets Repeat use 0 for
    // "no timer".
    timers_.emplace(std::pair{due, id}, std::move(fn));
    Arm();
    return id;
}

void Clock::Cancel(TimerId id) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first.second == id) {
            timers_.erase(it);
            return;
        }
    }
}

void Clock::Advance(std::int64_t millis) {
    if (!manual_ || millis < 0) return;
    manualNow_ += millis;
    RunDue();
}

void Clock::Clear() {
    timers_.clear();
    wake_.cancel();
}

void Clock::RunDue() {
    std::int64_t now = Now();
    // The batch is moved out before it runs, because a callback may call At or Cancel and change
    // timers_.
    std::vector<std::function<void()>> due;
    while (!timers_.empty() && timers_.begin()->first.first <= now) {
        due.push_back(std::move(timers_.begin()->second));
        timers_.erase(timers_.begin());
    }
    for (auto& fn : due) fn();
    Arm();
}

void Clock::Arm() {
    if (manual_ || timers_.empty()) return;
    std::int64_t wait = timers_.begin()->first.first - Now();
    // Setting a new expiry cancels the pending wait, whose handler then gets an error and does
    // nothing, so one wait at most is live. An overdue timer waits 0.
    wake_.expires_after(std::chrono::milliseconds(wait > 0 ? wait : 0));
    wake_.async_wait([this](const boost::system::error_code& ec) {
        if (!ec) RunDue();
    });
}

void Repeat::Start() {
    running_ = true;
    Next();
}

void Repeat::Stop() {
    running_ = false;
    if (timer_) clock_.Cancel(timer_);
    timer_ = 0;
}

void Repeat::Next() {
    const std::int64_t wait = waitMillis_();
    if (!running_ || wait <= 0) {
        timer_ = 0;
        return;
    }
    timer_ = clock_.After(wait, [this] {
        // Cancel can't reach a callback already moved into RunDue's batch, so a Stop from an
        // earlier one in that batch takes effect here.
        if (!running_) return;
        run_();
        Next();
    });
}

}  // namespace localserver
