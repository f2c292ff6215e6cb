// The notice ticker on its real template: a lone notice is read for one step and leaves with the
// ticker; queued notices reach the reading place one step each; a notice during the closing fade
// goes into a fresh ticker. The ticker runs over the ground the player stands on and under the
// windows over it, and a long notice is set smaller to fit its strip.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../framework/NetTestSupport.h"
#include "../support/PageWorld.h"
#include "PageShots.h"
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
#include "shell/notice/PageFlyNotify.h"

namespace scripts {
namespace {

class NoticeTest : public ::testing::Test, protected page_test::PageWorld {
protected:
    void TearDown() override { PageFlyNotify::instance = nullptr; }
    // The text of the notice that stands at the reading place, or "".
    std::string Reading() {
        engine::Node page = UniPage::GetPage<PageFlyNotify>();
        if (!page) return "";
        engine::Node dialog = page.FindChild("strip").FindChild("_dialog");
        const float w = UniTransform::GetUIWidth(dialog);
        for (int i = 0; i < dialog.ChildCount(); ++i)
            if (std::abs(UniTransform::GetX(dialog.Child(i)) + w / 2) < 1)
                return UniTransform::GetText(dialog.Child(i));
        return "";
    }
};

TEST_F(NoticeTest, TheTemplateBindsEverything) {
    PageFlyNotify::Notify("开服活动");
    ASSERT_NE(PageFlyNotify::instance, nullptr);
    const auto faults = AuditPage(*PageFlyNotify::instance);
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
}

TEST_F(NoticeTest, QueuedNoticesAreReadOneStepEachAndTheTickerClosesWithTheLast) {
    PageFlyNotify::Notify("一");
    PageFlyNotify::Notify("二");
    PageFlyNotify::Notify("三");
    engine.Run(1.0);
    EXPECT_EQ(Reading(), "一");
    engine.Run(3.0);
    EXPECT_EQ(Reading(), "二");
    engine.Run(3.0);
    EXPECT_EQ(Reading(), "三");
    engine.Run(3.0);
    EXPECT_EQ(PageFlyNotify::instance, nullptr);
    engine.Run(1.0);
    EXPECT_FALSE(UniPage::GetPage<PageFlyNotify>());
}

TEST_F(NoticeTest, ANoticeDuringTheClosingFadeOpensAFreshTicker) {
    PageFlyNotify::Notify("一");
    engine.Run(3.35);  // the step has run; the ticker is fading out
    ASSERT_EQ(PageFlyNotify::instance, nullptr);
    PageFlyNotify::Notify("二");
    ASSERT_NE(PageFlyNotify::instance, nullptr);
    engine.Run(1.0);
    EXPECT_EQ(Reading(), "二");
}

// Each row: the pages on the canvas from the bottom up before a notice comes in, and the pages that
// should then stand under the ticker (the rest stand over it).
TEST_F(NoticeTest, TheTickerRunsOverTheGroundAndUnderTheWindowsOnIt) {
    struct Row {
        const char* what;
        std::vector<std::string> pages;
        std::size_t under;
    };
    const Row rows[] = {
        {"the city alone", {"SceneCity"}, 1},
        {"a window over the city", {"SceneCity", "PageActivity"}, 1},
        {"a fight and its result", {"SceneCity", "PageRound", "PageFight", "PageFightResult"}, 3},
        {"the idle battle with its rewards", {"SceneCity", "PageFightAuto", "PageGetItems"}, 2},
        {"a dialog over the world", {"SceneWorld", "PageUserInfo", "PageHint"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<engine::Node> pages;
        for (const std::string& name : row.pages) pages.push_back(engine::Node::CreateUI(name, canvas));
        PageFlyNotify::Notify("镇龙塔每日开放");
        ASSERT_NE(PageFlyNotify::instance, nullptr);
        const int ticker = PageFlyNotify::instance->GetNode().SiblingIndex();
        for (std::size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i].SiblingIndex() < ticker, i < row.under) << row.pages[i];
        // A window opened while the notice runs covers it; the next notice keeps it there.
        engine::Node late = engine::Node::CreateUI("PageShop", canvas);
        PageFlyNotify::Notify("第二条");
        EXPECT_LT(PageFlyNotify::instance->GetNode().SiblingIndex(), late.SiblingIndex());
        PageFlyNotify::instance->GetNode().Destroy();
        PageFlyNotify::instance = nullptr;
        late.Destroy();
        for (engine::Node& page : pages) page.Destroy();
        engine.Run(0.1);
    }
}

TEST_F(NoticeTest, ANoticeTooWideForTheStripIsSetSmallerToFit) {
    PageFlyNotify::Notify("镇龙塔每日开放");
    PageFlyNotify::Notify("系统公告：今晚二十时开启限时活动，诸位主公切勿错过！");
    ASSERT_NE(PageFlyNotify::instance, nullptr);
    engine::Node dialog = PageFlyNotify::instance->GetNode().Find("strip/_dialog");
    ASSERT_EQ(dialog.ChildCount(), 2);
    const float room = UniTransform::GetUIWidth(PageFlyNotify::instance->GetNode().FindChild("_text"));
    const auto* shortOne = dialog.Child(0).Get<engine::Label>();
    const auto* longOne = dialog.Child(1).Get<engine::Label>();
    ASSERT_TRUE(shortOne && longOne);
    EXPECT_EQ(shortOne->FontSize(), 22);
    EXPECT_LT(longOne->FontSize(), 22);
    EXPECT_GE(longOne->FontSize(), PageFlyNotify::instance->smallest_font);
    EXPECT_LE(longOne->PreferredSize().x, room);
}

TEST_F(NoticeTest, DrawsTheTickerWhenAskedFor) {
    const char* folder = shell_test::ShotFolder();
    if (folder == nullptr) GTEST_SKIP() << "VELKOR_SHOTS names no folder";
    shell_test::PageShots shots(engine, folder);
    PageFlyNotify::Notify("系统公告：今晚二十时开启限时活动，诸位主公切勿错过！");
    PageFlyNotify::Notify("第二条");
    engine.Run(1.0);
    shots.Take("ticker.png");
}

}  // namespace
}  // namespace scripts
