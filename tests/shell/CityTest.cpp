// The city hub on its real template and packed pictures: binding, the header, the red dots with
// their level gates, the first-purchase button, the main-task bar, the gated buttons and the menu.
// With VELKOR_SHOTS set to a folder, the city is also drawn there as city.png.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "../framework/NetTestSupport.h"
#include "../support/PageWorld.h"
#include "../support/Pointer.h"
#include "PageShots.h"
#include "engine/core/ChildAt.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "engine/ui/Widgets.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/city/CityTags.h"
#include "shell/city/SceneCity.h"

namespace scripts {
namespace {

// Drives the city page as a player would and reads the results back from its nodes. SetUp builds a
// level 7 player and points the shared routes at one list, so toasts, scene changes and page jumps
// can be compared in the order they came. Open shows the page and steps one frame; after that a
// test changes the player, a hint reply or the pointer, and looks nodes up by path. Changes to the
// player are followed by a bus event where the test expects the page to redraw, while click
// handlers are expected to read the level at the moment of the click. One test needs no page and
// checks the arithmetic that slides a building's plate sideways.
class CityTest : public ::testing::Test, protected page_test::PageWorld {
protected:
    // Level 7 lies between the gates the tests use: it opens those at 3 and 7 and leaves those at
    // 10, 12 and 20 shut. Moving it changes the expected values of the red dot, toast and grey
    // tests together.
    void SetUp() override {
        config.releaseMode = false;
        config.me = std::make_shared<DBUser>();
        config.me->nickName = "曹孟德";
        config.me->level = 7;
        config.me->face = 2;
        config.me->vip = 3;
        config.me->exp = 50;
        config.me->nextLevelExp = 200;
        config.me->money = 12345;
        config.me->diamond = 678;
        // The three routes write to the same list under different prefixes, so a test that
        // compares the whole list also proves that no other kind of route fired.
        routes.toast = [this](const std::string& t) { seen.push_back("toast:" + t); };
        routes.changeScene = [this](const std::string& s) { seen.push_back("scene:" + s); };
        routes.goPage = [this](int type) { seen.push_back(fmt::format("goPage:{}", type)); };
        CityRoutes::Get() = routes;
    }
    // The routes are shared beyond this fixture and their lambdas hold its address, so they are
    // emptied before the fixture goes.
    void TearDown() override { CityRoutes::Get() = {}; }

    // A failed show is only recorded here, because a function that returns a value cannot use
    // ASSERT, yet the frame still runs and null comes back. A caller that goes on to use the
    // pointer checks it first.
    SceneCity* Open() {
        SceneCity* city = UniPage::Show<SceneCity>(false);
        EXPECT_NE(city, nullptr);
        engine.Step(1.0 / 60);
        return city;
    }
    // By names of direct children, inactive ones too.
    engine::Node Find(std::string_view path) { return engine::ChildAt(UniPage::GetPage<SceneCity>(), path); }
    // A missing node fails the test by itself. Without that, a mistyped path would return false
    // and satisfy every EXPECT_FALSE(Active(...)).
    bool Active(std::string_view path) {
        engine::Node n = Find(path);
        EXPECT_TRUE(n) << path;
        return n && n.ActiveSelf();
    }
    void Run(double seconds) { engine.Run(seconds); }

