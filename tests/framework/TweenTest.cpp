// UniTween on the engine's stepped frames: steps, completion rules, hops, eases and guarded
// callbacks.

#include <gtest/gtest.h>

#include <stdexcept>

#include "NetTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"
#include "framework/ui/UniTransform.h"

namespace scripts {
namespace {

// Holds one UI node under a canvas for the tweens to act on. Time passes only through Run or Step,
// which makes half-way states repeatable.
class TweenTest : public ::testing::Test {
protected:
    void Run(double seconds) { engine.Run(seconds); }

    net_test::LogLines log;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();
    engine::Node node = engine::Node::CreateUI("box", canvas);
};

TEST_F(TweenTest, AChainPlaysWithoutStartAndStaysListedWithoutACompletionRule) {
    node.SetPosition({10, 0, 0});
    // There is no Start call, yet the chain plays. Both targets are fixed here, from x 10: the
    // first is (110, 0) and the second (10, 50), so the second step leads x back instead of going
    // on from 110.
    UniTransform::CreateTween(node)->MoveBy({100, 0, 0}, 0.5f).MoveBy({0, 50, 0}, 0.5f);
    Run(0.5);
    EXPECT_NEAR(node.Position().x, 110, 0.5f);
    // Brings the total to 1.1 s, a little past the two steps of 0.5 s.
    Run(0.6);
    EXPECT_NEAR(node.Position().x, 10, 0.5f) << "both MoveBy steps measure from the position at build time";
    EXPECT_NEAR(node.Position().y, 50, 0.5f);
    EXPECT_EQ(UniTransform::TweenCount(node), 1u);
}

// The duration is the distance divided by 60 times the speed: 120 / (60 * 2) is 1 s and 60 / (60 *
// 0.5) is 2 s. A target equal to the position lasts 0 s and must not divide or wait its way into
// trouble.
TEST_F(TweenTest, MoveUniformSpeedLastsTheDistanceOverSixtyTimesTheSpeed) {
    struct Row {
        glm::vec3 to;
        float speed;
        double lasts;
    };
    for (const Row& row : {Row{{120, 0, 0}, 2, 1.0}, Row{{0, 0, 0}, 2, 0.0}, Row{{0, 60, 0}, 0.5f, 2.0}}) {
        node.SetPosition({0, 0, 0});
        UniTweenPtr t = UniTransform::CreateTween(node);
        t->MoveUniformSpeed(row.to, row.speed);
        EXPECT_NEAR(t->Sequence()->Duration(), row.lasts, 1e-4);
        // The extra 0.05 s lets the last frame pass the end, also for the row that lasts 0 s.
        Run(row.lasts + 0.05);
        EXPECT_NEAR(node.Position().x, row.to.x, 1e-3);
        EXPECT_NEAR(node.Position().y, row.to.y, 1e-3);
    }
}

TEST_F(TweenTest, StartAndOnCompleteDecideWhatCompletionDoes) {
    // One way of building a tween and the four things to be seen once it has ended.
    struct Row {
        const char* name;
        // Gets the callback in every row, but rows without OnComplete ignore it, and called must
        // then stay false.
        std::function<void(UniTween&, std::function<void()>)> build;
        // Whether the node still lists the tween, the callback ran, the node was destroyed, and,
        // if it lives, whether it is active.
        bool listed, called, freed, active;
    };
    // This builder and the next make the same calls in opposite order, to show that the order does
    // not change the result.
    auto cbThenStart = [](bool free) {
        return [free](UniTween& t, std::function<void()> cb) { t.OnComplete(std::move(cb)).Start(free); };
    };
    auto startThenCb = [](bool free) {
        return [free](UniTween& t, std::function<void()> cb) { t.Start(free).OnComplete(std::move(cb)); };
    };
    // With Start(false) and nothing to do at the end the tween stays listed; the other rows take
    // it off the list. Start(true) frees the node, with or without a callback. A FadeOut
    // deactivates the node at its end, but an OnComplete set after it takes the place of that, so
    // the last row stays active.
    const std::vector<Row> rows = {
        {"Start(false) only", [](UniTween& t, auto) { t.Start(false); }, true, false, false, true},
        {"Start(true) only", [](UniTween& t, auto) { t.Start(true); }, false, false, true, true},
        {"OnComplete then Start(false)", cbThenStart(false), false, true, false, true},
        {"Start(false) then OnComplete", startThenCb(false), false, true, false, true},
        {"OnComplete then Start(true)", cbThenStart(true), false, true, true, true},
        {"Start(true) then OnComplete", startThenCb(true), false, true, true, true},
        {"FadeOut then Start(false)", [](UniTween& t, auto) { t.FadeOut(0.1f).Start(false); }, false, false,
         false, false},
        {"FadeOut then OnComplete", [](UniTween& t, auto cb) { t.FadeOut(0.1f).OnComplete(cb); }, false, true,
         false, true},
    };
    for (const Row& row : rows) {
        engine::Node n = engine::Node::CreateUI(row.name, canvas);
        bool called = false;
        UniTweenPtr t = UniTransform::CreateTween(n);
        t->Scale(2, 0.1f);
        row.build(*t, [&called] { called = true; });
        Run(0.2);
        // The test holds one reference itself, so a count above 1 means that someone else, the
        // node's list, still keeps the tween.
        EXPECT_EQ(t.use_count() > 1, row.listed) << row.name << ": whether the node still lists it";
        EXPECT_EQ(called, row.called) << row.name;
        EXPECT_EQ(n.Alive(), true) << row.name << ": a freed node fades out first";
        // Gives the nodes that are to be freed the time to fade out before their death is checked.
        Run(0.4);
        EXPECT_EQ(!n.Alive(), row.freed) << row.name;
        // The active flag is asked only of a node that still exists.
        if (n.Alive()) {
            EXPECT_EQ(n.ActiveSelf(), row.active) << row.name;
        }
    }
}

TEST_F(TweenTest, KillAndStopEndWithoutCompletingAndStopFreesNothing) {
    bool called = false;
    UniTweenPtr stopped = UniTransform::CreateTween(node);
    // Both a callback and Start(true) are set, so a Stop that counted as completion would show
    // twice: in called and in a freed node.
    stopped->Scale(2, 0.2f).OnComplete([&] { called = true; }).Start(true);
    Run(0.1);
    // Half way through the step. Stop also takes the tween off the node's list at once.
    stopped->Stop();
    EXPECT_EQ(UniTransform::TweenCount(node), 0u);
    Run(1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(node.Alive());
    EXPECT_LT(node.Scale().x, 2) << "the step stopped where it was";

    UniTweenPtr killed = UniTransform::CreateTween(node);
    killed->Scale(3, 0.2f).OnComplete([&] { called = true; });
    killed->Kill();
    Run(0.5);
    EXPECT_FALSE(called);
    // The stopped tween has already left, so the one still counted is the killed one.
    EXPECT_EQ(UniTransform::TweenCount(node), 1u) << "Kill leaves the list to the node's clean-up";
}

// The opacity is read before any frame has run, so the starting value must be set while the step
// is being added.
TEST_F(TweenTest, FadesStartFromWhereTheyMustAndSlowTowardTheirEnd) {
    UniTransform::SetOpacity(node, 1);
    UniTransform::CreateTween(node)->FadeIn(0.3f);
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(node), 0) << "FadeIn drops a visible node to transparent first";
    // Half of the duration. An even fade would stand at about 0.5 here, so a value above it shows
    // the slowing toward the end.
    Run(0.15);
    EXPECT_GT(UniTransform::GetOpacity(node), 0.5f) << "past half way at half time";
    Run(0.2);
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(node), 1);

