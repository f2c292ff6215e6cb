// The idle page on its real template: the income rates, the team fighting wave after wave, the
// idle clock per player and its cap, the reward dialog, a collection, and the way back.

#include "BattlePages.h"
#include "battle/MapFight.h"
#include "battle/PageFightAuto.h"
#include "battle/rules/SampleFight.h"
#include "shell/popups/Cloud.h"

namespace scripts::battle_test {
namespace {

// The mean of the four corners in world space, so nodes under different parents can be compared
// whatever their pivots are.
glm::vec2 Centre(engine::Node node) {
    glm::vec2 c[4];
    node.WorldCorners(c);
    return (c[0] + c[1] + c[2] + c[3]) / 4.0f;
}

// The hours are cut down, not rounded: 120 minutes give 2, and 90 give 1 although half an hour is
// left over.
TEST(FastInfo, TheHoursAreWholeMinutesOverSixty) {
    EXPECT_EQ(FastInfoText(120, 3), "可领取快速挂机收益2小时，今日剩余<color=#3B8B80>3</color>次");
    EXPECT_EQ(FastInfoText(90, 0), "可领取快速挂机收益1小时，今日剩余<color=#3B8B80>0</color>次");
}

class PageFightAutoTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // One hour is the cap of 3600 s that the clock test runs into.
        config.setupFight->autoFightMaxHour = 1;
        config.setupFight->fastAutoTime = 120;
    }
    // The idle clocks are kept per player id outside the page, so both ids used here go back to
    // zero or the next test would start with a running clock.
    void TearDown() override {
        SetAutoTime(7, 0);
        SetAutoTime(8, 0);
        PageFixture::TearDown();
    }
    // Opens the page and answers its first request with three heroes and two monsters. The request
    // is checked with EXPECT because ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    PageFightAuto* Opened() {
        PageFightAuto* page = Open<PageFightAuto>();
        EXPECT_TRUE(Next<MsgGetAutoFightInfo>());
        MsgGetAutoFightInfo info;
        info.money = 70;
        info.exp = 7;
        info.heroExp = 55;
        info.roundName = "涿郡城外";
        info.map = std::make_shared<DBMap>();
        info.map->imgName = "bg";
        info.userHeros = battle::SampleLineup(3, 3, 100);
        info.monsters = battle::SampleLineup(4, 2, 200);
        for (auto& m : info.monsters) m->hp = 1;  // every wave falls at the first blows
        Answer(info);
        return page;
    }
    // A reply with the given idle seconds and number of reward entries, all of them the same item,
    // since the tests look only at how many there are.
    Ref<MsgShowFightReward> Waiting(std::int64_t time, int items) {
        MsgShowFightReward m;
        m.time = time;
        for (int i = 0; i < items; ++i) {
            auto item = std::make_shared<AutoItem>();
            item->data = std::make_shared<DBProp>();
            item->data->id = 3;
            item->data->name = "银币";
            item->count = 100;
            m.userItems.push_back(item);
        }
        m.fastRewardCount = 2;
        return std::make_shared<MsgShowFightReward>(m);
    }
};

TEST_F(PageFightAutoTest, TheTemplateBindsEverything) {
    ExpectAudited(*Open<PageFightAuto>());
}

