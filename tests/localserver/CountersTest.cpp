// The task counters follow the actions that the task tables name, and the activities' red dots
// follow what can be claimed.

#include "TestClient.h"
#include "records/CommerceMessages.h"
#include "records/SocialMessages.h"
#include "records/UserMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Plays the game as a client and compares the counters and activity hints in the replies with the
// actions just sent. Each test calls Start and creates its players first. States that would take
// long play are written into the save with EditSave, after which the player enters again and the
// old client is replaced. Counters and HintOf ask the server anew on each call, so a value taken
// before an action does not change with it and has to be fetched again.
class CountersTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // Set before the test body runs, so the rule is in place by the time the test calls Start.
        UseRules({{"tickerIntervalSeconds", 0}});
    }
    // Today's counters and the lifetime ones.
    static std::pair<Ref<DBUserTask>, Ref<DBUserTask>> Counters(RawClient& client) {
        auto tasks = AskOk(client, MsgGetTasks{});
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // stand in a function that returns one.
        EXPECT_TRUE(tasks && tasks->userTask && tasks->userAchievement);
        if (!tasks) return {};
        return {tasks->userTask, tasks->userAchievement};
    }
    // A module missing from the list fails the test and gives -1, which matches neither the 0 nor
    // the 1 that callers compare with, so it cannot pass for an unlit dot.
    static int HintOf(RawClient& client, std::string_view module) {
        auto info = AskOk(client, MsgGetActivityInfo{});
        EXPECT_TRUE(info);
        if (info)
            for (const auto& a : info->activitys)
                if (a && a->module == module) return a->hint;
        ADD_FAILURE() << "no activity " << module;
        return -1;
    }
};

TEST_F(CountersTest, FriendsAllianceAndEquipmentAdvanceTheirCounters) {
    Start();
    int idA = 0, idB = 0;
    auto a = Role("player01", "刘玄德", idA);
    auto b = Role("player02", "孙仲谋", idB);

    // A friendship counts once on each side; asking again changes nothing.
    ASSERT_TRUE(Befriend(*a, idA, *b, idB));
    MsgRequestFriend ask;
    ask.targetId = idB;
    EXPECT_EQ(a->Ask(ask).code, 1);
    EXPECT_EQ(Counters(*a).second->添加好友, 1);
    EXPECT_EQ(Counters(*b).second->添加好友, 1);

    // Joining, signing in and fighting the boss, under the record's own alliance names.
    MsgSearchGuilds search;
    search.name = "卧龙岗";
    auto found = AskOk(*a, search);
    ASSERT_TRUE(found && !found->guilds.empty());
    MsgJoinGuild join;
    join.guildId = found->guilds[0]->id;
    ASSERT_EQ(a->Ask(join).code, 0);
    ASSERT_EQ(a->Ask(MsgGuildSign{}).code, 0);
    ASSERT_EQ(a->Ask(MsgStartGuildBossFight{}).code, 0);
    MsgEndGuildBossFight end;
    end.damage = 100;
    ASSERT_EQ(a->Ask(end).code, 0);
    auto [today, lifetime] = Counters(*a);
    EXPECT_EQ(lifetime->加入联盟, 1);
    EXPECT_EQ(lifetime->联盟签到次数, 1);
    EXPECT_EQ(lifetime->联盟boss, 1);

    // The starting pieces count as gained; strengthening and smelting count per piece.
    auto equip = AskOk(*a, MsgGetUserEquip{});
    ASSERT_TRUE(equip && equip->equips.size() >= 2);
    // Taken before anything is smelted. The gained count must still equal this number at the end,
    // although the player then owns one piece fewer.
    const int pieces = static_cast<int>(equip->equips.size());
    MsgStrongEquip strong;
    strong.userEquipId = equip->equips[0]->id;
    auto strengthened = AskOk(*a, strong);
    ASSERT_TRUE(strengthened);
    Ref<DBUserEquip> spare;
    // Leaves out the strengthened piece, so the piece smelted is one on which no strengthening was
    // counted. Without a break the last match is kept.
    for (const auto& piece : equip->equips)
        if (piece->heroId == 0 && piece->id != strong.userEquipId) spare = piece;
    ASSERT_TRUE(spare) << "a free piece to smelt";
    MsgSplitEquip split;
    split.ids = std::to_string(spare->id);
    ASSERT_EQ(a->Ask(split).code, 0);
    // Read again, since today and lifetime were fetched before the equipment requests.
    auto [day, life] = Counters(*a);
    EXPECT_EQ(life->获得装备, pieces);
    EXPECT_EQ(day->强化装备, 1);
    EXPECT_EQ(life->强化装备, 1);
    EXPECT_EQ(life->熔炼装备, 1);
}