    engine::Node world = engine::Node::Create("sprite");
    // Starts inactive, because adding the sprite fade must itself activate the node, besides
    // setting its alpha to 0.
    world.SetActive(false);
    auto* sprite = world.Add<engine::SpriteRenderer>();
    UniTransform::CreateTween(world)->FadeSprite(1, 0.3f);
    EXPECT_TRUE(world.ActiveSelf());
    EXPECT_FLOAT_EQ(sprite->Color().a, 0);
    Run(0.35);
    EXPECT_FLOAT_EQ(sprite->Color().a, 1);
}

TEST_F(TweenTest, SetEaseGivesTheStepsMadeSoFarAnOvershoot) {
    UniTransform::ShowScale(node, 0.3f);
    EXPECT_FLOAT_EQ(node.Scale().x, 0.5f);
    float highest = 0;
    // 30 frames are 0.5 s, beyond the 0.3 s of the pop. The highest scale is recorded on the way,
    // since the final value of 1 says nothing about the overshoot.
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.0 / 60);
        highest = std::max(highest, node.Scale().x);
    }
    EXPECT_GT(highest, 1.01f);
    EXPECT_FLOAT_EQ(node.Scale().x, 1);
}

TEST_F(TweenTest, HopsLandTheWholeLengthAwayAndAKilledChainMakesNoMoreHops) {
    node.SetPosition({300, 0, 0});
    // The arguments are height, length and total time. The three hops share 0.9 s, about 0.3 s
    // each, and a positive length leads toward -x: from 300 to 150.
    UniTransform::CreateTween(node)->Jump3(90, 150, 0.9f).Start(false);
    float highest = 0;
    // 15 frames are 0.25 s, so the peak measured belongs to the first hop alone.
    for (int i = 0; i < 15; ++i) {
        engine.Step(1.0 / 60);
        highest = std::max(highest, node.Position().y);
    }
    EXPECT_NEAR(highest, 90, 2) << "the first hop is as high as asked";
    Run(1);
    EXPECT_NEAR(node.Position().x, 150, 0.5f) << "toward -x by the whole length";
    EXPECT_NEAR(node.Position().y, 0, 1e-3);

    node.SetPosition({0, 0, 0});
    int landed = 0;
    UniTweenPtr t = UniTransform::CreateTween(node);
    // A negative length goes the other way, toward +x.
    t->Jump3(30, -90, 0.9f, [&] { ++landed; }).Start(false);
    Run(0.45);  // inside the second hop
    // Hops are added as they begin: at 0.45 s the second is running and the third does not exist
    // yet, so Kill has to prevent it from being made.
    ASSERT_EQ(t->Tweens().size(), 2u);
    t->Kill();
    const float x = node.Position().x;
    // Ends at 1.05 s, past the landing at 0.9 s. That callback hangs on a timer of the node and
    // still runs although the tween was killed.
    Run(0.6);
    EXPECT_FLOAT_EQ(node.Position().x, x) << "no third hop";
    EXPECT_EQ(landed, 1) << "the landing timer is not the tween's to cancel";

    UniTransform::CreateTween(node)->Jump(30, 10, 0.3f, [&] { ++landed; });
    UniTransform::FreeTimerTween(node);
    Run(0.5);
    EXPECT_EQ(landed, 1) << "freeing the node's timers does cancel it";
}

