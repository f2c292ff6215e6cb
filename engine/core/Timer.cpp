/*
 * Keeps timers in a list of shared states and fires them from Advance. Handles share the state, so
 * Dispose only flags it and frees the callback, and the end of Advance drops it from the list.
 * Callbacks may therefore start or dispose timers, their own included, during the pass.
 */
#include "engine/core/Timer.h"

namespace engine {

struct TimerState {
    std::function<void()> fn;
    double period{};
    double elapsed{};
    bool repeat{};
    bool disposed{};
    bool owned{};
    Node owner;
    long long frame{};
};

void TimerHandle::Dispose() const {
    if (!s_ || s_->disposed) return;
    s_->disposed = true;
    s_->fn = nullptr;  // releases captures at once
}

bool TimerHandle::Active() const {
    return s_ && !s_->disposed && (!s_->owned || s_->owner.Alive());
}

TimerHandle Timers::Timeout(std::function<void()> fn, float seconds, Node owner, long long frame) {
    return Make(std::move(fn), seconds, false, owner, frame);
}

TimerHandle Timers::Interval(std::function<void()> fn, float seconds, Node owner, long long frame) {
    return Make(std::move(fn), seconds, true, owner, frame);
}

TimerHandle Timers::Make(std::function<void()> fn, float seconds, bool repeat, Node owner, long long frame) {
    auto s = std::make_shared<TimerState>();
    s->fn = std::move(fn);
    s->period = seconds > 0 ? seconds : 0;
    s->repeat = repeat;
    // Remembered apart from the handle, since without it a timer with no owner would look like one
    // whose owner has died.
    s->owned = owner.Key() != 0;
    s->owner = owner;
    s->frame = frame;
    timers_.push_back(s);
    return TimerHandle(s);
}

void Timers::Advance(float dt, long long frame) {
    // Timers started by callbacks during this pass are not visited until the next frame.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TimerState> s = timers_[i];
        if (s->disposed) continue;
        if (s->owned && !s->owner.Alive()) {
            TimerHandle(s).Dispose();
            continue;
        }
        // Frame of the start does not count, so even a period of 0 waits for a later frame.
        if (s->frame >= frame) continue;
        s->elapsed += dt;
        // With a period of 0.5 and steps of 0.2 the timer is due on the third step, at 0.6; a
        // repeating one then restarts from 0, not 0.1. A period of 0 is due even when dt is 0.
        if (s->elapsed + 1e-6 < s->period || (dt <= 0 && s->period > 0)) continue;
        if (s->repeat) {
            s->elapsed = 0;
            auto fn = s->fn;  // the callback may dispose its own timer
            if (fn) fn();
        } else {
            // Moved out first because Dispose clears the stored function, which must outlive that
            // to be called.
            auto fn = std::move(s->fn);
            TimerHandle(s).Dispose();
            if (fn) fn();
        }
    }
    std::erase_if(timers_, [](const std::shared_ptr<TimerState>& s) { return s->disposed; });
}

void Timers::Clear() {
    auto all = std::move(timers_);
    timers_.clear();
    for (auto& s : all) TimerHandle(s).Dispose();
}

size_t Timers::Count() const {
    size_t n = 0;
    for (auto& s : timers_) n += s->disposed ? 0 : 1;
    return n;
}

}  // namespace engine
