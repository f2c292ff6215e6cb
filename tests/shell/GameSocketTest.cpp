// The game and world connections against scripted servers on real loopback connections. Game
// time is a stepped schedule; the servers answer from the test's own thread.

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "engine/platform/Preferences.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "shell/Config.h"
#include "shell/NativeSDK.h"
#include "shell/connections/GameSocket.h"
#include "shell/connections/WorldSocket.h"

namespace scripts {
namespace {

using shell_test::ClosedPort;
using shell_test::kSession;
using shell_test::LogLines;
using shell_test::PollUntil;
using shell_test::ScriptedServer;
using shell_test::TempFolder;
using shell_test::UiRecorder;

// The token goes into the config and must come back in both entry messages; TearDown then checks
// that the log never shows it.
constexpr std::string_view kToken = "tok-secret-9f8e7d";

// The id 42 reappears in the log line of a finished entry, and guild 5 is the starting value that
// the push table compares against. A non-zero `state` stands for an account that still has to
// create its role.
Ref<DBUser> User(int level, int state = 0) {
    auto user = std::make_shared<DBUser>();
    user->id = 42;
    user->nickName = "赵云";
    user->level = level;
    user->state = state;
    user->guildId = 5;
    return user;
}

// Fills the player and all six setup records, so a test can tell a reply that was stored whole
// from one that was stored in part.
MsgEnter EnterReply(const Ref<DBUser>& user) {
    MsgEnter reply;
    reply.user = user;
    reply.setup = std::make_shared<DBSetup>();
    reply.setupEquip = std::make_shared<DBSetupEquip>();
    reply.setupFight = std::make_shared<DBSetupFight>();
    reply.setupHero = std::make_shared<DBSetupHero>();
    reply.setupTrial = std::make_shared<DBSetupTrial>();
    reply.setupActivity = std::make_shared<DBSetupActivity>();
    return reply;
}

// Member order matters here: later members take references to earlier ones, such as the
// preferences to the folder and the sockets to the clock, spinner and recorder. They are destroyed
// in reverse, so the sockets go while what they refer to still exists. The constructor body runs
// after all members are built and may therefore use `life` and `config`.
class ConnectionTest : public ::testing::Test {
public:
    ConnectionTest() {
        // The wall clock reads `nowMs` through `this` on every call, so a test moves it by
        // changing that field. It is separate from `clock`, which drives delays and retries:
        // advancing one leaves the other where it is.
        helper.SetWallClock(
            {.utcMillis = [this] { return nowMs; }, .localOffsetMillis = [](std::int64_t) { return 0; }});
        // The subscription is lost whenever a failure clears the bus. A test that enters the city
        // again after that has to subscribe again.
        UniBus::On<BusEventType::EventEnterCity>(life, [this](bool freeCanvas) {
            rec.Note(std::string("enterCity:") + (freeCanvas ? "true" : "false"));
        });
        auto chosen = std::make_shared<DBServer>();
        chosen->id = 3;
        chosen->name = "洛阳";
        chosen->ip = "not-an-address";  // debug mode must pick the loopback address instead
        config.server = chosen;
        config.token = std::string(kToken);
    }
    // Runs after each test body while the log is still alive, so it covers whatever the test made
    // the sockets write, failures and retries included.
    void TearDown() override {
        for (std::string_view secret : {kSession, kToken, std::string_view("ABCDEFGHIJKLMNOP")})
            EXPECT_FALSE(log.Contains(secret)) << "the log shows " << secret << ":\n" << log.All();
    }

