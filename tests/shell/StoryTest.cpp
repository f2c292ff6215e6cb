// The story player on its real template: talk and system lines, the portraits of both sides, the
// typewriter counting characters, taps during typing, the callback run once, lines of an unknown
// kind passed over, and the picture behind a talk held over the fight's curtain. With VELKOR_SHOTS set to a
// folder, a talk line is drawn as story.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../framework/NetTestSupport.h"
#include "../support/PageWorld.h"
#include "PageShots.h"
#include "engine/core/ChildAt.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scene.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/popups/Cloud.h"
#include "shell/story/PageStory.h"

namespace scripts {
namespace {

// Every test builds its rows with Line, hands them to a page through Open, then moves the engine's
// time on with engine.Run and reads the outcome back by node path. Taps go straight to the page's
// click handlers by name. The fixture's counter tells how often the end callback ran. A finished
// page leaves only as engine time passes, so a test that opens a second page runs the engine on
// first.
DBStory Line(int showType, int pos, int speaker, const char* content) {
    DBStory s;
    s.showType = showType;
    s.pos = pos;
    s.speaker = speaker;
    s.content = content;
    return s;
}

class StoryTest : public ::testing::Test, protected page_test::PageWorld {
protected:
    // Gives every test a new user. Speaker 1 is drawn from it: sex 0 is what leads to picture
    // res/0 in the talk test.
    void SetUp() override {
        config.me = std::make_shared<DBUser>();
        config.me->sex = 0;
    }
    // The callback counts into this fixture and may run before Open returns, as it does for an
    // empty list. The null check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    PageStory* Open(std::vector<DBStory> lines) {
        PageStory* page = UniPage::Show<PageStory>(false);
        EXPECT_NE(page, nullptr);
        if (page) page->Init(std::move(lines), [this] { ++calls; });
        return page;
    }
    // Looks the page up again at each call, so it serves only while UniPage still lists the page.
    engine::Node Node(std::string_view path) { return engine::ChildAt(UniPage::GetPage<PageStory>(), path); }
    std::string Text(std::string_view path) { return UniTransform::GetText(Node(path)); }
    // Calls the handler without any hit test, so a tap can also be sent to a box that is hidden or
    // to a page that is already ending. The name must be one that the page's class binds.
    void Tap(PageStory* page, const char* handler) {
        page->GetClass().FindClick(handler)->call(*page, TouchEvent{});
    }

