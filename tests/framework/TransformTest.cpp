// UniTransform: the node registries, freeing, and the node utilities, on the engine's stepped frames.

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniTransform.h"

namespace scripts {
namespace {

// Counts the destruction hooks of its node.
class Probe : public engine::Component {
public:
    // The counter belongs to the caller and is written when the node dies, so it has to be valid
    // for as long as the node may be destroyed.
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}

protected:
    // Runs as part of the node's destruction, so the count shows exactly when a node went, not
    // when its removal was asked for.
    void OnDestroy() override { ++*destroyed_; }

private:
    // Borrowed, not owned: several probes share one counter, and their nodes add up to one total.
    int* destroyed_;
};

// Gives each test its own engine, canvas and destruction counter. Time stands still until a test
// calls Frame or engine.Run, so what a call does at once can be told from what it leaves for a
// later frame.
class TransformTest : public ::testing::Test {
protected:
    // Steps whole frames of 1/60 s. One frame is about 0.017 s, shorter than the non-zero timers
    // used below, so a single Frame flushes work left for the end of the frame without letting
    // those timers fire.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    // Makes a UI node that counts in destroyed when it dies. An empty parent means the canvas.
    // Nodes made directly through engine::Node or engine::build carry no probe and stay out of the
    // count unless the test adds one.
    engine::Node Ui(std::string_view name, engine::Node parent = {}) {
        engine::Node n = engine::Node::CreateUI(name, parent ? parent : canvas);
        n.Add<Probe>(&destroyed);
        return n;
    }