    // Steps both connections (one tick each) and the work due now, until `done`.
    template <class Done>
    bool Run(Done&& done) {
        // The step runs on the test's own thread, so socket handling and scheduled work never
        // overlap with the assertions.
        return PollUntil(
            [this] {
                // The socket is looked up anew on each step because a tick or a scheduled task may
                // replace or drop it. The local shared pointer keeps it alive until its own tick
                // returns.
                if (auto s = GameSocket::socket()) s->Tick();
                if (auto s = WorldSocket::socket()) s->Tick();
                // Advancing by zero runs what is already due without moving game time. However
                // long the polling takes, a 10 s retry cannot start until the test itself advances
                // the clock.
                clock.Advance(0);
            },
            done);
    }
    // Runs until the player has seen `what`.
    bool RunUntilSeen(std::string_view what) {
        // Earlier notes count too: if `what` is already recorded, the wait is met by the old note.
        // Tests that expect the same note a second time clear `rec.seen` first or compare counts.
        return Run([&] { return rec.Saw(what); });
    }
    // Sends the session id and runs until the socket has handled it (and sent its entry).
    bool Session(ScriptedServer& at, std::shared_ptr<UniSocket> (*which)()) {
        // `which` is the static accessor of either connection, so one helper serves both. It is
        // called on each poll and its result checked for null, since the socket may be gone.
        at.SessionId();
        return Run([&] {
            auto s = which();
            return s && s->HasSessionId();
        });
    }
    // Connects the game socket to `server` and answers its entry with a player of `level`.
    void Enter(ScriptedServer& at, int level = 10, int state = 0) {
        // The order is the protocol's: accept, session id, entry, reply. A failed ASSERT here
        // leaves only this helper, not the calling test, which then goes on and reports further
        // failures.
        GameSocket::Connect("127.0.0.1", at.Port());
        ASSERT_TRUE(at.Accept());
        ASSERT_TRUE(Session(at, &GameSocket::socket));
        Ref<MsgEnter> enter = at.ReadAs<MsgEnter>();
        ASSERT_TRUE(enter) << "the entry follows the session id";
        EXPECT_EQ(enter->token, kToken);
        at.Reply(EnterReply(User(level, state)));
        // The level doubles as the sign that this reply has been stored, so a test that enters
        // twice on one record should use a new level, as the reconnect test does with 11.
        ASSERT_TRUE(Run([&] { return config.me && config.me->level == level; }));
    }
    // Pushes `message` and then a reset notice, and runs until the reset's toast: by then the first
    // push has been handled, whatever it did.
    template <class M>
    void Push(const M& message) {
        // Call this only after StartWorking. Before that, pushes are held, the reset's toast would
        // not appear and the wait would run out.
        server.Reply(message);
        // Counted rather than looked up, because toasts of earlier calls stay in the recorder:
        // with two already seen, the wait ends at the third.
        const int resets = rec.Count("toast:系统已重置每日数据。");
        server.Reply(MsgReset{});
        ASSERT_TRUE(Run([&] { return rec.Count("toast:系统已重置每日数据。") > resets; }));
    }
    // Zero also means that there is no socket, so a wait for zero proves an answered request only
    // while the connection exists.
    std::size_t Pending() const {
        auto s = GameSocket::socket();
        return s ? s->PendingCount() : 0;
    }
    // The fallback "none" keeps three cases apart: never written, cleared ("0"), and a running
    // order (its start in milliseconds).
    std::string LastPayTime() const { return prefs.GetString("lastPayTime", "none"); }