TEST_F(PageFightAutoTest, TheTeamFightsWaveAfterWaveOfThreeInSlotsOneToThree) {
    PageFightAuto* page = Opened();
    EXPECT_EQ(Text(page->GetNode(), "info/_groupMoney/txt"), "+70/分");
    EXPECT_EQ(Text(page->GetNode(), "info/_roundName"), "涿郡城外");
    ASSERT_NE(page->Battlefield(), nullptr);
    int enemies = 0;
    for (const Role* r : page->Battlefield()->Roles()) {
        if (r->group() != battle::RoleGroup::敌方) continue;
        ++enemies;
        EXPECT_GE(r->hero()->pos, 1);
        EXPECT_LE(r->hero()->pos, 3);
    }
    // The reply named only two monsters, yet a wave fields three.
    EXPECT_EQ(enemies, 3);
    int deaths = 0;
    Lifetime life;
    // The listener writes to deaths by reference. life is declared after it and so is destroyed
    // first.
    UniBus::On<BusEventType::EventRoleDie>(life,
                                           [&](Role* r) { deaths += r->group() == battle::RoleGroup::敌方; });
    // The loot that fallen monsters throw flies into the reward chest, wherever the chest hangs.
    const engine::Node chest = page->GetNode().Find("_groupUI/_btnReward@");
    const engine::Node loot = page->GetNode().Find("_groupUI/lootLayer");
    int thrown = 0, landed = 0;
    // Forty seconds in steps of a tenth, short enough to catch icons in mid-flight and near the
    // chest.
    for (int step = 0; step < 400; ++step) {
        engine.Run(0.1);
        for (int i = 0; i < loot.ChildCount(); ++i) {
            const glm::vec2 gap = Centre(loot.Child(i)) - Centre(chest);
            // Counts sightings, not icons: one that is in the layer for five steps adds five. The
            // checks below therefore ask only for more than zero.
            ++thrown;
            landed += glm::length(gap) < 8 ? 1 : 0;
        }
    }
    // Three monsters make a wave, so a fourth death can only come from the next one.
    EXPECT_GT(deaths, 3) << "a second wave came and fell";
    EXPECT_GT(thrown, 0);
    EXPECT_GT(landed, 0) << "no icon reached the chest";
    for (const Role* r : page->Battlefield()->Roles()) {
        if (r->group() == battle::RoleGroup::友方) {
            EXPECT_GT(r->lessHp(), 0) << "the team takes no losses";
        }
    }
    Shot("idle.png");
}

TEST_F(PageFightAutoTest, TheClockIsEachPlayersAndStopsAtItsCap) {
    PageFightAuto* page = Opened();
    engine.Run(2);
    EXPECT_EQ(AutoTime(7), 0) << "unseeded, it stands";
    Tap(page, "ClickBtnReward");
    ASSERT_TRUE(Next<MsgShowFightReward>());
    // The seed is 10 s short of the cap. The second argument is the condition that shows the reply
    // has been taken in.
    Answer(*Waiting(3590, 1), [] { return AutoTime(7) >= 3590; });
    EXPECT_EQ(AutoTime(8), 0) << "another player's clock is untouched";
    EXPECT_TRUE(page->GetNode().FindChild("_groupUI").FindChild("_dialogReward").ActiveSelf());
    EXPECT_FALSE(
        page->GetNode().Find("_groupUI/_dialogReward/_btnGetReward@").FindChild("_hintGet").ActiveSelf())
        << "not above an hour";
    EXPECT_EQ(page->GetNode().Find("_groupUI/_dialogReward/dialog/scroll/content/_listItems").ChildCount(),
              1);
    Tap(page, "ClickBtnClose");
    // Twice the 10 s that were left, so a clock without a cap would read about 3610.
    engine.Run(20);
    EXPECT_EQ(AutoTime(7), 3600) << "stopped at the cap";
}

TEST_F(PageFightAutoTest, MoreThanAnHourLightsTheCollectionAndAnEmptyListSaysSo) {
    PageFightAuto* page = Opened();
    // A clock that already runs. The reply then says 3601, which must light the hint but must not
    // replace the 500.
    SetAutoTime(7, 500);
    Tap(page, "ClickBtnReward");
    ASSERT_TRUE(Next<MsgShowFightReward>());
    const engine::Node dialog = page->GetNode().FindChild("_groupUI").FindChild("_dialogReward");
    // Waits for the dialog instead of the clock, because the clock is not expected to take the
    // value in the reply.
    Answer(*Waiting(3601, 0), [&] { return dialog.ActiveSelf(); });
    EXPECT_TRUE(dialog.Find("_btnGetReward@").FindChild("_hintGet").ActiveSelf());
    EXPECT_TRUE(dialog.FindChild("dialog").FindChild("txtEmpty").ActiveSelf());
    EXPECT_LT(AutoTime(7), 3601) << "a running clock is not reseeded";
    Tap(page, "ClickBtnGetReward");
    ASSERT_TRUE(Next<MsgGetFightReward>());
    Answer(MsgGetFightReward{}, [] { return AutoTime(7) == 0; });
    EXPECT_EQ(AutoTime(7), 0) << "a collection starts it afresh";
}

