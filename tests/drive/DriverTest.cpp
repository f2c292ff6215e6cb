/*
 * Sends text commands to a Driver on a headless engine and checks the reply line together with
 * what happened to the clock, the nodes and the input. DriveTest gives the tests an engine, a
 * driver and a canvas, and a stepped clock makes time pass by frames, so waits of many seconds
 * cost little real time and can be checked to a few hundredths. Commands find nodes by path, aim
 * at a point on the screen and go through the engine's input, so the effects are read from click
 * counters, fields and scroll positions. Small Traffic classes stand in for the network that can
 * hold the clock. Tests that need another screen size or seed build their own engine.
 */
#include <gtest/gtest.h>

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Widgets.h"
#include "tools/drive/Client.h"
#include "tools/drive/Driver.h"
#include "tools/drive/Inspect.h"

using namespace drive;
using engine::Node;

namespace {

engine::SpritePtr White() {
    return engine::SpriteFrame::Whole(engine::Texture::Solid(8, 8, 0xffffffffu, "white"));
}

// Counts the frames in which the back key went down.
class BackCounter : public engine::Component {
public:
    // Update is asked for here; the count depends on that hook running in each frame.
    BackCounter() { Want(engine::hook::Update); }
    int count{0};

protected:
    void Update(float) override {
        if (engine::Engine::Current()->Service<engine::Input>().BackPressed()) ++count;
    }
};

// A headless engine with one canvas and the driver on it.
struct DriveTest : ::testing::Test {
    // The order of these members matters: headless is initialised from engine and error, so both
    // must be declared above it, and engine is destroyed after the driver and the headless screen
    // that use it.
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    std::string error;
    std::unique_ptr<Headless> headless = Headless::Open(engine, error, true);
    std::unique_ptr<Driver> driver;
    Node canvas;

    void SetUp() override {
        ASSERT_TRUE(headless) << error;
        // The second argument seeds the monkey's play, as in MonkeyRun; a fixed value keeps a run
        // repeatable.
        driver = std::make_unique<Driver>(engine, 7);
        canvas = engine::Canvas::Create();
    }

    std::string Do(std::string_view line) {
        auto a = driver->Line(line);
        return a ? a->Line() : "<none>";
    }