    LogLines log;
    TempFolder folder;
    UniHelperState helper{7};
    std::int64_t nowMs = 1'700'000'000'000;
    SteppedSchedule clock;
    CountedSpinner spinner;
    UniBus bus;
    engine::Preferences prefs{folder.Path() / "preferences.json"};
    UiRecorder rec;
    Config config;
    // Declared before `native`, whose callback appends to it.
    std::vector<std::pair<std::string, NativeParams>> nativeCalls;
    NativeSDK native{prefs, rec.ui,
                     NativeSDK::Native{.call = [this](const std::string& method, const NativeParams& params) {
                         nativeCalls.emplace_back(method, params);
                     }}};
    GameSocket game{clock, spinner, prefs, rec.ui};
    WorldSocket world{clock, spinner, rec.ui};
    // Declared after the bus and the recorder, so the subscriptions tied to it end before either
    // of them is destroyed.
    Lifetime life;
    ScriptedServer server;
};

// ---- the game connection --------------------------------------------------------------------

TEST_F(ConnectionTest, EntersOnEverySessionIdAndStoresTheReplyWhole) {
    // The exact list in the next check also proves that nothing else, such as a toast, was shown
    // on the way in.
    Enter(server, 10);
    EXPECT_EQ(rec.seen, std::vector<std::string>{"enterCity:false"});
    EXPECT_TRUE(config.setup && config.setupEquip && config.setupFight && config.setupHero &&
                config.setupTrial && config.setupActivity);
    EXPECT_EQ(spinner.Count(), 0);
    EXPECT_TRUE(log.Contains("42   已登入服务器"));

    // A drop in the city: a toast, one retry 10 s later, and the entry again on the new session id.
    Ref<DBUser> before = config.me;
    // `before` still holds the old record, so its address cannot be reused and the later pointer
    // comparison really tells a new record from a patched one.
    server.Drop();
    ASSERT_TRUE(RunUntilSeen("toast:已经和服务端断开连接，系统即将重新连接。"));
    // The polling above left game time at the moment of the drop, so this step alone brings the
    // retry due.
    clock.Advance(10);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Session(server, &GameSocket::socket));
    ASSERT_TRUE(server.ReadAs<MsgEnter>());
    // Level 11 differs from the first entry's 10, so the wait below cannot be met by the old
    // record.
    server.Reply(EnterReply(User(11)));
    ASSERT_TRUE(Run([&] { return config.me->level == 11; }));
    EXPECT_NE(config.me, before) << "the player record is replaced, not patched";
    EXPECT_FALSE(rec.Saw("scene:login"));
}

TEST_F(ConnectionTest, ANewAccountGetsRoleCreationInsteadOfTheCity) {
    // State 1 leads to role creation. Comparing the whole list shows that the city was not entered
    // as well.
    Enter(server, 1, 1);
    EXPECT_EQ(rec.seen, std::vector<std::string>{"create"});
}

TEST_F(ConnectionTest, ConnectClosesTheOldConnectionFirst) {
    Enter(server);
    std::shared_ptr<UniSocket> old = GameSocket::socket();
    // Taken once the first connection has registered its handlers. If connecting again added them
    // a second time, each push would be handled twice and the count below would grow.
    const std::size_t receivers = UniBus::Count();

    ScriptedServer second;
    GameSocket::Connect("127.0.0.1", second.Port());
    EXPECT_EQ(old->State(), SocketState::Closed);
    EXPECT_TRUE(server.Closed()) << "the old connection is closed, not left running beside the new one";
    ASSERT_TRUE(second.Accept());
    ASSERT_TRUE(Session(second, &GameSocket::socket));
    ASSERT_TRUE(second.ReadAs<MsgEnter>());
    EXPECT_EQ(UniBus::Count(), receivers) << "registered once";
    // 15 s is well past the 10 s retry delay, so a retry left over from the old socket would have
    // shown itself by now.
    clock.Advance(15);
    EXPECT_FALSE(rec.Saw("toast:已经和服务端断开连接，系统即将重新连接。"))
        << "the old socket raised no retry";
}

TEST_F(ConnectionTest, AFailedFirstConnectToastsAndLeavesTheWorldAlone) {
    GameSocket::Connect("127.0.0.1", ClosedPort());
    ASSERT_TRUE(RunUntilSeen("toast:服务器连接失败。"));
    EXPECT_EQ(spinner.Count(), 0);
    EXPECT_FALSE(rec.Saw("scene:city"));
    ASSERT_NE(GameSocket::socket(), nullptr) << "the player can tap enter again";
}

TEST_F(ConnectionTest, AFailedRetrySendsThePlayerBackToTheLoginScene) {
    Enter(server);
    server.Drop();
    // The listener has to stop before the clock moves, or the retry would find a server and
    // succeed.
    server.StopListening();
    ASSERT_TRUE(RunUntilSeen("toast:已经和服务端断开连接，系统即将重新连接。"));
    clock.Advance(10);
    // The emptied token marks the point where the login is given up; the delays below are measured
    // from here.
    ASSERT_TRUE(Run([&] { return config.token.empty(); }));
    EXPECT_EQ(UniBus::Count(), 0u) << "the bus is cleared";
    // Game time since the failure is 0.4 s here, 0.6 s after the next step and 3.1 s after the
    // last. The scene change therefore falls between the first two, and the dialog has come by the
    // third, once the login scene is there to show it.
    clock.Advance(0.4);
    EXPECT_FALSE(rec.Saw("scene:login"));
    clock.Advance(0.2);
    EXPECT_TRUE(rec.Saw("scene:login"));
    clock.Advance(2.5);
    EXPECT_TRUE(rec.Saw("dialog:服务器连接失败，请稍后重新登录。"));
}

TEST_F(ConnectionTest, AnotherLoginOrAnUpgradeClosesTheConnectionAndReturnsToLogin) {
    struct Row {
        const char* name;
        std::function<void(ScriptedServer&)> push;
        std::string dialog;
    };
    const std::vector<Row> rows = {
        {"another login", [](ScriptedServer& s) { s.Reply(MsgOtherLogin{}); },
         "系统检测到您的帐号在别处登录，如果不是本人操作,请立即修改登录密码。"},
        {"an upgrade", [](ScriptedServer& s) { s.Reply(MsgSysUpgrade{.text = "服务器维护中"}); },
         "服务器维护中"},
    };
    for (const Row& row : rows) {
        rec.seen.clear();
        // The row before emptied the token, and the entry is checked against it.
        config.token = std::string(kToken);
        Enter(server);
        GameSocket::StartWorking();
        row.push(server);
        // Here the socket is dropped altogether, unlike after a failed first connect, where it
        // remains for another attempt.
        ASSERT_TRUE(Run([&] { return GameSocket::socket() == nullptr; })) << row.name;
        EXPECT_TRUE(config.token.empty()) << row.name;
        EXPECT_TRUE(server.Closed()) << row.name;
        // Long enough for both the delayed scene change and the dialog after it. The list then
        // checks their order and that no retry toast came between.
        clock.Advance(3);
        EXPECT_EQ(rec.seen,
                  (std::vector<std::string>{"enterCity:false", "scene:login", "dialog:" + row.dialog}))
            << row.name;
        // Returning to login cleared the bus, and with it the fixture's subscription. Without this
        // line the next row would miss its "enterCity:false".
        UniBus::On<BusEventType::EventEnterCity>(life, [this](bool) { rec.Note("enterCity:false"); });
    }
}

TEST_F(ConnectionTest, PushesAreHeldUntilTheCityStartsWorking) {
    Enter(server);
    server.Reply(MsgReset{});
    // The push has arrived but waits in the socket, which is what makes the missing toast below
    // meaningful.
    ASSERT_TRUE(Run([] { return GameSocket::socket()->HeldCount() == 1; }));
    EXPECT_FALSE(rec.Saw("toast:系统已重置每日数据。"));
    // The held push is handled inside this call: the toast is checked without another tick.
    GameSocket::StartWorking();
    EXPECT_TRUE(rec.Saw("toast:系统已重置每日数据。"));
}

TEST_F(ConnectionTest, GameWidePushesReachThePlayer) {
    struct Row {
        const char* name;
        std::function<void(ConnectionTest&)> push;
        std::vector<std::string> seen;
        int guildId;
    };
    // Kind 1 is shown as a running notice, kind 2 is not.
    auto chat = [](int kind) {
        MsgChat c;
        c.kind = kind;
        c.content = "天下大赦";
        return c;
    };
    // The player in the message has level 12, which is the number expected in "updateMyInfo:12".
    // Item rewards add a further note with their count.
    auto payed = [](bool items) {
        MsgPayed p;
        p.goods = std::make_shared<DBPayGoods>();
        p.goods->name = "月卡";
        p.user = User(12);
        if (items) p.items.push_back(std::make_shared<DropItem>());
        return p;
    };
    const std::vector<Row> rows = {
        {"a system line", [&](ConnectionTest& t) { t.Push(chat(1)); }, {"notice:天下大赦"}, 5},
        {"a world line", [&](ConnectionTest& t) { t.Push(chat(2)); }, {}, 5},
        {"a system line while summoning",
         [&](ConnectionTest& t) {
             // While this page is open the notice is suppressed. The list is emptied after the
             // push so that later rows start without open pages.
             t.rec.openPages = {"PageCall"};
             t.Push(chat(1));
             t.rec.openPages.clear();
         },
         {},
         5},
        {"kicked out",
         [](ConnectionTest& t) { t.Push(MsgKickOutGuild{}); },
         {"toast:您已经被请离了联盟。"},
         0},
        {"alliance dissolved",
         [](ConnectionTest& t) { t.Push(MsgDeleteGuild{}); },
         {"toast:您所在的联盟已经解散。"},
         0},
        {"joined",
         [](ConnectionTest& t) { t.Push(MsgJoinGuild{.guildId = 9, .name = "桃园"}); },
         {"toast:您已加入了联盟桃园。"},
         9},
        {"paid without items",
         [&](ConnectionTest& t) { t.Push(payed(false)); },
         {"toast:购买的月卡已领取。", "updateMyInfo:12"},
         5},
        {"paid with items",
         [&](ConnectionTest& t) { t.Push(payed(true)); },
         {"toast:购买的月卡已领取。", "updateMyInfo:12", "items:1"},
         5},
    };
    Enter(server);
    GameSocket::StartWorking();
    for (const Row& row : rows) {
        rec.seen.clear();
        // Being kicked out sets the guild to 0 and joining sets it to 9, so each row starts again
        // from 5.
        config.me->guildId = 5;
        row.push(*this);
        std::vector<std::string> expected = row.seen;
        // `Push` ends with a reset notice, so its toast closes the list of each row, even where
        // the push itself shows nothing.
        expected.emplace_back("toast:系统已重置每日数据。");
        EXPECT_EQ(rec.seen, expected) << row.name;
        EXPECT_EQ(config.me->guildId, row.guildId) << row.name;
    }
}

TEST_F(ConnectionTest, ATimedOfferOpensAtOnceOrAfterThreeSeconds) {
    Enter(server);
    GameSocket::StartWorking();
    // `lessTime` is the number in the recorded gift note, which tells the two offers apart. With
    // `showDialog` false the offer opens without a delay; with true it is still closed at 2.8 s
    // and open at 3.1 s.
    Push(MsgShowDirectGift{.lessTime = 1, .showDialog = false});
    clock.Advance(0);
    EXPECT_TRUE(rec.Saw("gift:1"));
    Push(MsgShowDirectGift{.lessTime = 2, .showDialog = true});
    clock.Advance(2.8);
    EXPECT_FALSE(rec.Saw("gift:2"));
    clock.Advance(0.3);
    EXPECT_TRUE(rec.Saw("gift:2"));
}

TEST_F(ConnectionTest, ABlackListedAccountIsLoggedOutAndToldWhy) {
    Enter(server);
    GameSocket::StartWorking();
    // `Push` returns only after the reset that follows, so the connection still handles messages
    // after the logout.
    Push(MsgAccountBlack{});
    EXPECT_TRUE(rec.Saw("logout"));
    clock.Advance(3);
    EXPECT_TRUE(rec.Saw("dialog:你的账号已经被系统列入黑名单，如有疑问请联系官方客服咨询。"));
}

TEST_F(ConnectionTest, TheSharedRequestsOpenWhatTheyAskFor) {
    Enter(server);
    GameSocket::GetUserInfo(77);
    Ref<MsgGetUserInfo> ask = server.ReadAs<MsgGetUserInfo>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->userId, 77);
    MsgGetUserInfo info;
    info.user = User(30);
    // One hero gives the "/1" in the expected note.
    info.heros.push_back(std::make_shared<DBUserHero>());
    server.Reply(info);
    ASSERT_TRUE(RunUntilSeen("userInfo:赵云/1"));

