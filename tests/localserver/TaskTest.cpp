// The main task: claims, their rewards and the refusals of a claim too early.

#include "TestClient.h"
#include "records/CommerceMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

class MainTaskTest : public ServerTest {
protected:
    // A player with a role, the first round cleared (the first task done), entered again.
    std::unique_ptr<RawClient> FirstTaskDone(MsgEnter* entered = nullptr) {
        WithRole("player01", "甘兴霸");
        EditSave([](SaveFile& save) { PlayerIn(save, "甘兴霸").counters.Set("普通关卡进度", 1); });
        return Entered("player01", entered);
    }
};

TEST_F(MainTaskTest, AnUnfinishedTaskIsRefusedAndNothingChanges) {
    Start();
    auto client = WithRole("player01", "甘兴霸");
    std::string before = SaveText();
    SocketMessage reply = client->Ask(MsgFinishMainTask{});
    EXPECT_EQ(reply.code, 1);
    EXPECT_TRUE(reply.data.IsNull());
    EXPECT_EQ(SaveText(), before);
}

TEST_F(MainTaskTest, AClaimPaysTheRewardsAndMovesToTheNextTask) {
    Start();
    MsgEnter entered;
    auto client = FirstTaskDone(&entered);
    const DBUser& was = *entered.user;

    auto claim = AskOk(*client, MsgFinishMainTask{});
    ASSERT_TRUE(claim && claim->user);
    ExpectComplete(*claim->user, was.token.str());
    // The first task gives 100 ingots and 5000 silver.
    ASSERT_EQ(claim->items.size(), 2u);
    EXPECT_EQ(claim->items[0]->kind, 0);
    ASSERT_TRUE(claim->items[0]->prop);
    EXPECT_EQ(claim->items[0]->prop->name, "元宝");
    EXPECT_EQ(claim->items[0]->count, 100);
    EXPECT_EQ(claim->user->diamond, was.diamond + 100);
    EXPECT_EQ(claim->user->money, was.money + 5000);
    EXPECT_EQ(claim->user->mainTaskIndex, 1);
    ASSERT_TRUE(claim->task);
    EXPECT_EQ(claim->task->id, 2);

    // A quick second tap asks for the next task, which is not done: refused, and nothing paid.
    SocketMessage again = client->Ask(MsgFinishMainTask{});
    EXPECT_EQ(again.code, 1);
    MsgCheckHint hint;
    auto bar = AskOk(*client, hint);
    ASSERT_TRUE(bar && bar->mainTask);
    EXPECT_EQ(bar->mainTask->id, 2);
    EXPECT_EQ(bar->progress, 0);

    // The claim survives a restart.
    Restart();
    MsgEnter after;
    Entered("player01", &after);
    EXPECT_EQ(after.user->diamond, was.diamond + 100);
    EXPECT_EQ(after.user->mainTaskIndex, 1);
}

TEST_F(MainTaskTest, LordExperienceRaisesTheLevelUpToTheTop) {
    // Here the first task gives 1000 lord experience: levels cost 100, 112, 125, 140, 157, 176, 197.
    EditTable("MainTasks.json", [](boost::json::value& table) {
        auto& items = table.as_object()["tasks"].as_array()[0].as_object()["itemList"].as_array();
        items.clear();
        items.push_back(boost::json::object{{"id", 1}, {"propId", 1}, {"minCount", 1000}});
    });
    struct Case {
        int maxLevel;
        int level;
        std::int64_t exp;
        int next;
    };
    for (const Case& c : {Case{100, 7, 190, 197}, Case{3, 3, 125, 125}}) {
        UseRules({{"lordMaxLevel", c.maxLevel}});
        Start();
        auto claim = AskOk(*FirstTaskDone(), MsgFinishMainTask{});
        ASSERT_TRUE(claim && claim->user);
        EXPECT_EQ(claim->user->level, c.level) << c.maxLevel;
        EXPECT_EQ(claim->user->exp, c.exp) << c.maxLevel;
        EXPECT_EQ(claim->user->nextLevelExp, c.next) << c.maxLevel;
        server_->Stop();
        std::filesystem::remove_all(options_.dataDir);
    }
}

TEST_F(MainTaskTest, ThePlainPropsOfARewardGoToTheBag) {
    Start();
    FirstTaskDone();
    // The second task gives 10000 silver and one summon ticket.
    EditSave([](SaveFile& save) {
        SavedPlayer& p = PlayerIn(save, "甘兴霸");
        p.user->mainTaskIndex = 1;
        p.counters.Set("普通召唤", 3);
    });
    auto claim = AskOk(*Entered("player01"), MsgFinishMainTask{});
    ASSERT_TRUE(claim);
    auto save = FromJson<SaveFile>(SaveText());
    ASSERT_TRUE(save);
    const SavedPlayer& p = PlayerIn(*save, "甘兴霸");
    // A new role starts with skill stones (prop 7); the ticket joins them.
    ASSERT_EQ(p.props.size(), 2u);
    EXPECT_EQ(p.props[0]->propId, 7);
    EXPECT_EQ(p.props[1]->propId, 13);
    EXPECT_EQ(p.props[1]->count, 1);
    EXPECT_EQ(*p.counters.Find("银币获取"), 10000);
}

TEST_F(MainTaskTest, AfterTheLastTaskClaimsAreRefused) {
    Start();
    auto client = FirstTaskDone();
    EditSave([](SaveFile& save) { PlayerIn(save, "甘兴霸").user->mainTaskIndex = 999; });
    client = Entered("player01");
    EXPECT_EQ(client->Ask(MsgFinishMainTask{}).code, 1);
    auto bar = AskOk(*client, MsgCheckHint{});
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->mainTask);
}

}  // namespace
}  // namespace localserver::test