    net_test::LogLines log;
    // Declared ahead of the canvas because members are built in this order, and the canvas node is
    // created with the engine already there.
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();
    int destroyed = 0;
};

// Data belongs to the node itself, not to its name, and holds one value of whatever type was set
// last. Clearing goes down the tree, so the data set on the inner node vanishes with that of the
// cell.
TEST_F(TransformTest, DataStaysWithItsNodeUntilFreed) {
    engine::Node cell = Ui("cell");
    engine::Node inner = Ui("inner", cell);
    UniTransform::SetData(cell, "first");
    // The second value has another type than the first, so replacing it must replace the type too:
    // afterwards it reads as an int and no longer as text.
    UniTransform::SetData(cell, 7);
    UniTransform::SetData(inner, "text");
    cell.SetName("renamed");
    // Asserted rather than expected, since the next line dereferences the result.
    ASSERT_NE(UniTransform::GetData<int>(cell), nullptr);
    EXPECT_EQ(*UniTransform::GetData<int>(cell), 7) << "a second value replaces the first; renaming keeps it";
    EXPECT_EQ(UniTransform::GetDataText(cell), "") << "the data is no text";
    EXPECT_EQ(UniTransform::GetDataText(inner), "text");
    EXPECT_EQ(UniTransform::GetData(Ui("other")), nullptr);

    // Takes the data away along with timers and tweens but leaves both nodes alive, which is why
    // they can still be asked afterwards.
    UniTransform::FreeTimerTween(cell);
    EXPECT_EQ(UniTransform::GetData(cell), nullptr);
    EXPECT_EQ(UniTransform::GetData(inner), nullptr) << "freeing an ancestor frees the subtree";
}

// Covers the two ways a timer leaves its node's list: a one-shot does so by firing, a repeating
// one has to be freed through the node.
TEST_F(TransformTest, TimersRunInGameTimeAndLeaveTheirNodeWhenDone) {
    engine::Node node = Ui("node");
    int fired = 0;
    // A delay of 0 still waits for the next frame. Callers can therefore finish their own set-up
    // after this call before the callback runs.
    UniTransform::SetTimeout(
        node, [&] { ++fired; }, 0);
    EXPECT_EQ(fired, 0) << "never inside the call";
    EXPECT_EQ(UniTransform::TimerCount(node), 1u);
    Frame();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(UniTransform::TimerCount(node), 0u) << "a one-shot timer leaves the list when it fires";

    int ticks = 0;
    // The handle is kept to stop the timer directly later on, past the node's own list.
    engine::TimerHandle every = UniTransform::SetInterval(
        node, [&] { ++ticks; }, 0.5f);
    engine.SetTimeScale(0);
    engine.Run(2);
    EXPECT_EQ(ticks, 0) << "a paused game runs no timers";
    engine.SetTimeScale(2);
    // 1.01 s at double speed are 2.02 s of game time, which hold four intervals of 0.5 s. The
    // extra 0.01 s keeps the fourth tick off the very edge of the run.
    engine.Run(1.01);
    EXPECT_EQ(ticks, 4) << "double speed, twice the ticks";
    // Dispose stops the timer but does not touch the node's list, so the count stays at 1 until
    // FreeTimer clears it.
    every.Dispose();
    EXPECT_EQ(UniTransform::TimerCount(node), 1u) << "disposed directly, it stays listed, stopped";
    UniTransform::FreeTimer(node);
    EXPECT_EQ(UniTransform::TimerCount(node), 0u);
}

// The callback destroys the node that owns the running timer. The timer must survive its own
// removal while it is still being called, and must not run a second time.
TEST_F(TransformTest, ATimerThatFreesItsOwnNodeRunsOnceAndOwnsNothingAfter) {
    engine::Node node = Ui("node");
    int fired = 0;
    UniTransform::SetTimeout(
        node,
        [&] {
            ++fired;
            UniTransform::Free(node, 0, 0);
        },
        0.1f);
    // Three times the delay, so a timer that went on repeating or was fired again would show in
    // the count.
    engine.Run(0.3);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(node.Alive());
    EXPECT_EQ(destroyed, 1);
}

// A node destroyed outside every page and without Free owns nothing from then on: its timers, its
// tweens' completions and its repeating timers do not run into it.
TEST_F(TransformTest, WhatANodeOwnsNeverRunsOnceItHasDiedAnyWay) {
    engine::Node list = Ui("list");
    engine::Node line = Ui("line", list);
    int calls = 0;
    UniTransform::SetTimeout(
        line, [&] { ++calls; }, 0.2f);
    UniTransform::SetInterval(
        line, [&] { ++calls; }, 0.1f);
    // The completion is set on a tween of 0.2 s, so the line owns three different things that
    // would each raise calls if they outlived it.
    UniTransform::CreateTween(line)->Scale(2, 0.2f).OnComplete([&] { ++calls; });
    UniTransform::RemoveChildren(list, 0);
    EXPECT_TRUE(line.Alive()) << "removed at the end of the frame";
    // One frame removes the line well before its earliest callback is due at 0.1 s, so a call
    // counted later could come only from something that outlived the node.
    Frame();
    EXPECT_FALSE(line.Alive());
    engine.Run(1);
    EXPECT_EQ(calls, 0);
}

// The second argument of Free is the length of the fade and the third a delay before it, both in
// seconds.
TEST_F(TransformTest, FreeFadesUiNodesOutButDropsOthersAtOnce) {
    engine::Node dialog = Ui("dialog");
    UniTransform::Free(dialog, 0.3f, 0);
    UniTransform::Free(dialog, 0.3f, 0);
    // Half of the fade, so the node must still be there and partly visible.
    engine.Run(0.15);
    EXPECT_TRUE(dialog.Alive()) << "live while it fades";
    EXPECT_GT(UniTransform::GetOpacity(dialog), 0);
    engine.Run(0.3);
    EXPECT_FALSE(dialog.Alive());
    EXPECT_EQ(destroyed, 1) << "two frees during one fade destroy the node once";

    // Made with Create instead of CreateUI and given no sprite, so there is nothing to fade and
    // the 0.3 s are ignored.
    engine::Node plain = engine::Node::Create("plain", canvas);
    plain.Add<Probe>(&destroyed);
    UniTransform::Free(plain, 0.3f, 0);
    EXPECT_FALSE(plain.Alive()) << "neither a UI node nor a sprite: gone inside the call";
    engine::Node now = Ui("now");
    UniTransform::Free(now, 0, 0);
    // The total is dialog, plain and now. No frame has run since the last Free, so a fade of 0
    // destroys inside the call.
    EXPECT_EQ(destroyed, 3) << "destruction hooks have run before Free returns";

    engine::Node page = Ui("page");
    engine::Node effect = Ui("effect", page);
    // Due to begin after 1 s, but the page above it is freed at 0.5 s and takes the effect along.
    UniTransform::Free(effect, 0.3f, 1);
    engine.Run(0.5);
    UniTransform::Free(page, 0, 0);
    // Runs to 2 s in total, past the time the delayed free was due. The count goes from 3 to 5 for
    // page and effect; a free that still ran would act on a dead node.
    engine.Run(1.5);
    EXPECT_EQ(destroyed, 5) << "a delayed free dies with its node's timers";
}

TEST_F(TransformTest, FreeTimerTweenCleansEveryDepthAndNothingAbove) {
    engine::Node top = Ui("top");
    engine::Node mid = Ui("mid", top);
    engine::Node deep = Ui("deep", mid);
    // Gives every level the same three belongings, so what is left afterwards shows how far the
    // clean-up reached. The 5 s are out of reach, as this test runs no frame.
    for (engine::Node n : {top, mid, deep}) {
        UniTransform::SetData(n, "x");
        UniTransform::SetTimeout(
            n, [] {}, 5);
        UniTransform::CreateTween(n)->Scale(2, 5);
    }
    UniTransform::FreeTimerTween(mid);
    for (engine::Node n : {mid, deep}) {
        EXPECT_EQ(UniTransform::GetData(n), nullptr);
        EXPECT_EQ(UniTransform::TimerCount(n), 0u);
        EXPECT_EQ(UniTransform::TweenCount(n), 0u);
    }
    EXPECT_NE(UniTransform::GetData(top), nullptr);
    EXPECT_EQ(UniTransform::TimerCount(top), 1u);
    EXPECT_EQ(UniTransform::TweenCount(top), 1u);

    // Unlike RemoveChildren, which leaves the nodes alive until the end of the frame, this
    // destroys mid and deep inside the call.
    UniTransform::ClearChildren(top);
    EXPECT_EQ(top.ChildCount(), 0) << "cleared at once";
    EXPECT_EQ(destroyed, 2);
}

// The same calls work on different kinds of node by looking for a fitting component. A node
// without one is left as it is and reads back as empty text.
TEST_F(TransformTest, TextsColoursAndPicturesFindTheirComponent) {
    engine::Node label = Ui("label");
    label.Add<engine::Label>();
    engine::Node field =
        engine::build::Input(canvas, "field", nullptr, {200, 40}, "hint", 24, {0, 0, 0, 1}, {0, 0, 0, 1});
    engine::Node bare = Ui("bare");
    UniTransform::SetText(label, "一");
    UniTransform::SetText(field, "二");
    UniTransform::SetText(bare, "三");
    EXPECT_EQ(UniTransform::GetText(label), "一");
    EXPECT_EQ(UniTransform::GetText(field), "二");
    EXPECT_EQ(UniTransform::GetText(bare), "");
    // Turns the characters into sprite tags: a digit becomes the sprite of its own number and the
    // colon sprite 10, so 12:05 gives 1, 2, 10, 0, 5.
    UniTransform::SetTextMesh(label, "12:05");
    EXPECT_EQ(UniTransform::GetText(label), "<sprite=1><sprite=2><sprite=10><sprite=0><sprite=5>");

    engine::Node both = Ui("both");
    auto* text = both.Add<engine::Label>();
    auto* image = both.Add<engine::Image>();
    UniTransform::SetColor(both, "379487");
    const glm::vec4 teal = text->Color();
    UniTransform::SetColor(both, "#379487");
    EXPECT_EQ(text->Color(), teal) << "with or without #";
    EXPECT_EQ(image->Color(), teal) << "label and image both";
    // Checks one channel against the hex digits themselves, as the comparisons above would also
    // pass if both forms were read wrongly in the same way. 0x94 is 148, so green is about 0.58.
    EXPECT_NEAR(teal.g, 0x94 / 255.f, 1e-3);

    // Stands in for the real pictures: one path loads and any other gives null, which is the
    // failing case.
    engine::SetSpriteLoader([](std::string_view path) -> engine::SpritePtr {
        return path == "pages/PageHero/res/Frame_1" ? std::make_shared<engine::SpriteFrame>() : nullptr;
    });
    UniTransform::SetImage(bare, "pages/PageHero/res/Frame_1");
    EXPECT_EQ(UniTransform::GetImageName(bare), "pages/PageHero/res/Frame_1") << "the path as written";
    // A picture that cannot be loaded leaves the earlier one in place and writes a log line.
    UniTransform::SetImage(bare, "pages/PageHero/res/none");
    EXPECT_EQ(UniTransform::GetImageName(bare), "pages/PageHero/res/Frame_1");
    EXPECT_TRUE(log.Contains("pages/PageHero/res/none图片未找到。"));
    // The loader is set through a free function and not held by the fixture, so the test takes it
    // out itself.
    engine::SetSpriteLoader(nullptr);

    engine::Node button = engine::build::Button(canvas, "btn", nullptr, "确定", {120, 48}, 24, {1, 1, 1, 1});
    UniTransform::SetButtonGray(button, true);
    EXPECT_TRUE(UniTransform::GetGray(button));
    UniTransform::SetButtonGray(button, false);
    EXPECT_FALSE(UniTransform::GetGray(button));
    // Leaving gray puts the label in the txt child to this fixed colour.
    EXPECT_EQ(UniTransform::GetColor(button.FindChild("txt")), UniHelper::HexToColor("#542B00"));
}

// Starting values are applied inside the call, so no frame shows the panel at its old opacity or
// size.
TEST_F(TransformTest, ShowHideAndPopsSetTheirStartAtOnce) {
    engine::Node panel = Ui("panel");
    UniTransform::Hide(panel);
    EXPECT_TRUE(panel.ActiveSelf()) << "active until the fade ends";
    // Long enough for the default fade to end; the node is deactivated by the end of the fade, not
    // by Hide itself.
    engine.Run(0.35);
    EXPECT_FALSE(panel.ActiveSelf());
    UniTransform::Show(panel);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(panel), 0);
    engine.Run(0.35);
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(panel), 1);

    // An odd scale to begin with, so a start of 0.5 cannot be a fraction of what was there.
    panel.SetScale({3, 3, 1});
    UniTransform::ShowScale(panel, 0.3f);
    EXPECT_FLOAT_EQ(panel.Scale().x, 0.5f) << "from half size whatever the scale was";
}

