// Timers, the wall-clock wait and the spinner, on a stepped engine.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/UniHelper.h"

namespace scripts {
namespace {

class EngineTimeTest : public testing::Test {
protected:
    EngineTimeTest() { canvas = engine::Node::CreateUI("Canvas"); }
    void Frame() { engine.Step(1.0 / 60); }

    UniHelperState state{0};
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas;
};

TEST_F(EngineTimeTest, IntervalsRunOnTheEngineTimersInScaledGameTime) {
    // The periods themselves are the engine's to keep; here the helper's interval must pause with
    // the time scale, resume with it and stop when disposed from inside its own callback.
    int ticks = 0;
    auto handle = std::make_shared<engine::TimerHandle>();
    *handle = UniHelper::SetInterval(
        [&, handle] {
            if (++ticks == 2) handle->Dispose();
        },
        0.3f);
    engine.SetTimeScale(0);
    engine.Run(3.0);
    EXPECT_EQ(ticks, 0);
    engine.SetTimeScale(1);
    engine.Run(0.4);
    EXPECT_EQ(ticks, 1);
    engine.Run(3.0);
    EXPECT_EQ(ticks, 2);
}

TEST_F(EngineTimeTest, TimeoutsFireOnceOnTheNextFrameAtTheSoonestAndOutliveScenes) {
    int zero = 0, later = 0;
    UniHelper::SetTimeout([&] { ++zero; }, 0);
    UniHelper::SetTimeout([&] { ++later; }, 0.5f);
    EXPECT_EQ(zero, 0);
    Frame();
    EXPECT_EQ(zero, 1);
    engine.ChangeScene("city", [] { engine::Node::CreateUI("Canvas"); });
    engine.Run(0.6);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(later, 1);

    // A timer with an owner never runs into it once it is dead; a disposed one never runs.
    engine::Node owner = engine::Node::Create("owner");
    int owned = 0, disposed = 0;
    UniHelper::SetTimeout([&] { ++owned; }, 0.1f, owner);
    UniHelper::SetTimeout([&] { ++disposed; }, 0.1f).Dispose();
    owner.Destroy();
    engine.Run(0.5);
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(disposed, 0);
}

engine::Routine WaitThenMark(float seconds, double& doneAt) {
    co_await UniHelper::Wait(seconds);
    doneAt = engine::Engine::Current()->Realtime();
}

TEST_F(EngineTimeTest, WaitCountsTheClockNotGameTime) {
    double doneAt = -1;
    engine.SetTimeScale(0);  // a paused fight does not hold the wait
    engine::StartRoutine(WaitThenMark(0.7f, doneAt));
    engine.Run(0.6);
    EXPECT_LT(doneAt, 0);
    engine.Run(0.2);
    EXPECT_NEAR(doneAt, 0.7, 1.0 / 60 + 1e-6);
}

TEST_F(EngineTimeTest, TheWallClockMovesWithASteppedEngine) {
    const std::int64_t before = UniHelper::TimeStamp();
    const std::int64_t ticks = UniHelper::TickCount(false);
    engine.Run(0.6);
    EXPECT_EQ(UniHelper::TimeStamp() - before, 600);
    EXPECT_EQ(UniHelper::TickCount(false) - ticks, 600);
}

TEST_F(EngineTimeTest, ASpinnerAnsweredWithinItsDelayNeverShows) {
    UniHelper::ShowLoading(1);
    engine.Run(0.9);
    UniHelper::HideLoading();
    engine.Run(2);
    EXPECT_FALSE(UniHelper::Loading());
    EXPECT_EQ(canvas.ChildCount(), 0);
}

TEST_F(EngineTimeTest, OneSpinnerUnderTheCanvasUntilHidden) {
    UniHelper::ShowLoading(0);
    UniHelper::ShowLoading(0);
    EXPECT_FALSE(UniHelper::Loading());  // never inside the call
    Frame();
    engine::Node spinner = UniHelper::Loading();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner.Parent(), canvas);
    UniHelper::ShowLoading(0);
    engine.Run(1);
    EXPECT_EQ(canvas.ChildCount(), 1);
    UniHelper::HideLoading();
    EXPECT_FALSE(spinner);  // gone at once
    EXPECT_FALSE(UniHelper::Loading());
    UniHelper::HideLoading();  // again: nothing
}

TEST_F(EngineTimeTest, TheSpinnerStaysWhileAnyHolderHoldsIt) {
    int game = 0, world = 0;
    UniHelper::ShowLoading(1, &game);
    UniHelper::ShowLoading(1, &world);
    engine.Run(1.1);
    engine::Node spinner = UniHelper::Loading();
    ASSERT_TRUE(spinner);
    UniHelper::HideLoading(&game);
    UniHelper::HideLoading(&game);  // a hold given back twice counts once
    EXPECT_TRUE(spinner);
    UniHelper::HideLoading(&world);
    EXPECT_FALSE(spinner);

    // A hold given back before its delay cancels only its own show.
    UniHelper::ShowLoading(1, &game);
    UniHelper::ShowLoading(0.5f, &world);
    UniHelper::HideLoading(&world);
    engine.Run(0.8);
    EXPECT_FALSE(UniHelper::Loading());
    engine.Run(0.3);
    EXPECT_TRUE(UniHelper::Loading());
    // Hiding without a holder takes the spinner away whoever raised it.
    UniHelper::HideLoading();
    EXPECT_FALSE(UniHelper::Loading());
    UniHelper::ShowLoading(0, &game);  // its hold went too, so it asks afresh
    Frame();
    EXPECT_TRUE(UniHelper::Loading());
}

TEST_F(EngineTimeTest, ASceneChangeTakesTheSpinnerButNotItsHold) {
    int socket = 0, other = 0;
    UniHelper::ShowLoading(0, &socket);
    Frame();
    ASSERT_TRUE(UniHelper::Loading());
    engine.ChangeScene("city", [] { engine::Node::CreateUI("Canvas"); });
    EXPECT_FALSE(UniHelper::Loading());
    UniHelper::ShowLoading(0, &socket);  // still held: nothing new
    engine.Run(0.5);
    EXPECT_FALSE(UniHelper::Loading());
    UniHelper::ShowLoading(0, &other);  // a new request in the new scene shows it again
    Frame();
    EXPECT_TRUE(UniHelper::Loading());
}

TEST_F(EngineTimeTest, TheSpinnerComesFromItsMakerAndNeedsACanvas) {
    std::vector<engine::Node> canvases;
    UniHelper::SetLoadingMaker([&](engine::Node at) {
        canvases.push_back(at);
        return engine::Node::CreateUI("loading(template)", at);
    });
    UniHelper::ShowLoading(0);
    Frame();
    ASSERT_EQ(canvases, std::vector<engine::Node>{canvas});
    EXPECT_EQ(UniHelper::Loading().Name(), "loading(template)");
    UniHelper::HideLoading();

    canvas.Destroy();
    UniHelper::ShowLoading(0);
    engine.Run(0.5);
    EXPECT_FALSE(UniHelper::Loading());
    EXPECT_EQ(canvases.size(), 1u);
}

}  // namespace
}  // namespace scripts
