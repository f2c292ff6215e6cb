// The touch widgets driven by real pointer events through the engine's event system, on stepped
// frames: buttons, drags, the tutorial's pass-through, the paging view and the small helpers.

#include <gtest/gtest.h>

#include "../support/Pointer.h"
#include "SteppedUi.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Build.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/PageView.h"
#include "framework/ui/TouchWidgets.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniTransform.h"

namespace scripts {
namespace {

// Each pointer helper queues one event and steps one frame, so a press, a move and a release reach
// the event system in separate frames, as they would from a real finger.
class TouchTest : public ::testing::Test, protected SteppedUi {
protected:
    void SetUp() override {
        // Sounds go into the same list as clicks, so a test can check their order as well as their
        // number.
        services.playSound = [this](std::string_view s) { heard.push_back("sound:" + std::string(s)); };
    }
    void Push(engine::InputEvent::Type type, glm::vec2 at) {
        testing_support::QueuePointer(engine, type, at);
    }
    void Down(glm::vec2 at) {
        Push(engine::InputEvent::Type::PointerDown, at);
        Frame();
    }
    void Move(glm::vec2 at) {
        Push(engine::InputEvent::Type::PointerMove, at);
        Frame();
    }
    void Up(glm::vec2 at) {
        Push(engine::InputEvent::Type::PointerUp, at);
        Frame();
    }
    void Tap(glm::vec2 at) {
        Down(at);
        Up(at);
    }
    // A button of 200 × 100 at the canvas centre that notes its clicks.
    engine::Node Button(std::string_view name = "btnOk") {
        // Centred on the canvas, it covers x -100 to 100 and y -50 to 50, so a tap at the origin
        // hits it.
        engine::Node n = engine::build::Image(canvas, name, nullptr, {200, 100});
        UniTransform::AddClick(n,
                               [this](const TouchEvent& e) { heard.push_back("click:" + e.sender.Name()); });
        return n;
    }