TEST_F(CountersTest, AnOlderSaveWithoutTheCountStillCountsThePiecesItOwns) {
    Start();
    auto a = WithRole("player01", "刘玄德");
    auto equip = AskOk(*a, MsgGetUserEquip{});
    ASSERT_TRUE(equip && !equip->equips.empty());
    // Zero plays the part of a save that never had the count. No piece is gained or lost between
    // the list above and the entry below, so the list's size is what the count has to come back
    // to.
    EditSave([](SaveFile& save) { PlayerIn(save, "刘玄德").counters.Set("获得装备", 0); });
    a = Entered("player01");
    EXPECT_EQ(Counters(*a).second->获得装备, static_cast<int>(equip->equips.size()));
}

TEST_F(CountersTest, IngotsSpentOutsideTheShopReachTheSpendingLadderAndLightItsDot) {
    Start();
    auto a = WithRole("player01", "刘玄德");
    // Enough for the 500 ingots that founding the alliance is expected to add to the spending.
    EditSave([](SaveFile& save) { PlayerIn(save, "刘玄德").user->diamond = 600; });
    a = Entered("player01");
    EXPECT_EQ(HintOf(*a, "Use"), 0);
    MsgCreateGuild create;
    create.guildName = "季汉";
    create.desc = "兴复汉室";
    ASSERT_EQ(a->Ask(create).code, 0);
    auto info = AskOk(*a, MsgGetActivityInfo{});
    ASSERT_TRUE(info && info->activityInfo);
    EXPECT_EQ(info->activityInfo->消费元宝, 500);
    // Founding an alliance counts as joining one.
    EXPECT_EQ(Counters(*a).second->加入联盟, 1);
    // 500 ingots reach the first two steps; the dot stays until both are claimed.
    for (int id : {1, 2}) {
        EXPECT_EQ(HintOf(*a, "Use"), 1) << id;
        MsgGetActivityUseReward claim;
        claim.id = id;
        ASSERT_EQ(a->Ask(claim).code, 0) << id;
    }
    EXPECT_EQ(HintOf(*a, "Use"), 0);
}

TEST_F(CountersTest, TheFundAndNoviceDotsLightWhileARewardWaitsAndGoOutWhenItIsTaken) {
    Start();
    auto a = WithRole("player01", "刘玄德");
    EXPECT_EQ(HintOf(*a, "Fund"), 0);
    EXPECT_EQ(HintOf(*a, "Task"), 0);
    // Level 10 reaches the first free fund row; one summon finishes a first-day novice task.
    EditSave([](SaveFile& save) {
        // The level lives in the user record and the summons in the counters; setting both in one
        // edit lets a single entry show both dots.
        SavedPlayer& p = PlayerIn(save, "刘玄德");
        p.user->level = 10;
        p.counters.Set("普通召唤", 1);
    });
    a = Entered("player01");
    EXPECT_EQ(HintOf(*a, "Fund"), 1);
    EXPECT_EQ(HintOf(*a, "Task"), 1);
    MsgGetFundReward fund;
    fund.id = 1;
    ASSERT_EQ(a->Ask(fund).code, 0);
    EXPECT_EQ(HintOf(*a, "Fund"), 0) << "the paid row waits for the fund";
    MsgGetActivityTaskReward task;
    // The task that the one summon finished. The dot goes out after this claim, so no other novice
    // reward may be waiting at level 10.
    task.taskId = 3;
    ASSERT_EQ(a->Ask(task).code, 0);
    EXPECT_EQ(HintOf(*a, "Task"), 0);
}

}  // namespace
}  // namespace localserver::test
