/*
 * Runs coroutines across frames. Start takes the coroutine out of its Routine and runs it to its
 * first wait; a co_await on one of the awaitables here stores the wait in the promise, and Resume
 * later tests it against the clocks it is given. Stop and a dead owner only set a flag; the
 * coroutine itself is destroyed by the sweep at the end of Resume, or by Clear.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

namespace {
void Suspend(Routine::Handle h, WaitKind kind, double until) {
    auto& p = h.promise();
    p.wait = kind;
    p.until = until;
    // NextFrame and Until compare against this number, so a wait begun in frame 10 can end in
    // frame 11 at the earliest.
    p.frame = Engine::Current() ? Engine::Current()->Time().frameCount : 0;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::NextFrame, 0);
}
void Seconds::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::Seconds, Time().time + seconds);
}
void RealSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::RealSeconds, (Engine::Current() ? Engine::Current()->Realtime() : 0) + seconds);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::EndOfFrame, 0);
}
void Until::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::Until, 0);
    h.promise().pred = pred;
}

void RoutineHandle::Stop() const {
    if (s_) s_->stopped = true;
}

Routines::~Routines() {
    Clear();
}

RoutineHandle Routines::Start(Routine r, Node owner) {
    auto s = std::make_shared<RoutineState>();
    s->h = r.Release();
    s->owner = owner;
    // An empty handle also reads as not alive, so this flag is what keeps Resume from dropping a
    // routine that has no owner.
    s->owned = owner.Key() != 0;
    if (!s->h) {
        s->done = true;
        return RoutineHandle(s);
    }
    list_.push_back(s);
    Run(s);
    return RoutineHandle(s);
}

void Routines::Run(const std::shared_ptr<RoutineState>& s) {
    // Resume never finds None ready, so the routine comes back only if its next co_await stores a
    // new wait.
    s->h.promise().wait = WaitKind::None;
    s->h.resume();
    if (s->h.done()) s->done = true;
}

void Routines::Resume(long long frame, double time, double realtime, bool endOfFrame) {
    // Routines started during the pass lie beyond this count and wait for the next call. The
    // shared pointer is copied below because such a start may reallocate the list.
    const size_t count = list_.size();
    for (size_t i = 0; i < count; ++i) {
        auto s = list_[i];
        if (s->done || s->stopped) continue;
        if (s->owned && !s->owner.Alive()) {
            s->stopped = true;
            continue;
        }
        auto& p = s->h.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None:
                ready = false;
                break;
            case WaitKind::NextFrame:
                ready = !endOfFrame && frame > p.frame;
                break;
            case WaitKind::Seconds:
                // A 0.5 second wait begun at time 2.0 has until = 2.5: not ready at 2.48, ready at
                // 2.51. The small margin absorbs rounding.
                ready = !endOfFrame && time + 1e-9 >= p.until;
                break;
            case WaitKind::RealSeconds:
                ready = !endOfFrame && realtime + 1e-9 >= p.until;
                break;
            case WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case WaitKind::Until:
                ready = !endOfFrame && frame > p.frame && p.pred && p.pred();
                break;
        }
        if (ready) Run(s);
    }
    // Sweeping after the loop keeps its indexes valid, and a routine that stopped itself has
    // suspended by now.
    std::erase_if(list_, [](const std::shared_ptr<RoutineState>& s) {
        if (!(s->done || s->stopped)) return false;
        if (s->h) {
            s->h.destroy();
            s->h = {};
        }
        return true;
    });
}

void Routines::Clear() {
    auto all = std::move(list_);
    list_.clear();
    for (auto& s : all) {
        s->stopped = true;
        if (s->h) s->h.destroy();
        s->h = {};
    }
}

}  // namespace engine
