// The developer messages, which act only while the rules open them, and the reload of the tables.

#include <algorithm>
#include <set>

#include "TestClient.h"
#include "records/ServiceMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Sends the developer requests with the gmOpen rule left alone and with it set to 1 before Start.
// Refusals are checked by comparing the save's text before and after. The reload test follows one
// rule text through a good reload and a broken one, so the player's info shows which tables are in
// use.
TEST_F(ServerTest, DeveloperMessagesAreRefusedWhileTheRulesCloseThem) {
    Start();
    auto client = WithRole("player01", "司马仲达");
    std::string before = SaveText();
    // The page's opening request is answered, with nothing in it.
    auto roles = AskOk(*client, MsgGMGetRoles{});
    ASSERT_TRUE(roles);
    EXPECT_TRUE(roles->roles.empty());
    MsgGMCall call;
    call.roleId = 1;
    EXPECT_EQ(client->Ask(call).code, 1);
    EXPECT_EQ(client->Ask(MsgGMReload{}).code, 1);
    EXPECT_EQ(SaveText(), before);
}

TEST_F(ServerTest, AReloadPutsChangedTablesInPlaceAndKeepsTheOldOnesOnAnError) {
    UseRules({{"gmOpen", 1}});
    Start();
    auto client = WithRole("player01", "司马仲达");
    auto roles = AskOk(*client, MsgGMGetRoles{});
    ASSERT_TRUE(roles);
    EXPECT_FALSE(roles->roles.IsNull());

    // A new role has no fight behind it, so its round text comes from this rule and changes only
    // if the reload took effect.
    EditTable("Rules.json",
              [](boost::json::value& rules) { rules.as_object()["noRoundText"] = "还没打过仗"; });
    ASSERT_EQ(client->Ask(MsgGMReload{}).code, 0);
    auto info = AskOk(*client, MsgGetMyInfo{});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->round, "还没打过仗");

    // The array and the object are left open, so parsing must fail. The temporary stream closes at
    // the end of the statement, which puts the text on disk before the reload reads it.
    std::ofstream(options_.tablesDir / "Stories.json") << "{\"stories\": [";
    SocketMessage broken = client->Ask(MsgGMReload{});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.msg.str().find("Stories.json"), std::string::npos) << broken.msg.str();
    info = AskOk(*client, MsgGetMyInfo{});
    ASSERT_TRUE(info);
    // Still the text from the first reload: the failed one must not fall back to the tables of the
    // start.
    EXPECT_EQ(info->round, "还没打过仗");
}

TEST_F(ServerTest, TheDeveloperPageListsTheHeroTemplatesAndGrantsOneById) {
    UseRules({{"gmOpen", 1}});
    Start();
    auto client = WithRole("player01", "司马仲达");
    auto roles = AskOk(*client, MsgGMGetRoles{});
    ASSERT_TRUE(roles);
    std::set<int> ids;
    for (const auto& role : roles->roles) {
        ASSERT_TRUE(role);
        EXPECT_FALSE(role->name.empty()) << role->id;
        ids.insert(role->id);
    }
    // Every hero of the table, and no monster or boss.
    EXPECT_TRUE(ids.contains(1) && ids.contains(11) && ids.contains(33));
    // The set is sorted, so its last element is the highest id.
    EXPECT_LT(*ids.rbegin(), 1000);

    auto granted = AskOk(*client, MsgGMCall{.roleId = 21});
    ASSERT_TRUE(granted && granted->hero);
    EXPECT_EQ(granted->hero->roleId, 21);
    ASSERT_TRUE(granted->hero->roleData);
    EXPECT_EQ(granted->hero->pos, 0);
    EXPECT_GT(granted->hero->id, 0);
    auto heroes = AskOk(*client, MsgGetHeros{});
    ASSERT_TRUE(heroes);
    EXPECT_TRUE(std::any_of(heroes->heros.begin(), heroes->heros.end(),
                            [&](const auto& h) { return h->id == granted->hero->id; }));

    // Taken after the successful grant, so that only the refused ids below could make a
    // difference.
    std::string before = SaveText();
    for (int id : {0, -3, 1001, 999999}) EXPECT_EQ(client->Ask(MsgGMCall{.roleId = id}).code, 1) << id;
    EXPECT_EQ(SaveText(), before);
}

}  // namespace
}  // namespace localserver::test
