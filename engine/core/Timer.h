#pragma once
// Timers in scaled game time. A one-shot timer fires on the first frame at which the
// scaled time since the frame after its start has reached its duration (0 fires on the
// next frame, never inside the call that starts it). A repeating timer ticks on the first
// frame at which a full period has passed since its previous tick, so its ticks drift
// later by up to a frame each. Both stop while the time scale is 0.
//
// A timer may have an owner node: it never runs once its owner is dead, and is dropped
// then. The handle disposes the timer; disposing twice, or after a one-shot fired, does
// nothing. A one-shot timer is disposed before its callback runs.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

struct TimerState;

class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<TimerState> s) : s_(std::move(s)) {}
    void Dispose() const;
    // Not disposed, not fired (one-shot) and its owner, if any, alive.
    bool Active() const;
    explicit operator bool() const { return s_ != nullptr; }
    bool operator==(const TimerHandle& o) const { return s_ == o.s_; }

private:
    std::shared_ptr<TimerState> s_;
};

class Timers {
public:
    TimerHandle Timeout(std::function<void()> fn, float seconds, Node owner, long long frame);
    TimerHandle Interval(std::function<void()> fn, float seconds, Node owner, long long frame);
    // Runs the timers due in this frame.
    void Advance(float dt, long long frame);
    void Clear();
    // Timers not yet disposed.
    size_t Count() const;

private:
    TimerHandle Make(std::function<void()> fn, float seconds, bool repeat, Node owner, long long frame);
    std::vector<std::shared_ptr<TimerState>> timers_;
};

}  // namespace engine