TEST_F(TweenTest, GameTimeScalesTweens) {
    // The tween lasts 1 s. At scale 0 the half second run here adds no game time and the node
    // stays at 1; at scale 2 it adds the whole second and the node reaches 3.
    for (float scale : {0.f, 2.f}) {
        engine.SetTimeScale(scale);
        node.SetScale({1, 1, 1});
        UniTransform::CreateTween(node)->Scale(3, 1);
        Run(0.5);
        EXPECT_NEAR(node.Scale().x, scale == 0 ? 1 : 3, 1e-3) << scale;
    }
}

TEST_F(TweenTest, AnExceptionEndsOnlyItsCallback) {
    bool other = false;
    // The throw happens while the engine steps its tweens. It has to be caught and logged there,
    // or the second tween, due at the same time, would not complete.
    UniTransform::CreateTween(node)->Scale(2, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    engine::Node second = engine::Node::CreateUI("second", canvas);
    UniTransform::CreateTween(second)->Scale(2, 0.1f).OnComplete([&] { other = true; });
    Run(0.3);
    EXPECT_TRUE(other);
    EXPECT_EQ(UniTransform::TweenCount(node), 0u) << "the tween still left its node's list";
    EXPECT_TRUE(log.Contains("boom", engine::LogLevel::Error));
}

}  // namespace
}  // namespace scripts