TEST_F(PageFightAutoTest, EachRewardLiesInAWellOfAOneOrTwoRowTrayAndTheDialogKeepsItsFoot) {
    struct Row {
        // Up to twelve rewards get one well each, while an empty list shows all twelve, so the
        // tray is never bare. The empty row comes last, after twelve, so old cells must also be
        // cleared away.
        int items, wells;
    } rows[] = {{3, 3}, {6, 6}, {7, 7}, {12, 12}, {0, 12}};
    PageFightAuto* page = Opened();
    const engine::Node layer = page->GetNode().FindChild("_groupUI").FindChild("_dialogReward");
    const engine::Node dialog = layer.FindChild("dialog");
    ASSERT_TRUE(dialog);
    float foot = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.items << " rewards");
        Tap(page, "ClickBtnReward");
        ASSERT_TRUE(Next<MsgShowFightReward>());
        const engine::Node list = dialog.FindChild("scroll").FindChild("content").FindChild("_listItems");
        Answer(*Waiting(600, row.items), [&] { return static_cast<int>(list.ChildCount()) == row.items; });
        int wells = 0;
        // Unused wells stay in the tree switched off, so the number of children would not tell how
        // many are seen.
        for (engine::Node well : dialog.FindChild("wells").Children()) wells += well.ActiveSelf() ? 1 : 0;
        EXPECT_EQ(wells, row.wells) << row.items << " rewards";
        glm::vec2 d[4], t[4];
        dialog.WorldCorners(d);
        dialog.FindChild("tray").WorldCorners(t);
        const float bottom = std::min({d[0].y, d[1].y, d[2].y, d[3].y});
        // The first row sets the reference, with 0 meaning not yet measured. Later rows must match
        // it to half a unit, however tall their tray is.
        if (foot == 0) foot = bottom;
        EXPECT_NEAR(bottom, foot, 0.5) << "the foot, level with the collect button, stays";
        // The extremes are taken over all four corners, so the checks do not depend on the order
        // in which WorldCorners gives them.
        const float trayLow = std::min({t[0].y, t[1].y, t[2].y, t[3].y});
        const float trayHigh = std::max({t[0].y, t[1].y, t[2].y, t[3].y});
        const float trayLeft = std::min({t[0].x, t[1].x, t[2].x, t[3].x});
        const float trayRight = std::max({t[0].x, t[1].x, t[2].x, t[3].x});
        EXPECT_NEAR((trayLeft + trayRight) / 2, Centre(dialog).x, 0.5) << "the tray stays centred";
        glm::vec2 f[4];
        dialog.FindChild("_txtFastInfo").WorldCorners(f);
        const float infoTop = std::max({f[0].y, f[1].y, f[2].y, f[3].y});
        EXPECT_GT(trayLow, infoTop) << "the quick-reward line stays under the tray";
        EXPECT_LT(trayLow - infoTop, 48)
            << "no band of bare parchment between the tray and the quick-reward line";
        for (engine::Node cell : list.Children()) {
            const glm::vec2 c = Centre(cell);
            EXPECT_GT(c.x, trayLeft) << row.items << " rewards: a cell left of the tray";
            EXPECT_LT(c.x, trayRight) << row.items << " rewards: a cell right of the tray";
            EXPECT_GT(c.y, trayLow) << row.items << " rewards: a cell below the tray";
            EXPECT_LT(c.y, trayHigh) << row.items << " rewards: a cell above the tray";
        }
        // Each row begins by opening the dialog again, so it is closed and given a second first.
        Tap(page, "ClickBtnClose");
        engine.Run(1);
    }
}

TEST_F(PageFightAutoTest, TheWayBackFreesTheBattlefieldAndThePage) {
    PageFightAuto* page = Opened();
    // The node handle is kept because the page pointer must not be used once the page is gone; the
    // handle can still be asked whether it is alive.
    const engine::Node node = page->GetNode();
    Tap(page, "ClickBtnBack");
    // The second tap comes before any time has passed, as from an impatient player, and must do no
    // harm.
    Tap(page, "ClickBtnBack");
    engine.Run(2);
    EXPECT_FALSE(node.Alive());
    EXPECT_EQ(MapFight::Current(), nullptr);
}

TEST_F(PageFightAutoTest, ARefusedOpeningRequestLeavesNoCurtainAndNoPage) {
    engine::Node page;
    // The page opens from within the curtain's callback, so the refusal arrives while the curtain
    // is in play. Both have to go, or the player would be left behind a closed curtain or on an
    // empty page.
    Cloud::Show([&] { page = Open<PageFightAuto>()->GetNode(); });
    engine.Run(1);
    ASSERT_TRUE(Next<MsgGetAutoFightInfo>());
    Refuse<MsgGetAutoFightInfo>();
    engine.Run(1.5);
    EXPECT_FALSE(Cloud::Current());
    EXPECT_FALSE(page.Alive());
}

}  // namespace
}  // namespace scripts::battle_test