    CityRoutes routes;
    std::vector<std::string> seen;
};

TEST_F(CityTest, TheTemplateBindsEveryMemberAndHandlerAndTheTutorialPathsHold) {
    SceneCity* city = Open();
    ASSERT_NE(city, nullptr);
    // The audit returns one text per fault, and joining them shows every broken binding in a
    // single run.
    const auto faults = AuditPage(*city);
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
    for (std::string_view path : {"_groupUI/_groupButtomButtons/_btnHero@", "_groupUI/_groupTask@"})
        EXPECT_TRUE(Find(path)) << path;
    // The argument {0} is used twice, so "Call" gives _buildCall/_btnCall@.
    for (std::string_view b : {"Round", "Call", "Auto"})
        EXPECT_TRUE(Find(fmt::format("_scrollCity/content/_groupCity/_build{0}/_btn{0}@", b))) << b;
}

TEST_F(CityTest, TheHeaderShowsThePlayer) {
    Open();
    EXPECT_EQ(UniTransform::GetText(Find("_groupUI/_groupUser/_txtName")), "曹孟德");
    EXPECT_EQ(UniTransform::GetText(Find("_groupUI/_groupUser/level/_txtLevel")), "7");
    EXPECT_EQ(UniTransform::GetText(Find("_groupUI/money/_txtMoney")), "12345");
    EXPECT_EQ(UniTransform::GetText(Find("_groupUI/diamond/_txtDiamond")), "678");
    EXPECT_EQ(UniTransform::GetImageName(Find("_groupUI/_groupUser/_imgFace@")), "imgs/face/face2");
    config.me->nickName = "刘玄德";
    // Setting the field alone is not expected to redraw the header; the event is. The text is read
    // with no frame in between, so the handler has to finish inside Post.
    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    EXPECT_EQ(UniTransform::GetText(Find("_groupUI/_groupUser/_txtName")), "刘玄德");
}

TEST_F(CityTest, RedDotsFollowTheReplyBehindTheirLevelGates) {
    SceneCity* city = Open();
    // Level 7: 日常 (3) and 联盟 (7) are open, 世界 (10) and 竞技场 (20) are not.
    MsgCheckHint hint;
    // Every gated key is set to true, so a dot that stays dark for PVP or World can only be held
    // back by its level.
    for (std::string_view key : {"酒馆", "任务", "联盟", "竞技场", "世界", "探险"})
        hint.hintInfo.Set(key, true);
    // This key works the other way round: it says whether the first-purchase button is hidden, so
    // false shows the button and true hides it.
    hint.hintInfo.Set("首充隐藏", false);
    city->EventFuncHint(hint);
    struct Row {
        const char* path;
        bool on;
    };
    // Each row pairs a node with its state at level 7. The guild row sits exactly on its gate, 7
    // against 7, and so shows that the gate is inclusive.
    const Row rows[] = {
        {"_scrollCity/content/_groupCity/_buildCall/rectBtnCall@/_hintCall", true},
        {"_groupUI/_groupButtomButtons/_btnTask@/_hintTask", true},
        {"_scrollCity/content/_groupCity/_buildGuild/rectBtnGuild@/_hintGuild", true},
        {"_scrollCity/content/_groupCity/_buildPVP/rectBtnPVP@/_hintPVP", false},
        {"_scrollCity/content/_groupCity/_buildWorld/rectBtnWorld@/_hintWorld", false},
        {"_scrollCity/content/_groupCity/_buildAuto/rectBtnAuto@/_hintAuto", true},
        {"_groupUI/side/_btnFristPay@", true},
        {"_scrollCity/content/_groupCity/_buildRound/rectBtnRound@/_hintRound", false},  // key absent
    };
    for (const Row& r : rows) EXPECT_EQ(Active(r.path), r.on) << r.path;

    // The second reply carries a single key. The tavern dot was lit by the first reply and has to
    // stay lit, so a reply is merged into the present state, and a key it lacks does not mean
    // false.
    MsgCheckHint later;
    later.hintInfo.Set("首充隐藏", true);
    city->EventFuncHint(later);
    EXPECT_FALSE(Active("_groupUI/side/_btnFristPay@"));
    EXPECT_TRUE(Active("_scrollCity/content/_groupCity/_buildCall/rectBtnCall@/_hintCall")) << "absent key";
}

TEST_F(CityTest, TheMainTaskBarSaysGoOrClaim) {
    SceneCity* city = Open();
    // Before any reply there is no main task, so the bar starts hidden.
    EXPECT_FALSE(Active("_groupUI/_groupTask@"));
    MsgCheckHint hint;
    hint.mainTask = std::make_shared<DBTask>();
    hint.mainTask->name = "招募武将";
    hint.mainTask->count = 3;
    hint.mainTask->type = 9;
    // Progress 2 of 3 is short of the count, so the text says go, and a click leads to the page
    // numbered by the task's type, here 9.
    hint.progress = 2;
    city->EventFuncHint(hint);
    EXPECT_TRUE(Active("_groupUI/_groupTask@"));
    EXPECT_EQ(UniTransform::GetText(Find("_groupUI/_groupTask@/_txtTask@")),
              "<color=#FD6700>[主线任务]</color>招募武将<color=#379487> (2/3)  点击前往 </color>");
    // The handler is fetched by its name and called directly with an empty event, so no pointer or
    // hit test takes part.
    city->GetClass().FindClick("ClickGroupTask")->call(*city, TouchEvent{});
    EXPECT_EQ(seen, std::vector<std::string>{"goPage:9"});
    // The reply still holds the same task, so only the progress moves. At 3 of 3 it reaches the
    // count and the text turns from go to claim.
    hint.progress = 3;
    city->EventFuncHint(hint);
    // Only the part that changes is searched for, which leaves the colour tags out of this check.
    EXPECT_NE(UniTransform::GetText(Find("_groupUI/_groupTask@/_txtTask@")).find("(3/3)  点击领取"),
              std::string::npos);
    // A reply without a task takes the bar away again, even though the progress in it is still 3.
    hint.mainTask = nullptr;
    city->EventFuncHint(hint);
    EXPECT_FALSE(Active("_groupUI/_groupTask@"));
}

TEST_F(CityTest, GatedButtonsToastBelowTheirLevelAndOpenAtIt) {
    SceneCity* city = Open();
    // Handlers run by name, so the gate under test is the one inside the handler and not a
    // disabled button.
    auto click = [&](const char* handler) { city->GetClass().FindClick(handler)->call(*city, TouchEvent{}); };
    click("ClickBtnWorld");  // 世界 at 10
    click("ClickBtnPVP");    // 竞技场 at 20
    EXPECT_EQ(seen, (std::vector<std::string>{"toast:世界功能将在主公等级达到10后开放。",
                                              "toast:竞技场功能将在主公等级达到20后开放。"}));
    seen.clear();
    // No event follows the new level, so the handler has to read it at the click. Level 10 against
    // a gate of 10 opens the world, which makes the gate inclusive.
    config.me->level = 10;
    click("ClickBtnWorld");
    click("ClickBtnFarm");
    EXPECT_EQ(seen, (std::vector<std::string>{"scene:world", "toast:敬请期待"}));

    seen.clear();
    // One level below the gate of 12, the tower gives its own toast, worded a little differently
    // from the two above, and must not open its page.
    config.me->level = 11;
    click("ClickBtnTower");  // 镇龙塔 at 12
    EXPECT_EQ(seen, (std::vector<std::string>{"toast:镇龙塔将在主公等级达到12后开放。"}));
    EXPECT_FALSE(UniPage::GetPage("PageTower"));
}

TEST_F(CityTest, PressingABuildingOrItsPlateGrowsThePictureUntilTheFingerLetsGoOrLeaves) {
    Open();
    engine.Service<engine::EventSystem>();          // pointer input reaches the canvas from here on
    UniPage::GetPage("PageChat").SetActive(false);  // the chat panel lies over the town's middle
    Run(0.5);                                       // the first view is set after the city comes up
    const engine::Node picture = Find("_scrollCity/content/_groupCity/_buildCall/_btnCall@");
    const engine::Node plate = Find("_scrollCity/content/_groupCity/_buildCall/rectBtnCall@");
    // Corners 0 and 2 lie opposite each other, so their mean is the middle of the node.
    auto centre = [](engine::Node n) {
        glm::vec2 c[4];
        n.WorldCorners(c);
        return (c[0] + c[2]) / 2.0f;
    };
    using Type = engine::InputEvent::Type;
    // One pointer event is followed by 30 frames, half a second, so that the growing or shrinking
    // has ended before the scale is read.
    auto press = [&](Type type, glm::vec2 at) {
        testing_support::QueuePointer(engine, type, at);
        for (int frame = 0; frame < 30; ++frame) engine.Step(1.0 / 60);
    };
    // Each release lands off the building, so that no page opens over the town.
    const glm::vec2 away = centre(picture) + glm::vec2(0, 330);
    // Both areas must give the same result: the picture grows to 1.1 and the plate keeps its size,
    // whichever of the two is pressed.
    for (engine::Node area : {picture, plate}) {
        SCOPED_TRACE(area.Name());
        press(Type::PointerDown, centre(area));
        EXPECT_NEAR(picture.Scale().x, 1.1f, 1e-3f);
        EXPECT_NEAR(plate.Scale().x, 1.0f, 1e-3f)
            << "the plate's own button leaves the press to the building";
        press(Type::PointerUp, away);
        EXPECT_NEAR(picture.Scale().x, 1.0f, 1e-3f);
    }
    // Here the finger moves off while still down, and the picture has to shrink before any
    // release. The release that follows only ends the gesture.
    press(Type::PointerDown, centre(picture));
    press(Type::PointerMove, away);
    EXPECT_NEAR(picture.Scale().x, 1.0f, 1e-3f) << "the finger left the building";
    press(Type::PointerUp, away);
}

// Works through the slide as plain numbers on one axis. A plate moves just far enough to lie
// inside the room, but its middle may not pass the edge of its building. A plate that starts out
// of sight moves only if it can then lie wholly inside the room.
TEST(CityTags, APlateSlidesIntoTheRoomNoFurtherThanKeepsItsMiddleOverItsBuilding) {
    struct Row {
        const char* what;
        // Each span is a left and a right end. With a tag of 1100 to 1240 and a room ending at
        // 1156, the slide is 1156 - 1240 = -84. With a tag of -50 to 90 the room asks for 66, but
        // the tag's middle is at 20 and its building ends at 40, so it stops after 20.
        TagSpan tag, building, room;
        float slide;
    } rows[] = {
        {"fits", {100, 240}, {0, 400}, {16, 1156}, 0},
        {"past the side buttons", {1100, 1240}, {900, 1400}, {16, 1156}, -84},
        {"past the left edge", {-50, 90}, {-200, 200}, {16, 1264}, 66},
        {"held by its building's middle", {-50, 90}, {-200, 40}, {16, 1264}, 20},
        {"held on the right", {1100, 1240}, {1140, 1400}, {16, 1156}, -30},
        {"a room too narrow", {0, 140}, {0, 400}, {16, 100}, 0},
        {"out of sight, comes in whole", {1300, 1440}, {1000, 1600}, {16, 1156}, -284},
        {"out of sight, would only peep in", {1300, 1440}, {1200, 1600}, {16, 1156}, 0},
    };
    // The last argument is the visible span, 0 to 1280. The two plates at 1300 start outside it:
    // one can slide by -284 to fit, while the other may go only -170, which would leave it at 1130
    // to 1270 and past the room's end at 1156, so it stays put.
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(TagSlide(r.tag, r.building, r.room, {0, 1280}), r.slide) << r.what;
}

TEST_F(CityTest,
       WhereverTheStreetScrollsAPlateLiesWholeClearOfTheSideButtonsRidesItsBuildingsEdgeOrStaysOutOfSight) {
    Open();
    UniPage::GetPage("PageChat").SetActive(false);
    Run(0.5);
    engine::Node view = Find("_scrollCity");
    auto* scroll = view.Get<engine::ScrollView>();
    ASSERT_NE(scroll, nullptr);
    const engine::Rect screen = view.WorldBox();
    const engine::Rect side = Find("_groupUI/side").WorldBox();
    // The content can scroll by as much as it is wider than the view. If it were no wider there
    // would be nothing to scroll, so the test stops there.
    const float span = scroll->content.RectSize().x - view.RectSize().x;
    ASSERT_GT(span, 0);
    // Counts plates that were really moved. Without it the checks below would also pass if no
    // plate ever slid.
    int slid = 0;
    for (float x = 0; x <= span; x += 40) {
        // Scrolling to the right moves the content to the left, hence the minus sign. The frame
        // after it lets the city place its plates for the new position.
        UniTransform::SetX(scroll->content, -x);
        engine.Step(1.0 / 60);
        for (engine::Node build : Find("_scrollCity/content/_groupCity").Children()) {
            engine::Node plate, picture;
            // The two parts are told apart by how their names begin, so a building added later is
            // covered too, and one that lacks either part is skipped.
            for (engine::Node child : build.Children()) {
                if (child.Name().starts_with("rectBtn")) plate = child;
                if (child.Name().starts_with("_btn")) picture = child;
            }
            if (!plate || !picture) continue;
            const engine::Rect p = plate.WorldBox(), b = picture.WorldBox();
            if (b.x + b.w < screen.x || b.x > screen.x + screen.w) continue;  // out of sight
            // A plate passes in any of three ways: whole on screen and clear of the side buttons,
            // stopped with its middle on an edge of its building, or fully off screen. The edge
            // case allows 0.01 for rounding.
            const bool whole = p.x >= screen.x && p.x + p.w <= screen.x + screen.w;
            const bool clear = !p.Overlaps(side);
            const float middle = p.x + p.w / 2;
            const bool atEdge = std::abs(middle - b.x) < 0.01f || std::abs(middle - (b.x + b.w)) < 0.01f;
            const bool unseen = p.x + p.w <= screen.x || p.x >= screen.x + screen.w;
            EXPECT_TRUE((whole && clear) || atEdge || unseen) << plate.Name() << " at a scroll of " << x;
            // A plate rests at a local x of 0, so any other value means it was slid.
            if (UniTransform::GetX(plate) != 0) ++slid;
        }
    }
    EXPECT_GT(slid, 0);
}

TEST_F(CityTest, ASecondTapOnAButtonShowsTheOpenPageAndMakesNoOther) {
    SceneCity* city = Open();
    for (int tap = 0; tap < 2; ++tap) city->GetClass().FindClick("ClickBtnGM")->call(*city, TouchEvent{});
    engine.Step(1.0 / 60);
    int pages = 0;
    // The comparison adds 1 for each child of that name, so a second page laid over the first
    // would give 2.
    for (engine::Node child : canvas.Children()) pages += child.Name() == "PageGM";
    EXPECT_EQ(pages, 1);
}

TEST_F(CityTest, LockedBuildingsAreGreyUntilTheirLevel) {
    Open();
    // Reads the grey state of the picture itself, not of the plate beside it.
    auto grey = [&](const char* b) {
        return UniTransform::GetGray(
            Find(fmt::format("_scrollCity/content/_groupCity/_build{0}/_btn{0}@", b)));
    };
    EXPECT_TRUE(grey("Farm"));
    EXPECT_TRUE(grey("World"));
    EXPECT_FALSE(grey("Guild"));
    // Level 12 opens the world at 10 and the tower exactly at 12, while the arena at 20 stays
    // grey. The pictures are read right after the event, with no frame in between.
    config.me->level = 12;
    UniBus::Post<BusEventType::EventUpdateLockInfo>();
    EXPECT_FALSE(grey("World"));
    EXPECT_FALSE(grey("Tower"));
    EXPECT_TRUE(grey("PVP"));
}

TEST_F(CityTest, TheMenuFoldsAndUnfoldsItsBackground) {
    SceneCity* city = Open();
    engine::Node bg = Find("_groupUI/_groupButtomButtonsBG");
    // The folded and unfolded widths are measured against this starting width of 940.
    EXPECT_FLOAT_EQ(UniTransform::GetUIWidth(bg), 940);
    city->GetClass().FindClick("ClickBtnMenu")->call(*city, TouchEvent{});
    // One second gives the folding time to end, since the width is expected to have settled and
    // the buttons to be hidden by then.
    Run(1.0);
    EXPECT_LT(UniTransform::GetUIWidth(bg), 450);
    EXPECT_FALSE(Active("_groupUI/_groupButtomButtons/_btnHero@"));
    city->GetClass().FindClick("ClickBtnMenu")->call(*city, TouchEvent{});
    Run(1.0);
    EXPECT_GE(UniTransform::GetUIWidth(bg), 940);
    EXPECT_TRUE(Active("_groupUI/_groupButtomButtons/_btnHero@"));
}

TEST_F(CityTest, UiModeHidesTheControlsOutsideTheCity) {
    SceneCity* city = Open();
    // Battle mode hides the sky as well as the controls, because anything left on the canvas would
    // cover the battlefield. Going back to city mode has to restore them.
    city->EventChangeUIMode(UIMode::战斗模式);
    EXPECT_FALSE(Active("_groupUI"));
    EXPECT_FALSE(Active("_scrollCity"));
    EXPECT_FALSE(Active("sky")) << "the battlefield lies under the canvas";
    city->EventChangeUIMode(UIMode::主城模式);
    EXPECT_TRUE(Active("_groupUI"));
    EXPECT_TRUE(Active("sky"));
}

TEST_F(CityTest, DrawsTheCityWhenAskedFor) {
    const char* folder = shell_test::ShotFolder();
    // Skips before a page is opened, so an ordinary run without the folder is reported as skipped
    // and not as passed.
    if (folder == nullptr) GTEST_SKIP() << "VELKOR_SHOTS names no folder";
    shell_test::PageShots shots(engine, folder);
    SceneCity* city = Open();
    MsgCheckHint hint;
    for (std::string_view key : {"酒馆", "任务", "联盟", "武将"}) hint.hintInfo.Set(key, true);
    hint.hintInfo.Set("首充隐藏", false);
    hint.mainTask = std::make_shared<DBTask>();
    hint.mainTask->name = "通关征战第一章";
    hint.mainTask->count = 3;
    hint.progress = 1;
    city->EventFuncHint(hint);
    // Half a second lets the first view be set before the picture is taken.
    Run(0.5);
    shots.Take("city.png");
}

}  // namespace
}  // namespace scripts
