// The tutorial on its real template: where a reopened tutorial resumes, a step that stays pending
// until its target can be tapped, advancing once on the target's tap and never on a stray one, wait
// steps that need their page's post, and the dialogs that stay above the guide.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../framework/NetTestSupport.h"
#include "../support/PageWorld.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/TouchWidgets.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/guide/PageGuide.h"

namespace scripts {
namespace {

class GuideTest : public ::testing::Test, protected page_test::PageWorld {
protected:
    void SetUp() override { config.me = std::make_shared<DBUser>(); }
    // Makes the nodes of `path` below the canvas, the last one a button.
    engine::Node Build(std::string_view path) {
        engine::Node at = canvas;
        path.remove_prefix(std::string_view("Canvas/").size());
        while (!path.empty()) {
            std::size_t slash = path.find('/');
            std::string name(path.substr(0, slash));
            engine::Node next = at.FindChild(name);
            at = next ? next : engine::Node::CreateUI(name, at);
            path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
        }
        at.GetOrAdd<UniButton>();
        return at;
    }
    PageGuide* Open(int guideIndex) {
        config.me->guideIndex = guideIndex;
        PageGuide* page = PageGuide::Show(GuideKind::基础引导);
        EXPECT_NE(page, nullptr);
        return page;
    }
    void TapMask(PageGuide* page) {
        engine::Node mask = page->GetNode().FindChild("_mask");
        mask.Get<UniButton>()->onClick(TouchEvent{{}, mask, {}});
    }
};

constexpr const char* kRound =
    "Canvas/SceneCity/_scrollCity/Viewport/content/_groupCity/_buildRound/_btnRound@";

TEST_F(GuideTest, TheTemplateBindsEverything) {
    PageGuide* page = Open(0);
    ASSERT_NE(page, nullptr);
    const auto faults = AuditPage(*page);
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
}

TEST_F(GuideTest, AReopenedTutorialResumesWhereItsStepSays) {
    const std::pair<int, int> rows[] = {{0, 0},   {3, 3},   {4, 3},   {5, 8},   {6, 8},   {7, 8},   {10, 13},
                                        {15, 13}, {22, 13}, {24, 23}, {28, 23}, {29, 29}, {31, 32}, {32, 32}};
    for (auto [saved, resumed] : rows) EXPECT_EQ(ResumedGuide(saved), resumed) << saved;
    EXPECT_EQ(FindGuide(28)->文本, "");
    EXPECT_EQ(GuideTable().size(), 41u);
}

TEST_F(GuideTest, TheTutorialCountsAsFinishedAtThirtyOneUntilTheTableIsBuilt) {
    PageGuide::maxGuide = 31;
    config.me->guideIndex = 31;
    EXPECT_FALSE(PageGuide::Unfinished());
    Open(31);
    EXPECT_TRUE(PageGuide::Unfinished());
}

TEST_F(GuideTest, AStepWithoutATargetAdvancesOnATapAnywhere) {
    PageGuide* page = Open(0);
    engine.Run(0.3);
    ASSERT_TRUE(page->Shown());
    TapMask(page);
    EXPECT_EQ(page->Index(), 1);
    EXPECT_EQ(config.me->guideIndex, 1);
    EXPECT_FALSE(page->Shown());
    TapMask(page);
    EXPECT_EQ(page->Index(), 1) << "a tap on a pending step does nothing";
}

TEST_F(GuideTest, AStepWaitsForItsTargetAndAdvancesOnlyOnItsTap) {
    PageGuide* page = Open(3);
    engine.Run(2);
    EXPECT_FALSE(page->Shown()) << "no city yet";
    EXPECT_TRUE(page->GetNode().FindChild("_skip@").ActiveInHierarchy()) << "the way out stays";
    engine::Node button = Build(kRound);
    engine.Run(0.3);
    ASSERT_TRUE(page->Shown());
    TapMask(page);
    UniBus::Post<BusEventType::EventGuideClicked>(std::string("btnOther@"));
    EXPECT_EQ(page->Index(), 3) << "neither a stray tap nor another button advances it";
    UniBus::Post<BusEventType::EventGuideClicked>(button.Name());
    UniBus::Post<BusEventType::EventGuideClicked>(button.Name());
    EXPECT_EQ(page->Index(), 4) << "one tap, one step";
}

TEST_F(GuideTest, AHiddenOrFadingTargetKeepsTheStepPending) {
    PageGuide* page = Open(3);
    engine::Node button = Build(kRound);
    engine::Node city = canvas.FindChild("SceneCity");
    UniTransform::SetOpacity(city, 0.5f);
    engine.Run(1);
    EXPECT_FALSE(page->Shown());
    UniTransform::SetOpacity(city, 1);
    button.SetActive(false);
    engine.Run(1);
    EXPECT_FALSE(page->Shown());
    button.SetActive(true);
    engine.Run(0.3);
    EXPECT_TRUE(page->Shown());
}

TEST_F(GuideTest, AWaitStepShowsOnlyAfterItsPagePosts) {
    Build("Canvas/PageRound/groupInfo/_btnFight@");
    PageGuide* page = Open(4);
    EXPECT_EQ(page->Index(), 3) << "step 4 resumes at 3";
    Build(kRound);
    engine.Run(0.3);
    UniBus::Post<BusEventType::EventGuideClicked>(std::string("_btnRound@"));
    ASSERT_EQ(page->Index(), 4);
    engine.Run(2);
    EXPECT_FALSE(page->Shown());
    UniBus::Post<BusEventType::EventShowGuide>();
    engine.Run(0.3);
    EXPECT_TRUE(page->Shown());
    UniBus::Post<BusEventType::EventShowGuide>();
    EXPECT_TRUE(log.Contains("重复的引导操作"));
}

TEST_F(GuideTest, DialogsStayAboveTheGuide) {
    PageGuide* page = Open(0);
    engine::Node dialog = engine::Node::CreateUI("confirm", canvas);
    dialog.Add<Confirm>();
    engine::Node later = engine::Node::CreateUI("PageLater", canvas);
    engine.Run(0.1);
    EXPECT_GT(page->GetNode().SiblingIndex(), later.SiblingIndex());
    EXPECT_LT(page->GetNode().SiblingIndex(), dialog.SiblingIndex());
}

}  // namespace
}  // namespace scripts