    // Stays empty until the reply has gone over the bus, so the wait cannot mistake a default
    // value for an answer.
    std::optional<int> hinted;
    UniBus::On<BusEventType::EventFuncHint>(life,
                                            [&](const MsgCheckHint& reply) { hinted = reply.progress; });
    GameSocket::CheckHint(HintType::任务);
    Ref<MsgCheckHint> hint = server.ReadAs<MsgCheckHint>();
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->type, 4);
    server.Reply(MsgCheckHint{.type = 4, .progress = 3});
    ASSERT_TRUE(Run([&] { return hinted.has_value(); }));
    EXPECT_EQ(*hinted, 3);

    GameSocket::AddFriend(8);
    Ref<MsgRequestFriend> friendRequest = server.ReadAs<MsgRequestFriend>();
    ASSERT_TRUE(friendRequest);
    EXPECT_EQ(friendRequest->targetId, 8);
    // The two requests before were answered and no longer count, which leaves the friend request
    // alone.
    EXPECT_EQ(Pending(), 1u) << "sent without a callback, it still waits for its reply";
}

TEST_F(ConnectionTest, AHintPollBeforeTheSessionIdWaitsForTheNextOne) {
    GameSocket::Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Run([] {
        auto s = GameSocket::socket();
        return s && s->State() == SocketState::AwaitingSessionId;
    }));
    // The poll is dropped, not queued: the first message the server reads after the session id is
    // the entry.
    GameSocket::CheckHint(HintType::全部);
    EXPECT_FALSE(log.Contains("尚未连接", engine::LogLevel::Warn)) << "no error for an expected gap";
    ASSERT_TRUE(Session(server, &GameSocket::socket));
    Ref<MsgEnter> enter = server.ReadAs<MsgEnter>();
    ASSERT_TRUE(enter) << "the entry is the first message";
    server.Reply(EnterReply(User(10, 0)));
    ASSERT_TRUE(Run([&] { return config.me != nullptr; }));
    GameSocket::CheckHint(HintType::全部);
    EXPECT_TRUE(server.ReadAs<MsgCheckHint>()) << "once the session is there, polls go out";
}

