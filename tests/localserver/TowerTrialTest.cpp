// The tower, the three trials and the idle battle at the server: what each page's opening request
// lists, one fight each from start to reward, and the refusals.

#include "BattleTestSupport.h"
#include "records/Enums.h"

namespace localserver::test {
namespace {

using namespace scripts;

using TowerTest = BattleTest;
using TrialTest = BattleTest;
using IdleTest = BattleTest;

// Plays the tower, trial and idle requests through a connected client against a freshly started
// server. A fight takes two requests: the start hands out the fighters and the end pays the reward
// once, so an end without a pending start of its own is refused. Daily limits are tested by using
// them up and expecting the next request to fail. The idle tests move the server's clock with Step
// instead of waiting, and edit the rules before Start, which builds the server from the options.
TEST_F(TowerTest, FloorsAreListedTopFirstAndClimbedOneByOne) {
    Start();
    auto client = NewPlayer();
    auto info = AskOk(*client, MsgGetTowerInfo{});
    ASSERT_TRUE(info);
    ASSERT_EQ(info->towers.size(), 30u);
    EXPECT_EQ(info->towerTotalLevel, 30);
    EXPECT_EQ(info->towers[0]->level, 30);
    EXPECT_EQ(info->towers[29]->level, 1);
    for (const auto& floor : info->towers) {
        EXPECT_GE(floor->monsterList.size(), 1u);
        EXPECT_LE(floor->monsterList.size(), 5u);
    }
    EXPECT_EQ(info->totalCount - info->clearCount, 3);

    ExpectRefused(*client, MsgTowerEndFight{});  // no fight started
    ExpectRefused(*client, MsgTowerClear{});     // nothing cleared
    // With no floor climbed yet the fight offered is for floor 1. Winning it raises towerLevel to
    // 1, which is also what lets the sweeps below succeed where the earlier one was refused.
    auto fight = AskOk(*client, MsgTowerStartFight{});
    ASSERT_TRUE(fight && fight->tower);
    EXPECT_EQ(fight->tower->level, 1);
    ExpectFighters(fight->heros);
    ExpectFighters(fight->monsters);
    MsgTowerEndFight end;
    end.damage = 900;
    auto won = AskOk(*client, end);
    ASSERT_TRUE(won && won->user);
    EXPECT_EQ(won->user->towerLevel, 1);
    EXPECT_GT(DropOf(won->items, static_cast<int>(ItemKind::元宝)), 0) << "the first-clear reward";
    ExpectRefused(*client, end);  // rewarded once

    // The reply's clearCount includes the sweep just made, so it runs 1, 2, 3 and uses up the
    // three that the opening page showed as left.
    for (int i = 0; i < 3; ++i) {
        auto swept = AskOk(*client, MsgTowerClear{});
        ASSERT_TRUE(swept && swept->user);
        EXPECT_EQ(swept->clearCount, i + 1);
        EXPECT_GT(DropOf(swept->items, static_cast<int>(ItemKind::银币)), 0);
    }
    ExpectRefused(*client, MsgTowerClear{});
}

TEST_F(TowerTest, NoFloorAboveTheTop) {
    Start();
    // 30 is the highest floor in the tower's list, so the next fight would be for a floor 31.
    auto client = Edited([](SavedPlayer& p) { p.user->towerLevel = 30; });
    ExpectRefused(*client, MsgTowerStartFight{});
}

TEST_F(TrialTest, EachTrialCountsItsTriesAtTheStartAndPaysOnce) {
    Start();
    auto client = Edited([](SavedPlayer& p) {
        p.user->level = 20;
        p.user->vip = 3;
    });
    auto info = AskOk(*client, MsgGetTrialInfo{});
    ASSERT_TRUE(info && info->vip);
    EXPECT_EQ(info->activityMoneyCount, 0);
    // Stays 0 when the list has no entry for this function, so the check after the loop fails for
    // a missing entry as well as for a zero count.
    int moneyBonus = 0;
    for (const auto& f : info->vip->funcList)
        if (f->func == static_cast<int>(VIPFunc::劫富济贫活动次数)) moneyBonus = f->count;
    EXPECT_GT(moneyBonus, 0);

    auto money = AskOk(*client, MsgStartTrialMoney{});
    ASSERT_TRUE(money && money->monster);
    ExpectFighters(money->heros);
    ExpectFighter(*money->monster);
    MsgEndTrialMoney endMoney;
    endMoney.damage = 1000;
    auto paid = AskOk(*client, endMoney);
    ASSERT_TRUE(paid && paid->items && paid->user);
    EXPECT_EQ(paid->items->prop->kind, static_cast<int>(ItemKind::银币));
    // Damage 1000 pays 5000 + 2000 = 7000 coins: a fixed part plus two for each point of damage
    // reported.
    EXPECT_EQ(paid->items->count, 5000 + 2 * 1000);
    ExpectRefused(*client, endMoney);

    auto exp = AskOk(*client, MsgStartTrialExp{});
    ASSERT_TRUE(exp);
    ExpectFighters(exp->heros, 6);
    EXPECT_EQ(exp->heros[exp->heros.size() - 1]->pos, 6) << "the lord";
    ExpectFighters(exp->monsters);
    // A lost trial reports nothing: the try is spent and the next start is a new fight.
    auto boss = AskOk(*client, MsgStartTrialBoss{});
    ASSERT_TRUE(boss && boss->boss);
    ExpectFighter(*boss->boss);
    // Starting the boss trial dropped the pending experience fight, so this end has nothing to pay
    // for, while the boss's own end is still accepted.
    ExpectRefused(*client, MsgEndTrialExp{});
    auto bossPaid = AskOk(*client, MsgEndTrialBoss{});
    ASSERT_TRUE(bossPaid);
    EXPECT_FALSE(bossPaid->items.empty());

    info = AskOk(*client, MsgGetTrialInfo{});
    EXPECT_EQ(info->activityMoneyCount, 1);
    // 1 although this trial's end was refused: the try was counted when the fight started.
    EXPECT_EQ(info->activityExpCount, 1);
    EXPECT_EQ(info->activityBossCount, 1);
}

TEST_F(TrialTest, NoTriesLeftIsRefused) {
    Start();
    auto client = NewPlayer();
    // Neither start is followed by an end, yet each uses a try, so a new player's third start is
    // refused.
    EXPECT_TRUE(AskOk(*client, MsgStartTrialBoss{}));
    EXPECT_TRUE(AskOk(*client, MsgStartTrialBoss{}));
    ExpectRefused(*client, MsgStartTrialBoss{});
    EXPECT_TRUE(AskOk(*client, MsgStartTrialMoney{})) << "each trial has its own tries";
}

TEST_F(IdleTest, ANewPlayerSeesTheBattlefieldAndCollectsAtOnceWithoutALevelUp) {
    // The edit points options_.tablesDir at the changed copy of the tables, so it has to come
    // before Start.
    UseRules({{"tickerIntervalSeconds", 0}});
    Start();
    auto client = NewPlayer();
    auto info = AskOk(*client, MsgGetAutoFightInfo{});
    ASSERT_TRUE(info && info->map);
    EXPECT_FALSE(info->map->imgName.empty());
    ExpectFighters(info->userHeros);
    ExpectFighters(info->monsters);
    // The clock is not stepped between the rounds, so both collections succeed with no idle time
    // gathered. The level stays at 1 and no lord experience is among the items.
    for (int i = 0; i < 2; ++i) {  // also after a resume of the tutorial
        auto shown = AskOk(*client, MsgShowFightReward{});
        ASSERT_TRUE(shown);
        EXPECT_FALSE(shown->userItems.empty());
        auto got = AskOk(*client, MsgGetFightReward{});
        ASSERT_TRUE(got && got->user);
        EXPECT_EQ(got->user->level, 1);
        EXPECT_EQ(DropOf(got->items, static_cast<int>(ItemKind::主公经验)), 0);
        EXPECT_FALSE(got->items.empty());
    }
}

TEST_F(IdleTest, TheClockCountsUpToItsCapAndTheItemsHoldStill) {
    UseRules({{"tickerIntervalSeconds", 0}});
    Start();
    // With guideIndex 33, the value a veteran with the finished tutorial has, collecting at time 0
    // is refused, unlike for the new player above.
    auto client = Edited([](SavedPlayer& p) { p.user->guideIndex = 33; });
    auto first = AskOk(*client, MsgShowFightReward{});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->time, 0);
    ExpectRefused(*client, MsgGetFightReward{});  // nothing gathered yet
    // Step takes milliseconds while the reply's time is in seconds: 10,800,000 here reads back as
    // 10,800.
    Step(std::int64_t{3} * 3600 * 1000);
    auto a = AskOk(*client, MsgShowFightReward{});
    auto b = AskOk(*client, MsgShowFightReward{});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->time, 3 * 3600);
    EXPECT_EQ(ToJson(*a), ToJson(*b)) << "asked every second, nothing is rolled anew";
    // 3 + 20 = 23 hours have now passed since the first request, but the time stops at 12 hours,
    // 43,200 seconds.
    Step(std::int64_t{20} * 3600 * 1000);
    auto capped = AskOk(*client, MsgShowFightReward{});
    EXPECT_EQ(capped->time, 12 * 3600);
    auto got = AskOk(*client, MsgGetFightReward{});
    ASSERT_TRUE(got);
    // The cap bounds the payout too: 70 coins a minute over 720 minutes make 50,400, not the
    // 96,600 of the full 23 hours.
    EXPECT_EQ(DropOf(got->items, static_cast<int>(ItemKind::银币)), 70 * 12 * 60) << "chapter 1's rate";
    EXPECT_EQ(AskOk(*client, MsgShowFightReward{})->time, 0) << "reset by the collection";
}

TEST_F(IdleTest, QuickRewardsRunOut) {
    Start();
    auto client = NewPlayer();
    // rewardCount is what remains after the reward just taken, so three succeed with 2, 1 and 0
    // left, without any step of the clock.
    for (int left = 2; left >= 0; --left) {
        auto got = AskOk(*client, MsgGetFastFightReward{});
        ASSERT_TRUE(got && got->user);
        EXPECT_EQ(got->rewardCount, left);
        EXPECT_FALSE(got->items.empty());
    }
    ExpectRefused(*client, MsgGetFastFightReward{});
}

}  // namespace
}  // namespace localserver::test
