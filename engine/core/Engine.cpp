/*
 * Drives the node world frame by frame: Step and Tick turn the clock into a frame length and both
 * end in Frame, which runs all work in a fixed order. Engines nest: the constructor saves the
 * engine that was current and the destructor puts it back, so they must be destroyed in the
 * reverse order of their creation. The free functions at the end act on whichever engine is
 * current.
 */
#include "engine/core/Engine.h"

#include "engine/core/World.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;
const FrameTime kNoTime{};
}  // namespace

void MainQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (!closed_) work_.push_back(std::move(fn));
}

void MainQueue::RunAll() {
    // The batch is swapped out under the lock and run outside it, so a job may itself post without
    // deadlock; what it posts waits for the next RunAll.
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(mutex_);
        work.swap(work_);
    }
    for (auto& fn : work) fn();
}

void MainQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    work_.clear();
}

Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<RealClock>()),
      world_(std::make_unique<World>()),
      queue_(std::make_shared<MainQueue>()) {
    // Both start at the same reading, so Realtime counts from zero and the first Tick measures
    // from construction.
    startClock_ = lastClock_ = clock_->Now();
    previous_ = g_engine;
    g_engine = this;
    World::SetCurrent(world_.get());
}

Engine::~Engine() {
    queue_->Close();
    routines_.Clear();
    timers_.Clear();
    // Another engine may be current by now. Handles used while the nodes are torn down must
    // resolve in this world, so it is made current first.
    World::SetCurrent(world_.get());
    g_engine = this;
    world_.reset();
    // Services go last, newest first, after the nodes that may use them.
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    services_.clear();
    g_engine = previous_;
    World::SetCurrent(previous_ ? previous_->world_.get() : nullptr);
}

Engine* Engine::Current() {
    return g_engine;
}

double Engine::Realtime() const {
    return clock_->Now() - startClock_;
}

SteppedClock* Engine::Stepped() {
    return dynamic_cast<SteppedClock*>(clock_.get());
}

void Engine::Step(double dt) {
    if (auto* s = Stepped()) s->Advance(dt);
    // Reading the clock back after the advance keeps a later Tick from counting this step again.
    lastClock_ = clock_->Now();
    Frame(dt);
}

void Engine::Tick() {
    double now = clock_->Now();
    double dt = now - lastClock_;
    lastClock_ = now;
    // A long stall (a debugger, a suspended machine) counts as one slow frame.
    if (dt > 0.25) dt = 0.25;
    Frame(dt < 0 ? 0 : dt);
}

void Engine::Run(double seconds, double frame) {
    // The margin absorbs rounding in the summed frames, so a `t` that ends a hair below `seconds`
    // does not add a frame. `frame` must be above zero, or `t` never grows.
    for (double t = 0; t + 1e-9 < seconds; t += frame) Step(frame);
}

void Engine::AddHook(Phase phase, std::function<void(float)> fn) {
    hooks_.emplace_back(phase, std::move(fn));
}

void Engine::RunHooks(Phase phase, float dt) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].first == phase) hooks_[i].second(dt);
}

void Engine::Frame(double realDt) {
    World::SetCurrent(world_.get());
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(realDt);
    time_.deltaTime = static_cast<float>(realDt * time_.timeScale);
    time_.unscaledTime += realDt;
    time_.time += time_.deltaTime;
    time_.realtime = Realtime();
    // Copied once, so a time scale changed during the frame takes effect from the next one.
    const float dt = time_.deltaTime;

    queue_->RunAll();
    RunHooks(Phase::Begin, dt);
    world_->RunStarts();
    world_->RunUpdates(dt);
    timers_.Advance(dt, time_.frameCount);
    routines_.Resume(time_.frameCount, time_.time, Realtime(), false);
    RunHooks(Phase::Tween, dt);
    world_->RunLateUpdates(dt);
    routines_.Resume(time_.frameCount, time_.time, Realtime(), true);
    world_->RunLayout();
    RunHooks(Phase::Layout, dt);
    // A second pass settles whatever the Layout hooks changed before anything is drawn.
    world_->RunLayout();
    RunHooks(Phase::Draw, dt);
    RunHooks(Phase::End, dt);
    world_->Collect();
}

void Engine::ChangeScene(const std::string& name, const std::function<void()>& build) {
    // A copy, because destroying nodes can change the list being walked.
    auto tops = world_->SceneRoot().children;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (!(*it)->keep) world_->Destroy(*it);
    sceneName_ = name;
    if (build) build();
}

namespace {
// The parameters are taken by value so that they live in the coroutine's own frame; references
// could dangle once it suspends.
Routine SceneLoading(Engine* e, std::string name, std::vector<std::function<void()>> steps,
                     std::function<void()> build, std::function<void(float)> progress) {
    const size_t n = steps.size();
    for (size_t i = 0; i < n; ++i) {
        if (steps[i]) steps[i]();
        // Four steps report 0.125, 0.25, 0.375 and 0.5. With no steps the loop is skipped and the
        // scene changes at once.
        if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(n) * 0.5f);
        co_await EndOfFrame{};
        co_await NextFrame{};
    }
    e->ChangeScene(name, build);
    if (progress) progress(1.f);
}
}  // namespace

RoutineHandle Engine::ChangeSceneAsync(std::string name, std::vector<std::function<void()>> steps,
                                       std::function<void()> build, std::function<void(float)> progress) {
    return routines_.Start(
        SceneLoading(this, std::move(name), std::move(steps), std::move(build), std::move(progress)), {});
}

const FrameTime& Time() {
    return Engine::Current() ? Engine::Current()->Time() : kNoTime;
}

TimerHandle SetTimeout(std::function<void()> fn, float seconds, Node owner) {
    Engine* e = Engine::Current();
    if (!e) return {};
    return e->GetTimers().Timeout(std::move(fn), seconds, owner, e->Time().frameCount);
}

TimerHandle SetInterval(std::function<void()> fn, float seconds, Node owner) {
    Engine* e = Engine::Current();
    if (!e) return {};
    return e->GetTimers().Interval(std::move(fn), seconds, owner, e->Time().frameCount);
}

RoutineHandle StartRoutine(Routine routine, Node owner) {
    Engine* e = Engine::Current();
    if (!e) return {};
    return e->GetRoutines().Start(std::move(routine), owner);
}

// Looks up the current engine, so it belongs on the main thread; other threads should hold the
// shared Queue() and post to that.
void PostToMain(std::function<void()> fn) {
    if (Engine* e = Engine::Current()) e->Queue()->Post(std::move(fn));
}

}  // namespace engine
