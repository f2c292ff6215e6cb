#pragma once
// Routines: functions that wait across frames, written as C++ coroutines.
//
//   Routine Blink(Node n) {
//       for (;;) { n.SetActive(!n.ActiveSelf()); co_await Seconds(0.5f); }
//   }
//   StartRoutine(Blink(node), node);
//
// A started routine runs at once up to its first wait. It then resumes on the main
// thread in the routine phase of a later frame (or at the end of the frame for
// EndOfFrame). A routine with an owner node is dropped, without resuming, once the owner
// is dead; Stop() drops it too. Waits: NextFrame, Seconds (scaled game time),
// RealSeconds (the clock, unaffected by the time scale), EndOfFrame and Until(predicate).
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until };

class Routine {
public:
    struct promise_type {
        WaitKind wait{WaitKind::None};
        double until{};
        long long frame{};
        std::function<bool()> pred;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle Release() {
        auto h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

// Awaitables. They read the current engine's clocks when they suspend.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct Until {
    std::function<bool()> pred;
    bool await_ready() const { return pred && pred(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct RoutineState {
    Routine::Handle h;
    Node owner;
    bool owned{};
    bool stopped{};
    bool done{};
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
    void Stop() const;
    bool Done() const { return !s_ || s_->done || s_->stopped; }

private:
    std::shared_ptr<RoutineState> s_;
};

class Routines {
public:
    ~Routines();
    RoutineHandle Start(Routine r, Node owner);
    // Resumes the routines whose waits are over (end-of-frame waits only when `endOfFrame`).
    void Resume(long long frame, double time, double realtime, bool endOfFrame);
    void Clear();
    size_t Count() const { return list_.size(); }

private:
    void Run(const std::shared_ptr<RoutineState>& s);
    std::vector<std::shared_ptr<RoutineState>> list_;
};

}  // namespace engine
