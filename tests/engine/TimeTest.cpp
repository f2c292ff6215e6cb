/*
 * Steps an Engine by hand and checks when timers, coroutines, work posted from a thread and a
 * gradual scene change get to run. Callbacks and routines report into locals of the test, which
 * are compared between calls of Frame and Run. SetTimeout, SetInterval and StartRoutine take no
 * engine argument, so the fixture's Engine has to exist before a test body calls them. Work tied
 * to an owner node has to end with that node, whether the node dies from outside or from inside
 * the work itself.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct TimeTest : ::testing::Test {
    Engine engine{std::make_unique<SteppedClock>()};
    void Frame(double dt = 1.0 / 60) { engine.Step(dt); }
};

TEST_F(TimeTest, TimeoutOfZeroFiresOnTheNextFrameNotInsideTheCall) {
    int calls = 0;
    SetTimeout([&] { ++calls; }, 0);
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeTest, IntervalTicksEachPeriodAndStopsWhenTimeScaleIsZero) {
    std::vector<double> at;
    TimerHandle h = SetInterval([&] { at.push_back(engine.Time().time); }, 0.3f);
    engine.Run(1.0);
    ASSERT_EQ(at.size(), 3u);
    // A tick can land only on a frame, up to 1/60 s after it is due, so the tolerance widens with
    // each period.
    EXPECT_NEAR(at[0], 0.3, 0.02);
    EXPECT_NEAR(at[1], 0.6, 0.04);
    EXPECT_NEAR(at[2], 0.9, 0.06);
    engine.SetTimeScale(0);
    engine.Run(2.0);
    EXPECT_EQ(at.size(), 3u);
    engine.SetTimeScale(2);
    // The fourth tick is due near 1.2. At double speed 0.16 s takes the clock from 1.0 to about
    // 1.32: past that tick, short of a fifth at 1.5.
    engine.Run(0.16);
    EXPECT_EQ(at.size(), 4u);
    h.Dispose();
    h.Dispose();
    EXPECT_FALSE(h.Active());
}

TEST_F(TimeTest, IntervalDisposedFromItsOwnCallbackStops) {
    int calls = 0;
    // The callback needs the handle that SetInterval has yet to return, so both share one through
    // a pointer and it is filled in before the first tick.
    auto h = std::make_shared<TimerHandle>();
    *h = SetInterval(
        [&, h] {
            ++calls;
            h->Dispose();
        },
        0.1f);
    engine.Run(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeTest, OwnedTimerNeverRunsIntoDeadOwnerEvenWhenOwnerDiesInsideItsCallback) {
    Node owner = Node::Create("owner");
    int oneShot = 0, repeat = 0;
    SetTimeout([&] { ++oneShot; }, 0.5f, owner);
    SetInterval(
        [&, owner]() mutable {
            ++repeat;
            owner.Destroy();  // the owner dies inside one of its own timers
        },
        0.1f, owner);
    engine.Run(1.0);
    EXPECT_EQ(repeat, 1);
    EXPECT_EQ(oneShot, 0);
    // A count of zero shows that the one-shot due at 0.5 was removed with its owner, not left
    // waiting.
    EXPECT_EQ(engine.GetTimers().Count(), 0u);
}

TEST_F(TimeTest, OneShotThatDestroysItsOwnerFromItsActionIsAlreadyDisposed) {
    Node owner = Node::Create("owner");
    TimerHandle h;
    bool activeInside = true;
    h = SetTimeout(
        [&] {
            // `h` is captured by reference and assigned before any frame runs, so this reads the
            // real handle.
            activeInside = h.Active();
            owner.Destroy();
        },
        0.1f, owner);
    engine.Run(0.5);
    EXPECT_FALSE(activeInside);
    EXPECT_FALSE(owner.Alive());
}

Routine Counter(int* count, std::vector<double>* at) {
    co_await NextFrame{};
    ++*count;
    co_await Seconds{0.5f};
    at->push_back(Time().time);
    ++*count;
    co_await EndOfFrame{};
    ++*count;
}

TEST_F(TimeTest, RoutinesWaitFramesAndScaledSeconds) {
    int count = 0;
    std::vector<double> at;
    RoutineHandle h = StartRoutine(Counter(&count, &at));
    EXPECT_EQ(count, 0);
    Frame();
    EXPECT_EQ(count, 1);
    engine.SetTimeScale(0.5f);
    engine.Run(0.9);
    // At half speed 0.9 s is 0.45 of the 0.5 awaited; another 0.2 s makes 0.55, and the end of
    // that frame then brings the count to 3.
    EXPECT_EQ(count, 1);
    engine.Run(0.2);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(h.Done());
}

Routine DestroyOwnerThenWait(Node owner, bool* resumed) {
    owner.Destroy();
    co_await NextFrame{};
    *resumed = true;
}

Routine WaitOnOwner(bool* resumed) {
    co_await Seconds{0.1f};
    *resumed = true;
}

TEST_F(TimeTest, RoutineOfADeadOwnerNeverResumes) {
    bool a = false, b = false;
    Node owner = Node::Create("owner");
    // The first routine destroys its owner from its own body, the second loses its owner while it
    // waits.
    StartRoutine(DestroyOwnerThenWait(owner, &a), owner);
    Node other = Node::Create("other");
    RoutineHandle h = StartRoutine(WaitOnOwner(&b), other);
    other.Destroy();
    engine.Run(0.5);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(h.Done());
    EXPECT_EQ(engine.GetRoutines().Count(), 0u);
}

Routine RealWait(bool* done) {
    co_await RealSeconds{1.0f};
    *done = true;
}

TEST_F(TimeTest, RealSecondsIgnoreTheTimeScale) {
    bool done = false;
    engine.SetTimeScale(0);
    StartRoutine(RealWait(&done));
    engine.Run(0.9);
    EXPECT_FALSE(done);
    engine.Run(0.2);
    EXPECT_TRUE(done);
}

TEST_F(TimeTest, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
    int value = 0;
    auto queue = engine.Queue();
    std::thread worker([queue, &value] { queue->Post([&value] { value = 7; }); });
    // Joined first, so the post has surely happened and `value` is read without a race.
    worker.join();
    EXPECT_EQ(value, 0);
    Frame();
    EXPECT_EQ(value, 7);
}

}  // namespace

namespace {

TEST_F(TimeTest, AsyncSceneChangeReportsProgressAFrameAtATime) {
    std::vector<float> progress;
    Node old = Node::Create("old");
    int built = 0;
    std::vector<std::function<void()>> steps(4, [] {});
    engine.ChangeSceneAsync(
        "city", steps, [&] { ++built; }, [&](float p) { progress.push_back(p); });
    for (int i = 0; i < 4; ++i) Frame();
    // The four steps share the first half of the bar, 0.5 / 4 = 0.125 each; the fifth frame builds
    // the scene and reports 1.
    EXPECT_EQ(progress, (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f}));
    EXPECT_TRUE(old.Alive());
    Frame();
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(old.Alive());
    EXPECT_EQ(progress.back(), 1.f);
    EXPECT_EQ(engine.SceneName(), "city");
}

}  // namespace