// The later of a Show and a Hide decides, also when the earlier one is still fading.
TEST_F(TransformTest, AShowDuringAHideStaysAndAHideDuringAShowGoes) {
    engine::Node panel = Ui("panel");
    UniTransform::Hide(panel);
    engine.Run(0.1);
    // Comes 0.1 s into the fade-out. Left alone, that fade would deactivate the panel on
    // completion, so Show has to cancel its effect.
    UniTransform::Show(panel);
    engine.Run(0.5);
    EXPECT_TRUE(panel.ActiveSelf()) << "the earlier fade-out does not deactivate it";
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(panel), 1);

    UniTransform::Show(panel);
    engine.Run(0.1);
    UniTransform::Hide(panel);
    engine.Run(0.5);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(panel), 0);
}

TEST_F(TransformTest, DialogsOpenAndCloseWhileTheGameIsPaused) {
    // A paused fight stops game time; a question opened over it must still appear and go.
    engine.SetTimeScale(0);
    engine::Node question = Ui("question");
    engine::Node box = Ui("box", question);
    // Show, ShowScale and the fade of Free go on at a time scale of 0, whereas a plain tween
    // stands still there.
    UniTransform::Show(question);
    UniTransform::ShowScale(box, 0.3f);
    engine.Run(0.4);
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(question), 1);
    EXPECT_NEAR(box.Scale().x, 1, 1e-3);
    UniTransform::Free(question, 0.3f, 0);
    engine.Run(0.4);
    EXPECT_FALSE(question.Alive());
    engine.SetTimeScale(1);
}