    std::vector<std::string> heard;
};

// The second tap lands about 0.43 s after the first and is logged instead of clicked, without a
// sound. The third comes about 0.23 s after that refused tap and still clicks, so a refused tap
// does not start the half second again.
TEST_F(TouchTest, AButtonTakesOneClickPerHalfSecond) {
    engine::Node button = Button();
    Frame();
    Tap({0, 0});
    engine.Run(0.4);
    Tap({0, 0});
    EXPECT_EQ(heard, (std::vector<std::string>{"click:btnOk", "sound:btn_click"}));
    EXPECT_TRUE(log.Contains("btnOk按钮点击过快"));
    engine.Run(0.2);
    Tap({0, 0});
    EXPECT_EQ(heard.size(), 4u) << "0.6 s after the first, a tap clicks again";
    EXPECT_TRUE(button.Alive());
}

TEST_F(TouchTest, APressThatMovesFarOrSlidesOffDoesNotClick) {
    struct Row {
        const char* name;
        glm::vec2 release;
        bool clicks;
    };
    // The release at 11 pixels is still well inside the button, so it is the distance moved that
    // cancels the click there; at 300 the finger has left the button altogether.
    for (const Row& row : {Row{"moved 10 pixels", {10, 0}, true}, Row{"moved 11 pixels", {11, 0}, false},
                           Row{"slid off", {300, 0}, false}}) {
        heard.clear();
        engine::Node button = Button();
        Frame();
        Down({0, 0});
        engine.Run(0.3);
        EXPECT_GT(button.Scale().x, 1.05f) << row.name << ": the press scales the button up";
        Move(row.release);
        Up(row.release);
        EXPECT_EQ(!heard.empty(), row.clicks) << row.name;
        engine.Run(0.35);
        EXPECT_FLOAT_EQ(button.Scale().x, 1) << row.name << ": back at rest";
        // Each row makes its own button at the same spot, so the old one has to go before the next
        // row presses there.
        UniTransform::Free(button, 0, 0);
    }
}

// The long press repeats while the finger is down, four times in this second, and the release
// still counts as a click afterwards.
TEST_F(TouchTest, HoldingRepeatsTheLongPressThenClicks) {
    engine::Node button = Button();
    button.Get<UniButton>()->onLongTouch = [this](const TouchEvent&) { heard.push_back("hold"); };
    Frame();
    Down({0, 0});
    engine.Run(1.0);
    Up({0, 0});
    EXPECT_EQ(heard,
              (std::vector<std::string>{"hold", "hold", "hold", "hold", "click:btnOk", "sound:btn_click"}));

    heard.clear();
    engine.Run(1);
    Down({0, 0});
    engine.Run(0.35);
    // Frees the button with the finger still down. The repeat must end with it, or the next second
    // would add more holds from a button that is gone.
    UniTransform::Free(button, 0, 0);
    engine.Run(1);
    EXPECT_EQ(heard, std::vector<std::string>{"hold"}) << "the repeat ends with its button";
}

// The exception stops at the button: it is logged as an error, and the click sound, which comes
// after the handler, is still played.
TEST_F(TouchTest, AClickHandlerThatThrowsIsLoggedAndTheButtonGoesOn) {
    engine::Node button = engine::build::Image(canvas, "btnBad", nullptr, {200, 100});
    UniTransform::AddClick(button, [](const TouchEvent&) { throw std::runtime_error("bad click"); });
    Frame();
    Tap({0, 0});
    EXPECT_TRUE(log.Contains("bad click", engine::LogLevel::Error));
    EXPECT_EQ(heard, std::vector<std::string>{"sound:btn_click"});
}

TEST_F(TouchTest, ADragThatStartsOnAButtonScrollsItsList) {
    engine::Node list = engine::build::Scroll(canvas, "list", {300, 300});
    auto* view = list.Get<engine::ScrollView>();
    // With no inertia the content moves only with the finger, so the distance checked below does
    // not depend on glide.
    view->inertia = false;
    for (int i = 0; i < 8; ++i) {
        engine::Node cell =
            engine::build::Image(view->content, "cell" + std::to_string(i), nullptr, {300, 100});
        UniTransform::AddClick(cell, [this](const TouchEvent& e) { heard.push_back(e.sender.Name()); });
    }
    Frame(2);
    const float before = view->content.Position().y;
    Down({0, 0});
    for (int y = 10; y <= 120; y += 10) Move({0, static_cast<float>(y)});
    Up({0, 120});
    // The finger travels 120 pixels, but only more than 50 is asked for, which leaves room for the
    // part of the drag spent before it is recognised.
    EXPECT_GT(view->content.Position().y, before + 50);
    EXPECT_TRUE(heard.empty()) << "a drag is no click";
}

TEST_F(TouchTest, ADraggedNodeFollowsTheFingerAndTellsWhereItWasLeft) {
    engine::Node hero = engine::build::Image(canvas, "hero", nullptr, {100, 100});
    auto* drag = hero.Add<UniDrag>();
    std::vector<glm::vec3> moves, ends;
    drag->onDrag = [&](const TouchEvent& e) { moves.push_back(e.position); };
    drag->onEndDrag = [&](const TouchEvent& e) {
        ends.push_back(e.position);
        EXPECT_EQ(e.sender, hero);
    };
    Frame();
    // The press is at the node's centre, so finger and node positions agree and the same numbers
    // can be checked for both.
    Down({0, 0});
    Move({40, 10});
    Move({120, -60});
    Up({120, -60});
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), glm::vec3(120, -60, 0));
    EXPECT_EQ(ends, std::vector<glm::vec3>{glm::vec3(120, -60, 0)});
    EXPECT_EQ(hero.WorldPosition(), glm::vec2(120, -60)) << "it stays where it was dragged";
}

// The mask is created after the target and covers the canvas, so it receives the taps itself and
// hands on those that fall over the target.
TEST_F(TouchTest, TheTutorialMaskPassesAtMostOneTapEveryThreeSeconds) {
    engine::Node target = Button("btnTeam@");
    engine::Node mask = engine::build::Image(canvas, "mask", nullptr, {1280, 720});
    auto* permeate = mask.Add<EventPermeate>();
    permeate->target = target;
    std::vector<std::string> guided;
    // Declared after the list that the handler writes to, so the subscription ends before the list
    // is destroyed.
    Lifetime life;
    UniBus::On<BusEventType::EventGuideClicked>(life,
                                                [&](const std::string& name) { guided.push_back(name); });
    Frame();

    Tap({300, 200});
    EXPECT_TRUE(heard.empty()) << "a tap beside the target does nothing";
    Tap({0, 0});
    engine.Run(1);
    // One second after the tap that passed, this one is swallowed: neither the button nor the
    // guide event hears of it. After another 2.1 s the three seconds are over.
    Tap({0, 0});
    EXPECT_EQ(heard, std::vector<std::string>{"click:btnTeam@"}) << "no press of its own: no sound";
    EXPECT_EQ(guided, std::vector<std::string>{"btnTeam@"});
    engine.Run(2.1);
    Tap({0, 0});
    EXPECT_EQ(heard.size(), 2u);
    permeate->Reset();
    // This comes right after the previous click, so the button's own half-second limit does not
    // hold back taps passed on by the mask.
    Tap({0, 0});
    EXPECT_EQ(heard.size(), 3u) << "after Reset the next tap passes at once";
    // The target receives the click without a press, so it never scales up.
    EXPECT_FLOAT_EQ(target.Scale().x, 1);
}

