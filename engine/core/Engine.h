#pragma once
// The engine instance: the node world, the frame loop, the clock, timers, routines and
// the main-thread queue. The composition root makes one (tests make their own); while it
// lives it is the current engine that Node handles and the free functions below use.
// Everything runs on the main thread except Post on a MainQueue.
//
// One frame (Step or Tick) runs, in order: queued continuations, Begin hooks (input),
// Start of newly enabled components, Update, timers, routines, Tween hooks, LateUpdate,
// end-of-frame routines, Layout and Draw hooks, and at last the release of the memory of
// nodes destroyed during the frame.
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Timer.h"

namespace engine {

class World;

enum class Phase { Begin, Tween, Layout, Draw, End };

// A queue of work for the main thread that any thread may post to. It outlives the
// engine safely: work posted after the engine is gone is dropped.
class MainQueue {
public:
    void Post(std::function<void()> fn);
    void RunAll();
    void Close();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> work_;
    bool closed_{false};
};

class Engine {
public:
    // Uses the given clock, or a real one when null. Becomes the current engine.
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    World& GetWorld() { return *world_; }
    const FrameTime& Time() const { return time_; }
    // Clock seconds since the engine started.
    double Realtime() const;
    void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    float TimeScale() const { return time_.timeScale; }
    // The stepped clock when the engine runs on one, else null.
    SteppedClock* Stepped();

    // Runs one frame of `dt` real seconds (advancing a stepped clock by as much).
    void Step(double dt);
    // Runs one frame with the time passed on the clock since the last frame.
    void Tick();
    // Runs frames of 1/60 s until `seconds` have passed (stepped clocks).
    void Run(double seconds, double frame = 1.0 / 60);

    Timers& GetTimers() { return timers_; }
    Routines& GetRoutines() { return routines_; }
    std::shared_ptr<MainQueue> Queue() const { return queue_; }

    // Adds work to a phase of every frame; hooks of one phase run in the order added.
    void AddHook(Phase phase, std::function<void(float dt)> fn);

    // A per-engine service made on first use (a tween manager, the event system...).
    template <class T>
    T& Service() {
        auto it = services_.find(typeid(T));
        if (it == services_.end()) {
            auto made = std::make_shared<T>(*this);
            it = services_.emplace(typeid(T), made).first;
            serviceOrder_.push_back(made);
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Replaces the scene: destroys every top-level node not kept across scenes (with
    // their hooks), then calls `build` to make the new one.
    void ChangeScene(const std::string& name, const std::function<void()>& build);
    const std::string& SceneName() const { return sceneName_; }
    // The same over several frames: each of `steps` (opening a bundle, say) runs on a frame
    // of its own and reports (i + 1) / n / 2 of progress; then the scene changes on the next
    // frame and 1 is reported. The loading outlives the scene it replaces.
    RoutineHandle ChangeSceneAsync(std::string name, std::vector<std::function<void()>> steps,
                                   std::function<void()> build, std::function<void(float)> progress);

private:
    void Frame(double realDt);
    void RunHooks(Phase phase, float dt);

    std::unique_ptr<Clock> clock_;
    std::unique_ptr<World> world_;
    FrameTime time_;
    double startClock_{};
    double lastClock_{};
    Timers timers_;
    Routines routines_;
    std::shared_ptr<MainQueue> queue_;
    // Shared so that a hook added while another runs (a service made on first use) cannot move
    // the running one.
    std::vector<std::pair<Phase, std::shared_ptr<const std::function<void(float)>>>> hooks_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
    std::string sceneName_;
    Engine* previous_{};
};

// Shorthands on the current engine; neutral without one.
const FrameTime& Time();
TimerHandle SetTimeout(std::function<void()> fn, float seconds, Node owner = {});
TimerHandle SetInterval(std::function<void()> fn, float seconds, Node owner = {});
RoutineHandle StartRoutine(Routine routine, Node owner = {});
void PostToMain(std::function<void()> fn);

}  // namespace engine