TEST_F(ConnectionTest, ServerErrorsAreLoggedAndToastedByEachRegisteredConnection) {
    Enter(server);
    // No hint was requested, so the error reaches the player without a pending request to match
    // it.
    server.Refuse<MsgCheckHint>("体力不足");
    ASSERT_TRUE(RunUntilSeen("toast:体力不足"));
    EXPECT_TRUE(log.Contains("服务器返回错误消息:   体力不足"));

    // The connection fails, but its handlers stay registered. The next refusal is therefore
    // toasted twice, once by the game connection and once by the world's.
    WorldSocket::Connect("127.0.0.1", ClosedPort());
    ASSERT_TRUE(RunUntilSeen("scene:city"));
    rec.seen.clear();
    server.Refuse<MsgCheckHint>("冷却中");
    ASSERT_TRUE(Run([&] { return rec.Count("toast:冷却中") == 2; }));
}

// ---- purchases ------------------------------------------------------------------------------

MsgPay Order(int price) {
    // The price decides what follows the reply: 30 goes on to the native payment, 0 starts none.
    MsgPay reply;
    reply.goodsId = 7;
    reply.order = std::make_shared<DBUserPayRecord>();
    reply.order->id = 99;
    reply.order->goodsId = 7;
    reply.order->goodsName = "一堆元宝";
    reply.order->price = price;
    return reply;
}

