// Chat lines: who hears them, the checks, and the world channel's wait.

#include "TestClient.h"
#include "records/SocialMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Checks who hears a chat line and which lines are refused. The speaker's request is answered with
// the line itself, its sender filled in, while the hearers get it as a pushed MsgChat that the
// tests read with Envelope. Kind 2 is the world channel, 3 the alliance and 4 a private line.
// SetUp has the server running before a test begins, so tests make their roles at once, and the
// ids 1 and 2 follow the order in which the roles were made.
class ChatTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        UseRules({{"tickerIntervalSeconds", 0}});
        Start();
    }
    static MsgChat Line(int kind, const std::string& content, int targetId = 0) {
        MsgChat m;
        m.kind = kind;
        m.content = content;
        m.targetId = targetId;
        return m;
    }
    // Builds a line of a known length in characters. Forty times 汉 is 120 bytes in UTF-8 and is
    // accepted, so the limit of 40 counts characters and not bytes.
    static std::string Repeat(const std::string& piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += piece;
        return out;
    }
    // True when the next frame is the answer to a request sent now, not a push waiting before it.
    static bool NothingWaiting(RawClient& client) {
        // Frames arrive in order, so a waiting push would be read in place of the answer and show
        // its own action.
        return client.Ask(MsgCheckNotify{}).action == "MsgCheckNotify";
    }
    void Step(int millis) { ASSERT_EQ(server_->Advance(millis).wait_for(kWait), std::future_status::ready); }
};

TEST_F(ChatTest, AWorldLineReachesTheOthersButNotItsSpeakerNorWhoBlockedIt) {
    auto speaker = WithRole("player01", "刘玄德");
    auto hearer = WithRole("player02", "孙仲谋");
    auto blocker = WithRole("player03", "曹孟德");
    MsgBlackFriend block;
    // The speaker, who made the first role in this save.
    block.targetId = 1;
    ASSERT_EQ(blocker->Ask(block).code, 0);

    auto reply = AskOk(*speaker, Line(2, "天下英雄，唯使君与操耳"));
    ASSERT_TRUE(reply && reply->sender);
    EXPECT_EQ(reply->kind, 2);
    EXPECT_EQ(reply->content, "天下英雄，唯使君与操耳");
    EXPECT_EQ(reply->sender->nickName, "刘玄德");
    // The sender's record also goes out to other players, so it must not carry the token. The
    // pushed copy is checked in the same way.
    EXPECT_TRUE(reply->sender->token.empty());

    auto push = hearer->Envelope();
    ASSERT_TRUE(push);
    EXPECT_EQ(push->action, "MsgChat");
    auto heard = FromJson<MsgChat>(push->data);
    ASSERT_TRUE(heard && heard->sender);
    EXPECT_EQ(heard->kind, 2);
    EXPECT_EQ(heard->content, "天下英雄，唯使君与操耳");
    EXPECT_EQ(heard->sender->id, 1);
    EXPECT_TRUE(heard->sender->token.empty());

    // Asked after the hearer has the push, when the line has gone out. A stray copy for the
    // speaker or the blocker would come before these answers.
    EXPECT_TRUE(NothingWaiting(*speaker));
    EXPECT_TRUE(NothingWaiting(*blocker));
}

TEST_F(ChatTest, TheWorldChannelMakesASpeakerWait) {
    auto speaker = WithRole("player01", "刘玄德");
    ASSERT_EQ(speaker->Ask(Line(2, "第一句")).code, 0);
    // The wait is 30 seconds, so at 29 one second is left, as the refusal says. One more second is
    // then enough, which shows that the refused line did not start the wait again.
    Step(29'000);
    SocketMessage early = speaker->Ask(Line(2, "第二句"));
    EXPECT_EQ(early.code, 1);
    EXPECT_EQ(early.msg, "距离下次世界频道发言还有1秒。");
    Step(1'000);
    EXPECT_EQ(speaker->Ask(Line(2, "第二句")).code, 0);
}

TEST_F(ChatTest, APrivateLineReachesOnlyItsPartner) {
    auto speaker = WithRole("player01", "刘玄德");
    auto partner = WithRole("player02", "孙仲谋");
    auto other = WithRole("player03", "曹孟德");
    auto reply = AskOk(*speaker, Line(4, "借荆州一用", 2));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->targetId, 2);
    auto push = partner->Envelope();
    ASSERT_TRUE(push);
    auto heard = FromJson<MsgChat>(push->data);
    ASSERT_TRUE(heard && heard->sender);
    EXPECT_EQ(heard->kind, 4);
    EXPECT_EQ(heard->sender->id, 1);
    EXPECT_TRUE(NothingWaiting(*other));
    EXPECT_TRUE(NothingWaiting(*speaker));
}

TEST_F(ChatTest, LinesThatCannotBeSaidAreRefused) {
    WithRole("player01", "刘玄德");
    WithRole("player02", "孙仲谋");
    // The edit changes nothing and is made for its restart. The second player still exists under
    // id 2 but is offline, while id 99 belongs to nobody.
    EditSave([](SaveFile&) {});  // after the restart only the speaker comes back online
    auto speaker = Entered("player01");
    struct Case {
        const char* name;
        MsgChat line;
    };
    const Case cases[] = {
        {"an empty line", Line(2, "")},
        {"41 characters", Line(2, Repeat("汉", 41))},
        {"a system line", Line(1, "公告")},
        {"no such channel", Line(9, "你好")},
        {"the alliance without one", Line(3, "你好")},
        {"a private line to an offline player", Line(4, "你好", 2)},
        {"a private line to nobody", Line(4, "你好", 99)},
        {"a private line to oneself", Line(4, "你好", 1)},
    };
    std::string before = SaveText();
    // The refused world lines must not start the channel's wait either, or the good line at the
    // end would be turned away.
    for (const Case& c : cases) EXPECT_EQ(speaker->Ask(c.line).code, 1) << c.name;
    EXPECT_EQ(SaveText(), before);
    // 40 characters are fine.
    EXPECT_EQ(speaker->Ask(Line(2, Repeat("汉", 40))).code, 0);
}

TEST_F(ChatTest, AnAllianceLineReachesTheAllianceOnly) {
    WithRole("player01", "刘玄德");
    WithRole("player02", "关云长");
    WithRole("player03", "孙仲谋");
    EditSave([](SaveFile& save) {
        // Membership is written straight into the save, and the test founds no alliance: a shared
        // guildId is enough for the line to be passed on.
        PlayerIn(save, "刘玄德").user->guildId = 7;
        PlayerIn(save, "关云长").user->guildId = 7;
        PlayerIn(save, "孙仲谋").user->guildId = 8;
    });
    auto speaker = Entered("player01");
    auto brother = Entered("player02");
    auto rival = Entered("player03");
    ASSERT_EQ(speaker->Ask(Line(3, "桃园结义")).code, 0);
    auto push = brother->Envelope();
    ASSERT_TRUE(push);
    EXPECT_EQ(push->action, "MsgChat");
    // The brother already has his copy by now, so a line that leaked to the other alliance would
    // be found here.
    EXPECT_TRUE(NothingWaiting(*rival));
}

}  // namespace
}  // namespace localserver::test
