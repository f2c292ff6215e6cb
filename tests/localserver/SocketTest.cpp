// The game and world servers over real loopback sockets: the session id, entering, the order of
// replies, bad frames, refusals and pushes.

#include "TestClient.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Runs the game and world servers in-process and judges them by the frames that come back over
// real sockets. A client first reads its session id, because frames are enciphered with it, then
// presents a login token in MsgEnter before other requests are served. Replies are read in arrival
// order, so a test can prove that nothing else was sent just by asking a question and seeing its
// answer come next. A closed connection marks garbage or a replaced login, while an ordinary
// refusal leaves the socket usable.
TEST_F(ServerTest, EnterAnswersTheWholeUserAndTheSixTuningRecords) {
    Start();
    auto login = Login("player01", "secret123");
    RawClient client(server_->GamePort());
    ASSERT_TRUE(client.ReadSessionId());
    EXPECT_GE(client.sessionId().size(), 21u);

    MsgEnter enter;
    enter.token = login.token;
    SocketMessage reply = client.Ask(enter);
    EXPECT_EQ(reply.controller, "user");
    EXPECT_EQ(reply.action, "MsgEnter");
    EXPECT_EQ(reply.code, 0);
    // Success leaves msg null and fills data. A refusal is the reverse: a text in msg and null
    // data.
    EXPECT_TRUE(reply.msg.IsNull());
    auto m = FromJson<MsgEnter>(reply.data);
    ASSERT_TRUE(m && m->user);
    EXPECT_TRUE(m->setup && m->setupEquip && m->setupFight && m->setupHero && m->setupTrial &&
                m->setupActivity);
    const DBUser& user = *m->user;
    EXPECT_EQ(user.state, 1);
    EXPECT_EQ(user.token, login.token);
    EXPECT_EQ(user.createTime.size(), 19u) << user.createTime.str();
    EXPECT_GT(user.nextLevelExp, 0);
    EXPECT_GE(user.face, 1);
    EXPECT_LE(user.face, 6);
    EXPECT_FALSE(user.blacks.IsNull());
}

TEST_F(ServerTest, EachConnectionGetsItsOwnSessionId) {
    Start();
    // One client per server, so the ids must differ across the two listeners as well as within
    // one.
    RawClient a(server_->GamePort()), b(server_->WorldPort());
    ASSERT_TRUE(a.ReadSessionId());
    ASSERT_TRUE(b.ReadSessionId());
    EXPECT_NE(a.sessionId(), b.sessionId());
}

// A game and a world connection may leave from one client port; a host watching the traffic
// must still see two connections, each with its own counts.
TEST_F(ServerTest, ConnectionsFromOnePortToBothDoorsAreCountedApart) {
    Start();
    // The second argument is the client's own port, and 0 lets the system pick a free one. The
    // world client then binds to that same port, which TCP permits because the server ports
    // differ.
    RawClient game(server_->GamePort(), 0);
    ASSERT_TRUE(game.ReadSessionId());
    RawClient world(server_->WorldPort(), game.LocalPort());
    // Without this check the lookups below could miss for a reason that has nothing to do with the
    // server's counting.
    ASSERT_EQ(world.LocalPort(), game.LocalPort());
    ASSERT_TRUE(world.ReadSessionId());

    // Read only after both session ids have arrived, so both connections are known to exist and to
    // have been written to.
    std::map<ConnectionEnds, ConnectionCounts> served = server_->Connections();
    ASSERT_EQ(served.size(), 2u);
    for (unsigned short door : {server_->GamePort(), server_->WorldPort()}) {
        auto it = served.find({.serverPort = door, .clientPort = game.LocalPort()});
        ASSERT_NE(it, served.end()) << door;
        // Neither client has sent a byte yet, so anything read here would belong to some other
        // connection.
        EXPECT_EQ(it->second.read, 0u);
        EXPECT_GT(it->second.written, 0u);  // the session id
    }
}