TEST_F(TransformTest, PositionsOrderAndCopies) {
    engine::Node fighter = engine::Node::Create("fighter");
    // The order is y times -100 as a whole number: 1.234 gives -123 and -0.5 gives 50, so a lower
    // fighter gets the higher order.
    for (auto [y, order] : {std::pair{1.234f, -123}, std::pair{-0.5f, 50}}) {
        UniTransform::SetY(fighter, y);
        UniTransform::SetZIndex(fighter);
        EXPECT_EQ(fighter.Get<engine::SortingGroup>()->Order(), order) << y;
    }

    fighter.SetPosition({3, 4, 0});
    EXPECT_FLOAT_EQ(UniTransform::MoveOnFrame(fighter, glm::vec3{3, 4, 0}, 0.1f), 0) << "already there";
    // Moves by at most the given step and returns the distance left: from y 4 to 5 with 0.25
    // leaves 0.75. The next call covers exactly that and returns 0, which tells a caller it has
    // arrived.
    EXPECT_FLOAT_EQ(UniTransform::MoveOnFrame(fighter, glm::vec3{3, 5, 0}, 0.25f), 0.75f);
    EXPECT_FLOAT_EQ(UniTransform::MoveOnFrame(fighter, glm::vec3{3, 5, 0}, 0.75f), 0);
    EXPECT_FLOAT_EQ(fighter.Position().y, 5);

    engine::Node parent = Ui("parent");
    engine::Node cell = Ui("cell", parent);
    EXPECT_EQ(UniTransform::GetPath(cell), "Canvas/parent/cell");
    EXPECT_EQ(UniTransform::GetPath({}), "");
    int clicks = 0;
    UniTransform::AddClick(cell, [&](const TouchEvent&) { ++clicks; });
    UniTransform::SetData(cell, "9");
    // The copy gets the button component but neither its click handler nor the data of the
    // original, so the caller has to set both again.
    engine::Node copy = UniTransform::Instantiate(cell);
    ASSERT_NE(copy.Get<UniButton>(), nullptr);
    EXPECT_FALSE(copy.Get<UniButton>()->onClick) << "a copy's button does nothing until wired";
    EXPECT_EQ(UniTransform::GetData(copy), nullptr);
}

}  // namespace
}  // namespace scripts