TEST_F(ConnectionTest, APricedOrderGoesToTheNativePayment) {
    Enter(server);
    GameSocket::Pay(7);
    Ref<MsgPay> ask = server.ReadAs<MsgPay>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->goodsId, 7);
    // The guard is written when the order is sent, before any reply, and holds the wall clock's
    // milliseconds.
    EXPECT_EQ(LastPayTime(), std::to_string(nowMs));
    server.Reply(Order(30));
    ASSERT_TRUE(Run([&] { return !nativeCalls.empty(); }));
    const auto& [method, params] = nativeCalls.back();
    EXPECT_EQ(method, "Pay");
    ASSERT_EQ(params.size(), 17u);
    // The first parameter is the id of the chosen server from the fixture, as text. The types
    // matter as much as the values, since a number passed as text would not compare equal.
    EXPECT_EQ(params[0], NativeValue(std::string("3")));
    EXPECT_EQ(params[12], NativeValue(std::string("7")));
    EXPECT_EQ(params[13], NativeValue(std::string("一堆元宝")));
    EXPECT_EQ(params[14], NativeValue(1)) << "the count is an integer";
    EXPECT_EQ(params[15], NativeValue(30.0)) << "the price is a double";
    EXPECT_EQ(params[16], NativeValue(std::string("99"))) << "the order id is text";
}