TEST_F(ServerTest, SplitAndJoinedFramesAreAnsweredOnceEachInOrder) {
    Start();
    auto login = Login("player01", "secret123");
    RawClient client(server_->GamePort());
    ASSERT_TRUE(client.ReadSessionId());

    MsgEnter enter;
    enter.token = login.token;
    // TCP keeps no message boundaries, so the server has to gather single bytes until a frame is
    // whole. It must answer once, not once per write.
    for (char byte : client.FrameOf(enter)) client.Write(std::string_view(&byte, 1));
    auto first = client.Envelope();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->action, "MsgEnter");
    EXPECT_EQ(first->code, 0);

    MsgCreateUser create;
    create.nickName = "赵子龙";
    create.sex = 1;
    create.face = 5;
    MsgUpdateGuideIndex guide;
    guide.index = 3;
    MsgCheckNotify notify;
    // The opposite case: three frames in one write. The server must go on to the frames left in
    // its buffer after the first, and answer them in the order sent.
    client.Write(client.FrameOf(create) + client.FrameOf(guide) + client.FrameOf(notify));
    for (const char* action : {"MsgCreateUser", "MsgUpdateGuideIndex", "MsgCheckNotify"}) {
        auto reply = client.Envelope();
        ASSERT_TRUE(reply) << action;
        EXPECT_EQ(reply->action, action);
        EXPECT_EQ(reply->code, 0) << reply->msg.str();
        EXPECT_FALSE(reply->data.empty());
    }
}

TEST_F(ServerTest, GarbageCostsOnlyItsSenderTheConnection) {
    Start();
    auto good = WithRole("player01", "关云长");
    RawClient bad(server_->GamePort());
    ASSERT_TRUE(bad.ReadSessionId());
    // The text has 19 characters and the added NUL makes 20 bytes. The explicit length and the
    // append keep the NUL as part of the data.
    bad.Write(std::string("this is not a frame", 19) + '\0');
    EXPECT_TRUE(bad.Closed());

    // A frame enciphered with another connection's key is garbage too.
    RawClient stranger(server_->GamePort());
    ASSERT_TRUE(stranger.ReadSessionId());
    stranger.Write(good->FrameOf(MsgCheckNotify{}));
    EXPECT_TRUE(stranger.Closed());

    // Asked last, after both bad connections were closed, to show that a client that had already
    // entered is still served.
    SocketMessage reply = good->Ask(MsgCheckNotify{});
    EXPECT_EQ(reply.code, 0);
}

TEST_F(ServerTest, RefusalsHaveCodeOneAChineseTextAndNoData) {
    Start();
    RawClient client(server_->GamePort());
    ASSERT_TRUE(client.ReadSessionId());

    struct Case {
        const char* name;
        std::string frame;
        const char* action;
    };
    // These envelopes are filled by hand, since an action that names no message has no type to
    // pass to FrameOf. ClientFrame then enciphers them with this client's session id.
    SocketMessage unknown;
    unknown.controller = "hero";
    unknown.action = "MsgGetHeros";
    unknown.data = ToJson(MsgGetHeros{});
    SocketMessage noClass;
    noClass.controller = "user";
    noClass.action = "MsgNoSuchThing";
    noClass.data = "{}";
    MsgEnter badToken;
    badToken.token = "not-a-token";
    const Case cases[] = {
        {"a request before the entry", client.FrameOf(MsgCheckNotify{}), "MsgCheckNotify"},
        {"an entry with an unknown token", client.FrameOf(badToken), "MsgEnter"},
        {"a message without a handler", ClientFrame(unknown, client.sessionId()), "MsgGetHeros"},
        {"an action that names no message", ClientFrame(noClass, client.sessionId()), "MsgNoSuchThing"},
    };
    // All four cases share one connection, so each later reply also proves that the refusal before
    // it did not close the socket.
    for (const Case& c : cases) {
        client.Write(c.frame);
        auto reply = client.Envelope();
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(reply->action, c.action) << c.name;
        EXPECT_EQ(reply->code, 1) << c.name;
        EXPECT_TRUE(reply->data.IsNull()) << c.name;
        // Chinese: the text starts with a character of three UTF-8 bytes.
        ASSERT_FALSE(reply->msg.empty()) << c.name;
        // The lead byte of a three-byte character has the bits 1110xxxx. For example, 赵 starts
        // with 0xE8, and 0xE8 & 0xF0 is 0xE0, while an ASCII letter such as 'n' (0x6E) gives 0x60
        // and fails.
        EXPECT_EQ(static_cast<unsigned char>(reply->msg.str()[0]) & 0xF0, 0xE0)
            << c.name << ": " << reply->msg.str();
    }
}

