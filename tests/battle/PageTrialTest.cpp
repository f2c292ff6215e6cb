// The trial page on its real template: the tries of each trial with the VIP bonus, the red dots,
// a start that locks all three buttons, the way into the fight and the reload after it.

#include <limits>

#include "BattlePages.h"
#include "battle/PageTrial.h"
#include "shell/popups/Cloud.h"

namespace scripts::battle_test {
namespace {

// Checks how many tries each trial has left, first as plain arithmetic and then on the page.
// CountTries adds a VIP bonus to the base and takes off the tries used: with base 2 and a bonus of
// 3, one used try leaves 4 of 5. The first bonus entry of a kind counts and later ones are passed
// over. The page tests answer the info request through Drawn, read counts and red dots, and follow
// a start from the locked buttons into the fight and back.
TEST(TrialTries, BaseAndTheFirstBonusOfTheTrialsKind) {
    DBVip vip;
    for (auto [func, count] : {std::pair{1, 3}, {1, 9}, {3, 2}}) {
        auto f = std::make_shared<DBVipFunc>();
        f->func = func;
        f->count = count;
        vip.funcList.push_back(f);
    }
    struct Row {
        int used, base;
        const DBVip* vip;
        int func, left, total;
    };
    // The second entry for kind 1, worth 9, must not count: 2 + 3 = 5. A kind without an entry, or
    // no VIP record at all, leaves the base alone. What is left may go below zero: 2 + 2 - 5 = -1.
    const Row rows[] = {{1, 2, &vip, 1, 4, 5},
                        {0, 2, &vip, 2, 2, 2},
                        {5, 2, &vip, 3, -1, 4},
                        {0, 2, nullptr, 1, 2, 2},
                        {3, 2, nullptr, 1, -1, 2},
                        // Counts from the server beyond an int saturate instead of wrapping.
                        {std::numeric_limits<int>::min(), 2, nullptr, 1, std::numeric_limits<int>::max(), 2},
                        {0, std::numeric_limits<int>::max(), &vip, 1, std::numeric_limits<int>::max(),
                         std::numeric_limits<int>::max()}};
    for (const Row& r : rows) {
        const TrialTries t = CountTries(r.used, r.base, r.vip, r.func);
        EXPECT_EQ(t.left, r.left) << r.used << "/" << r.func;
        EXPECT_EQ(t.total, r.total) << r.used << "/" << r.func;
    }
}

class PageTrialTest : public PageFixture {
protected:
    // The three arguments are the tries already used on cards 1, 2 and 3, in that order. The reply
    // also carries one VIP bonus try, for a single kind of trial.
    PageTrial* Drawn(int moneyUsed, int expUsed, int bossUsed) {
        PageTrial* page = Open<PageTrial>();
        EXPECT_TRUE(Next<MsgGetTrialInfo>());
        MsgGetTrialInfo info;
        info.activityMoneyCount = moneyUsed;
        info.activityExpCount = expUsed;
        info.activityBossCount = bossUsed;
        info.vip = std::make_shared<DBVip>();
        auto f = std::make_shared<DBVipFunc>();
        f->func = static_cast<int>(VIPFunc::保卫主公活动次数);
        f->count = 1;
        info.vip->funcList.push_back(f);
        Answer(info);
        return page;
    }
    // A button is locked when its image takes no touches. A button that is not found also gives
    // false, so the checks that expect true are the ones that prove the path.
    bool Locked(engine::Node page, int i) {
        const auto* image =
            page.Find(fmt::format("_groupInfo/cards/card{}/_btnFight{}@", i, i)).Get<engine::Image>();
        return image && !image->raycastTarget;
    }
};

TEST_F(PageTrialTest, TheTemplateBindsEverything) {
    ExpectAudited(*Open<PageTrial>());
}

TEST_F(PageTrialTest, CountsAndRedDotsFollowTheReply) {
    PageTrial* page = Drawn(2, 1, 3);
    const engine::Node node = page->GetNode();
    EXPECT_EQ(Text(node, "_groupInfo/cards/card1/_txt_count1"), "剩余次数 0/2");
    EXPECT_EQ(Text(node, "_groupInfo/cards/card2/_txt_count2"), "剩余次数 2/3");
    EXPECT_EQ(Text(node, "_groupInfo/cards/card3/_txt_count3"), "剩余次数 -2/1");
    // The red dot needs at least one try left: 2 shows it, while 0 and -2 do not.
    EXPECT_FALSE(node.Find("_groupInfo/cards/card1/_btnFight1@/_hint1").ActiveSelf());
    EXPECT_TRUE(node.Find("_groupInfo/cards/card2/_btnFight2@/_hint2").ActiveSelf());
    EXPECT_FALSE(node.Find("_groupInfo/cards/card3/_btnFight3@/_hint3").ActiveSelf());
    engine.Run(0.5);
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(node), 1);
    Shot("trial.png");
}

TEST_F(PageTrialTest, AStartLocksAllThreeUntilItIsAnswered) {
    PageTrial* page = Drawn(0, 0, 0);
    const engine::Node node = page->GetNode();
    Tap(page, "ClickBtnFight1");
    // One tap locks all three cards, so a second trial cannot be started while the first request
    // is open.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Locked(node, i)) << i;
    ASSERT_TRUE(Next<MsgStartTrialMoney>());
    // A refusal has to unlock the buttons too, or the page would stay dead after a failed start.
    Refuse<MsgStartTrialMoney>();
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(Locked(node, i)) << i;
    EXPECT_TRUE(fights.empty());

    Tap(page, "ClickBtnFight2");
    ASSERT_TRUE(Next<MsgStartTrialExp>());
    Answer(MsgStartTrialExp{});
    engine.Run(1.0);  // the curtain closes
    EXPECT_EQ(fights, std::vector<std::string>{"exp"});
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(node), 0) << "hidden behind the fight";
    // The buttons are free again while the page is hidden, so they work as soon as it comes back.
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(Locked(node, i)) << i;
    Cloud::Free();

    // The event says the fight was lost, and the page must show itself and ask for fresh counts
    // all the same.
    UniBus::Post<BusEventType::EventEndFight>(false);
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(node), 1);
    EXPECT_TRUE(Next<MsgGetTrialInfo>()) << "reloaded after a lost trial too";
}

}  // namespace
}  // namespace scripts::battle_test
