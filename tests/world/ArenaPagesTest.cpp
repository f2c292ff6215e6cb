// The arena and leaderboard pages on their real templates: the record rule, the rows drawn from
// replies, the rank medals and the page after the last. With VELKOR_SHOTS set to a folder, both
// pages and their dialogs are drawn there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../framework/NetTestSupport.h"
#include "../support/OffscreenPainter.h"
#include "../support/PageWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scene.h"
#include "engine/ui/Widgets.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/cells/Cells.h"
#include "world/PagePVP.h"
#include "world/PageTops.h"

namespace scripts {
namespace {

// Builds a user whose other figures all follow from id and rank, so equal arguments give equal
// pictures. Id 7 at rank 37 gets level 37, fight power 50000 - 25900 = 24100, face 2 and tower
// level 3. Tower level falls below zero past rank 40 and fight power past rank 71.
Ref<DBUser> Player(int id, const char* name, int rank) {
    auto u = std::make_shared<DBUser>();
    u->id = id;
    u->nickName = name;
    u->pvpRank = rank;
    u->level = 30 + id % 20;
    u->fightPower = 50000 - rank * 700;
    u->face = 1 + id % 6;
    u->towerLevel = 40 - rank;
    return u;
}

// The first node of that name below `root`, at any depth.
engine::Node FindDeep(engine::Node root, std::string_view name) {
    // Depth first: a child's whole subtree is searched before its next sibling, so a deep match
    // under an earlier child wins over a direct child further on. The root itself is not tested.
    for (engine::Node child : root.Children()) {
        if (child.Name() == name) return child;
        if (engine::Node found = FindDeep(child, name)) return found;
    }
    // An empty node, which tests as false; the recursion above relies on that to go on to the next
    // sibling.
    return {};
}

// The bottom, top and right edge of a node's rectangle on the canvas.
glm::vec2 CanvasCorner(engine::Node n, float u, float v) {
    // `u` and `v` are fractions of the rectangle from its left and bottom edges, so (0, 1) is the
    // top left corner. The third coordinate of 1 makes the matrix apply its translation as well as
    // scale and rotation.
    const engine::Rect r = n.LocalRect();
    return glm::vec2(n.WorldMatrix() * glm::vec3(r.x + u * r.w, r.y + v * r.h, 1));
}
float CanvasBottom(engine::Node n) {
    return CanvasCorner(n, 0, 0).y;
}
float CanvasTop(engine::Node n) {
    return CanvasCorner(n, 0, 1).y;
}
float CanvasRight(engine::Node n) {
    return CanvasCorner(n, 1, 0).x;
}

// Replies are built here and handed straight to the pages' draw methods, so these tests need no
// server; time moves only when a test steps or runs the engine.
class ArenaPagesTest : public ::testing::Test, protected page_test::PageWorld {
protected:
    void SetUp() override {
        // Tests count on both figures: id 7 is one side of every record from `Records`, and rank
        // 37 decides which reward band is the player's own.
        config.me = Player(7, "陆伯言", 37);
        config.setup = std::make_shared<DBSetup>();
        config.setup->resetTime = "21:00";
    }
    // Shows the page and steps one frame, so a test gets a page that has been through an update
    // before it draws a reply.
    template <class P>
    P* Open() {
        P* page = UniPage::Show<P>(false);
        engine.Step(1.0 / 60);
        return page;
    }
    // A reward reply of bands [start, end] without items.
    static MsgGetPVPReward Bands(std::initializer_list<std::pair<int, int>> bands) {
        MsgGetPVPReward rewards;
        // An empty list is not the same as a null one: `SetNull` marks the reply past the last
        // ranking page further down.
        rewards.rewards.SetEmpty();
        for (auto [s, e] : bands) {
            auto band = std::make_shared<DBRewardTop>();
            band->start = s;
            band->end = e;
            band->rewardItemList.SetEmpty();
            rewards.rewards.push_back(band);
        }
        return rewards;
    }
    // `n` fight records of the player with 司马长风, attacking and defending in turn; the first
    // two won by the attacker, the rest lost.
    MsgGetPVPRecord Records(int n) const {
        MsgGetPVPRecord records;
        records.records.SetEmpty();
        for (int i = 0; i < n; ++i) {
            auto r = std::make_shared<DBUserPVPRecord>();
            // Even records have the player defending, odd ones attacking. By the record rule the
            // player loses record 0, wins 1 as attacker, wins 2 as defender and loses 3, so four
            // records cover all four cases.
            r->userId = i % 2 ? 7 : 800001;
            r->targetId = i % 2 ? 800001 : 7;
            r->userData = i % 2 ? config.me : Player(800001, "司马长风", 30);
            r->targetData = i % 2 ? Player(800001, "司马长风", 30) : config.me;
            r->result = i < 2 ? 1 : 0;
            r->userRank = 37;
            r->targetRank = 30;
            r->createTime = "2026-12-29 08:00:00";
            records.records.push_back(r);
        }
        return records;
    }
    // Opens the dialog first and then adds the records as if the reply had just come; the half
    // second lets the rows settle before they are measured or drawn.
    void OpenRecords(PagePVP* page, const MsgGetPVPRecord& records) {
        page->ClickBtnRecord();
        page->AddRecords(records);
        engine.Run(0.5);
    }
    // A ranking page of ten players, ranked from first + 1.
    static MsgGetTops TopsFrom(int first) {
        MsgGetTops tops;
        tops.users.SetEmpty();
        // The ranks go on from `first`: TopsFrom(10) starts with id 800011 at rank 11. A page
        // always has ten users, which the row arithmetic in the leaderboard test depends on.
        for (int i = 0; i < 10; ++i)
            tops.users.push_back(Player(800001 + first + i, "夏侯子敬", first + i + 1));
        return tops;
    }
    void Shot(const char* name) {
        const char* folder = std::getenv("VELKOR_SHOTS");
        // Returns before a renderer is made, so an ordinary run passes on a machine that has none.
        if (!folder) return;
        if (!painter) painter = std::make_unique<testing_support::OffscreenPainter>(engine);
        // A failed assertion leaves only this function; the calling test is marked failed but goes
        // on with its other checks.
        ASSERT_TRUE(*painter);
        painter->Shot(std::filesystem::path(folder) / name);
    }

