// The developer messages, which act only while the rules open them, and the reload of the tables.

#include "TestClient.h"
#include "records/ServiceMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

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
    MsgGMCall call;
    call.roleId = 1;
    EXPECT_EQ(client->Ask(call).code, 1);  // no role templates yet

    EditTable("Rules.json",
              [](boost::json::value& rules) { rules.as_object()["noRoundText"] = "还没打过仗"; });
    ASSERT_EQ(client->Ask(MsgGMReload{}).code, 0);
    auto info = AskOk(*client, MsgGetMyInfo{});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->round, "还没打过仗");

    std::ofstream(options_.tablesDir / "Stories.json") << "{\"stories\": [";
    SocketMessage broken = client->Ask(MsgGMReload{});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.msg.str().find("Stories.json"), std::string::npos) << broken.msg.str();
    info = AskOk(*client, MsgGetMyInfo{});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->round, "还没打过仗");
}

}  // namespace
}  // namespace localserver::test
