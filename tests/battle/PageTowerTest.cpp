// The tower page on its real template: the floor tips and segments, the info panel of the
// current, a cleared and a locked floor, the fight road, and what an end of a fight reloads.

#include "BattlePages.h"
#include "battle/PageTower.h"
#include "engine/ui/Widgets.h"
#include "shell/popups/Cloud.h"

namespace scripts::battle_test {
namespace {

// Tests the tower page by answering its request with a list of floors built here and reading the
// boards, tower segments and info panel it draws. Two inputs decide a drawing: the reply lists the
// floors from the top down, and the player's towerLevel in the shared config tells how many are
// cleared, so the floor after it is the current one. Drawn sets that level before it opens the
// page and answers. Row numbers and floor numbers therefore run against each other, and with six
// floors row i shows floor 6 - i.
class PageTowerTest : public PageFixture {
protected:
    static MsgGetTowerInfo Floors(int count) {
        MsgGetTowerInfo info;
        // Counts down because the page lists floors in the order of the reply, with the highest
        // first.
        for (int level = count; level >= 1; --level) {
            auto floor = std::make_shared<DBTower>();
            floor->level = level;
            // The number of enemies varies with the floor: floor 1 has 2, floor 4 has 5 and floor
            // 5 has 1.
            for (int i = 0; i < 1 + level % 5; ++i) {
                auto role = std::make_shared<DBRole>();
                role->id = 1001 + i;
                role->name = "山贼";
                role->fileName = "bandit";
                floor->monsterList.push_back(role);
            }
            info.towers.push_back(floor);
        }
        info.towerTotalLevel = count;
        // One sweep used out of three, which the button shows as 2/3.
        info.clearCount = 1;
        info.totalCount = 3;
        return info;
    }
    // towerLevel is the number of cleared floors, so 0 makes floor 1 the current one and 2 makes
    // it floor 3.
    PageTower* Drawn(int towerLevel, int count = 6) {
        config.me->towerLevel = towerLevel;
        PageTower* page = Open<PageTower>();
        EXPECT_TRUE(Next<MsgGetTowerInfo>());
        Answer(Floors(count));
        return page;
    }
    // Row 0 is the top floor; the foot of a six-floor tower is row 5.
    engine::Node Tip(PageTower* page, int i) {
        return page->GetNode().Find("group_ui/tipsFrame/_groupTips/content/_listTips").Child(i);
    }
    std::string Image(engine::Node node) { return UniTransform::GetImageName(node); }
    // Both columns scroll together, to the same height (1 the top of the tower, 0 its foot).
    void ExpectColumnsAt(PageTower* page, float position) {
        engine.Run(0.5);
        auto* tips = page->GetNode().Find("group_ui/tipsFrame/_groupTips").Get<engine::ScrollView>();
        auto* tower = page->GetNode().Find("group_ui/_groupTower").Get<engine::ScrollView>();
        // A failed ASSERT leaves just this helper, which is enough to keep the null pointers below
        // from being read.
        ASSERT_TRUE(tips && tower);
        EXPECT_NEAR(tips->VerticalPosition(), position, 0.02f);
        EXPECT_NEAR(tower->VerticalPosition(), position, 0.02f);
    }
    engine::Node Info(PageTower* page, std::string_view path) {
        return page->GetNode().Find(std::string("group_ui/groupInfo/") + std::string(path));
    }
};

TEST_F(PageTowerTest, TheTemplateBindsEverything) {
    ExpectAudited(*Open<PageTower>());
}

TEST_F(PageTowerTest, ANewClimberSeesEveryFloorAheadAndTheFirstInThePanel) {
    PageTower* page = Drawn(0);
    ASSERT_EQ(page->GetNode().Find("group_ui/tipsFrame/_groupTips/content/_listTips").ChildCount(), 6u);
    // With nothing cleared, row 5 (floor 1) is the current one and the five rows above it are
    // locked.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Image(Tip(page, i)), "pages/PageTower/res/tip2") << i;
        EXPECT_EQ(Tip(page, i).FindChild("curr").ActiveSelf(), i == 5) << i;
        EXPECT_EQ(Tip(page, i).FindChild("lock").ActiveSelf(), i < 5) << i;
    }
    engine::Node tower = page->GetNode().Find("group_ui/_groupTower/content/_listTower");
    // The top three rows and the foot each have a picture of their own; rows 3 and 4 are not
    // looked at.
    EXPECT_EQ(Image(tower.Child(0)), "pages/PageTower/res/tower4");
    EXPECT_EQ(Image(tower.Child(1)), "pages/PageTower/res/tower3");
    EXPECT_EQ(Image(tower.Child(2)), "pages/PageTower/res/tower2");
    EXPECT_EQ(Image(tower.Child(5)), "pages/PageTower/res/tower1");
    ASSERT_TRUE(page->SelectedTower());
    EXPECT_EQ(page->SelectedTower()->level, 1);
    // The floor texts hold the floor's number itself; the template's words stand around it.
    EXPECT_EQ(Text(page->GetNode(), "group_ui/groupInfo/_txt_level"), "1");
    EXPECT_EQ(UniTransform::GetText(Tip(page, 5).FindChild("txt")), "1");
    EXPECT_EQ(UniTransform::GetText(Tip(page, 0).FindChild("txt")), "6");
    EXPECT_FALSE(Info(page, "_imgTowerInfo").ActiveSelf());
    EXPECT_FALSE(UniTransform::GetGray(Info(page, "_btnFight@")));
    EXPECT_EQ(Text(page->GetNode(), "group_ui/groupInfo/_btnClear@/txt"), "2/3次");
    // The hero slots count from 0. Floor 1 has 1 + 1 % 5 = 2 enemies, so slot 1 is the last one
    // filled and slot 2 stays hidden.
    EXPECT_TRUE(Info(page, "_groupHeros/itemHero1").ActiveSelf());
    EXPECT_FALSE(Info(page, "_groupHeros/itemHero2").ActiveSelf()) << "floor 1 has two enemies";
    engine.Run(0.5);
    Shot("tower.png");
}

TEST_F(PageTowerTest, EachFloorsBoardShowsWhetherItIsClearedNextOrLocked) {
    PageTower* page = Drawn(2);
    for (int i = 0; i < 6; ++i) {
        const int level = 6 - i;
        engine::Node tip = Tip(page, i);
        // The board's picture tells cleared from uncleared, while the two child marks split the
        // uncleared ones. Floor 3 is next, so it has neither the cleared board nor the lock.
        EXPECT_EQ(Image(tip), level <= 2 ? "pages/PageTower/res/tip1" : "pages/PageTower/res/tip2") << level;
        EXPECT_EQ(tip.FindChild("curr").ActiveSelf(), level == 3) << level;
        EXPECT_EQ(tip.FindChild("lock").ActiveSelf(), level > 3) << level;
    }
}

TEST_F(PageTowerTest, AFreshClimbersColumnsOpenAtTheFootOfTheTower) {
    // No floor is cleared, so there is no row to scroll to and both columns rest at 0.
    ExpectColumnsAt(Drawn(0), 0.0f);
}

TEST_F(PageTowerTest, AClimbersColumnsOpenAtTheLastClearedFloor) {
    // Six floors listed from the top: floor 3 is the fourth row of six.
    ExpectColumnsAt(Drawn(3), 0.4f);
}

TEST_F(PageTowerTest, TheSweepCountAtTheEndsOfTheRangeIsCountedWide) {
    config.me->towerLevel = 0;
    PageTower* page = Open<PageTower>();
    ASSERT_TRUE(Next<MsgGetTowerInfo>());
    // Drawn is not used here because the counts must be changed before the reply goes out. The
    // count left is 2147483647 + 2147483648 = 4294967295, beyond an int.
    MsgGetTowerInfo info = Floors(6);
    info.clearCount = -2147483647 - 1;
    info.totalCount = 2147483647;
    Answer(info);
    EXPECT_EQ(Text(page->GetNode(), "group_ui/groupInfo/_btnClear@/txt"), "4294967295/2147483647次");
}

TEST_F(PageTowerTest, ClearedAndLockedFloorsCannotBeFought) {
    PageTower* page = Drawn(2);
    struct Row {
        int tip;  // from the top: floor 6 - tip
        const char* overlay;
    };
    // Two floors are cleared, so row 5 (floor 1) must show the cleared overlay and row 0 (floor 6)
    // the locked one.
    for (const Row& r : {Row{5, "clear"}, Row{0, "lock"}}) {
        Tap(page, "ClickBtnFight");  // the current floor is selected first: it would start
        ASSERT_TRUE(Next<MsgTowerStartFight>());
        // The start has to be answered, here with a refusal, so that the page is not left waiting
        // when the next floor is tried.
        Refuse<MsgTowerStartFight>();
        engine::Node tip = Tip(page, r.tip);
        UniTransform::AddClick(tip, {});  // the tap itself goes through the page's handler below
        // Each board carries its floor record as node data, so the panel gets the same record that
        // the board was drawn from.
        page->ShowTowerInfo(*UniTransform::GetData<Ref<DBTower>>(tip));
        EXPECT_TRUE(Info(page, "_imgTowerInfo").ActiveSelf());
        EXPECT_EQ(Image(Info(page, "_imgTowerInfo")), std::string("pages/PageTower/res/") + r.overlay);
        EXPECT_TRUE(UniTransform::GetGray(Info(page, "_btnFight@")));
        Tap(page, "ClickBtnFight");
        engine.Run(0.5);
        // Row 3 is floor 3. Selecting it again lets the first tap of the next pass start a fight.
        page->ShowTowerInfo(*UniTransform::GetData<Ref<DBTower>>(Tip(page, 3)));  // floor 3, current
    }
}

TEST_F(PageTowerTest, AWonFightReloadsAndALostOneDoesNot) {
    PageTower* page = Drawn(0);
    Tap(page, "ClickBtnFight");
    ASSERT_TRUE(Next<MsgTowerStartFight>());
    MsgTowerStartFight start;
    // The reply names the floor to fight, here the selected floor 1, and the recorded fight "tower
    // 1" comes from it.
    start.tower = page->SelectedTower();
    Answer(start);
    engine.Run(1.0);
    EXPECT_EQ(fights, std::vector<std::string>{"tower 1"});
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(page->GetNode()), 0);
    Cloud::Free();
    UniBus::Post<BusEventType::EventEndFight>(false);
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(page->GetNode()), 1);
    // The level has to rise before the win is announced, because the page works out its current
    // floor from it when the new list is drawn: one cleared floor makes floor 2 the selected one.
    config.me->towerLevel = 1;
    UniBus::Post<BusEventType::EventEndFight>(true);
    ASSERT_TRUE(Next<MsgGetTowerInfo>()) << "only the win reloads";
    Answer(Floors(6));
    EXPECT_EQ(page->SelectedTower()->level, 2);
}

}  // namespace
}  // namespace scripts::battle_test
