/*
 * Implements waiting on the engine's timers, waiting on a clock moved by hand, and the counted
 * loading spinner. In the stepped schedule, Add files an entry and Advance runs entries one at a
 * time, choosing afresh after each callback because callbacks may add or cancel work.
 */
#include "framework/net/Schedule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "framework/UniHelper.h"

namespace scripts {

namespace {
// A repeating entry runs at most once per this much time, however short its period.
constexpr double kShortestPeriod = 1e-3;
}  // namespace

ScheduleHandle EngineSchedule::After(float seconds, std::function<void()> fn) {
    engine::TimerHandle h =
        engine_.GetTimers().Timeout(std::move(fn), seconds, {}, engine_.Time().frameCount);
    return ScheduleHandle([h] { h.Dispose(); });
}

ScheduleHandle EngineSchedule::Every(float seconds, std::function<void()> fn) {
    engine::TimerHandle h =
        engine_.GetTimers().Interval(std::move(fn), seconds, {}, engine_.Time().frameCount);
    return ScheduleHandle([h] { h.Dispose(); });
}

UniHelperSpinner::~UniHelperSpinner() {
    // One call is enough whatever the count, since ShowLoading was called only when it rose from
    // 0.
    if (count_ > 0) UniHelper::HideLoading(this);
}

void UniHelperSpinner::Show() {
    if (count_++ == 0) UniHelper::ShowLoading(0, this);
}

void UniHelperSpinner::Hide() {
    if (count_ > 0 && --count_ == 0) UniHelper::HideLoading(this);
}

ScheduleHandle SteppedSchedule::Add(double seconds, bool repeat, std::function<void()> fn) {
    auto e = std::make_shared<Entry>();
    // Without the lower bound, a repeating entry of period 0 would stay due forever and Advance
    // would never return.
    e->period = repeat ? std::max(seconds, kShortestPeriod) : std::max(seconds, 0.0);
    e->due = now_ + e->period;
    e->repeat = repeat;
    e->order = next_++;
    e->fn = std::move(fn);
    entries_.push_back(e);
    // The weak pointer lets a handle outlive its entry without keeping the callback and its
    // captures alive.
    return ScheduleHandle([weak = std::weak_ptr<Entry>(e)] {
        if (auto entry = weak.lock()) entry->cancelled = true;
    });
}

ScheduleHandle SteppedSchedule::After(float seconds, std::function<void()> fn) {
    return Add(seconds, false, std::move(fn));
}

ScheduleHandle SteppedSchedule::Every(float seconds, std::function<void()> fn) {
    return Add(seconds, true, std::move(fn));
}

void SteppedSchedule::Advance(double seconds) {
    const double target = now_ + std::max(seconds, 0.0);
    for (;;) {
        std::erase_if(entries_, [](const auto& e) { return e->cancelled; });
        std::shared_ptr<Entry> next;
        // Picks the earliest due entry, with ties going to the lower `order`.
        for (const auto& e : entries_)
            if (e->due <= target &&
                (!next || e->due < next->due || (e->due == next->due && e->order < next->order)))
                next = e;
        if (!next) break;
        now_ = std::max(now_, next->due);
        if (next->repeat) {
            // Rescheduled before the call, so the callback can cancel the repeats. Counting from
            // the old due time avoids drift: with a period of 0.5, Advance(1.2) from 0 runs it at
            // 0.5 and 1.0 and leaves it due at 1.5.
            next->due += next->period;
            next->order = next_++;
        } else {
            // Marks a one-shot as spent, so Count leaves it out even during its own callback and
            // the next round erases it.
            next->cancelled = true;
        }
        auto fn = next->fn;  // the callback may cancel its own entry
        fn();
    }
    now_ = target;
}

std::size_t SteppedSchedule::Count() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(entries_, [](const auto& e) { return !e->cancelled; }));
}

}  // namespace scripts