TEST_F(ServerTest, UnhandledRequestsNameWhatIsMissing) {
    Start();
    // This client has entered, so the refusal cannot come from the entry check. The text must
    // quote controller and action joined by a slash.
    auto client = WithRole("player01", "张翼德");
    SocketMessage reply = client->Ask(MsgSysUpgrade{});  // a push, never a request
    EXPECT_EQ(reply.code, 1);
    EXPECT_NE(reply.msg.str().find("system/MsgSysUpgrade"), std::string::npos) << reply.msg.str();
}

TEST_F(ServerTest, ASecondLoginEndsTheOlderConnectionWithOtherLogin) {
    Start();
    auto first = WithRole("player01", "马孟起");
    auto login = Login("player01", "secret123");
    SocketMessage entered;
    auto second = EnterWith(login.token, &entered);
    EXPECT_EQ(entered.code, 0);

    // The push is read before the close is checked: the older client must still receive the reason
    // before its socket ends.
    auto push = first->Envelope();
    ASSERT_TRUE(push);
    EXPECT_EQ(push->action, "MsgOtherLogin");
    EXPECT_EQ(push->code, 0);
    EXPECT_TRUE(first->Closed());
    // The newer login's token is the one that counts now.
    EXPECT_EQ(second->Ask(MsgCheckNotify{}).code, 0);
}

TEST_F(ServerTest, TheSameTokenEntersAgainAfterADrop) {
    Start();
    auto login = Login("player01", "secret123");
    for (int round = 0; round < 2; ++round) {
        SocketMessage entered;
        // The client goes out of scope at the end of each round, which drops the connection. The
        // second round enters with the same token and no new login.
        auto client = EnterWith(login.token, &entered);
        EXPECT_EQ(entered.code, 0) << round;
    }
}

TEST_F(ServerTest, TheWorldServerChecksTheTokenFirst) {
    Start();
    // Creates the role whose name the world server must give back below.
    auto game = WithRole("player01", "黄汉升");
    auto login = Login("player01", "secret123");
    RawClient world(server_->WorldPort());
    ASSERT_TRUE(world.ReadSessionId());
    MsgWorldUserMove move;
    // A move before the world entry is refused, yet the connection stays open for the entry that
    // follows.
    EXPECT_EQ(world.Ask(move).code, 1);
    MsgWorldUserEnter enter;
    enter.token = login.token;
    SocketMessage reply = world.Ask(enter);
    ASSERT_EQ(reply.code, 0) << reply.msg.str();
    auto m = FromJson<MsgWorldUserEnter>(reply.data);
    ASSERT_TRUE(m && m->user);
    EXPECT_EQ(m->user->nickName, "黄汉升");
    // Game messages are not served on the world server's socket.
    EXPECT_EQ(world.Ask(MsgCheckNotify{}).code, 1);
}

TEST_F(ServerTest, TimerPushesReachEnteredPlayersAtAMeasuredPace) {
    // Here the ticker speaks every second, and pushes are at least 2.5 s apart.
    UseRules({{"tickerIntervalSeconds", 1}, {"pushIntervalMillis", 2500}});
    Start();
    auto player = WithRole("player01", "魏文长");
    RawClient stranger(server_->GamePort());
    ASSERT_TRUE(stranger.ReadSessionId());
    // Moves the server's clock by hand and waits until the step is done, so the test needs no
    // sleeping. A failed ASSERT inside a lambda leaves only the lambda, not the test.
    auto step = [&](int millis) {
        ASSERT_EQ(server_->Advance(millis).wait_for(kWait), std::future_status::ready);
    };

    // Clock at 1000 ms: the first ticker line is due and no earlier push holds it back.
    step(1000);
    auto line = player->Envelope();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->action, "MsgChat");
    auto chat = FromJson<MsgChat>(line->data);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->kind, 1);
    EXPECT_FALSE(chat->content.empty());

    // The second line is held back: the reply to a later request comes first.
    step(1000);
    EXPECT_EQ(player->Ask(MsgCheckNotify{}).action, "MsgCheckNotify");
    // Clock at 3500 ms, exactly 2500 after the push at 1000, so the held line may go. At 2000 only
    // 1000 ms had passed.
    step(1500);
    auto held = player->Envelope();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->action, "MsgChat");
    // The ticker was due again at 3000 ms, but only one line may leave now, so the next frame has
    // to be this reply.
    EXPECT_EQ(player->Ask(MsgCheckNotify{}).action, "MsgCheckNotify");

    // A connection that has not entered hears none of it.
    EXPECT_EQ(stranger.Ask(MsgEnter{}).action, "MsgEnter");
}

}  // namespace
}  // namespace localserver::test
