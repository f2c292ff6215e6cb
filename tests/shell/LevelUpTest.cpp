// The level-up and new-function pop-ups on their real templates: the lines, the announced
// function of a rise, the one EventQuitFight at the end of the chain, and no chain when the
// pop-up goes without a tap. With VELKOR_SHOTS set to a folder, both are drawn there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../framework/NetTestSupport.h"
#include "../support/PageWorld.h"
#include "PageShots.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/Owner.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"
#include "shell/levelup/PageLevelUp.h"

namespace scripts {
namespace {

// Drives both pop-ups with simulated time and counts the two bus events they post. The counters
// are what tell a chain that ran once from one that ran twice or not at all.
class LevelUpTest : public ::testing::Test, protected page_test::PageWorld {
protected:
    void SetUp() override {
        UniBus::On<BusEventType::EventQuitFight>(life, [this] { ++quits; });
        UniBus::On<BusEventType::EventUpdateLockInfo>(life, [this] { ++lockUpdates; });
    }
    // Shows the page, fills in the levels and steps one frame. ASSERT_NE cannot be used in a
    // function that returns a value, so after a failed Show the caller is handed a null pointer.
    PageLevelUp* Open(int from, int to) {
        PageLevelUp* page = UniPage::Show<PageLevelUp>(true);
        EXPECT_NE(page, nullptr);
        if (page) page->Init(from, to);
        engine.Step(1.0 / 60);
        return page;
    }
    // Calls the click handler by name, past the hit test and the touch input, so it also reaches a
    // page that is fading out. The name must be one the page's class has bound, since the result
    // of FindClick is used unchecked.
    template <class T>
    void Tap(T* page, const char* handler) {
        page->GetClass().FindClick(handler)->call(*page, TouchEvent{});
    }
    // Gives an empty text when no PageNewFunc is up, the same sign the table below uses for a rise
    // that announces nothing.
    std::string Announced() {
        engine::Node page = UniPage::GetPage<PageNewFunc>();
        return page ? UniTransform::GetText(page.FindChild("_dialog").FindChild("plate").FindChild("_txtFun"))
                    : "";
    }

