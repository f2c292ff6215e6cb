#pragma once
// The two things that the network code needs of the game around it: waiting in game time and the
// loading spinner. The composition root passes real ones; tests pass the stepped ones below.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Engine;
}

namespace scripts {

// Cancels one piece of scheduled work. Dropping the handle does not cancel it.
class ScheduleHandle {
public:
    ScheduleHandle() = default;
    explicit ScheduleHandle(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    // Stops the work for good; cancelling twice, or after a one-shot ran, does nothing.
    void Cancel() {
        if (auto c = std::move(cancel_)) c();
        cancel_ = nullptr;
    }

private:
    std::function<void()> cancel_;
};

// Work later on the main thread, in game time: a paused game runs none. A callback never runs
// inside the call that schedules it; a delay of 0 runs at the next step.
class Schedule {
public:
    virtual ~Schedule() = default;
    virtual ScheduleHandle After(float seconds, std::function<void()> fn) = 0;
    virtual ScheduleHandle Every(float seconds, std::function<void()> fn) = 0;
};

// The engine's timers, in its scaled game time; owned by no node. The engine must outlive the
// schedule's users; once it is gone nothing scheduled runs.
class EngineSchedule final : public Schedule {
public:
    explicit EngineSchedule(engine::Engine& engine) : engine_(engine) {}
    ScheduleHandle After(float seconds, std::function<void()> fn) override;
    ScheduleHandle Every(float seconds, std::function<void()> fn) override;

private:
    engine::Engine& engine_;
};

// A schedule whose time moves only when told, so that runs repeat exactly.
class SteppedSchedule final : public Schedule {
public:
    ScheduleHandle After(float seconds, std::function<void()> fn) override;
    ScheduleHandle Every(float seconds, std::function<void()> fn) override;

    // Moves time on by `seconds`, running what falls due in due order (work due at the same time
    // in the order it was scheduled). A repeating entry runs once per period passed; work that a
    // callback schedules runs in the same call when it falls due within it.
    void Advance(double seconds);
    double Now() const { return now_; }
    // Entries not cancelled and not yet run (repeating ones count until cancelled).
    std::size_t Count() const;

private:
    struct Entry {
        double due{};
        double period{};
        bool repeat{};
        bool cancelled{};
        std::uint64_t order{};
        std::function<void()> fn;
    };
    ScheduleHandle Add(double seconds, bool repeat, std::function<void()> fn);

    std::vector<std::shared_ptr<Entry>> entries_;
    double now_ = 0;
    std::uint64_t next_ = 0;
};

// The loading spinner, counted: it is up while more Show than Hide calls have been made. Whoever
// shows it hides it once, so one request's answer does not hide the spinner of another.
class Spinner {
public:
    virtual ~Spinner() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// The game's spinner (UniHelper's), held while the count is above 0. Delays are the caller's: the
// spinner shows on the next frame after the first Show.
class UniHelperSpinner final : public Spinner {
public:
    ~UniHelperSpinner() override;
    void Show() override;
    void Hide() override;

private:
    int count_ = 0;
};

// A spinner that only counts, for tests and for hosts that draw none.
class CountedSpinner final : public Spinner {
public:
    void Show() override { ++count_; }
    void Hide() override {
        if (count_ > 0) --count_;
    }
    int Count() const { return count_; }
    bool Visible() const { return count_ > 0; }

private:
    int count_ = 0;
};

}  // namespace scripts
