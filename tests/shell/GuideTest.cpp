// The tutorial on its real template: where a reopened tutorial resumes, a step that stays pending
// until its target can be tapped, advancing once on the target's tap and never on a stray one, wait
// steps that need their page's post, the dialogs that stay above the guide, and where the adviser,
// her bubble, the hand and the skip button go on a page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../framework/NetTestSupport.h"
#include "../support/PageWorld.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widgets.h"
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
#include "shell/notice/PageFlyNotify.h"
#include "shell/story/PageStory.h"
#include "shell/story/TextBox.h"

namespace scripts {
namespace {

class GuideTest : public ::testing::Test, protected page_test::PageWorld {
protected:
    void SetUp() override { config.me = std::make_shared<DBUser>(); }
    void TearDown() override { PageFlyNotify::instance = nullptr; }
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
    // The node's box in the canvas, from the lower left.
    engine::Rect Box(engine::Node node) {
        glm::vec2 c[4], o[4];
        node.WorldCorners(c);
        canvas.WorldCorners(o);
        glm::vec2 low = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
        glm::vec2 high = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
        return {low.x - o[0].x, low.y - o[0].y, high.x - low.x, high.y - low.y};
    }
    // The node's position in the canvas, from the lower left: for the hand, its fingertip.
    glm::vec2 At(engine::Node node) {
        glm::vec2 o[4];
        canvas.WorldCorners(o);
        return glm::vec2(node.WorldPosition()) - o[0];
    }
    // What the hand picture draws, as boxes in the canvas from the lower left.
    std::vector<engine::Rect> Drawn(engine::Node hand) {
        glm::vec2 o[4];
        canvas.WorldCorners(o);
        std::vector<engine::Rect> out = PageGuide::HandDrawn(hand);
        for (engine::Rect& r : out) {
            r.x -= o[0].x;
            r.y -= o[0].y;
        }
        return out;
    }
    bool DrawnOver(engine::Node hand, const engine::Rect& r) {
        const std::vector<engine::Rect> drawn = Drawn(hand);
        return std::any_of(drawn.begin(), drawn.end(), [&](const engine::Rect& d) { return d.Overlaps(r); });
    }
    // Puts the node's middle at `at` (from the canvas's lower left) with that size.
    void Place(engine::Node node, glm::vec2 at, glm::vec2 size) {
        glm::vec2 o[4];
        canvas.WorldCorners(o);
        node.SetSize(size);
        node.SetPivot({0.5f, 0.5f});
        node.SetWorldPosition(o[0] + at);
    }
    void TapMask(PageGuide* page) {
        engine::Node mask = page->GetNode().FindChild("_mask");
        mask.Get<UniButton>()->onClick(TouchEvent{{}, mask, {}});
    }
    // Makes `street` (with its "Viewport" and "content") a panorama twice and a quarter the screen's
    // width, scrolling sideways, and fills its first stretch with dense name tags, which it returns.
    std::vector<engine::Node> ScrollingStreet(engine::Node street) {
        engine::Node viewport = street.FindChild("Viewport");
        engine::Node content = viewport.FindChild("content");
        Place(street, {640, 360}, {1280, 720});
        Place(viewport, {640, 360}, {1280, 720});
        Place(content, {1440, 360}, {2880, 720});
        auto* scroll = street.Add<engine::ScrollView>();
        scroll->horizontal = true;
        scroll->vertical = false;
        scroll->inertia = false;
        scroll->content = content;
        std::vector<engine::Node> tags;
        for (float x = 75; x < 1400; x += 150)
            for (float y = 40; y < 720; y += 80) {
                engine::Node tag = engine::Node::CreateUI("txt", content);
                tag.Add<engine::Label>()->SetText("酒馆");
                Place(tag, {x, y}, {110, 36});
                tags.push_back(tag);
            }
        return tags;
    }
    // The adviser's figure, bust and bubble, where shown, lie over none of the tags.
    void ExpectAdviserClearOf(PageGuide* page, const std::vector<engine::Node>& tags) {
        engine::Node npc = page->GetNode().FindChild("_npc");
        for (engine::Node part : {npc.FindChild("figure"), npc.FindChild("bust"), npc.FindChild("bubble")}) {
            if (!part.ActiveSelf()) continue;
            for (engine::Node tag : tags) EXPECT_FALSE(Box(part).Overlaps(Box(tag))) << part.Name();
        }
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

TEST_F(GuideTest, TheAdviserHidesNeitherTheSpotlightNorWhatThePageShows) {
    // Step 3 keeps her on the left. A button there sends her right, and one where her bubble would
    // float over her head there sends the bubble beside her head. Where her whole figure would stand
    // over a button on either side, only her medallion shows, but not for a sliver of one; and where
    // that too would, she speaks from the top of the screen. The hole round the target is round: her
    // bubble may come into a corner of the square round it.
    struct Row {
        const char* what;
        glm::vec2 target;
        std::vector<glm::vec2> buttons;
        bool right, beside, whole;
        bool slivers;  // of the buttons may stay under her
        bool high;
        glm::vec2 size{100, 60};
        // Texts, as boxes from the canvas's lower left.
        std::vector<engine::Rect> labels{};
    };
    const Row rows[] = {
        {"nothing in her way", {640, 360}, {}, false, false, true, false, false},
        {"the target in her corner", {150, 100}, {}, true, false, true, false, false},
        {"and a button over her head on the other side",
         {150, 100},
         {{1110, 390}},
         true,
         true,
         true,
         false,
         false},
        {"buttons at her feet on both sides",
         {640, 360},
         {{190, 60}, {1090, 60}},
         false,
         false,
         false,
         false,
         false},
        {"only slivers of them", {640, 360}, {{300, 60}, {980, 60}}, false, false, true, true, false},
        {"buttons where she stands on both sides",
         {640, 150},
         {{158, 242}, {1122, 242}},
         false,
         true,
         false,
         false,
         true},
        {"a large target whose hole passes by her bubble's corner",
         {375, 565},
         {},
         false,
         false,
         true,
         false,
         false,
         {240, 120}},
        // Her figure on the left would come within a few pixels of a name tag: a graze counts.
        {"a name tag her figure would graze",
         {640, 360},
         {},
         true,
         false,
         true,
         false,
         false,
         {100, 60},
         {{265, 100, 120, 40}}},
        // Along the top, she keeps off what stands in its middle by going out to a side.
        {"buttons where she stands on both sides and in the top's middle",
         {640, 150},
         {{158, 242}, {1122, 242}, {640, 600}},
         false,
         true,
         false,
         false,
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        engine::Node target = Build(kRound);
        Place(target, r.target, r.size);
        std::vector<engine::Node> buttons;
        for (glm::vec2 at : r.buttons) {
            engine::Node b = engine::Node::CreateUI("btnOther", canvas.FindChild("SceneCity"));
            b.GetOrAdd<UniButton>();
            Place(b, at, {120, 60});
            buttons.push_back(b);
        }
        std::vector<engine::Node> labels;
        for (const engine::Rect& at : r.labels) {
            engine::Node label = engine::Node::CreateUI("txtOther", canvas.FindChild("SceneCity"));
            label.Add<engine::Label>()->SetText("酒馆");
            Place(label, {at.x + at.w / 2, at.y + at.h / 2}, {at.w, at.h});
            labels.push_back(label);
        }
        PageGuide* page = Open(3);
        engine.Run(1.5);
        ASSERT_TRUE(page->Shown());
        engine::Node npc = page->GetNode().FindChild("_npc");
        engine::Node bubble = npc.FindChild("bubble");
        EXPECT_EQ(npc.Position().x > 0, r.right);
        EXPECT_EQ(bubble.Position() != glm::vec3(4, 292, 0), r.beside);
        EXPECT_EQ(npc.FindChild("figure").ActiveSelf(), r.whole);
        EXPECT_EQ(npc.Position().y > 0, r.high);
        EXPECT_NE(npc.FindChild("bust").ActiveSelf(), r.whole);
        const engine::Rect aim = Box(target);
        const float radius = 0.5f * std::hypot(aim.w, aim.h);
        const glm::vec2 middle{aim.x + aim.w / 2, aim.y + aim.h / 2};
        for (engine::Node part : {npc.FindChild(r.whole ? "figure" : "bust"), bubble}) {
            const engine::Rect own = Box(part);
            const glm::vec2 nearest{std::clamp(middle.x, own.x, own.x + own.w),
                                    std::clamp(middle.y, own.y, own.y + own.h)};
            EXPECT_GE(glm::distance(nearest, middle), radius) << part.Name();
            for (engine::Node b : buttons) {
                const engine::Rect box = Box(b);
                const float limit = r.slivers ? 0.2f * box.w * box.h : 0;
                const engine::Rect under =
                    Box(part).Overlaps(box) ? Box(part).Intersect(box) : engine::Rect{};
                EXPECT_LE(under.w * under.h, limit) << part.Name();
            }
            for (engine::Node label : labels) EXPECT_FALSE(Box(part).Overlaps(Box(label))) << part.Name();
        }
        // The hand stays on the screen even for a target at its foot.
        const engine::Rect hand = Box(page->GetNode().FindChild("_hand"));
        EXPECT_GE(hand.y, 0);
        EXPECT_LE(hand.y + hand.h, Box(canvas).h);
        page->GetNode().Destroy();
        canvas.FindChild("SceneCity").Destroy();
        engine.Run(0.1);
    }
}

TEST_F(GuideTest, ThePanoramaScrollsToAStretchWhereSheCoversNoText) {
    // A street of name tags fills the town's first view, so that wherever she stands she covers
    // one; past it the street is bare. A step pointing at the task bar, which is not part of the
    // street, scrolls the street on until she stands clear of every tag, at a stop whose edges cut
    // none, and back once the tutorial is done; a step pointing at a building in the street leaves
    // it where it is, so that its target stays in sight.
    struct Row {
        const char* what;
        int step;
        const char* target;
        glm::vec2 at, size;
        bool scrolls;
    };
    const Row rows[] = {
        {"a target outside the street",
         32,
         "Canvas/SceneCity/_groupUI/_groupTask@",
         {275, 160},
         {520, 50},
         true},
        {"a target in the street", 3, kRound, {640, 200}, {120, 60}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        engine::Node building = Build(kRound);
        engine::Node street = canvas.FindChild("SceneCity").FindChild("_scrollCity");
        engine::Node content = street.FindChild("Viewport").FindChild("content");
        const std::vector<engine::Node> tags = ScrollingStreet(street);
        engine::Node target = r.step == 3 ? building : Build(r.target);
        if (r.step != 3) building.SetActive(false);
        Place(target, r.at, r.size);
        const float from = content.Position().x;
        PageGuide* page = Open(r.step);
        engine.Run(1.5);
        ASSERT_TRUE(page->Shown());
        EXPECT_EQ(content.Position().x < from, r.scrolls);
        if (r.scrolls) {
            ExpectAdviserClearOf(page, tags);
            // Nor do the screen's edges cut a tag in two.
            for (engine::Node tag : tags) {
                const engine::Rect box = Box(tag);
                EXPECT_FALSE(box.x < 0 && box.x + box.w > 0) << box.x;
                EXPECT_FALSE(box.x < 1280 && box.x + box.w > 1280) << box.x;
            }
            // The last step done, the street glides back to where the town had it.
            UniBus::Post<BusEventType::EventGuideClicked>(target.Name());
            engine.Run(1);
            EXPECT_EQ(content.Position().x, from);
        }
        if (canvas.FindChild("PageGuide")) page->GetNode().Destroy();
        canvas.FindChild("SceneCity").Destroy();
        engine.Run(0.1);
    }
}

TEST_F(GuideTest, WhereATextOverTheWholeStreetTouchesHerTheStreetStillGlidesToWhereSheHidesLess) {
    // Texts laid over the screen, as a running notice is, touch her wherever the street stands;
    // the street's first view adds its dense name tags. The street still glides on, to where she
    // covers none of its tags.
    engine::Node city = engine::Node::CreateUI("SceneCity", canvas);
    engine::Node street = engine::Node::CreateUI("_scrollCity", city);
    engine::Node viewport = engine::Node::CreateUI("Viewport", street);
    engine::Node content = engine::Node::CreateUI("content", viewport);
    const std::vector<engine::Node> tags = ScrollingStreet(street);
    engine::Node over = engine::Node::CreateUI("_groupUI", city);
    for (float x = 100; x < 1280; x += 220)
        for (float y = 60; y < 720; y += 150) {
            engine::Node notice = engine::Node::CreateUI("notice", over);
            notice.Add<engine::Label>()->SetText("欢迎");
            Place(notice, {x, y}, {60, 30});
        }
    engine::Node target = Build("Canvas/SceneCity/_groupUI/_groupTask@");
    Place(target, {275, 160}, {520, 50});
    const float from = content.Position().x;
    PageGuide* page = Open(32);
    engine.Run(1.5);
    ASSERT_TRUE(page->Shown());
    EXPECT_LT(content.Position().x, from);
    ExpectAdviserClearOf(page, tags);
}

TEST_F(GuideTest, SheSpeaksFromHigherUpWhereTheUsualTopRowWouldTouchThePage) {
    // Buttons fill the screen up to a little below the top band, as a dialog's title ribbon
    // comes up under her medallion: at the usual height along the top her medallion would touch
    // them, so she speaks from higher up.
    engine::Node target = Build(kRound);
    Place(target, {640, 240}, {120, 60});
    std::vector<engine::Node> buttons;
    for (float y = 30; y <= 450; y += 70)
        for (float x = 60; x < 1280; x += 140) {
            if (std::abs(x - 620) < 1 && std::abs(y - 240) < 1) continue;
            engine::Node b = engine::Node::CreateUI("btnOther", canvas.FindChild("SceneCity"));
            b.GetOrAdd<UniButton>();
            Place(b, {x, y}, {120, 60});
            buttons.push_back(b);
        }
    PageGuide* page = Open(3);
    engine.Run(1.5);
    ASSERT_TRUE(page->Shown());
    engine::Node npc = page->GetNode().FindChild("_npc");
    for (engine::Node part : {npc.FindChild("bust"), npc.FindChild("bubble")}) {
        ASSERT_TRUE(part.ActiveSelf()) << part.Name();
        for (engine::Node b : buttons) EXPECT_FALSE(Box(part).Overlaps(Box(b))) << part.Name();
        EXPECT_LE(Box(part).y + Box(part).h, 720 - 30) << part.Name();
    }
}

TEST_F(GuideTest, SheKeepsClearOfTheNoticeTickerAndSpeaksFromUnderItsStrip) {
    // Buttons fill the screen below its top band and the band's ends, as the lord's panel and the
    // side buttons do in the town, so that she speaks from the top's middle; the notice ticker's
    // strip runs there, where her bubble hangs at either usual height. She keeps clear of the
    // whole strip, which every notice runs through, and speaks from under it: whether the notice
    // runs when her step shows or starts while she speaks.
    struct Row {
        const char* what;
        bool noticeFirst;
    };
    for (const Row& r :
         {Row{"a notice running when she speaks", true}, Row{"one that starts while she speaks", false}}) {
        SCOPED_TRACE(r.what);
        engine::Node city = engine::Node::CreateUI("SceneCity", canvas);
        Place(city, {640, 360}, {1280, 720});
        std::vector<engine::Node> buttons;
        for (float y = 30; y <= 660; y += 70)
            for (float x = 60; x < 1280; x += 140) {
                if (y > 380 && x > 340 && x < 940) continue;
                engine::Node b = engine::Node::CreateUI("btnOther", city);
                b.GetOrAdd<UniButton>();
                Place(b, {x, y}, {120, 60});
                buttons.push_back(b);
            }
        if (r.noticeFirst) PageFlyNotify::Notify("欢迎各位主公来到墨战三国，祝诸位武运昌隆！");
        PageGuide* page = Open(0);
        engine.Run(1.5);
        if (!r.noticeFirst) {
            PageFlyNotify::Notify("欢迎各位主公来到墨战三国，祝诸位武运昌隆！");
            engine.Run(0.5);
        }
        ASSERT_TRUE(page->Shown());
        ASSERT_NE(PageFlyNotify::instance, nullptr);
        const engine::Rect strip = Box(PageFlyNotify::instance->GetNode().FindChild("strip"));
        engine::Node npc = page->GetNode().FindChild("_npc");
        for (engine::Node part : {npc.FindChild("figure"), npc.FindChild("bust"), npc.FindChild("bubble")}) {
            if (!part.ActiveSelf()) continue;
            EXPECT_FALSE(Box(part).Overlaps(strip)) << part.Name();
            for (engine::Node b : buttons) EXPECT_FALSE(Box(part).Overlaps(Box(b))) << part.Name();
        }
        const engine::Rect bubble = Box(npc.FindChild("bubble"));
        EXPECT_LT(bubble.y + bubble.h, strip.y);
        page->GetNode().Destroy();
        PageFlyNotify::instance->GetNode().Destroy();
        city.Destroy();
        engine.Run(0.1);
    }
}

TEST_F(GuideTest, TheAdviserKeepsOffPanelFramesAndHeedsOnlyWhatIsInSight) {
    // The first step points at nothing, so only the page decides where she goes. A panel whose frame runs
    // under her left corner sends her away from it, though it holds nothing; the same panel on a
    // page that an opaque page covers whole does not; and with frames under both corners and the
    // top of the screen, she speaks from its foot.
    struct Row {
        const char* what;
        std::vector<engine::Rect> panels;  // from the canvas's lower left
        bool covered;
        bool right, whole, low;
    };
    const Row rows[] = {
        {"nothing in her way", {}, false, false, true, false},
        {"a frame under her", {{20, 150, 400, 400}}, false, true, true, false},
        {"the same frame out of sight", {{20, 150, 400, 400}}, true, false, true, false},
        {"frames in both corners and along the top",
         {{20, 150, 400, 400}, {860, 150, 400, 400}, {300, 460, 680, 200}},
         false,
         false,
         false,
         true},
        // Every place crosses the frame of a window over the middle; its empty body takes her.
        {"a window whose frame runs under every place", {{160, 100, 960, 520}}, false, false, false, true},
    };
    const auto sprite = UniAsset::LoadRes<engine::SpriteFrame>("imgs/common/panel_lacquer");
    ASSERT_TRUE(sprite);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        engine::Node under = engine::Node::CreateUI("PageUnder", canvas);
        for (const engine::Rect& box : r.panels) {
            engine::Node panel = engine::Node::CreateUI("panel", under);
            auto* image = panel.Add<engine::Image>();
            image->SetType(engine::Image::Type::Sliced);
            image->SetSprite(sprite);
            Place(panel, {box.x + box.w / 2, box.y + box.h / 2}, {box.w, box.h});
        }
        engine::Node cover;
        if (r.covered) {
            cover = engine::Node::CreateUI("PageCover", canvas);
            engine::Node bg = engine::Node::CreateUI("bg", cover);
            bg.Add<engine::Image>()->SetSprite(sprite);
            const engine::Rect screen = Box(canvas);
            Place(bg, {screen.w / 2, screen.h / 2}, {screen.w, screen.h});
        }
        PageGuide* page = Open(0);
        engine.Run(1.5);
        ASSERT_TRUE(page->Shown());
        engine::Node npc = page->GetNode().FindChild("_npc");
        EXPECT_EQ(npc.Position().x > 0, r.right);
        EXPECT_EQ(npc.FindChild("figure").ActiveSelf(), r.whole);
        EXPECT_EQ(npc.Position().y < 0, r.low);
        if (!r.covered)
            for (engine::Node part : {npc.FindChild(r.whole ? "figure" : "bust"), npc.FindChild("bubble")})
                for (const engine::Rect& box : r.panels) {
                    // Inside a panel or outside it, but never across its edge.
                    const engine::Rect b = Box(part);
                    const bool inside = b.x >= box.x && b.y >= box.y && b.x + b.w <= box.x + box.w &&
                                        b.y + b.h <= box.y + box.h;
                    EXPECT_TRUE(inside || !b.Overlaps(box)) << part.Name();
                }
        page->GetNode().Destroy();
        under.Destroy();
        if (cover) cover.Destroy();
        engine.Run(0.1);
    }
}

TEST_F(GuideTest, TheHandLooksAgainOnceThePageBeforeHasFaded) {
    // The page the player has just closed is still fading out when the step shows, its label
    // where the hand would hang; once it has gone, the hand takes its usual way again.
    engine::Node target = Build(kRound);
    Place(target, {640, 400}, {120, 60});
    engine::Node closing = engine::Node::CreateUI("PageClosing", canvas);
    engine::Node label = engine::Node::CreateUI("value", closing);
    label.Add<engine::Label>()->SetText("防御");
    Place(label, {720, 310}, {60, 28});
    UniTransform::SetOpacity(closing, 0.5f);
    PageGuide* page = Open(3);
    engine.Run(0.3);
    ASSERT_TRUE(page->Shown());
    engine::Node hand = page->GetNode().FindChild("_hand");
    EXPECT_LT(hand.Scale().x, 0);
    closing.Destroy();
    engine.Run(1.5);
    EXPECT_GT(hand.Scale().x, 0);
    EXPECT_GT(hand.Scale().y, 0);
}

TEST_F(GuideTest, TheFingerStaysOnALargeTargetThroughItsBob) {
    // A building in the city is a large target; a long bob would bring the finger to rest on the
    // button below it.
    engine::Node target = Build(kRound);
    Place(target, {900, 420}, {300, 200});
    PageGuide* page = Open(3);
    engine.Run(1.5);
    ASSERT_TRUE(page->Shown());
    engine::Node hand = page->GetNode().FindChild("_hand");
    const engine::Rect aim = Box(target);
    for (int i = 0; i < 20; ++i) {
        engine.Run(0.05);
        const glm::vec2 tip = At(hand);
        EXPECT_TRUE(aim.Contains(tip)) << i << ": " << tip.x << ", " << tip.y;
    }
}

TEST_F(GuideTest, TheHandComesFromTheSideWhereItHidesNoLabel) {
    // The hand hangs below and to the right of its target unless a label or a red dot lies
    // there; then it comes from the left, and with labels on both sides below, from above. A
    // button at the foot of the screen with its caption above it has no room below and the
    // caption in the way above, so the hand comes in level from the right. A sign painted into the
    // page's art, marked by an empty node, counts as a label, and so does a building's name tag laid
    // over its picture. Through its whole bob it never covers a label. A button in the lower corner
    // of a window comes level with the hand drawn in along it, short of the window's frame.
    enum class Mark { Word, Caption, Dot, Sign };
    struct Row {
        const char* what;
        glm::vec2 target;
        std::vector<glm::vec2> marks;  // middles, from the canvas's lower left
        Mark mark;
        bool fromLeft, fromAbove, level;
        glm::vec2 size{120, 60};
        engine::Rect window{};  // a framed window round the target, from the canvas's lower left
    };
    const Row rows[] = {
        {"nothing near", {640, 400}, {}, Mark::Word, false, false, false},
        {"a label below on the right", {640, 400}, {{720, 310}}, Mark::Word, true, false, false},
        {"labels below on both sides", {640, 400}, {{720, 310}, {560, 310}}, Mark::Word, false, true, false},
        {"a red dot below on the right", {640, 400}, {{710, 320}}, Mark::Dot, true, false, false},
        {"a painted sign below on the right", {640, 400}, {{715, 315}}, Mark::Sign, true, false, false},
        {"a building's name tag over its picture, below on the right",
         {640, 400},
         {{720, 330}},
         Mark::Caption,
         true,
         false,
         false,
         {300, 200}},
        {"a caption above a button at the foot", {640, 40}, {{630, 115}}, Mark::Caption, false, false, true},
        {"a button in a window's corner, captions above it and on its left",
         {1060, 40},
         {{1000, 135}, {1140, 135}, {880, 40}},
         Mark::Caption,
         false,
         false,
         true,
         {200, 60},
         {760, 0, 460, 300}},
    };
    const auto lacquer = UniAsset::LoadRes<engine::SpriteFrame>("imgs/common/panel_lacquer");
    ASSERT_TRUE(lacquer);
    const auto dot = UniAsset::LoadRes<engine::SpriteFrame>("imgs/common/red_dot");
    ASSERT_TRUE(dot);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        engine::Node target = Build(kRound);
        Place(target, r.target, r.size);
        engine::Node window;
        if (r.window.w > 0) {
            window = engine::Node::CreateUI("window", target.Parent());
            window.SetSiblingIndex(0);
            auto* image = window.Add<engine::Image>();
            image->SetType(engine::Image::Type::Sliced);
            image->SetSprite(lacquer);
            Place(window, {r.window.x + r.window.w / 2, r.window.y + r.window.h / 2},
                  {r.window.w, r.window.h});
        }
        std::vector<engine::Node> labels;
        for (glm::vec2 at : r.marks) {
            engine::Node label =
                engine::Node::CreateUI(r.mark == Mark::Sign ? "paintedSign" : "value", target.Parent());
            if (r.mark == Mark::Dot)
                label.Add<engine::Image>()->SetSprite(dot);
            else if (r.mark != Mark::Sign)
                label.Add<engine::Label>()->SetText(r.mark == Mark::Caption ? "点将台" : "防御");
            Place(label, at,
                  r.mark == Mark::Dot       ? glm::vec2(26, 26)
                  : r.mark == Mark::Caption ? glm::vec2(100, 28)
                                            : glm::vec2(60, 28));
            labels.push_back(label);
        }
        PageGuide* page = Open(3);
        engine.Run(1.5);
        ASSERT_TRUE(page->Shown());
        engine::Node hand = page->GetNode().FindChild("_hand");
        ASSERT_TRUE(hand.ActiveSelf());
        EXPECT_EQ(hand.Scale().x < 0, r.fromLeft);
        EXPECT_EQ(hand.Scale().y < 0, r.fromAbove);
        EXPECT_EQ(std::abs(hand.Rotation().z) > 45, r.level);
        const engine::Rect aim = Box(target), screen = Box(canvas);
        float nearest = screen.w;
        for (int i = 0; i < 20; ++i) {
            engine.Run(0.05);
            const engine::Rect box = Box(hand);
            for (engine::Node label : labels) EXPECT_FALSE(box.Overlaps(Box(label))) << i;
            EXPECT_GE(box.y, 0) << i;
            EXPECT_LE(box.x + box.w, screen.w) << i;
            const glm::vec2 tip = At(hand);
            nearest = std::min(nearest, tip.x);
            // Inside the window, clear of its frame.
            if (r.window.w > 0) {
                const engine::Rect inner{r.window.x + 16, r.window.y, r.window.w - 32, r.window.h - 16};
                EXPECT_GE(box.x, inner.x) << i;
                EXPECT_LE(box.x + box.w, inner.x + inner.w) << i;
                EXPECT_LE(box.y + box.h, inner.y + inner.h) << i;
            }
            // Level, the finger points at the target's middle height all through the bob.
            if (r.level) {
                EXPECT_NEAR(tip.y, aim.y + aim.h / 2, 1) << i;
            }
        }
        // Closest in, it rests on the target's right edge; drawn in, between that and its middle.
        if (r.level) {
            EXPECT_LE(nearest, aim.x + aim.w);
            EXPECT_GE(nearest, r.window.w > 0 ? aim.x + aim.w / 2 : aim.x + aim.w - 30);
        }
        page->GetNode().Destroy();
        for (engine::Node label : labels) label.Destroy();
        if (window) window.Destroy();
        target.Destroy();
        engine.Run(0.1);
    }
}

TEST_F(GuideTest, TheFingerKeepsOffABuildingsPaintedBoard) {
    // A board painted over a building's door lies at its middle, its name tag above: the finger
    // points up at the doorway just under the board, the hand below. A board low on a building
    // with a bar right under it leaves no room below: the finger moves aside along the middle
    // height, no further out than a quarter of the building's width. Through its whole bob the
    // hand never crosses the board, the name tag or the bar.
    struct Row {
        const char* what;
        glm::vec2 target, size;
        glm::vec2 board, boardSize;
        float tag;  // the height of its name tag's middle over its foot
        bool bar;   // a labelled bar right under the building
        bool under;
    };
    const Row rows[] = {
        {"a board over the middle", {640, 400}, {360, 380}, {640, 390}, {60, 30}, 234, false, true},
        {"a board low, a bar under the building",
         {300, 330},
         {378, 288},
         {300, 285},
         {48, 30},
         226,
         true,
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        engine::Node target = Build(kRound);
        Place(target, r.target, r.size);
        engine::Node board = engine::Node::CreateUI("paintedSign", target.Parent());
        Place(board, r.board, r.boardSize);
        engine::Node bar;
        if (r.bar) {
            bar = engine::Node::CreateUI("task", target.Parent());
            bar.Add<engine::Label>()->SetText("通关征战第1关");
            Place(bar, {r.target.x, r.target.y - r.size.y / 2 - 25}, {520, 50});
        }
        engine::Node tag = engine::Node::CreateUI("tag", target.Parent());
        tag.Add<engine::Label>()->SetText("征战");
        Place(tag, {r.target.x, r.target.y - r.size.y / 2 + r.tag}, {140, 44});
        PageGuide* page = Open(3);
        engine.Run(1.5);
        ASSERT_TRUE(page->Shown());
        engine::Node hand = page->GetNode().FindChild("_hand");
        ASSERT_TRUE(hand.ActiveSelf());
        const engine::Rect aim = Box(target), sign = Box(board);
        float highest = -1;
        for (int i = 0; i < 20; ++i) {
            engine.Run(0.05);
            const engine::Rect box = Box(hand);
            EXPECT_FALSE(box.Overlaps(sign)) << i;
            EXPECT_FALSE(box.Overlaps(Box(tag))) << i;
            if (bar) {
                EXPECT_FALSE(box.Overlaps(Box(bar))) << i;
            }
            const glm::vec2 tip = At(hand);
            EXPECT_TRUE(aim.Contains(tip)) << i;
            highest = std::max(highest, tip.y);
            if (r.under) {
                EXPECT_GT(tip.x, sign.x) << i;
                EXPECT_LT(tip.x, sign.x + sign.w) << i;
            } else {
                EXPECT_LE(std::abs(tip.x - r.target.x), r.size.x / 4 + 30) << i;
                EXPECT_LE(std::abs(tip.y - r.target.y), 30 + 36) << i;
            }
        }
        // At rest, the finger is just under the board.
        if (r.under) {
            EXPECT_LT(highest, sign.y);
            EXPECT_GT(highest, sign.y - 30);
        }
        page->GetNode().Destroy();
        board.Destroy();
        if (bar) bar.Destroy();
        tag.Destroy();
        target.Destroy();
        engine.Run(0.1);
    }
}

TEST_F(GuideTest, ALabelUnderTheHandsSeeThroughCornerKeepsItsWay) {
    // A small label right of the finger, just above the knuckles, lies under the corner of the
    // hand picture that draws nothing: the hand still reaches up from below on the right, the
    // plainest way, and through its whole bob what it draws leaves the label in sight.
    engine::Node target = Build(kRound);
    Place(target, {640, 360}, {200, 50});
    engine::Node sign = engine::Node::CreateUI("sign", target.Parent());
    sign.Add<engine::Label>()->SetText("商铺");
    Place(sign, {720, 320}, {32, 24});
    PageGuide* page = Open(3);
    engine.Run(1.5);
    ASSERT_TRUE(page->Shown());
    engine::Node hand = page->GetNode().FindChild("_hand");
    ASSERT_TRUE(hand.ActiveSelf());
    bool underCorner = false;
    for (int i = 0; i < 20; ++i) {
        engine.Run(0.05);
        const glm::vec2 tip = At(hand);
        EXPECT_NEAR(tip.x, 670, 0.5) << i;
        EXPECT_LE(tip.y, 330.5) << i;
        EXPECT_GE(tip.y, 330 - 36.5) << i;
        EXPECT_GT(hand.Scale().x, 0) << i;
        EXPECT_EQ(hand.Rotation().z, 0) << i;
        EXPECT_FALSE(DrawnOver(hand, Box(sign))) << i;
        underCorner = underCorner || Box(hand).Overlaps(Box(sign));
    }
    EXPECT_TRUE(underCorner);
}

TEST_F(GuideTest, TheFingerRestsBesideAButtonsLabelUnderABar) {
    // A button in the lower corner of a window, a bar with its costs right above it: no way of
    // the whole hand keeps off the bar, the window's frame and the button's own label, so a
    // smaller hand comes level with its finger on the button's bare end, past the label.
    const auto lacquer = UniAsset::LoadRes<engine::SpriteFrame>("imgs/common/panel_lacquer");
    ASSERT_TRUE(lacquer);
    auto panel = [&](const char* name, engine::Node parent, const engine::Rect& r) {
        engine::Node node = engine::Node::CreateUI(name, parent);
        node.SetSiblingIndex(0);
        auto* image = node.Add<engine::Image>();
        image->SetType(engine::Image::Type::Sliced);
        image->SetSprite(lacquer);
        Place(node, {r.x + r.w / 2, r.y + r.h / 2}, {r.w, r.h});
        return node;
    };
    engine::Node target = Build(kRound);
    const engine::Rect window{700, 0, 560, 400}, bar{760, 128, 480, 45};
    Place(target, {1097, 75}, {175, 54});
    panel("bar", target.Parent(), bar);
    panel("window", target.Parent(), window);
    engine::Node text = engine::Node::CreateUI("txt", target);
    Place(text, {1097, 75}, {175, 54});
    auto* label = text.Add<engine::Label>();
    label->SetFontSize(24);
    label->SetAlign(engine::Align::Center);
    label->SetText("一键升级");
    const float written = label->PreferredSize().x;
    ASSERT_GT(written, 60);
    PageGuide* page = Open(3);
    engine.Run(1.5);
    ASSERT_TRUE(page->Shown());
    engine::Node hand = page->GetNode().FindChild("_hand");
    ASSERT_TRUE(hand.ActiveSelf());
    const engine::Rect aim = Box(target);
    for (int i = 0; i < 20; ++i) {
        engine.Run(0.05);
        const engine::Rect box = Box(hand);
        EXPECT_GE(box.x, 1097 + written / 2) << i;
        // Its picture's see-through corner may lie over the bar's trim; what it draws keeps off.
        EXPECT_FALSE(DrawnOver(hand, bar)) << i;
        EXPECT_LE(box.x + box.w, window.x + window.w - 16) << i;
        EXPECT_GE(box.y, 0) << i;
        const glm::vec2 tip = At(hand);
        EXPECT_TRUE(aim.Contains(tip)) << i << ": " << tip.x << ", " << tip.y;
    }
}

TEST_F(GuideTest, TheHandPointsUpAtATabFromInsideTheWindowItStandsOn) {
    // A row of tabs stands on a window's top trim under the title bar, close together: a hand from
    // below would lie across the trim, one from a side over the next tab. It points up at the tab
    // from the window's body, its finger short of the trim, between the window's first labels,
    // whose boxes reach further than what they write.
    const auto lacquer = UniAsset::LoadRes<engine::SpriteFrame>("imgs/common/panel_lacquer");
    ASSERT_TRUE(lacquer);
    engine::Node target = Build(kRound);
    engine::Node page0 = canvas.FindChild("SceneCity");
    auto panel = [&](const engine::Rect& r) {
        engine::Node node = engine::Node::CreateUI("window", page0);
        node.SetSiblingIndex(0);
        auto* image = node.Add<engine::Image>();
        image->SetType(engine::Image::Type::Sliced);
        image->SetSprite(lacquer);
        Place(node, {r.x + r.w / 2, r.y + r.h / 2}, {r.w, r.h});
    };
    auto label = [&](engine::Node parent, const engine::Rect& r, const char* text, engine::Align align) {
        engine::Node node = engine::Node::CreateUI("txt", parent);
        Place(node, {r.x + r.w / 2, r.y + r.h / 2}, {r.w, r.h});
        auto* l = node.Add<engine::Label>();
        l->SetFontSize(24);
        l->SetAlign(align);
        l->SetText(text);
    };
    const engine::Rect window{708, 20, 557, 552}, tab{935, 582, 105, 50};
    panel(window);
    panel({0, 658, 1280, 62});
    Place(target, {tab.x + tab.w / 2, tab.y + tab.h / 2}, {tab.w, tab.h});
    label(target, tab, "技能", engine::Align::Center);
    std::vector<engine::Node> others;
    for (float x : {tab.x - 112, tab.x + 112}) {
        engine::Node other = engine::Node::CreateUI("btnOther", page0);
        other.GetOrAdd<UniButton>();
        Place(other, {x + tab.w / 2, tab.y + tab.h / 2}, {tab.w, tab.h});
        label(other, tab, "升星", engine::Align::Center);
        others.push_back(other);
    }
    label(page0, {878, 518, 110, 40}, "名将", engine::Align::Left);
    label(page0, {1016, 469, 90, 34}, "防御", engine::Align::Left);
    PageGuide* page = Open(3);
    engine.Run(1.5);
    ASSERT_TRUE(page->Shown());
    engine::Node hand = page->GetNode().FindChild("_hand");
    ASSERT_TRUE(hand.ActiveSelf());
    for (int i = 0; i < 20; ++i) {
        engine.Run(0.05);
        const engine::Rect box = Box(hand);
        EXPECT_LE(box.y + box.h, window.y + window.h - 16) << i;
        EXPECT_GE(box.x, window.x + 16) << i;
        EXPECT_LE(box.x + box.w, window.x + window.w - 16) << i;
        for (engine::Node other : others) EXPECT_FALSE(box.Overlaps(Box(other))) << i;
        const glm::vec2 tip = At(hand);
        EXPECT_GE(tip.x, tab.x) << i;
        EXPECT_LE(tip.x, tab.x + tab.w) << i;
    }
}

TEST_F(GuideTest, ATargetAsLargeAsTheScreenStillLetsHerKeepOffAFrame) {
    // A backdrop that closes its page on any tap is no spotlight to keep clear of: a panel's
    // frame under her corner still sends her, or her bubble, off its edge.
    const auto sprite = UniAsset::LoadRes<engine::SpriteFrame>("imgs/common/panel_lacquer");
    ASSERT_TRUE(sprite);
    engine::Node target = Build(kRound);
    const engine::Rect screen = Box(canvas);
    Place(target, {screen.w / 2, screen.h / 2}, {screen.w, screen.h});
    const engine::Rect frames[] = {{20, 150, 400, 400}};
    for (const engine::Rect& box : frames) {
        engine::Node panel = engine::Node::CreateUI("panel", target.Parent());
        auto* image = panel.Add<engine::Image>();
        image->SetType(engine::Image::Type::Sliced);
        image->SetSprite(sprite);
        Place(panel, {box.x + box.w / 2, box.y + box.h / 2}, {box.w, box.h});
    }
    PageGuide* page = Open(3);
    engine.Run(1.5);
    ASSERT_TRUE(page->Shown());
    engine::Node npc = page->GetNode().FindChild("_npc");
    for (const char* name : {"figure", "bust", "bubble"}) {
        engine::Node part = npc.FindChild(name);
        if (!part.ActiveSelf()) continue;
        const engine::Rect b = Box(part);
        for (const engine::Rect& box : frames) {
            const bool inside =
                b.x >= box.x && b.y >= box.y && b.x + b.w <= box.x + box.w && b.y + b.h <= box.y + box.h;
            EXPECT_TRUE(inside || !b.Overlaps(box)) << name;
        }
    }
}

TEST_F(GuideTest, TheBubbleIsAsTallAsHerWords) {
    PageGuide* page = Open(0);
    engine.Run(0.3);
    ASSERT_TRUE(page->Shown());
    const float shortSay = page->GetNode().FindChild("_npc").FindChild("bubble").Size().y;
    TapMask(page);
    engine.Run(0.3);
    ASSERT_TRUE(page->Shown()) << "step 1 says three times as much";
    const float longSay = page->GetNode().FindChild("_npc").FindChild("bubble").Size().y;
    EXPECT_LT(shortSay, longSay);
    engine.Run(5);
    engine::Node text = page->GetNode().FindChild("_npc").FindChild("bubble").FindChild("_text");
    EXPECT_LE(text.Get<engine::Label>()->PreferredSize().y, text.RectSize().y) << "all of it fits";
}

TEST_F(GuideTest, HerLongestWordsFitTheBubbleInTypeThatReadsInTheSmallestWindow) {
    // The smallest window draws the canvas at about three quarters: her characters stand 21 pixels
    // tall or more (their ink is about nine tenths of the type's size), and the longest things she
    // says still wrap into the bubble whole, wherever it goes.
    struct Row {
        const char* what;
        GuideKind kind;
        int guideIndex;
        const char* target;  // built before she speaks, or null
    };
    const Row rows[] = {
        {"the basic tutorial's farewell", GuideKind::基础引导, 32, "Canvas/SceneCity/_groupUI/_groupTask@"},
        {"the tower's welcome", GuideKind::镇龙塔引导, 0, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.target) Build(r.target);
        config.me->guideIndex = r.guideIndex;
        PageGuide* page = PageGuide::Show(r.kind);
        ASSERT_NE(page, nullptr);
        engine.Run(6);
        ASSERT_TRUE(page->Shown());
        const std::string say(FindGuide(page->Index())->文本);
        engine::Node bubble = page->GetNode().FindChild("_npc").FindChild("bubble");
        engine::Node text = bubble.FindChild("_text");
        auto* label = text.Get<engine::Label>();
        EXPECT_EQ(label->Text(), PageStory::Typed(say, PageStory::TickCount(say))) << "all of it typed";
        EXPECT_GE(0.9f * static_cast<float>(label->FontSize()), 21.f);
        EXPECT_LE(label->PreferredSize().y, text.RectSize().y) << "no line cut off";
        const engine::Rect box = Box(bubble), screen = Box(canvas);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.w, screen.w);
        EXPECT_LE(box.y + box.h, screen.h);
        page->GetNode().Destroy();
        if (engine::Node city = canvas.FindChild("SceneCity")) city.Destroy();
        engine.Run(0.1);
    }
}

TEST_F(GuideTest, TheBubbleBalancesItsLinesSoNoneIsLeftWithAWord) {
    // At its full width the bubble holds about twelve characters a line: thirteen would leave one
    // on a line of its own, and one line of a few characters needs no more than its width.
    PageGuide* page = Open(0);
    engine.Run(0.3);
    engine::Node bubble = page->GetNode().FindChild("_npc").FindChild("bubble");
    engine::Node text = bubble.FindChild("_text");
    auto* label = text.Get<engine::Label>();
    const glm::vec2 full{372, 176};  // as the template draws it
    struct Row {
        const char* what;
        const char* say;
        float most;  // of the full width
    };
    for (const Row& r :
         {Row{"one over a line", "点击这里可消耗经验升级武将", 0.7f}, Row{"one short line", "升级武将", 0.5f},
          Row{"three lines", "在探险中挂机时间越长，获得的奖励也会越多（上限24小时）。", 0.9f}}) {
        SCOPED_TRACE(r.what);
        bubble.SetSize(full);
        label->SetText(r.say);
        const float lines = label->PreferredSize().y;
        const glm::vec2 fitted =
            FitBoxToText(bubble, text, r.say, full * glm::vec2(0.5f, 0.5f), full * glm::vec2(1, 2), true);
        label->SetText(r.say);
        EXPECT_LE(label->PreferredSize().y, lines + 0.5f) << "no more lines than at full width";
        EXPECT_LE(label->PreferredSize().y, text.RectSize().y) << "all of it fits";
        // Narrower still, it would need another line: the lines are as long as they can be even.
        if (fitted.x > full.x * 0.5f + 4) {
            bubble.SetSize({fitted.x - 12, fitted.y});
            EXPECT_GT(label->PreferredSize().y, lines + 0.5f);
        }
        EXPECT_LE(fitted.x, full.x * r.most) << "a short last line is filled from the others";
        label->SetText("");
    }
}

TEST_F(GuideTest, TheSkipButtonMovesOffAButtonUnderIt) {
    PageGuide* page = Open(0);
    engine.Run(0.3);
    engine::Node skip = page->GetNode().FindChild("_skip@");
    const engine::Rect first = Box(skip);
    engine::Node under = engine::Node::CreateUI("btnUnder", canvas);
    under.GetOrAdd<UniButton>();
    Place(under, {first.x + first.w / 2, first.y + first.h / 2}, {160, 70});
    TapMask(page);
    engine.Run(0.5);
    ASSERT_TRUE(page->Shown());
    EXPECT_FALSE(Box(skip).Overlaps(Box(under)));
}

}  // namespace
}  // namespace scripts