TEST_F(ConnectionTest, OneOrderAtATimeUntilItEndsOrExpires) {
    Enter(server);
    GameSocket::StartWorking();
    // Tells whether an order really went out by the growth of the pending count, so a refused
    // order gives false.
    auto order = [&] {
        const std::size_t before = Pending();
        GameSocket::Pay(7);
        return Pending() > before;
    };
    const std::string refused = "toast:有订单进行中,请等待上一个订单完成";

    ASSERT_TRUE(order());
    ASSERT_TRUE(server.ReadAs<MsgPay>());
    server.Reply(Order(0));
    ASSERT_TRUE(Run([&] { return Pending() == 0; }));
    EXPECT_TRUE(nativeCalls.empty()) << "a free order starts no payment";
    // The limit is exact: 29,999 ms after the order a new one is refused, and at 30,000 ms it is
    // accepted. The refused attempt does not renew the guard, or the single millisecond added
    // below would not be enough.
    nowMs += 29'999;
    EXPECT_FALSE(order()) << "the guard stays until it expires";
    EXPECT_EQ(rec.Count(refused), 1);
    nowMs += 1;
    ASSERT_TRUE(order()) << "30 s after the last order";
    ASSERT_TRUE(server.ReadAs<MsgPay>());

    server.Refuse<MsgPay>("商品已下架");
    ASSERT_TRUE(Run([&] { return Pending() == 0; }));
    EXPECT_EQ(LastPayTime(), "0") << "a failed order clears the guard";
    // The wall clock has not moved since the last order, so only the cleared guard can let this
    // one through.
    ASSERT_TRUE(order());
    ASSERT_TRUE(server.ReadAs<MsgPay>());
    server.Reply(Order(30));
    ASSERT_TRUE(Run([&] { return Pending() == 0; }));
    // The reply has come, but a priced order is still open until its delivery, so the guard holds.
    EXPECT_FALSE(order());

    Push(MsgPayed{.goods = std::make_shared<DBPayGoods>()});
    EXPECT_EQ(LastPayTime(), "0") << "the delivery clears the guard";
    EXPECT_TRUE(order());
}

TEST_F(ConnectionTest, WhiteModeAndAMissingConnectionSendNoOrder) {
    // No connection is ever made in this test; white mode is checked first and stops the order
    // before the guard is written.
    config.whiteMode = true;
    GameSocket::Pay(7);
    EXPECT_EQ(rec.seen, std::vector<std::string>{"toast:暂未开放"});
    EXPECT_EQ(LastPayTime(), "none") << "the guard is untouched";

    config.whiteMode = false;
    GameSocket::Pay(7);
    EXPECT_EQ(LastPayTime(), std::to_string(nowMs));
    // The failure of the unsent order arrives as scheduled work, not inside `Pay`. That is why the
    // guard still shows the time just before this step.
    clock.Advance(0);
    EXPECT_EQ(LastPayTime(), "0") << "an order that cannot be sent has ended";
}

// ---- the world connection -------------------------------------------------------------------

TEST_F(ConnectionTest, TheWorldEntersAtTheLoopbackInDebugModeAndPushesPassAtOnce) {
    config.debugMode = true;
    // The chosen server's address is unusable, so a successful accept proves that debug mode went
    // to the loopback address with this port.
    config.server->worldPort = std::to_string(server.Port());
    std::vector<int> moves;
    UniBus::On<MsgWorldUserMove>(life, [&](const MsgWorldUserMove& m) { moves.push_back(m.userId); });

    WorldSocket::ConnectToChosenServer();
    ASSERT_TRUE(server.Accept());
    // A push in the same read as the session id.
    server.UseKey(kSession);
    // One write carries both frames, so the push is already in the buffer when the session id is
    // handled. It must neither be lost nor held back.
    server.Write(ScriptedServer::SessionFrame() +
                 shell_test::Envelope("world", "MsgWorldUserMove", 0, std::nullopt,
                                      ToJson(MsgWorldUserMove{.userId = 6})) +
                 '\0');
    ASSERT_TRUE(Run([&] { return !moves.empty(); })) << "no StartWorking needed";
    EXPECT_EQ(moves, std::vector<int>{6});
    // The entry still goes out, even though a push was handled right behind the session id.
    Ref<MsgWorldUserEnter> enter = server.ReadAs<MsgWorldUserEnter>();
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->token, kToken);

    MsgWorldUserEnter reply;
    // Two players in the reply give the "world:2" awaited below.
    reply.users.push_back(std::make_shared<DBUserWorld>());
    reply.users.push_back(std::make_shared<DBUserWorld>());
    server.Reply(reply);
    ASSERT_TRUE(RunUntilSeen("world:2"));
    EXPECT_TRUE(log.Contains("已登入世界服务器"));
}