    // Adds up over all the pages a test opens and is not reset between them.
    int calls = 0;
};

TEST(StoryTypewriter, CountsCharactersAndColoursTheOneAfterADollar) {
    struct Row {
        const char* content;
        std::size_t ticks;
        const char* typed;
    };
    // A dollar takes no tick itself and colours just the next character, even when that is another
    // dollar. Ticks beyond the end give the whole text, as with 9 ticks for a line of three.
    const Row rows[] = {
        {"主公", 1, "主"},
        {"主公", 2, "主公"},
        {"$你\n好", 1, "<color=#0070C8>你</color>"},
        {"$你\n好", 9, "<color=#0070C8>你</color>\n好"},
        {"$$a", 1, "<color=#0070C8>$</color>"},
        {"", 3, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(PageStory::Typed(r.content, r.ticks), r.typed) << r.content;
    // Five ticks: 关, 羽, the line break, 来 and 也. The two dollars are not counted.
    EXPECT_EQ(PageStory::TickCount("$关$羽\n来也"), 5u);
}

TEST_F(StoryTest, TheTemplateBindsEverything) {
    PageStory* page = UniPage::Show<PageStory>(false);
    ASSERT_NE(page, nullptr);
    const auto faults = AuditPage(*page);
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
}

TEST_F(StoryTest, TalkLinesLightTheSpeakerAndDimTheOtherSide) {
    // The third value picks the seat: 0 is the left one, 1 the right one.
    PageStory* page = Open({Line(0, 0, 1, "来者何人"), Line(0, 1, 2, "关某在此")});
    EXPECT_TRUE(Node("_groupTalk@").ActiveSelf());
    EXPECT_FALSE(Node("_groupSystem@").ActiveSelf());
    EXPECT_EQ(UniTransform::GetImageName(Node("seatLeft/_roleLeft")), "pages/PageStory/res/0")
        << "a female player";
    engine.Run(2.0);
    // The speaker's name stands on a line of its own before the content, and for the player it is
    // 你.
    EXPECT_EQ(Text("_groupTalk@/_txtContent"), "<color=#0070C8>你</color>\n来者何人");
    EXPECT_TRUE(Node("_groupTalk@/_imgContinue").ActiveSelf());

    Tap(page, "ClickGroupTalk");
    engine.Run(2.0);
    EXPECT_EQ(UniTransform::GetImageName(Node("seatRight/_roleRight")), "pages/PageStory/res/2");
    EXPECT_EQ(UniTransform::GetImageName(Node("seatLeft/_roleLeft")), "pages/PageStory/res/0")
        << "keeps its picture";
    // The silent side is tinted grey, 0x61 / 255 or about 0.38 in each channel, and stays visible.
    EXPECT_EQ(UniTransform::GetColor(Node("seatLeft/_roleLeft")),
              glm::vec4(0x61 / 255.f, 0x61 / 255.f, 0x61 / 255.f, 1));
    EXPECT_TRUE(Node("seatLeft/_roleLeft").ActiveSelf());
}

TEST_F(StoryTest, ATapDuringTypingGoesOnAndTheLastTapEndsOnce) {
    PageStory* page =
        Open({Line(1, 0, 0, "天下大势，分久必合"), Line(7, 0, 0, "不明之行"), Line(0, 0, 3, "嗯")});
    EXPECT_TRUE(Node("_groupSystem@").ActiveSelf());
    // 0.12 s types two of the nine characters, so the tap below comes in the middle of the line.
    // It does not complete the line but moves on, past the row of kind 7, to the third.
    engine.Run(0.12);
    EXPECT_EQ(Text("_groupSystem@/_txtSystemContent"), "天下") << "two ticks typed";
    Tap(page, "ClickGroupSystem");
    EXPECT_TRUE(Node("_groupTalk@").ActiveSelf()) << "the unknown line is passed over";
    engine.Run(1.0);
    EXPECT_NE(Text("_groupTalk@/_txtContent").find("嗯"), std::string::npos);
    Tap(page, "ClickGroupTalk");
    EXPECT_EQ(calls, 1);
    // The engine has not run since the last tap, so the page still exists and can take these two.
    // Neither may run the callback again.
    Tap(page, "ClickBtnSkip");
    Tap(page, "ClickGroupTalk");
    EXPECT_EQ(calls, 1);
    engine.Run(1.0);
    EXPECT_FALSE(UniPage::GetPage<PageStory>());
}

TEST_F(StoryTest, AnEmptyStoryEndsAtOnceAndSkipEndsEarly) {
    // With no lines the callback runs inside Init, so the count is 1 before any engine time has
    // passed.
    Open({});
    EXPECT_EQ(calls, 1);
    engine.Run(1.0);
    PageStory* page = Open({Line(0, 0, 2, "一"), Line(0, 0, 2, "二")});
    engine.Run(0.5);
    Tap(page, "ClickBtnSkip");
    Tap(page, "ClickBtnSkip");
    // One from the empty story and one from this one; the second skip adds nothing.
    EXPECT_EQ(calls, 2);
    Tap(page, "ClickGroupTalk");
    engine.Run(0.1);
    // Read through the page's own node and not through Text, as the page is already on its way out
    // here.
    const std::string typed =
        UniTransform::GetText(engine::ChildAt(page->GetNode(), "_groupTalk@/_txtContent"));
    EXPECT_NE(typed.find("一"), std::string::npos);
    EXPECT_EQ(typed.find("二"), std::string::npos) << "no line after the skip";
}

TEST_F(StoryTest, ATalkOverTheClosedCurtainStandsInThePictureOfTheRoad) {
    // Over a fight the veil darkens what is there; over the curtain before a fight there is only
    // cloud, so the road to the fight is shown instead, and the veil still takes the taps.
    for (const bool curtain : {false, true}) {
        SCOPED_TRACE(curtain ? "over the curtain" : "over a fight");
        if (curtain) {
            Cloud::Show({});
            engine.Run(1.0);
            Cloud::Hold();
            ASSERT_TRUE(Cloud::Current());
        }
        PageStory* page = Open({Line(0, 1, 3, "公子留步")});
        engine.Run(1.0);
        EXPECT_EQ(Node("_scene").ActiveSelf(), curtain);
        // An alpha of 0 makes the veil invisible, yet it remains a raycast target, so taps still
        // stop at it.
        EXPECT_EQ(UniTransform::GetColor(Node("shade")).a, curtain ? 0.f : 1.f);
        EXPECT_TRUE(Node("shade").Get<engine::Image>()->raycastTarget);
        Tap(page, "ClickBtnSkip");
        Cloud::Free();
        // Time for both the page and the curtain to go. The next pass starts from a screen without
        // a curtain, which the assertion below makes sure of.
        engine.Run(1.5);
        ASSERT_FALSE(Cloud::Current());
    }
}

TEST_F(StoryTest, TheBoxesFitTheLongestLineAndTheSpeakersStandOnTheTalkBox) {
    std::string many;
    for (int i = 0; i < 60; ++i) many += "战";
    struct Row {
        const char* what;
        std::vector<DBStory> lines;
    };
    const Row rows[] = {
        {"one short line", {Line(0, 0, 2, "来者何人")}},
        {"a short and a long line", {Line(0, 0, 2, "来者何人"), Line(0, 1, 3, many.c_str())}},
    };
    glm::vec2 sizes[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].what);
        // Open takes its lines by value, so the row stays whole for the loop below.
        PageStory* page = Open(rows[i].lines);
        engine::Node box = Node("_groupTalk@");
        // Measured before anything is typed. In the second row the short line comes first, so a
        // box that is larger here was sized for the whole story and not for the line on show.
        sizes[i] = box.Size();
        // The seat must be at least 30 below the box's y plus its height: a box at y 20 that is
        // 200 high allows 190 at most.
        EXPECT_LE(Node("seatLeft").Position().y, box.Position().y + sizes[i].y - 30)
            << "the cut of the portrait lies behind the box";
        for (std::size_t n = 0; n < rows[i].lines.size(); ++n) {
            // Long enough to type out the sixty characters, so the label is measured with its full
            // text.
            engine.Run(5.0);
            engine::Node text = Node("_groupTalk@/_txtContent");
            EXPECT_LE(text.Get<engine::Label>()->PreferredSize().y, text.RectSize().y) << "line " << n;
            Tap(page, "ClickGroupTalk");
        }
        engine.Run(1.0);
    }
    EXPECT_LT(sizes[0].x, sizes[1].x);
    EXPECT_LT(sizes[0].y, sizes[1].y);
    EXPECT_LT(sizes[0].x, 1000.f) << "a short line gets no screen-wide box";
}

TEST_F(StoryTest, DrawsATalkLineWhenAskedFor) {
    const char* folder = shell_test::ShotFolder();
    if (folder == nullptr) GTEST_SKIP() << "VELKOR_SHOTS names no folder";
    shell_test::PageShots shots(engine, folder);
    PageStory* page = Open({Line(0, 1, 2, "汝是何人，竟敢擅闯我军大营？"),
                            Line(0, 0, 1, "在下初来乍到，特来投军，愿随将军征讨黄巾。")});
    engine.Run(2.0);
    // Moving on to the second line puts both portraits in the shot, the right one dimmed and the
    // left one lit.
    Tap(page, "ClickGroupTalk");
    engine.Run(3.0);
    shots.Take("story.png");
}

}  // namespace
}  // namespace scripts
