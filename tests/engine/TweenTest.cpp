/*
 * Plays tweens and sequences on nodes under a hand-stepped engine and compares position, scale and
 * rotation with values worked out from the elapsed time. A tween starts on the frame after it is
 * made, so several runs last one frame longer than the time under test. The later tests end tweens
 * early, by Kill, by destroying the target or from inside their own callbacks, and check that
 * completion is reported only where it is due.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

struct TweenTest : ::testing::Test {
    Engine engine{std::make_unique<SteppedClock>()};
    void Frame() { engine.Step(1.0 / 60); }
};

TEST_F(TweenTest, EasesStartAtZeroEndAtOneAndOutBackOvershoots) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InOutSine, Ease::OutBounce}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1);
    }
    // Going past 1 is what sets OutBack apart. OutQuad is merely ahead of linear: 1 - 0.5 * 0.5 =
    // 0.75 at the halfway point.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
}

TEST_F(TweenTest, SequenceStartsNextFrameRunsStepsInOrderAndCompletesOnce) {
    Node n = Node::Create("n");
    int completions = 0;
    auto seq = Tween::Sequence(n);
    seq->Append(Tween::MoveX(n, 10, 0.5f)).Append(Tween::MoveY(n, 20, 0.5f));
    seq->OnComplete([&] { ++completions; });
    EXPECT_EQ(n.Position(), glm::vec3(0, 0, 0));
    engine.Run(0.5);
    // The first step is about to end or has just ended here, hence the wide tolerances; exact
    // values are compared once both steps are over.
    EXPECT_NEAR(n.Position().x, 10, 0.5);
    EXPECT_NEAR(n.Position().y, 0, 1.0);
    engine.Run(0.6);
    EXPECT_EQ(n.Position(), glm::vec3(10, 20, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(seq->IsActive());
    seq->Append(Tween::MoveX(n, 99, 0.1f));
    EXPECT_FLOAT_EQ(seq->Duration(), 1.0f) << "a started sequence takes no more steps";
}

TEST_F(TweenTest, InsertRunsBesideTheSequence) {
    Node n = Node::Create("n");
    auto seq = Tween::Sequence(n);
    // Inserted at time 0, the scale shares the second with the move. Appended, it would end at 2 s
    // and miss the 1.1 s run.
    seq->Append(Tween::MoveX(n, 10, 1)).Insert(0, Tween::ScaleX(n, 2, 1));
    engine.Run(1.1);
    EXPECT_EQ(n.Position().x, 10);
    EXPECT_EQ(n.Scale().x, 2);
}

TEST_F(TweenTest, RotationTakesTheShorterArc) {
    Node n = Node::Create("n");
    n.SetRotation({0, 0, 350});
    auto t = Tween::RotateZ(n, 10, 1);
    t->SetEase(Ease::Linear);
    engine.Run(0.5 + 1.0 / 60);
    // From 350 the short way to 10 is 20 degrees up to 370, so halfway is 360; the long way down
    // would pass 180.
    EXPECT_NEAR(n.Rotation().z, 360, 1.0);
}

struct LoopRow {
    LoopType type;
    double at;
    float expected;
};

TEST_F(TweenTest, LoopTypesRestartGoBackAndForthOrContinue) {
    // Each pass takes 1 s over 10 units. Yoyo at 1.75 is three quarters of the way back, at 2.5,
    // where Restart would be at 7.5; Incremental at 1.5 has gone 10 + 5 = 15.
    for (LoopRow row : {LoopRow{LoopType::Restart, 1.5, 5}, LoopRow{LoopType::Yoyo, 1.5, 5},
                        LoopRow{LoopType::Yoyo, 1.75, 2.5}, LoopRow{LoopType::Incremental, 1.5, 15},
                        LoopRow{LoopType::Restart, 1.25, 2.5}}) {
        Node n = Node::Create("n");
        auto t = Tween::MoveX(n, 10, 1);
        t->SetEase(Ease::Linear).SetLoops(-1, row.type);
        engine.Run(row.at + 1.0 / 60);
        EXPECT_NEAR(n.Position().x, row.expected, 0.3) << static_cast<int>(row.type) << " at " << row.at;
        EXPECT_TRUE(t->IsActive()) << "a looping tween never completes";
        n.Destroy();
    }
}

TEST_F(TweenTest, UpdateCallbackRunsEachFrameAndKillSkipsCompletion) {
    Node n = Node::Create("n");
    int updates = 0, completions = 0;
    auto t = Tween::MoveX(n, 10, 1);
    t->OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    engine.Run(0.5);
    // Half a second is about 30 frames; 20 leaves slack for the start.
    EXPECT_GT(updates, 20);
    t->Kill();
    engine.Run(1);
    EXPECT_EQ(completions, 0);
    auto u = Tween::MoveX(n, 3, 1);
    u->OnComplete([&] { ++completions; });
    // Kill(true) puts the node at its end value and reports completion at once, with no frame in
    // between.
    u->Kill(true);
    EXPECT_EQ(n.Position().x, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TargetDestroyedFromItsOwnCallbacksStopsSafely) {
    Node a = Node::Create("a");
    auto ta = Tween::MoveX(a, 10, 1);
    // Each callback holds its own copy of the node and is mutable so that it can call Destroy on
    // it.
    ta->OnUpdate([a]() mutable { a.Destroy(); });
    Node b = Node::Create("b");
    auto seq = Tween::Sequence(b);
    int after = 0;
    seq->Append(Tween::MoveX(b, 1, 0.1f))
        .AppendCallback([b]() mutable { b.Destroy(); })
        .Append(Tween::MoveX(b, 5, 0.1f))
        .AppendCallback([&] { ++after; });
    bool completed = false;
    seq->OnComplete([&] { completed = true; });
    Node c = Node::Create("c");
    auto tc = Tween::ScaleX(c, 2, 0.2f);
    tc->OnComplete([c]() mutable {
        c.Destroy();
        // Ends every tween from inside one tween's completion, while the engine is in the middle
        // of a frame.
        KillAllTweens();
    });
    engine.Run(1);
    EXPECT_FALSE(ta->IsActive());
    EXPECT_FALSE(a.Alive());
    // The node dies in the callback after the first move, so the second move, the last callback
    // and the completion must all be dropped.
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(c.Alive());
    EXPECT_EQ(engine.Service<TweenManager>().Playing(), 0u);
}

TEST_F(TweenTest, TweenOfANodeDestroyedElsewhereEndsWithoutCompletion) {
    Node n = Node::Create("n");
    bool completed = false;
    auto t = Tween::MoveX(n, 10, 0.5f);
    t->OnComplete([&] { completed = true; });
    engine.Run(0.2);
    n.Destroy();
    engine.Run(1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, JumpArcsAndLands) {
    Node n = Node::Create("n");
    Tween::Jump(n, {-5, 0, 0}, 2, 1);
    engine.Run(0.5);
    // Halfway through the jump the node is at its full height of 2 and has covered half of the -5
    // along x.
    EXPECT_NEAR(n.Position().y, 2, 0.1);
    EXPECT_NEAR(n.Position().x, -2.5, 0.2);
    engine.Run(0.6);
    EXPECT_EQ(n.Position(), glm::vec3(-5, 0, 0));
}

TEST_F(TweenTest, StepsFollowTheTimeScale) {
    Node n = Node::Create("n");
    Tween::MoveX(n, 10, 1)->SetEase(Ease::Linear);
    engine.SetTimeScale(0);
    engine.Run(1);
    EXPECT_EQ(n.Position().x, 0);
    engine.SetTimeScale(2);
    // At double speed 0.5 s covers the whole 1 s tween; the extra frame is for its start.
    engine.Run(0.5 + 1.0 / 60);
    EXPECT_EQ(n.Position().x, 10);
}

}  // namespace
