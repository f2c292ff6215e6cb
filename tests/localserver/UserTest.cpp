// The "user" and "hint" controllers.

#include "TestClient.h"

namespace localserver::test {
namespace {

using namespace scripts;

TEST_F(ServerTest, RoleCreationChecksTheNicknameSexAndFace) {
    Start();
    auto other = WithRole("player00", "周公瑾");
    auto client = Entered("player01");
    struct Case {
        const char* nickName;
        int sex;
        int face;
        int code;
    };
    const Case cases[] = {
        {"甲", 1, 4, 1},                  // too short
        {"一二三四五六七八九", 1, 4, 1},  // too long
        {"周 瑜", 1, 4, 1},               // a space
        {"ａｂ", 1, 4, 1},                // full-width letters
        {"周公瑾", 1, 4, 1},              // taken
        {"陆伯言", 1, 2, 1},              // a face of the other sex
        {"陆伯言", 2, 7, 1},              // no such sex
        {"陆伯言", 1, 5, 0},
        {"陆伯言二", 1, 5, 1},  // a second creation
    };
    for (const Case& c : cases) {
        MsgCreateUser create;
        create.nickName = c.nickName;
        create.sex = c.sex;
        create.face = c.face;
        SocketMessage reply = client->Ask(create);
        EXPECT_EQ(reply.code, c.code) << c.nickName << ": " << reply.msg.str();
        if (reply.code == 0) {
            auto m = FromJson<MsgCreateUser>(reply.data);
            ASSERT_TRUE(m && m->user);
            EXPECT_EQ(m->user->state, 0);
            EXPECT_EQ(m->user->nickName, c.nickName);
            EXPECT_FALSE(m->user->token.empty());
        }
    }
}

TEST_F(ServerTest, WithoutARoleOnlyTheCreationIsServed) {
    Start();
    auto client = Entered("player01");
    EXPECT_EQ(client->Ask(MsgGetMyInfo{}).code, 1);
}

TEST_F(ServerTest, HintsAnswerEveryAreaAndTheMainTask) {
    Start();
    auto client = WithRole("player01", "典韦");
    for (int type : {0, 7}) {
        MsgCheckHint ask;
        ask.type = type;
        SocketMessage reply = client->Ask(ask);
        ASSERT_EQ(reply.code, 0) << type;
        auto m = FromJson<MsgCheckHint>(reply.data);
        ASSERT_TRUE(m);
        ASSERT_TRUE(m->hintInfo.Find("首充隐藏")) << type;
        EXPECT_FALSE(*m->hintInfo.Find("首充隐藏"));
        EXPECT_TRUE(m->hintInfo.Find("酒馆"));
        EXPECT_FALSE(m->hintInfo.Find("全部"));
        ASSERT_TRUE(m->mainTask) << type;
        EXPECT_FALSE(m->mainTask->name.empty());
        EXPECT_EQ(m->progress, 1);  // the first task asks for lord level 2
    }
    MsgCheckHint bad;
    bad.type = 99;
    EXPECT_EQ(client->Ask(bad).code, 1);
}

TEST_F(ServerTest, PlayerInfoShowsOthersWithoutTheirToken) {
    Start();
    auto a = WithRole("player01", "许仲康");
    auto b = WithRole("player02", "夏侯元让");
    SocketMessage mine = a->Ask(MsgGetMyInfo{});
    ASSERT_EQ(mine.code, 0);
    EXPECT_FALSE(FromJson<MsgGetMyInfo>(mine.data)->round.empty());

    MsgEnter enterAgain;
    MsgGetUserInfo ask;
    ask.userId = 2;
    SocketMessage reply = a->Ask(ask);
    ASSERT_EQ(reply.code, 0) << reply.msg.str();
    auto m = FromJson<MsgGetUserInfo>(reply.data);
    ASSERT_TRUE(m && m->user);
    EXPECT_EQ(m->user->nickName, "夏侯元让");
    EXPECT_TRUE(m->user->token.empty());
    ask.userId = 99;
    EXPECT_EQ(a->Ask(ask).code, 1);
}

TEST_F(ServerTest, AVeteranStartsWithARole) {
    options_.veteran = true;
    Start();
    MsgEnter reply;
    auto client = Entered("player01", &reply);
    ASSERT_TRUE(reply.user);
    EXPECT_EQ(reply.user->state, 0);
    EXPECT_EQ(reply.user->level, 40);
    EXPECT_EQ(reply.user->vip, 5);
    EXPECT_FALSE(reply.user->nickName.empty());
    EXPECT_EQ(client->Ask(MsgGetMyInfo{}).code, 0);
}

}  // namespace
}  // namespace localserver::test
