// The player panels' requests: gift codes, and blocking players.

#include "TestClient.h"
#include "records/SocialMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

class GiftCodeTest : public ServerTest {
protected:
    // A player at the level that gift codes need, entered.
    std::unique_ptr<RawClient> Ready(const std::string& account, const std::string& nickName,
                                     MsgEnter* entered = nullptr) {
        // The role must exist before the save can be edited, so the first connection is only a
        // means to that and is dropped. The player then enters anew, and the entry's record, with
        // level 5 in it, is the base for the reward sums.
        WithRole(account, nickName);
        EditSave([&](SaveFile& save) { PlayerIn(save, nickName).user->level = 5; });
        return Entered(account, entered);
    }
    static MsgUseCode Code(const char* text) {
        MsgUseCode m;
        m.code = text;
        return m;
    }
};

TEST_F(GiftCodeTest, ACodeOpensItsPackOncePerPlayer) {
    Start();
    MsgEnter entered;
    auto client = Ready("player01", "凌公绩", &entered);
    // Letter case and surrounding spaces do not matter.
    auto used = AskOk(*client, Code(" xinshou888 "));
    ASSERT_TRUE(used && used->user);
    ExpectComplete(*used->user, entered.user->token.str());
    EXPECT_EQ(used->items.size(), 4u);
    // The rewards are measured against the record at entry, before the code was used: 200 diamonds
    // and 50000 money more.
    EXPECT_EQ(used->user->diamond, entered.user->diamond + 200);
    EXPECT_EQ(used->user->money, entered.user->money + 50000);

    // The whole save is compared as text, so a refusal that altered even one field would show.
    std::string before = SaveText();
    SocketMessage again = client->Ask(Code("XINSHOU888"));
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.msg.str().find("已经兑换"), std::string::npos) << again.msg.str();
    EXPECT_EQ(SaveText(), before);

    // Another player may still redeem it.
    EXPECT_TRUE(AskOk(*Ready("player02", "潘文珪"), Code("XINSHOU888")));
}

TEST_F(GiftCodeTest, RefusedCodesChangeNothing) {
    EditTable("GiftCodes.json", [](boost::json::value& table) {
        // Each new code is a copy of the first one with its own id and name and one reason to be
        // refused: used up, run out or switched off.
        auto& codes = table.as_object()["codes"].as_array();
        boost::json::object once = codes[0].as_object();
        once["id"] = 10;
        once["code"] = "ONCE";
        // ONCE can be redeemed by one player in all, unlike XINSHOU888, which a second player may
        // still use. player02 takes it below, so player03 is refused.
        once["forevery"] = 0;
        boost::json::object old = codes[0].as_object();
        old["id"] = 11;
        old["code"] = "OLD";
        old["enableDay"] = 30;
        old["createTime"] = "2023-01-01 00:00:00";
        boost::json::object off = codes[0].as_object();
        off["id"] = 12;
        off["code"] = "OFF";
        off["state"] = 0;
        codes.push_back(once);
        codes.push_back(old);
        codes.push_back(off);
    });
    Start();
    auto low = WithRole("player01", "朱义封");
    EXPECT_EQ(low->Ask(Code("XINSHOU888")).code, 1);  // below the level codes need

    auto first = Ready("player02", "韩义公");
    EXPECT_TRUE(AskOk(*first, Code("ONCE")));
    auto client = Ready("player03", "程德谋");
    // Taken after all the preparations, since roles, levels and the redeemed ONCE alter the save
    // too.
    std::string before = SaveText();
    for (const char* code : {"", "NOSUCHCODE", "ONCE", "OLD", "OFF"}) {
        SocketMessage reply = client->Ask(Code(code));
        EXPECT_EQ(reply.code, 1) << code;
        EXPECT_FALSE(reply.msg.empty()) << code;
    }
    EXPECT_EQ(SaveText(), before);
}

TEST_F(ServerTest, BlockingKeepsTheWholeListOnThePlayerRecord) {
    UseRules({{"maxBlacks", 2}});
    Start();
    // Ids are given in the order the roles are made: 1, 2 and 3 here and 4 for player01. The bare
    // numbers below depend on that order.
    WithRole("player02", "孟获");
    WithRole("player03", "祝融");
    WithRole("player04", "兀突骨");
    MsgEnter entered;
    auto client = WithRole("player01", "孟节");
    // The new entry is made before the assignment drops the old connection.
    client = Entered("player01", &entered);

    // The raw answer is returned, so that one helper serves both for the list in its data and for
    // the code of a refusal.
    auto block = [&](int id) {
        MsgBlackFriend m;
        m.targetId = id;
        return client->Ask(m);
    };
    auto blocked = FromJson<MsgBlackFriend>(block(1).data);
    ASSERT_TRUE(blocked);
    ASSERT_EQ(blocked->blacks.size(), 1u);
    EXPECT_EQ(blocked->blacks[0], 1);
    // The friend page lists blocked players as links of state 2, without their secrets.
    ASSERT_EQ(blocked->friends.size(), 1u);
    EXPECT_EQ(blocked->friends[0]->state, 2);
    ASSERT_TRUE(blocked->friends[0]->friendData);
    EXPECT_EQ(blocked->friends[0]->friendData->nickName, "孟获");
    EXPECT_TRUE(blocked->friends[0]->friendData->token.empty());

    blocked = FromJson<MsgBlackFriend>(block(2).data);
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->blacks.size(), 2u);
    // Blocking again changes nothing and answers with the list.
    blocked = FromJson<MsgBlackFriend>(block(2).data);
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->blacks.size(), 2u);

    std::string before = SaveText();
    for (int id : {3, 4, 99}) EXPECT_EQ(block(id).code, 1) << id;  // full, oneself, nobody
    EXPECT_EQ(SaveText(), before);

    MsgGetUserInfo self;
    self.userId = 4;
    auto record = AskOk(*client, self);
    ASSERT_TRUE(record && record->user);
    // The answers carry the list as numbers, the player record as one comma-separated text.
    // Unblocking 1 must change both: the array to 2 alone, and the text from 1,2 to 2.
    EXPECT_EQ(record->user->blacks, "1,2");

    MsgResumeFriend resume;
    resume.targetId = 1;
    auto resumed = AskOk(*client, resume);
    ASSERT_TRUE(resumed);
    ASSERT_EQ(resumed->blacks.size(), 1u);
    EXPECT_EQ(resumed->blacks[0], 2);
    record = AskOk(*client, self);
    ASSERT_TRUE(record && record->user);
    EXPECT_EQ(record->user->blacks, "2");
}

}  // namespace
}  // namespace localserver::test
