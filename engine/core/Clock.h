#pragma once
// Where the engine reads the time. The real clock follows the machine's steady clock; the
// stepped clock moves only when told, so tests and headless runs are repeatable.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since some fixed start; never goes backwards.
    virtual double Now() const = 0;
};

class RealClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

class SteppedClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds > 0 ? seconds : 0; }

private:
    double now_{0};
};

// The times of the current frame.
struct FrameTime {
    float deltaTime{};          // scaled seconds since the last frame
    float unscaledDeltaTime{};  // real seconds since the last frame
    double time{};              // scaled seconds since start
    double unscaledTime{};      // unscaled frame seconds since start
    double realtime{};          // clock seconds since start, read when asked
    float timeScale{1};
    long long frameCount{};
};

}  // namespace engine