    // `at` is an offset from the middle of the canvas with y up, so {0, 0} lies at pixel (640,
    // 360) of the 1280 × 720 screen. The click handler keeps the pointer, so the counter must live
    // as long as the button can be tapped.
    Node Button(std::string_view name, glm::vec2 at, int* clicks, glm::vec2 size = {120, 50}) {
        Node b = engine::build::Button(canvas, name, White(), "确定", size, 22, {0, 0, 0, 1});
        engine::build::Anchor(b, engine::Align::Center, at);
        b.Get<engine::Button>()->onClick = [clicks] { ++*clicks; };
        return b;
    }
    // Real time, not game time: it goes on when the time scale is 0, which the paused test relies
    // on.
    double Now() const { return engine.Realtime(); }
};

TEST_F(DriveTest, WaitRunsUntilTheNodeIsThereAndFullyFadedIn) {
    Node page = Node::CreateUI("PagePopup", canvas);
    page.SetActive(false);
    auto* group = page.Add<engine::CanvasGroup>();
    group->SetAlpha(0);
    // Three stages: active at 1 s, half faded in at 1.5 s, opaque at 2 s. A wait that asked for
    // mere presence would end at 1, one that asked for any opacity at 1.5.
    engine::SetTimeout([page]() mutable { page.SetActive(true); }, 1);
    engine::SetTimeout([group] { group->SetAlpha(0.5f); }, 1.5f);
    engine::SetTimeout([group] { group->SetAlpha(1); }, 2);
    EXPECT_EQ(Do("wait **/PagePopup 10"), "ok");
    EXPECT_NEAR(Now(), 2, 0.05);
    // Already there: no frame runs.
    long long frames = engine.Time().frameCount;
    EXPECT_EQ(Do("wait Canvas/PagePopup"), "ok");
    EXPECT_EQ(engine.Time().frameCount, frames);
}

TEST_F(DriveTest, WaitTimesOutWithTheReason) {
    Node page = Node::CreateUI("PagePopup", canvas);
    page.Add<engine::CanvasGroup>()->SetAlpha(0.4f);
    double start = Now();
    // The reason tells a node that is there but half transparent from one that is missing; in the
    // second case below, the message names the part of the path that failed and the part under
    // which it was sought.
    EXPECT_EQ(Do("wait **/PagePopup 2"), "error **/PagePopup is still fading in (opacity 0.40) after 2 s");
    EXPECT_NEAR(Now() - start, 2, 0.02);
    EXPECT_EQ(Do("wait **/PagePopup/btnClose 0.5"),
              "error **/PagePopup/btnClose not there after 0.5 s: no active node matches \"btnClose\" under "
              "\"**/PagePopup\"");
}

TEST_F(DriveTest, WaitTimesOutInClockTimeWhenTheGameIsPaused) {
    // At scale 0 game time stands still, so a limit counted in game time would never run out and
    // the command would hang.
    engine.SetTimeScale(0);
    double start = Now();
    EXPECT_NE(Do("wait **/nothing 1"), "ok");
    EXPECT_NEAR(Now() - start, 1, 0.02);
}

// Bytes in flight for the next few waits, then none: the clock may not move meanwhile.
class FakeTraffic : public Traffic {
public:
    int busy{0};
    int waits{0};
    std::vector<double> clockWhileBusy;
    std::string InFlight() override { return busy > 0 ? "a fake reply" : ""; }
    // Each wait takes one unit off, so a busy of 3 is over after three calls. The clock is noted
    // in each, to show whether a frame was stepped between them.
    void Wait() override {
        ++waits;
        --busy;
        clockWhileBusy.push_back(engine::Engine::Current()->Realtime());
    }
};

TEST_F(DriveTest, TheSteppedClockHoldsWhileBytesAreInFlight) {
    FakeTraffic traffic;
    driver->SetTraffic(&traffic);
    Do("run 0.5");
    traffic.busy = 3;
    double before = Now();
    Do("run 0.5");
    EXPECT_EQ(traffic.waits, 3);
    // Three equal times mean that the driver waited all three times before its first step;
    // afterwards the full 0.5 s still runs.
    EXPECT_EQ(traffic.clockWhileBusy, (std::vector<double>{before, before, before}));
    EXPECT_NEAR(Now() - before, 0.5, 1e-6);
    // The driver belongs to the fixture and outlives this local object, so its pointer is taken
    // back before the test ends.
    driver->SetTraffic(nullptr);
}

// Keeps the time it was told of, as the hosted server's clock does.
class FollowingTraffic : public Traffic {
public:
    double followed{0};
    std::string InFlight() override { return {}; }
    void Wait() override {}
    void Advance(double seconds) override { followed += seconds; }
};

TEST_F(DriveTest, WhatKeepsItsOwnTimeFollowsEverySteppedFrame) {
    FollowingTraffic traffic;
    driver->SetTraffic(&traffic);
    double before = Now();
    Do("run 1.5");
    // The tight bound compares the sum of the told steps with the engine's own clock, so a step
    // told twice or left out would show; the next line compares it with the time asked for.
    EXPECT_NEAR(traffic.followed, Now() - before, 1e-9);
    EXPECT_NEAR(traffic.followed, 1.5, 1e-6);
    driver->SetTraffic(nullptr);
}

// A reply that never comes: the clock waits out its patience once, says what it waited for, and
// then steps on without waiting again; bytes that move are waited for anew.
class StuckTraffic : public Traffic {
public:
    std::string stuck{"the connection from port 4000"};
    std::string InFlight() override { return stuck; }
    // Sleeps in real time, since patience is measured in real milliseconds while the stepped clock
    // stands still.
    void Wait() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

TEST_F(DriveTest, TrafficThatNeverArrivesHoldsTheClockOnceAndIsNamed) {
    StuckTraffic traffic;
    driver->SetTraffic(&traffic);
    driver->SetTrafficPatience(std::chrono::milliseconds(40));
    auto started = std::chrono::steady_clock::now();
    Do("run 1");  // sixty frames
    // Waiting out the patience in each of the sixty frames would take 60 × 40 = 2400 ms; one wait
    // takes about 40 ms, and the bound of 400 ms leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(40 * 10));
    EXPECT_EQ(
        Do("errors"),
        "ok [\"drive: bytes in flight for 0.04 s (the connection from port 4000); the clock goes on\"]");
    // A changed description counts as bytes that moved, so the driver waits again and logs a
    // second line. The first line was already taken by the `errors` above and cannot satisfy the
    // search below.
    traffic.stuck = "the connection from port 4001";
    Do("run 0.1");
    std::string again = Do("errors");
    EXPECT_NE(again.find("port 4001"), std::string::npos) << again;
    driver->SetTraffic(nullptr);
}

TEST_F(DriveTest, RestartAndServerNeedAClientThatTheDriverStarted) {
    // With no host set, both verbs answer with an error. rfind(prefix, 0) == 0 tests how a string
    // starts, here and in the tests below.
    for (const char* line : {"restart", "server drop"}) EXPECT_EQ(Do(line).rfind("error ", 0), 0u) << line;
    std::vector<std::string> asked;
    driver->SetHost([&](const Command& c) {
        // The host receives the parsed command: "server stop" arrives as verbName "server" and
        // word "stop", while "restart" has an empty word.
        asked.push_back(c.verbName + (c.word.empty() ? "" : " " + c.word));
        return Answer::Ok();
    });
    EXPECT_EQ(Do("restart"), "ok");
    EXPECT_EQ(Do("server stop"), "ok");
    EXPECT_EQ(asked, (std::vector<std::string>{"restart", "server stop"}));
    // The host refers to the local `asked`, so it is removed before that vector goes.
    driver->SetHost(nullptr);
}

TEST_F(DriveTest, GoneRunsUntilTheNodeIsDestroyedOrHidden) {
    Node loading = Node::CreateUI("loading", canvas);
    // Hidden is enough for `gone`: this node is switched off and still exists. The mask below
    // stays, so its wait ends in an error after the given 0.25 s.
    engine::SetTimeout([loading]() mutable { loading.SetActive(false); }, 0.5f);
    EXPECT_EQ(Do("gone **/loading"), "ok");
    EXPECT_NEAR(Now(), 0.5, 0.05);
    Node::CreateUI("mask", canvas);
    EXPECT_EQ(Do("gone **/mask 0.25"), "error **/mask still there after 0.25 s");
}

TEST_F(DriveTest, TextAndExpectReadLabelsAndFields) {
    // The path says txtLevel although the node is _txtLevel: a leading underscore need not be
    // written, just as the @ at the end of btnOk@ may be left out. The colour tags are not part of
    // the text that is read back.
    Node label = engine::build::Text(canvas, "_txtLevel", "<color=#ff0000>等级</color> 12", 22, {1, 1, 1, 1},
                                     {200, 40});
    engine::build::Input(canvas, "inputName", White(), {200, 40}, "名号", 22, {0, 0, 0, 1}, {0, 0, 0, 1})
        .Get<engine::InputField>()
        ->SetText("张三");
    Node::CreateUI("empty", canvas);
    EXPECT_EQ(Do("text **/txtLevel"), "ok \"等级 12\"");
    EXPECT_EQ(Do("text **/inputName"), "ok \"张三\"");
    EXPECT_EQ(Do("text **/empty"), "error **/empty has neither a label nor a text field");
    engine::SetTimeout([label] { label.Get<engine::Label>()->SetText("等级 13"); }, 3);
    // The expected text is the rest of the line, spaces included. `expect` runs frames until the
    // label agrees, here at 3 s when the timer changes it, and gives up after 30 s if no limit is
    // given.
    EXPECT_EQ(Do("expect **/txtLevel 等级 13"), "ok");
    EXPECT_NEAR(Now(), 3, 0.05);
    EXPECT_EQ(Do("expect **/txtLevel 等级 14"),
              "error **/txtLevel says \"等级 13\", not \"等级 14\", after 30 s");
}

TEST_F(DriveTest, SeeFindsOnlyVisibleLabels) {
    Node list = engine::build::Scroll(canvas, "list", {300, 100});
    Node content = list.Get<engine::ScrollView>()->content;
    // Rows of 50 in a view of 100: the second is inside, the fifth begins at least 200 below the
    // top and is clipped. `see` does not scroll to it, unlike `tap`.
    for (int i = 0; i < 6; ++i)
        engine::build::Button(content, "row", White(), "第" + std::to_string(i + 1) + "位", {300, 50}, 22,
                              {0, 0, 0, 1});
    Node faded = engine::build::Text(canvas, "faded", "看不见", 22, {1, 1, 1, 1}, {200, 40});
    engine::build::Anchor(faded, engine::Align::Top, {0, -10});
    // Active and on the screen, but with no opacity: being in the tree does not make a label
    // visible.
    faded.Add<engine::CanvasGroup>()->SetAlpha(0);
    Node off = engine::build::Text(canvas, "off", "屏幕外", 22, {1, 1, 1, 1}, {200, 40});
    off.SetPosition({2000, 0, 0});
    EXPECT_EQ(Do("see 第2位"), "ok");
    EXPECT_EQ(Do("see 第5位"), "error no visible label says \"第5位\" after 30 s");
    EXPECT_NE(Do("see 看不见"), "ok");
    EXPECT_NE(Do("see 屏幕外"), "ok");
}

TEST_F(DriveTest, TapClicksOnceThroughTheHitTestAndLetsTimePass) {
    int clicks = 0;
    Button("btnOk@", {0, 0}, &clicks);
    double start = Now();
    EXPECT_EQ(Do("tap **/btnOk"), "ok");
    EXPECT_EQ(clicks, 1);
    // A tap holds the pointer for kTapHold and then lets kAfterTap pass, so that the game can
    // react before the next command; 0.02 allows for a frame of rounding.
    EXPECT_GE(Now() - start, Driver::kAfterTap + Driver::kTapHold - 0.02);
    // Tapping the button's label reaches the button too.
    EXPECT_EQ(Do("tap **/btnOk/txt"), "ok");
    EXPECT_EQ(clicks, 2);
}

TEST(DriveSize, TapsLandInAnOddlyShapedDrawingArea) {
    // A tall area: the canvas is fitted across its width with bars above and below, and taps
    // still reach buttons away from the middle.
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    std::string error;
    auto headless = Headless::Open(engine, error, true, 800, 1000);
    ASSERT_TRUE(headless) << error;
    EXPECT_EQ(engine::GetScreen().Pixels(), glm::ivec2(800, 1000));
    Driver driver(engine, 7);
    Node canvas = engine::Canvas::Create();
    int left = 0, right = 0;
    // Fitted across 800 pixels, the 1280 units are scaled by 0.625: 560 becomes 350, so the
    // buttons stand at x = 50 and x = 750. The picture is 450 high with bars of 275, which puts
    // btnLeft at y = 500 - 187.5 = 312.5. A tap that ignored the scale or the bars would miss.
    for (auto [name, at, clicks] : {std::tuple{"btnLeft", glm::vec2{-560, 300}, &left},
                                    std::tuple{"btnRight", glm::vec2{560, -300}, &right}}) {
        Node b = engine::build::Button(canvas, name, White(), "确定", {120, 50}, 22, {0, 0, 0, 1});
        engine::build::Anchor(b, engine::Align::Center, at);
        // The init capture copies the pointer; a structured binding cannot be captured by its own
        // name before C++20.
        b.Get<engine::Button>()->onClick = [c = clicks] { ++*c; };
    }
    auto tap = [&](std::string_view line) {
        auto a = driver.Line(line);
        return a ? a->Line() : "<none>";
    };
    EXPECT_EQ(tap("tap **/btnLeft"), "ok");
    EXPECT_EQ(tap("tap **/btnRight"), "ok");
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

TEST_F(DriveTest, TapRefusesWhenSomethingElseWouldTakeIt) {
    int under = 0, over = 0;
    Button("btnUnder", {0, 0}, &under);
    // The cover reaches from x = -30 to 90, so a strip of btnUnder stays free on its left. The tap
    // aims at the middle all the same and is refused, with the pixel and the path of the node in
    // the way.
    Node cover = Button("btnCover", {30, 0}, &over, {120, 120});
    EXPECT_EQ(Do("tap **/btnUnder"), "error **/btnUnder at (640, 360) would go to Canvas/btnCover");
    // The hit test comes before the press: a refused tap clicks neither button.
    EXPECT_EQ(under + over, 0);
    // A cover that lets the pointer through is no cover.
    cover.Add<engine::CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Do("tap **/btnUnder"), "ok");
    EXPECT_EQ(under, 1);
    Node far = Node::CreateUI("far", canvas);
    far.SetPosition({5000, 0, 0});
    EXPECT_EQ(Do("tap **/far"), "error **/far is outside the screen or clipped away");
}

TEST_F(DriveTest, TapReachesTheWorldWhereNoCanvasTakesIt) {
    auto building = [](std::string_view name, glm::vec2 at, int order) {
        Node n = Node::Create(name);
        n.SetPosition({at.x, at.y, 0});
        // Boxes are 2 wide: the tower's runs from x = 0 to 2 and so takes in the middle of the
        // barracks, and its higher order puts it in front. The farm, 4 units to the left, is clear
        // of both.
        n.Add<engine::BoxCollider>()->size = {2, 2};
        n.Add<engine::SortingGroup>()->SetOrder(order);
        return n;
    };
    building("barracks", {0, 0}, 0);
    building("tower", {1, 0}, 1);
    building("farm", {-4, 0}, 0);
    EXPECT_EQ(Do("tap farm"), "ok");
    EXPECT_EQ(Do("tap barracks"), "error barracks at (640, 360) would go to tower");
    int clicks = 0;
    Button("btnMap", {-400, 0}, &clicks, {200, 200});
    // The farm's x of -4 lands on pixel 240, at 100 pixels a unit, and so does the button's -400.
    // At the same point the canvas goes before the world, so a tap that worked a moment ago is now
    // refused.
    EXPECT_EQ(Do("tap farm"), "error farm at (240, 360) would go to Canvas/btnMap");
}

// Writes down which world nodes each press reaches, as a map scene picks them itself.
class WorldPresses : public engine::Component {
public:
    WorldPresses() { Want(engine::hook::Update); }
    std::vector<std::vector<Node>> picks;

protected:
    // Reads the raw input events of the frame and takes the presses alone, so one tap adds one
    // entry. Each entry lists what lies under the point, front to back.
    void Update(float) override {
        for (const engine::InputEvent& e : engine::Engine::Current()->Service<engine::Input>().Frame())
            if (e.type == engine::InputEvent::Type::PointerDown)
                picks.push_back(engine::PickWorld(engine::Camera::ScreenToWorld(e.position)));
    }
};

TEST_F(DriveTest, TapAimsAtAWorldNodesBoxAndTakesTheOneOnTheScreen) {
    // A ground under everything, and figures without pictures whose boxes stand above their feet.
    Node ground = Node::Create("ground");
    ground.Add<engine::BoxCollider>()->size = {100, 100};
    // The low order keeps the ground behind the figures, so it comes second in the picks and does
    // not make their taps fail.
    ground.Add<engine::SortingGroup>()->SetOrder(-1000);
    auto figure = [](glm::vec2 at) {
        Node n = Node::Create("monster");
        n.SetPosition({at.x, at.y, 0});
        auto* box = n.Add<engine::BoxCollider>();
        box->size = {0.6f, 1.2f};
        // The box reaches from 0.4 to 1.6 above the node's position. A press at the position
        // itself would find the ground alone.
        box->offset = {0, 1};
        return n;
    };
    // A part without a box of its own is pressed through its figure's box.
    Node boss = figure({-3, 1});
    Node::Create("rig", boss);
    Node near = figure({2, -1});
    figure({40, 0});  // the topmost match, but far outside the screen
    auto* presses = ground.Add<WorldPresses>();
    // Three nodes match. The one at x = 40 is passed over as off the screen, and of the other two
    // the later one, `near`, is taken.
    EXPECT_EQ(Do("tap **/monster"), "ok");
    EXPECT_EQ(Do("tap **/monster/rig"), "ok");
    ASSERT_EQ(presses->picks.size(), 2u);
    EXPECT_EQ(presses->picks[0], (std::vector<Node>{near, ground}));
    EXPECT_EQ(presses->picks[1], (std::vector<Node>{boss, ground}));
}

TEST_F(DriveTest, TapScrollsTheNodeIntoViewFirst) {
    Node list = engine::build::Scroll(canvas, "listHeros", {300, 200}, true, 10);
    Node content = list.Get<engine::ScrollView>()->content;
    int clicks[20] = {};
    for (int i = 0; i < 20; ++i) {
        Node row = engine::build::Button(content, "row" + std::to_string(i), White(), "行", {300, 50}, 22,
                                         {0, 0, 0, 1});
        // A counter for each row, so that a tap that lands on a neighbour after scrolling is seen
        // as such.
        row.Get<engine::Button>()->onClick = [&clicks, i] { ++clicks[i]; };
    }
    EXPECT_EQ(Do("tap **/listHeros/**/row17"), "ok");
    EXPECT_EQ(clicks[17], 1);
    // The scroll position is 1 at the top and 0 at the foot: row 17 of 20 needs the list near its
    // foot, row 1 brings it back up.
    EXPECT_LT(list.Get<engine::ScrollView>()->VerticalPosition(), 0.3f);
    EXPECT_EQ(Do("tap **/row1"), "ok");
    EXPECT_EQ(clicks[1], 1);
    EXPECT_GT(list.Get<engine::ScrollView>()->VerticalPosition(), 0.8f);
    int total = 0;
    for (int c : clicks) total += c;
    // Two taps, two clicks: the scrolling that leads to a row clicks nothing on its way.
    EXPECT_EQ(total, 2);
}

TEST_F(DriveTest, TapScrollsTheNodeClearOfAFadeOverTheList) {
    // A fade hides the foot of the list: a row brought up from below stops above it, not under it.
    Node list = engine::build::Scroll(canvas, "list", {300, 200}, true, 0);
    auto* view = list.Get<engine::ScrollView>();
    // The lowest 60 of the 200 units count as hidden, which leaves 140. Row 5 ends 300 below the
    // top of the content, so the list has to move by 160; moving by 100 would leave the row in the
    // view but under the fade.
    view->covered.bottom = 60;
    int clicks = 0;
    for (int i = 0; i < 20; ++i) {
        Node row = engine::build::Button(view->content, "row" + std::to_string(i), White(), "行", {300, 50},
                                         22, {0, 0, 0, 1});
        row.Get<engine::Button>()->onClick = [&clicks] { ++clicks; };
    }
    Do("run 0.1");
    EXPECT_EQ(Do("tap **/row5"), "ok");
    EXPECT_EQ(clicks, 1);
    // On the screen, y down: the row's foot meets the top of the fade.
    const ScreenRect shown = RectOnScreen(list), row = RectOnScreen(view->content.FindChild("row5"));
    // The fade is given in canvas units and the rectangles in pixels, so its share of the height,
    // 140 / 200, is used instead of the number itself.
    const float fadeTop = shown.y + shown.h * (200 - 60) / 200;
    EXPECT_NEAR(row.y + row.h, fadeTop, 1);
}

TEST_F(DriveTest, DragMovesAListWithoutClickingItsRows) {
    Node list = engine::build::Scroll(canvas, "list", {300, 200}, true, 0);
    Node content = list.Get<engine::ScrollView>()->content;
    int clicks = 0;
    for (int i = 0; i < 20; ++i) {
        Node row = engine::build::Button(content, "row" + std::to_string(i), White(), "行", {300, 50}, 22,
                                         {0, 0, 0, 1});
        row.Get<engine::Button>()->onClick = [&clicks] { ++clicks; };
    }
    // Some frames run first, so that `before` is read from a list that is already laid out.
    Do("run 0.1");
    float before = content.Position().y;
    EXPECT_EQ(Do("drag **/row3 **/row0"), "ok");
    // Three rows up, less the few pixels that it takes for a press to become a drag.
    EXPECT_NEAR(content.Position().y - before, 150, 15);
    // The pointer goes down on one row and up at the place of another, but a press that became a
    // drag clicks none.
    EXPECT_EQ(clicks, 0);
}

TEST_F(DriveTest, HoldKeepsThePointerDownForItsTime) {
    int clicks = 0;
    Node b = Button("btnSkill", {0, 0}, &clicks);
    double downFor = 0;
    // Adds up the length of each frame that ends with the pointer down, which measures the hold
    // from the engine's side rather than from the reply.
    engine.AddHook(engine::Phase::End, [&](float dt) {
        if (engine.Service<engine::Input>().PointerHeld()) downFor += dt;
    });
    EXPECT_EQ(Do("hold **/btnSkill 2"), "ok");
    EXPECT_NEAR(downFor, 2, 0.05);
    // A long press is still a click when it is let go on the same button.
    EXPECT_EQ(clicks, 1);
    (void)b;
}

TEST_F(DriveTest, TypeReplacesAFieldsTextThroughTextInput) {
    Node input =
        engine::build::Input(canvas, "inputName", White(), {300, 50}, "名号", 22, {0, 0, 0, 1}, {0, 0, 0, 1});
    auto* field = input.Get<engine::InputField>();
    std::vector<std::string> changes;
    field->onValueChanged = [&](const std::string& s) { changes.push_back(s); };
    field->SetText("旧名");
    // Drops whatever setting the old name reported, so that the list holds what typing alone
    // causes.
    changes.clear();
    EXPECT_EQ(Do("type **/inputName 赵 云"), "ok");
    EXPECT_EQ(field->Text(), "赵 云");
    EXPECT_TRUE(field->Focused());
    // One change with the whole new text: the old name is not first reported as removed, and the
    // space is kept.
    EXPECT_EQ(changes, (std::vector<std::string>{"赵 云"}));
    // Without a text the command empties the field.
    EXPECT_EQ(Do("type **/inputName"), "ok");
    EXPECT_EQ(field->Text(), "");
    field->characterLimit = 3;
    // The limit counts characters, not bytes, and these take three bytes each in UTF-8. Text cut
    // by the field's own limit still counts as typed, so the reply is ok.
    EXPECT_EQ(Do("type **/inputName 诸葛孔明"), "ok");
    EXPECT_EQ(field->Text(), "诸葛孔");
    // A handler that puts in something else does make the command fail. Its own SetText cannot
    // loop: called with "y", it does nothing.
    field->onValueChanged = [field](const std::string& s) {
        if (s == "x") field->SetText("y");
    };
    EXPECT_EQ(Do("type **/inputName x"), "error **/inputName holds \"y\" after typing \"x\"");
    int clicks = 0;
    Button("btnOk", {0, -200}, &clicks);
    EXPECT_EQ(Do("type **/btnOk x"), "error **/btnOk is not a text field");
}

TEST_F(DriveTest, KeyEscapePressesTheBackKeyOnce) {
    auto* counter = canvas.Add<BackCounter>();
    EXPECT_EQ(Do("key escape"), "ok");
    // The counter adds one for every frame in which the key reads as pressed, so 1 also shows that
    // the press is not seen again in the next frame.
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(Do("key f13"),
              "error unknown key \"f13\" (escape, enter, backspace, delete, tab, left, right, home, end)");
}

TEST_F(DriveTest, TreeGivesActiveNodesInScreenPixels) {
    int clicks = 0;
    // The middle is at (640 - 100, 360 - 200) = (540, 160), as y points down on the screen; less
    // half of 120 × 50, the corner is (480, 135). The button is marked clickable and its label is
    // not.
    Node b = Button("btnOk@", {-100, 200}, &clicks);
    Node hidden = Node::CreateUI("hidden", b);
    hidden.SetActive(false);
    // The picture shown is named, also after the first one was replaced.
    b.Get<engine::Image>()->SetSprite(
        engine::SpriteFrame::Whole(engine::Texture::Solid(8, 8, 0xff0000ffu), "imgs/common/btn_red"));
    Do("run 0.1");
    auto a = driver->Line("tree **/btnOk");
    ASSERT_TRUE(a && a->ok);
    EXPECT_EQ(
        a->value,
        "{\"name\":\"btnOk@\",\"rect\":[480,135,120,50],\"text\":null,\"image\":\"imgs/common/btn_red\","
        "\"clickable\":true,\"children\":[{\"name\":\"txt\",\"rect\":[488,135,104,50],\"text\":\"确定\","
        "\"image\":null,\"clickable\":false,\"children\":[]}]}");
    auto whole = driver->Line("tree");
    ASSERT_TRUE(whole && whole->ok);
    // Without a path the tree starts at the nameless root, which covers the whole screen.
    EXPECT_EQ(whole->value.rfind("{\"name\":\"\",\"rect\":[0,0,1280,720]", 0), 0u) << whole->value;
    EXPECT_NE(whole->value.find("\"name\":\"Canvas\""), std::string::npos);
    EXPECT_EQ(Do("tree **/nothing"), "error **/nothing: no active node anywhere matches \"nothing\"");
    b.Get<engine::Button>()->interactable = false;
    // A button that does not take clicks for now stays in the tree, with clickable false.
    EXPECT_NE(driver->Line("tree **/btnOk")->value.find("\"clickable\":false,\"children\":[{"),
              std::string::npos);
}

TEST_F(DriveTest, ErrorsGivesErrorLinesOnceFromEitherLog) {
    engine::Log::Warn("only a warning");
    // Errors from the engine's log and from spdlog come back in one list, in the order they were
    // written; the warning is left out. Reading takes them away, so the second `errors` is empty.
    engine::Log::Error("missing asset imgs/common/nothing");
    spdlog::error("font {} cannot be read", "x.ttf");
    EXPECT_EQ(Do("errors"), "ok [\"missing asset imgs/common/nothing\",\"font x.ttf cannot be read\"]");
    EXPECT_EQ(Do("errors"), "ok []");
    engine::Log::Error("socket not connected");
    engine::Log::Error("missing asset imgs/common/other");
    // A text after `errors` names lines to leave out. They are used up as well: the socket line
    // does not come back in the next call.
    EXPECT_EQ(Do("errors not connected"), "ok [\"missing asset imgs/common/other\"]");
    EXPECT_EQ(Do("errors"), "ok []");
}

TEST_F(DriveTest, WireWritesARecordAsTheClientWould) {
    // Fields that the record lacks are dropped, and those not given are written with their
    // defaults, 0 and null. The record's name may be written in any case.
    EXPECT_EQ(Do("wire DBServerGroup {\"id\":3, \"unknown\": 1}"), "ok {\"id\":3,\"name\":null}");
    EXPECT_EQ(Do("wire dbservergroup"), "ok {\"id\":0,\"name\":null}");
    EXPECT_EQ(Do("wire DBNothing {}"), "error no record or message is called \"DBNothing\"");
    // Just the start is compared, the record and the field at fault, as the rest is the wording of
    // the parser.
    EXPECT_EQ(Do("wire DBServerGroup {\"id\":\"three\"}").rfind("error DBServerGroup: id: ", 0), 0u);
    EXPECT_EQ(Do("wire DBServerGroup {\"id\":").rfind("error DBServerGroup", 0), 0u);
}

TEST_F(DriveTest, ShotWritesTheFrameAsPng) {
    int clicks = 0;
    Button("btnOk", {0, 0}, &clicks);
    // The process id keeps runs side by side out of each other's folder. The folder is not made
    // here, so `shot` has to make it.
    auto file =
        std::filesystem::temp_directory_path() / ("drive-shot-" + std::to_string(::getpid()) + "/a.png");
    long long frames = engine.Time().frameCount;
    EXPECT_EQ(Do("shot " + file.string()), "ok");
    // Taking a picture must not move the game on: no frame is stepped for it.
    EXPECT_EQ(engine.Time().frameCount, frames);
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the step over the first
    // byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(DriveTest, ScriptStopsAtTheFirstErrorButStandardInputGoesOn) {
    const std::string script = "# a comment\n\nrun 0.1\nbogus\nrun 0.1\n";
    // Two streams over the same text, since the first run leaves its stream partly read.
    std::istringstream a(script), b(script);
    std::ostringstream outA, outB;
    std::vector<int> errorLines;
    EXPECT_EQ(RunScript(*driver, a, outA, true,
                        [&](int line, const std::string&, const Answer&) { errorLines.push_back(line); }),
              1);
    EXPECT_EQ(outA.str(), "ok\nerror unknown command \"bogus\"\n");
    EXPECT_EQ(errorLines, std::vector<int>{4});
    // With false the run goes on after the error and ends with status 0, so the third command
    // prints its ok as well.
    EXPECT_EQ(RunScript(*driver, b, outB, false), 0);
    EXPECT_EQ(outB.str(), "ok\nerror unknown command \"bogus\"\nok\n");
}

TEST_F(DriveTest, AScriptFailsOnErrorLinesThatNoErrorsCommandTook) {
    struct Case {
        const char* script;
        int status;
        const char* out;
    };
    // An error left in the log fails a script whose commands all went well. Naming a part of the
    // line takes it out, and so does *; either way the reply is an empty list and the status 0.
    const Case cases[] = {
        {"run 0.1\n", 1, "ok\nerror error lines in the log: [\"缺了什么\"]\n"},
        {"run 0.1\nerrors 缺了\n", 0, "ok\nok []\n"},
        {"errors *\nrun 0.1\n", 0, "ok []\nok\n"},
    };
    // Clears what earlier work may have logged, so that each case sees its one line and no other.
    driver->TakeErrors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Logged before the script starts: lines that were already waiting count against it too.
        engine::Log::Error("缺了什么");
        std::istringstream in(c.script);
        std::ostringstream out;
        EXPECT_EQ(RunScript(*driver, in, out, true), c.status);
        EXPECT_EQ(out.str(), c.out);
    }
}

// Builds a screen of buttons, a list and a field, lets the monkey play, and gives what it
// said and what the screen ended up as.
std::string MonkeyRun(std::uint64_t seed) {
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    std::string error;
    auto headless = Headless::Open(engine, error, true);
    Driver driver(engine, seed);
    Node canvas = engine::Canvas::Create();
    std::string log;
    for (int i = 0; i < 4; ++i) {
        Node b = engine::build::Button(canvas, "btn" + std::to_string(i), White(), "按", {100, 50}, 22,
                                       {0, 0, 0, 1});
        // The four buttons stand at x = -400, -280, -160 and -40, with 20 between neighbours, so a
        // tap hits one of them or none.
        engine::build::Anchor(b, engine::Align::Center, {-400.f + 120.f * static_cast<float>(i), 250});
        b.Get<engine::Button>()->onClick = [&log, i] { log += std::to_string(i); };
    }
    Node list = engine::build::Scroll(canvas, "list", {300, 200});
    Node content = list.Get<engine::ScrollView>()->content;
    for (int i = 0; i < 10; ++i)
        engine::build::Button(content, "row", White(), "行", {300, 50}, 22, {0, 0, 0, 1})
            .Get<engine::Button>()
            ->onClick = [&log] { log += "r"; };
    Node input =
        engine::build::Input(canvas, "input", White(), {300, 50}, "", 22, {0, 0, 0, 1}, {0, 0, 0, 1});
    engine::build::Anchor(input, engine::Align::Center, {0, -250});
    auto answer = driver.Line("monkey 40");
    return answer->Line() + " " + log + " " + input.Get<engine::InputField>()->Text() + " " +
           std::to_string(content.Position().y);
}

TEST(Monkey, TheSameSeedPlaysTheSameGame) {
    std::string a = MonkeyRun(11), b = MonkeyRun(11), c = MonkeyRun(12);
    EXPECT_EQ(a, b);
    // Without a second seed, a monkey that ignored its seed would pass the check above.
    EXPECT_NE(a, c);
    EXPECT_EQ(a.rfind("ok {\"taps\":", 0), 0u) << a;
}

// The quit question as the game asks it: OK over most of the screen, and Cancel.
TEST_F(DriveTest, TheMonkeyNeverConfirmsTheQuitQuestion) {
    Node confirm = Node::CreateUI("confirm", canvas);
    Node dialog = Node::CreateUI("dialog", confirm);
    engine::build::Text(dialog, "text", "确定要退出游戏吗?", 22, {1, 1, 1, 1}, {400, 40});
    int ok = 0, cancel = 0;
    // OK covers 1200 × 600 of 1280 × 720, about 78 % of the screen, so sixty steps at random
    // points would all but surely hit it. The clicks on Cancel show that the monkey still plays
    // here instead of standing back.
    Button("btnOK", {0, 0}, &ok, {1200, 600}).SetParent(dialog);
    Button("btnCancel", {0, 320}, &cancel, {200, 60}).SetParent(dialog);
    EXPECT_EQ(Do("monkey 60").rfind("ok ", 0), 0u);
    EXPECT_EQ(ok, 0);
    EXPECT_GT(cancel, 0);
}

TEST_F(DriveTest, HomeClosesWhatIsAboveTheCityOrSaysWhatBlocksIt) {
    Node city = Node::CreateUI("SceneCity", canvas);
    int cityTaps = 0;
    Button("btnHero", {0, 0}, &cityTaps).SetParent(city);
    // With nothing above the city there is nothing to do, and the city's own button is left alone.
    EXPECT_EQ(Do("home"), "ok {\"steps\":0}");

    Node page = engine::build::Image(canvas, "PageHero", White(), {1280, 720});
    int closes = 0;
    Node close = Button("btnClose@", {500, 300}, &closes);
    close.SetParent(page);
    // Replaces the helper's handler by one that also hides the page, so that `home` can see that
    // its tap worked. The lambda is mutable because it calls SetActive on its own copy of the
    // node.
    close.Get<engine::Button>()->onClick = [page, &closes]() mutable {
        ++closes;
        page.SetActive(false);
    };
    EXPECT_EQ(Do("home"), "ok {\"steps\":1}");
    EXPECT_EQ(closes, 1);

    // A tip that closes when tapped anywhere on it.
    int tips = 0;
    Node tip = Button("PageTip", {0, 0}, &tips, {1280, 720});
    // There is no close button here: the tip is itself the button, and a tap on it is what takes
    // it away.
    tip.Get<engine::Button>()->onClick = [tip, &tips]() mutable {
        ++tips;
        tip.SetActive(false);
    };
    EXPECT_EQ(Do("home"), "ok {\"steps\":1}");
    EXPECT_EQ(tips, 1);

    int buys = 0;
    Node trap = engine::build::Image(canvas, "PageTrap", White(), {1280, 720});
    Button("btnBuy", {0, 0}, &buys).SetParent(trap);
    // The page offers nothing but a purchase. `home` does not try that button to get out; it stops
    // after 40 steps and names the page in the way.
    EXPECT_EQ(Do("home"), "error no way back to the city in 40 steps: PageTrap is above the city");
    EXPECT_EQ(buys, 0);
    EXPECT_EQ(cityTaps, 0);
}

}  // namespace