TEST_F(ConnectionTest, WorldFailuresGoBackToTheCityAndGameEventsDoNot) {
    // The game connection's failure moves nobody out of the world.
    GameSocket::Connect("127.0.0.1", ClosedPort());
    ASSERT_TRUE(RunUntilSeen("toast:服务器连接失败。"));
    EXPECT_FALSE(rec.Saw("scene:city"));

    rec.seen.clear();
    WorldSocket::Connect("127.0.0.1", ClosedPort());
    ASSERT_TRUE(RunUntilSeen("scene:city"));
    EXPECT_FALSE(rec.Saw("toast:服务器连接失败。")) << "the world's failure is not the game's";
    // After a failed first connect the toast is still missing 0.9 s after the scene change and
    // there at 1.1 s. After a failed retry, further down, the same check lies at 1.9 and 2.1 s.
    clock.Advance(0.9);
    EXPECT_FALSE(rec.Saw("toast:连接世界服务端失败。"));
    clock.Advance(0.2);
    EXPECT_TRUE(rec.Saw("toast:连接世界服务端失败。"));

    // A drop, then a failed retry: back to the city, the toast 2 s later.
    rec.seen.clear();
    WorldSocket::Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Session(server, &WorldSocket::socket));
    ASSERT_TRUE(server.ReadAs<MsgWorldUserEnter>());
    server.Drop();
    // With the listener gone, the retry 10 s later has to fail.
    server.StopListening();
    ASSERT_TRUE(RunUntilSeen("toast:和世界服务端断开连接，系统即将重新连接。"));
    clock.Advance(10);
    ASSERT_TRUE(RunUntilSeen("scene:city"));
    clock.Advance(1.9);
    EXPECT_FALSE(rec.Saw("toast:连接世界服务端失败。"));
    clock.Advance(0.2);
    EXPECT_TRUE(rec.Saw("toast:连接世界服务端失败。"));
    EXPECT_FALSE(rec.Saw("scene:login")) << "a world failure never ends the game";
}

// A refused entry on a connection that stays leaves no world to play in: back to the city, the
// toast 1 s later.
TEST_F(ConnectionTest, ARefusedWorldEntryGoesBackToTheCity) {
    WorldSocket::Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Session(server, &WorldSocket::socket));
    ASSERT_TRUE(server.ReadAs<MsgWorldUserEnter>());
    // The connection itself stays up; only the entry is turned down, so the way back to the city
    // cannot come from a drop.
    server.Refuse<MsgWorldUserEnter>("服务器繁忙，请稍后再试。");
    ASSERT_TRUE(RunUntilSeen("scene:city"));
    clock.Advance(1.1);
    EXPECT_TRUE(rec.Saw("toast:连接世界服务端失败。"));
}

TEST_F(ConnectionTest, EnteringTheWorldAgainMakesANewSocketAndRegistersOnce) {
    WorldSocket::Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(server.Accept());
    // Holding the first socket lets its state be read after the disconnect, and keeps its address
    // from being reused, so the later comparison really shows a new object.
    std::shared_ptr<UniSocket> first = WorldSocket::socket();
    const std::size_t receivers = UniBus::Count();
    WorldSocket::Disconnect();
    EXPECT_EQ(WorldSocket::socket(), nullptr);
    EXPECT_EQ(first->State(), SocketState::Closed);

    WorldSocket::Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(server.Accept());
    EXPECT_NE(WorldSocket::socket(), first);
    // Handlers registered on the first entry outlive the disconnect and are not added again.
    EXPECT_EQ(UniBus::Count(), receivers);
}

}  // namespace
}  // namespace scripts