// Four pages of 400 in a window of 400 leave 1200 pixels to scroll, which puts the pages at 0,
// 1/3, 2/3 and 1 of the scroll range.
class PageViewTest : public TouchTest {
protected:
    void SetUp() override {
        // The base set-up installs the sound recorder, so it must still run.
        TouchTest::SetUp();
        strip = engine::build::Scroll(canvas, "strip", {400, 200}, false);
        auto* view = strip.Get<engine::ScrollView>();
        view->inertia = false;
        for (int i = 0; i < 4; ++i)
            engine::build::Image(view->content, "page" + std::to_string(i), nullptr, {400, 200});
        pages = strip.Add<PageView>();
        pages->OnPageChanged = [this](int index) { changed.push_back(index); };
        // The pages are in place before these frames, which gives the layout and the page
        // positions time to settle before a test reads them.
        Frame(2);
    }
    float At() const { return strip.Get<engine::ScrollView>()->HorizontalPosition(); }

    engine::Node strip;
    PageView* pages{};
    std::vector<int> changed;
};

TEST_F(PageViewTest, PagesSitEvenlyAndADragSnapsToTheNearest) {
    EXPECT_EQ(pages->posList, (std::vector<float>{0, 1.f / 3, 2.f / 3, 1}));
    // Pages count from 0 to 3, so 4 is the first index out of range: it is logged and nothing
    // moves.
    pages->PageTo(4, false);
    EXPECT_TRUE(log.Contains("页码不存在"));
    EXPECT_TRUE(changed.empty());

    // Calls the drag handlers directly and sets the position between them, so the snap is tested
    // apart from pointer handling. 0.40 is 0.07 from page 1 and 0.27 from page 2.
    engine::PointerEvent e;
    pages->OnBeginDrag(e);
    strip.Get<engine::ScrollView>()->SetHorizontalPosition(0.40f);
    pages->OnEndDrag(e);
    engine.Run(0.6);
    EXPECT_NEAR(At(), 1.f / 3, 1e-3);
    EXPECT_EQ(changed, std::vector<int>{1});

    // No frame is stepped before the check, so with true the jump happens inside the call.
    pages->PageTo(2, true);
    EXPECT_NEAR(At(), 2.f / 3, 1e-3);
    pages->PageTo(2, false);
    EXPECT_EQ(changed, (std::vector<int>{1, 2})) << "the same page again tells nothing";
}

TEST_F(PageViewTest, ARealDragAcrossTheStripPagesOn) {
    // The finger travels 260 of the 1200 pixels, about 0.22 of the range. Page 1 is nearer than
    // page 0 from 1/6 on, that is from 200 pixels, so a much shorter drag would fall back.
    Down({100, 0});
    for (int x = 80; x >= -160; x -= 20) Move({static_cast<float>(x), 0});
    Up({-160, 0});
    engine.Run(0.6);
    EXPECT_EQ(changed, std::vector<int>{1});
    EXPECT_NEAR(At(), 1.f / 3, 1e-3);
}

TEST_F(TouchTest, DialogSwitchesAndTheFrontKeeper) {
    engine::Node dialog = engine::build::Image(canvas, "dialog", nullptr, {100, 100});
    engine::Node closer = engine::build::Image(canvas, "close", nullptr, {200, 100});
    auto* closing = closer.Add<ShowHideDialog>();
    closing->free = true;
    closing->dialog = dialog;
    engine::Node still = engine::build::Image(canvas, "dialogBG", nullptr, {50, 50});
    // The click is added when the component first runs, so disabling it before any frame leaves
    // the node without a button.
    still.Add<ShowHideDialog>()->SetEnabled(false);
    engine::Node confirm = engine::build::Image(canvas, "confirm", nullptr, {10, 10});
    confirm.Add<Confirm>();
    Frame();
    EXPECT_EQ(still.Get<UniButton>(), nullptr) << "disabled before its first frame, it adds no click";
    // Added after the keeper has already had a frame, so the keeper has to move to the front again
    // and not only once at its start.
    engine::Node later = engine::build::Image(canvas, "later", nullptr, {10, 10});
    Frame();
    EXPECT_EQ(confirm.SiblingIndex(), canvas.ChildCount() - 1) << "in front of what came after it";
    EXPECT_LT(later.SiblingIndex(), confirm.SiblingIndex());

    // At x 80 the tap is on the closer, which reaches to 100, and clear of the dialog, which ends
    // at 50.
    Tap({80, 0});
    EXPECT_TRUE(dialog.Alive()) << "it fades first";
    engine.Run(0.4);
    EXPECT_FALSE(dialog.Alive());
}

}  // namespace
}  // namespace scripts