    Lifetime life;
    int quits = 0;
    int lockUpdates = 0;
};

TEST_F(LevelUpTest, BothTemplatesBindEverything) {
    // The casts give both elements one type, which the braced list needs. Both pages are shown
    // before the first audit starts, so they are audited while open together.
    for (UniPage* page : {static_cast<UniPage*>(UniPage::Show<PageLevelUp>(true)),
                          static_cast<UniPage*>(UniPage::Show<PageNewFunc>(true))}) {
        ASSERT_NE(page, nullptr);
        const auto faults = AuditPage(*page);
        EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
    }
}

TEST_F(LevelUpTest, TheLinesFadeInOneAfterAnother) {
    PageLevelUp* page = Open(4, 5);
    engine::Node node = page->GetNode().FindChild("_dialog");
    // The texts are filled in on opening, before the line can be seen: the second line is still
    // hidden 0.7 s later.
    EXPECT_EQ(UniTransform::GetText(node.FindChild("_line2").FindChild("txt_curr")), "4");
    EXPECT_EQ(UniTransform::GetText(node.FindChild("_line2").FindChild("txt_to")), "5");
    engine.Run(0.7);
    EXPECT_TRUE(node.FindChild("_line1").ActiveSelf());
    EXPECT_FALSE(node.FindChild("_line2").ActiveSelf());
    engine.Run(1.0);
    EXPECT_TRUE(node.FindChild("_line3").ActiveSelf());
}

// The start level is excluded and the end level included. 4 to 5 announces 活动, 5 to 6 does not
// announce it again, and 3 to 7 passes the levels of both 活动 and 联盟 but names only the first.
TEST_F(LevelUpTest, ARiseAnnouncesTheFirstUnlockedFunctionInTableOrder) {
    struct Row {
        int from, to;
        const char* announced;  // "" for none
    };
    const Row rows[] = {{4, 5, "活动"},   {6, 7, "联盟"}, {3, 7, "活动"},
                        {11, 16, "试炼"}, {5, 6, ""},     {5, 5, ""}};
    for (const Row& r : rows) {
        quits = lockUpdates = 0;
        PageLevelUp* page = Open(r.from, r.to);
        // Two different handlers are called in the same frame, as when a player taps twice. The
        // first must win, or the chain would run twice and quits would reach 2.
        Tap(page, "ClickBg");
        Tap(page, "ClickTxtClose");
        engine.Run(1.0);
        EXPECT_EQ(Announced(), r.announced) << r.from << "→" << r.to;
        if (std::string(r.announced).empty()) {
            // With nothing to announce, the level-up pop-up itself ends the chain and posts
            // EventQuitFight.
            EXPECT_EQ(quits, 1) << r.from << "→" << r.to;
            continue;
        }
        // With an announcement the quit has to wait until that pop-up is closed, while the lock
        // update has already gone out by now.
        EXPECT_EQ(quits, 0);
        EXPECT_EQ(lockUpdates, 1);
        PageNewFunc* next = UniPage::GetPage<PageNewFunc>().Get<PageNewFunc>();
        Tap(next, "ClickBg");
        Tap(next, "ClickBg");
        engine.Run(1.0);
        EXPECT_EQ(quits, 1) << r.from << "→" << r.to;
        EXPECT_FALSE(UniPage::GetPage<PageNewFunc>());
    }
}

// An open pop-up is reused, but one that has been tapped is on its way out and must not be.
// Filling the fading one would lose the second rise together with its node.
TEST_F(LevelUpTest, ARiseWhileAPopUpFadesOutAfterItsCloseOpensAFreshOne) {
    PageLevelUp* first = PageLevelUp::Open(4, 5);
    engine.Step(1.0 / 60);
    Tap(first, "ClickBg");
    engine.Step(1.0 / 60);
    PageLevelUp* second = PageLevelUp::Open(6, 7);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(PageLevelUp::Open(6, 7), second) << "an open pop-up not yet closed is filled again";
    engine.Run(1.0);
    EXPECT_EQ(UniTransform::GetText(second->GetNode().Find("_dialog/_line1/txt_to")), "7");
    EXPECT_EQ(Announced(), "活动");

    // The announcement of the first rise fades out while the second rise is closed.
    PageNewFunc* announced = UniPage::GetPage<PageNewFunc>().Get<PageNewFunc>();
    Tap(second, "ClickBg");
    // The second pop-up is already closing when the announcement is tapped, so its chain meets a
    // PageNewFunc that is itself going away. Writing 联盟 into that one would make the news vanish
    // with it.
    engine.Run(0.2);
    Tap(announced, "ClickBg");
    engine.Run(1.0);
    EXPECT_EQ(Announced(), "联盟") << "the second rise is announced on a pop-up of its own";
}

// The chain hangs on the tap, not on the end of the node. Otherwise a page removed for some other
// reason, such as a scene change, would open the next pop-up and post a quit nobody asked for.
TEST_F(LevelUpTest, APopUpDestroyedWithoutATapRunsNoChain) {
    PageLevelUp* page = Open(4, 5);
    UniTransform::Free(page->GetNode());
    engine.Run(1.0);
    EXPECT_FALSE(UniPage::GetPage<PageNewFunc>());
    EXPECT_EQ(quits, 0);
}

TEST_F(LevelUpTest, DrawsBothPopUpsWhenAskedFor) {
    const char* folder = shell_test::ShotFolder();
    // GTEST_SKIP returns from the test, so the folder is not null below.
    if (folder == nullptr) GTEST_SKIP() << "VELKOR_SHOTS names no folder";
    shell_test::PageShots shots(engine, folder);
    PageLevelUp* page = Open(6, 7);
    // The third line is up by 1.7 s in the test above, so 2.5 s gives a picture with the lines in
    // place. The rise from 6 to 7 is chosen because it has an announcement, which the second
    // picture needs.
    engine.Run(2.5);
    shots.Take("levelup.png");
    Tap(page, "ClickBg");
    engine.Run(1.5);
    shots.Take("newfunc.png");
}

}  // namespace
}  // namespace scripts