    // Made on the first shot and kept for later ones. As a member of the derived class it is
    // destroyed before the engine in the base, which it needs in order to detach its renderer.
    std::unique_ptr<testing_support::OffscreenPainter> painter;
};

TEST_F(ArenaPagesTest, BothTemplatesBindEverything) {
    // The casts give the list one element type. Both pages are shown before the first is audited,
    // so each audit runs with both open.
    for (UniPage* page : {static_cast<UniPage*>(UniPage::Show<PagePVP>(true)),
                          static_cast<UniPage*>(UniPage::Show<PageTops>(true))}) {
        ASSERT_NE(page, nullptr);
        const auto faults = AuditPage(*page);
        EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
    }
}

TEST_F(ArenaPagesTest, ARecordIsWonByTheAttackerWithOneOrTheDefenderWithZero) {
    struct Row {
        int userId, targetId, result;
        bool won;
    };
    // Read as attacker, defender, result, as seen by player 7. In the last row 7 took no part, so
    // the record is not a win for them even though the defender won.
    const Row rows[] = {
        {7, 9, 1, true}, {7, 9, 0, false}, {9, 7, 0, true}, {9, 7, 1, false}, {8, 9, 0, false}};
    for (const Row& r : rows) {
        DBUserPVPRecord rec;
        rec.userId = r.userId;
        rec.targetId = r.targetId;
        rec.result = r.result;
        EXPECT_EQ(PagePVP::RecordWon(rec, 7), r.won) << r.userId << "/" << r.targetId << "/" << r.result;
    }
}

TEST_F(ArenaPagesTest, TheArenaDrawsOpponentsRecordsAndTheOwnRewardBand) {
    PagePVP* page = Open<PagePVP>();
    MsgGetPVPInfo info;
    info.tokenCount = 5;
    info.honor = 120;
    info.heros.SetEmpty();
    info.pvpUsers.SetEmpty();
    for (int i = 0; i < 5; ++i) info.pvpUsers.push_back(Player(800001 + i, "司马长风", 30 + i));
    page->DrawInfo(info);
    engine.Run(0.5);
    engine::Node node = page->GetNode();
    EXPECT_EQ(UniTransform::GetText(node.Find("groupInfo/_groupHonor/_txtHonor")), "120");
    Shot("arena.png");

    OpenRecords(page, Records(4));
    engine::Node empty = node.Find("_groupRecord/dialog/txtEmpty");
    EXPECT_FALSE(empty.ActiveSelf());
    Shot("arena-records.png");

    // The bands overlap on purpose: 37 lies in both 11 to 50 and 30 to 40.
    page->DrawRewards(Bands({{1, 1}, {2, 10}, {11, 50}, {30, 40}}));
    engine.Run(0.5);
    // Rank 37 lies in two bands: the last one counts; "第30~40名" is its text.
    EXPECT_EQ(UniTransform::GetText(node.Find("groupReward/dialog/myReward/txtRank")), "第37名");
    // The empty note stays hidden because a band covers the rank, even though none of these bands
    // holds an item.
    EXPECT_FALSE(node.Find("groupReward/dialog/myReward/txtEmpty").ActiveSelf());
    Shot("arena-rewards.png");
}

TEST_F(ArenaPagesTest, RowsCellsAndCountsKeepClearOfTheirPanelsEdgesAndRecordsRestOnWholeRows) {
    // The panels' bronze corners take this much of each edge.
    constexpr float kTrim = 16;
    PagePVP* page = Open<PagePVP>();
    engine::Node node = page->GetNode();
    MsgGetPVPInfo info;
    // Large counts make the widest texts, the hardest case for the edge check on the two boxes
    // below.
    info.tokenCount = 999;
    info.honor = 99999;
    info.heros.SetEmpty();
    for (int i = 0; i < 5; ++i) {
        auto hero = std::make_shared<DBUserHero>();
        hero->level = 100;
        info.heros.push_back(hero);
    }
    info.pvpUsers.SetEmpty();
    for (int i = 0; i < 5; ++i) info.pvpUsers.push_back(Player(800001 + i, "司马长风", 30 + i));
    page->DrawInfo(info);
    engine.Run(0.5);

    engine::Node enemies = node.Find("groupEnemies"), rows = node.Find("groupEnemies/_groupEnemy");
    ASSERT_EQ(rows.ChildCount(), 5);
    // Canvas y runs up, so the last row's bottom minus the panel's bottom is the gap left under
    // the rows.
    EXPECT_GE(CanvasBottom(rows.Child(4)) - CanvasBottom(enemies), kTrim);
    engine::Node team = node.Find("groupTeam"), heroes = node.Find("groupTeam/_listHeros");
    ASSERT_EQ(heroes.ChildCount(), 5);
    EXPECT_GE(CanvasBottom(heroes.Child(4)) - CanvasBottom(team), kTrim);
    EXPECT_GE(CanvasBottom(team.FindChild("title")), CanvasTop(heroes.Child(0)));
    for (const char* box : {"groupInfo/groupToken", "groupInfo/_groupHonor"}) {
        engine::Node b = node.Find(box);
        // Relies on the template's child order: the label is the second child of each box.
        engine::Node label = b.Child(1);
        auto* text = label.Get<engine::Label>();
        ASSERT_TRUE(text) << box;
        // Measures where the text ends, not where the label's rectangle does, since text can run
        // past its rectangle. This holds for text that starts at the label's left edge and is
        // drawn unscaled.
        const float end = CanvasCorner(label, 0, 0).x + text->PreferredSize().x;
        EXPECT_LE(end, CanvasRight(b) - 12) << box << " runs to its edge: " << UniTransform::GetText(label);
    }

    OpenRecords(page, Records(6));
    engine::Node view = node.Find("_groupRecord/dialog/_scrollViewRecord");
    engine::Node list = view.Find("content/_listRecord");
    const float foot = CanvasBottom(view);
    int whole = 0;
    for (engine::Node row : list.Children()) {
        if (!row.ActiveSelf()) continue;
        // A row is cut when its top is above the foot and its bottom below it, each by more than
        // one unit. With the foot at 100, a row from 80 to 120 fails, while one from 60 to 100.5
        // counts as lying wholly below.
        EXPECT_FALSE(CanvasTop(row) > foot + 1 && CanvasBottom(row) < foot - 1) << "a row is cut at the foot";
        whole += CanvasBottom(row) >= foot - 1 ? 1 : 0;
    }
    // Keeps the loop from passing on an empty list or on rows that all lie below the foot.
    EXPECT_GE(whole, 3);
}

TEST_F(ArenaPagesTest, RewardTiersWearMedalsAndOnlyTheOpenDialogOffersAClose) {
    PagePVP* page = Open<PagePVP>();
    engine::Node node = page->GetNode();
    engine::Node close = node.FindChild("btnBack@");
    MsgGetPVPReward bands = Bands({{1, 1}, {2, 3}, {4, 10}, {11, 50}, {51, 500}});
    auto diamonds = std::make_shared<DBItem>();
    diamonds->propId = 1;
    diamonds->propData = std::make_shared<DBProp>();
    diamonds->propData->img = "props/diamond";
    diamonds->minCount = 1000;
    bands.rewards[0]->rewardItemList.push_back(diamonds);
    // The same item object is shared by both bands; the own reward row needs it so that the margin
    // check below has a cell to measure there.
    bands.rewards[3]->rewardItemList.push_back(diamonds);  // the band of the own rank, 37
    page->DrawRewards(bands);
    engine.Run(0.5);
    engine::Node content = node.Find("groupReward/dialog/scrollView/Viewport/content");
    ASSERT_EQ(content.ChildCount(), 5);
    // From the fourth band on the medal stays the same, so the fifth repeats medal_4.
    const char* medals[] = {"medal_1", "medal_2", "medal_3", "medal_4", "medal_4"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(UniTransform::GetImageName(content.Child(i).FindChild("medal")),
                  std::string("pages/PagePVP/res/") + medals[i]);
    // The bands' cells are drawn small; their counts are drawn larger than a cell's own, as far
    // as they still fit inside their cells.
    engine::Node items = content.Child(0).FindChild("items");
    ASSERT_EQ(items.ChildCount(), 1);
    auto* count = items.Child(0).FindChild("count").Get<engine::Label>();
    ASSERT_TRUE(count);
    EXPECT_EQ(UniTransform::GetText(items.Child(0).FindChild("count")), "x1000");
    // Font size times the row's scale is the size as seen on screen, which must stay at 18 or more
    // although the cells are shrunk.
    EXPECT_GE(static_cast<float>(count->FontSize()) * items.Scale().y, 18.f);
    EXPECT_GT(count->FontSize(), Item::Of(items.Child(0))->CountSize());
    ASSERT_EQ(count->Lines().size(), 1u);
    // The outline widens the text on both sides, hence twice its width. Both sides of the
    // comparison are in the label's own units, so the cells' scale does not matter.
    EXPECT_LE(count->Lines()[0].width + 2 * count->OutlineWidth(), count->GetNode().RectSize().x);
    // Every reward cell, of a band and of the own rank, keeps a clear margin to its row's rims.
    constexpr float kMargin = 8;
    std::vector<engine::Node> rows = content.Children();
    // The own row lies outside the scrolled content and has to be added by hand.
    rows.push_back(node.Find("groupReward/dialog/myReward"));
    for (engine::Node row : rows) {
        for (engine::Node cell : row.FindChild("items").Children()) {
            EXPECT_GE(CanvasTop(row) - CanvasTop(cell), kMargin)
                << UniTransform::GetText(row.FindChild("txtRank"));
            EXPECT_GE(CanvasBottom(cell) - CanvasBottom(row), kMargin)
                << UniTransform::GetText(row.FindChild("txtRank"));
        }
    }
    // Bands without items have no cells and pass the margin loop unmeasured; this makes sure the
    // own row was really checked.
    EXPECT_GT(node.Find("groupReward/dialog/myReward/items").ChildCount(), 0) << "the own band has cells";
    EXPECT_FALSE(close.ActiveSelf()) << "the dialog's close, not a second one behind it";
    node.Find("groupReward/dialog/btnClose").Get<UniButton>()->onClick(TouchEvent{});
    engine.Run(0.5);
    EXPECT_TRUE(close.ActiveSelf());

    // The record dialog follows the same rule, and at once: no frame is stepped between the clicks
    // and the checks.
    page->ClickBtnRecord();
    EXPECT_FALSE(close.ActiveSelf());
    page->GetClass().FindClick("ClickBtnCloseRecord")->call(*page, TouchEvent{});
    EXPECT_TRUE(close.ActiveSelf());
}

TEST_F(ArenaPagesTest, ALongRewardTableScrollsToItsLastBand) {
    PagePVP* page = Open<PagePVP>();
    engine::Node node = page->GetNode();
    page->DrawRewards(
        Bands({{1, 1}, {2, 3}, {4, 10}, {11, 50}, {51, 100}, {101, 200}, {201, 500}, {501, 1000}}));
    engine.Run(0.5);
    engine::Node view = node.Find("groupReward/dialog/scrollView/Viewport");
    engine::Node content = node.Find("groupReward/dialog/scrollView/Viewport/content");
    ASSERT_EQ(content.ChildCount(), 8);
    auto* scroll = view.Get<engine::ScrollView>();
    ASSERT_TRUE(scroll) << "the bands lie in a view that scrolls";
    engine::Node last = content.Child(7);
    // Canvas y runs up: a top is the larger figure.
    EXPECT_LE(CanvasTop(content.Child(0)), CanvasTop(view) + 1) << "the first band starts in view";
    // Without this overflow the checks after scrolling would hold even if the view never moved.
    EXPECT_LT(CanvasBottom(last), CanvasBottom(view)) << "eight bands are more than the view shows";
    // Zero is the bottom end of the vertical range, so this scrolls to the foot of the list.
    scroll->SetNormalizedPosition({0, 0});
    engine.Run(0.5);
    EXPECT_GE(CanvasBottom(last), CanvasBottom(view) - 1) << "scrolled to its end, the last band is whole";
    EXPECT_LE(CanvasTop(last), CanvasTop(view)) << "and inside the view";
}

TEST_F(ArenaPagesTest, LeaderboardRanksMedalsAndTheEndOfTheList) {
    PageTops* page = Open<PageTops>();
    MsgGetTops tops = TopsFrom(0);
    tops.kind = 0;
    // Zero stands for a player without a rank.
    tops.myRank = 0;
    page->DrawPage(tops);
    engine.Run(0.5);
    engine::Node list = FindDeep(page->GetNode(), "_list_tops");
    ASSERT_TRUE(list);
    std::vector<engine::Node> rows = list.Children();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_TRUE(rows[0].FindChild("imgRank1").ActiveSelf());
    EXPECT_EQ(UniTransform::GetImageName(rows[2].FindChild("imgRank1")), "pages/PageTops/res/icon_number_3");
    // Ranks 1 to 3 show a picture; from the fourth row on the number takes its place.
    EXPECT_FALSE(rows[3].FindChild("imgRank1").ActiveSelf());
    EXPECT_EQ(UniTransform::GetText(rows[3].FindChild("imgRank2").FindChild("txt_rank")), "4");
    EXPECT_EQ(UniTransform::GetText(rows[0].FindChild("txtGuild")), "未加入");
    // Unranked: the note shows and the own row has neither medal nor number.
    engine::Node mine = page->GetNode().Find("_dialog/board/mine/_groupMyRank");
    EXPECT_FALSE(mine.FindChild("imgRank1").ActiveSelf());
    EXPECT_FALSE(mine.FindChild("imgRank2").ActiveSelf());
    // The text is still set on the hidden node, so the check above, not this one, shows that no
    // number is seen.
    EXPECT_EQ(UniTransform::GetText(mine.FindChild("imgRank2").FindChild("txt_rank")), "0");
    Shot("tops.png");

    // The second page's first row is rank 11; a null page after the last changes nothing.
    page->page = 1;
    // The same ten users are drawn again although their own `pvpRank` starts at 1, so the number
    // must come from the page and the row: 1 * 10 + 0 + 1 = 11.
    page->DrawPage(tops);
    engine.Step(1.0 / 60);
    // New rows are appended, so the tenth from the end is the first row of the page just added.
    EXPECT_EQ(UniTransform::GetText(list.Child(list.ChildCount() - 10).Find("imgRank2/txt_rank")), "11");
    MsgGetTops end;
    end.users.SetNull();
    const int before = list.ChildCount();
    // Set by hand so that the last check proves the null page clears it; left set, it would look
    // as if a request were still out.
    page->loading = true;
    page->DrawPage(end);
    EXPECT_EQ(list.ChildCount(), before);
    EXPECT_FALSE(page->loading);
}

TEST_F(ArenaPagesTest, AnotherRankingStartsAtItsTopAndWaitsForADragBeforeItsSecondPage) {
    PageTops* page = Open<PageTops>();
    page->DrawPage(TopsFrom(0));
    page->page = 1;
    page->DrawPage(TopsFrom(10));
    engine.Run(0.3);
    engine::Node scrollNode = FindDeep(page->GetNode(), "_scrollview_tops");
    auto* scroll = scrollNode.Get<engine::ScrollView>();
    ASSERT_NE(scroll, nullptr);
    // Read to the bottom of the second page, then switch to the level ranking.
    page->loading = true;
    scroll->SetNormalizedPosition({0, 0});
    engine.Run(0.3);
    TouchEvent tap;
    // The tapped title is passed as the sender, and the page takes the ranking from it: `_title@1`
    // gives kind 1.
    tap.sender = FindDeep(page->GetNode(), "_title@1");
    page->ClickTitle(tap);
    engine.Step(1.0 / 60);
    EXPECT_EQ(page->kind, 1);
    // The page index goes back to 0 with the tap itself, before any reply for the new ranking is
    // drawn.
    EXPECT_EQ(page->page, 0);
    page->DrawPage(TopsFrom(0));
    // Half a second in single frames, so a request set off by a leftover scroll position has time
    // to appear.
    for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60);
    EXPECT_EQ(page->page, 0) << "the first page of the new ranking asked for the second by itself";
    // Drawing the reply clears the flag, so finding it set here would mean that another request
    // had started.
    EXPECT_FALSE(page->loading);
}

}  // namespace
}  // namespace scripts
