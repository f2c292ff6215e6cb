// The native bridge: what it tells the native side, how its callbacks reach the central server (a
// scripted one, and the local server hosted in this process), and where the password is kept.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "ShellTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/net/UniHttp.h"
#include "localserver/LocalServer.h"
#include "shell/Config.h"
#include "shell/NativeSDK.h"
#include "shell/connections/GameSocket.h"

namespace scripts {
namespace {

using shell_test::LogLines;
using shell_test::PollUntil;
using shell_test::ScriptedHttp;
using shell_test::TempFolder;
using shell_test::UiRecorder;

// Gives each test a NativeSDK whose native side is a handful of lambdas: outward calls land in
// `calls`, the protected store is the `keyring` map, and quitting sets a flag. Traffic the other
// way starts with a static callback of the SDK, which asks the central server named in Config; the
// answer comes back over the bus as EventOnLogined and is collected in `logins`. Tests write to
// `config` and `prefs` directly, because the static functions read the player, the server and the
// stored values from there.
class NativeTest : public ::testing::Test {
public:
    NativeTest() {
        // Both subscriptions hang on `life`. A login failure goes into the recorder's list next to
        // the UI hooks, so one comparison can check the order of bus events and UI calls together.
        UniBus::On<BusEventType::EventOnLogined>(life,
                                                 [this](const MsgLogin& reply) { logins.push_back(reply); });
        UniBus::On<BusEventType::EventOnLoginFail>(life, [this] { rec.Note("loginFail"); });
        config.centerServerUrl = central.Url();
    }

    template <class Done>
    bool Run(Done&& done) {
        // UniHttp is built on the stepped clock, which does not move by itself, so each poll
        // pushes it on by 0.01 s while waiting for `done`.
        return PollUntil([this] { clock.Advance(0.01); }, done);
    }
    // Answers the next request to the scripted central server with `reply`; gives the request.
    std::optional<shell_test::HttpRequest> Answer(int status, std::string_view reply) {
        // An empty result means that no request was taken, and then nothing is sent back. Tests
        // assert on it before they read the method, target or body.
        std::optional<shell_test::HttpRequest> request = central.Take();
        if (request) central.Respond(status, reply);
        return request;
    }
    static std::string LoginReply(std::string_view token) {
        MsgLogin reply;
        reply.token = token;
        return ToJson(reply);
    }
    std::string PreferenceFile() {
        // Saves first, so that the text shows what is in memory now. A test that asks whether the
        // SDK saved on its own must read the file directly, since this call would do the saving
        // for it.
        prefs.Save();
        return engine::ReadFile(prefs.File()).value_or("");
    }
    // Fills in a player and a server but no guild, so a report made from it shows the guild fields
    // at their empty values. The diamond count is larger than 32 bits can hold, which would expose
    // a narrowing on the way to text.
    void ShowRole() {
        auto server = std::make_shared<DBServer>();
        server->id = 3;
        server->name = "洛阳";
        config.server = server;
        auto me = std::make_shared<DBUser>();
        me->nickName = "赵云";
        me->id = 42;
        me->level = 10;
        me->vip = 2;
        me->diamond = 1234567890123;
        me->createTime = "2024-01-02 03:04:05";
        me->sex = 1;
        me->fightPower = 999;
        config.me = me;
    }

    LogLines log;
    TempFolder folder;
    SteppedSchedule clock;
    UniBus bus;
    UniHttp http{clock};
    engine::Preferences prefs{folder.Path() / "preferences.json"};
    UiRecorder rec;
    Config config;
    ScriptedHttp central;
    std::vector<std::pair<std::string, NativeParams>> calls;
    // Stands in for the protected store. A key that was not stored reads as an empty string,
    // because the load hook uses operator[].
    std::map<std::string, std::string> keyring;
    bool quit = false;
    // Declared after `calls`, `keyring` and `quit`: members are destroyed in reverse order, so the
    // hooks, which write to those three through `this`, go before them.
    NativeSDK native{
        prefs, rec.ui,
        NativeSDK::Native{
            .call = [this](const std::string& m, const NativeParams& p) { calls.emplace_back(m, p); },
            .loadSecret = [this](const std::string& key) { return keyring[key]; },
            .storeSecret = [this](const std::string& key, const std::string& value) { keyring[key] = value; },
            .quit = [this] { quit = true; },
        }};
    // Declared after `bus`, so the subscriptions end while the bus still exists.
    Lifetime life;
    std::vector<MsgLogin> logins;
};

std::vector<std::string> Texts(const NativeParams& params) {
    std::vector<std::string> texts;
    // std::get throws when a value holds another type, so this also checks that each parameter
    // went out as text, numbers included.
    for (const NativeValue& v : params) texts.push_back(std::get<std::string>(v));
    return texts;
}

TEST_F(NativeTest, TheRoleReportAndThePaymentOrderCarryThePlayer) {
    ShowRole();
    NativeSDK::CreateRole();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "CreateRole");
    // The native side reads the report by position, so the whole order is fixed here. Without a
    // guild, places 7 and 8 are "0" and "". The creation time goes out as milliseconds since 1970
    // with the text read as UTC: 2024-01-02 03:04:05 is 1704164645 s, hence "1704164645000". Sex 1
    // becomes 男.
    EXPECT_EQ(Texts(calls[0].second),
              (std::vector<std::string>{"3", "洛阳", "赵云", "42", "10", "2", "1234567890123", "0", "",
                                        "1704164645000", "男", "999"}));

    config.me->guildId = 8;
    config.me->guildData = std::make_shared<DBGuild>();
    config.me->guildData->name = "桃园";
    config.me->sex = 2;
    NativeSDK::EnterGame();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].first, "EnterGame");
    std::vector<std::string> report = Texts(calls[1].second);
    // Only the places that the changes above affect are compared: guild id, guild name, and sex 2
    // as 女.
    EXPECT_EQ(report[7], "8");
    EXPECT_EQ(report[8], "桃园");
    EXPECT_EQ(report[10], "女");

    NativeSDK::Pay("7", "一堆元宝", 1, 6.5, 99);
    ASSERT_EQ(calls.size(), 3u);
    const NativeParams& order = calls[2].second;
    // A payment order is longer than the twelve-value role report and mixes types: the count stays
    // an integer and the price a double, while the last argument, passed as the number 99, goes
    // out as text. Texts would throw on this list.
    ASSERT_EQ(order.size(), 17u);
    EXPECT_EQ(order[13], NativeValue(std::string("一堆元宝")));
    EXPECT_EQ(order[14], NativeValue(1));
    EXPECT_EQ(order[15], NativeValue(6.5));
    EXPECT_EQ(order[16], NativeValue(std::string("99")));
}

TEST_F(NativeTest, EnteringTheGameSwallowsErrorsWhereCreatingARoleDoesNot) {
    // No role has been set yet, so building the report fails before anything reaches the native
    // side. EnterGame logs that and returns; CreateRole and Pay let the exception through to their
    // caller.
    NativeSDK::EnterGame();
    EXPECT_TRUE(calls.empty());
    EXPECT_GE(log.Errors(), 1) << "a report without a player is logged";
    EXPECT_THROW(NativeSDK::CreateRole(), std::runtime_error);
    EXPECT_THROW(NativeSDK::Pay("7", "x", 1, 1.0, 1), std::runtime_error);

    ShowRole();
    GameUi ui;
    // The static functions use the NativeSDK constructed last, so this one takes over from the
    // fixture's. With a player present the report can be built, and the failure now comes from the
    // native call itself.
    NativeSDK failing(prefs, ui, {.call = [](const std::string&, const NativeParams&) {
                          throw std::runtime_error("no such method");
                      }});
    EXPECT_NO_THROW(NativeSDK::EnterGame());
    EXPECT_THROW(NativeSDK::CreateRole(), std::runtime_error);

    NativeSDK detached(prefs, ui);
    EXPECT_NO_THROW(NativeSDK::CreateRole()) << "without a native side every outward call does nothing";
}

TEST_F(NativeTest, LoginRoadsPutEachIdIntoThePathAsOneEncodedSegment) {
    struct Row {
        const char* name;
        std::string callback;
        std::string arg;
        std::string method;
        std::string target;
        std::vector<std::string> secrets;
    };
    // The first row's id appears twice in its path. Encoding keeps "/", "?", "#" and "%" from
    // ending the segment or starting a query: "a/b?c#d%" becomes "a%2Fb%3Fc%23d%25". The channel
    // argument is cut at its first slash only, so "u 1/t?k/en" gives the user "u 1" and the token
    // "t?k/en", whose own slash is encoded. The phone token stays out of the path altogether.
    // `secrets` holds raw and encoded pieces that must not show up in the log.
    const std::vector<Row> rows = {
        {"QQ",
         "OnQQLogined",
         "a/b?c#d%",
         "GET",
         "/app/login/a%2Fb%3Fc%23d%25/a%2Fb%3Fc%23d%25",
         {"b?c#d", "a%2Fb"}},
        {"WeChat", "OnWXLogined", "wx/../t", "GET", "/app/LoginWX/wx%2F..%2Ft", {"wx/../t", "wx%2F"}},
        {"channel",
         "OnLogined",
         "u 1/t?k/en",
         "GET",
         "/app/LoginSDK/u%201/Linux/t%3Fk%2Fen",
         {"t?k", "t%3Fk"}},
        {"phone", "OnPhoneLogined", "ph-tok-77", "POST", "/app/LoginPhone", {"ph-tok-77"}},
    };
    for (const Row& row : rows) {
        // Emptied for each row, or the wait below would end at once on the previous row's reply.
        logins.clear();
        NativeSDK::Receive(row.callback, row.arg);
        std::optional<shell_test::HttpRequest> request = Answer(200, LoginReply("T-" + row.callback));
        ASSERT_TRUE(request) << row.name;
        EXPECT_EQ(request->method, row.method) << row.name;
        EXPECT_EQ(request->target, row.target) << row.name;
        ASSERT_TRUE(Run([&] { return !logins.empty(); })) << row.name;
        EXPECT_EQ(logins[0].token.str(), "T-" + row.callback) << row.name;
        for (const std::string& secret : row.secrets)
            EXPECT_FALSE(log.Contains(secret)) << row.name << ": " << secret;
    }
    EXPECT_TRUE(log.Contains("一键登录结果"));
    // The server's reply carries a token of its own, so the log may say that a result came but not
    // what it held.
    EXPECT_FALSE(log.Contains("T-OnPhoneLogined")) << "the reply's text is not logged";
}

TEST_F(NativeTest, APhoneLoginPostsItsTokenAsData) {
    NativeSDK::OnPhoneLogined("ph-tok");
    std::optional<shell_test::HttpRequest> request = Answer(200, LoginReply("T"));
    ASSERT_TRUE(request);
    EXPECT_EQ(boost::json::parse(request->body), boost::json::parse(R"({"data":"ph-tok"})"));
}

TEST_F(NativeTest, ALoginWithoutAReadableAnswerIsARefusalWithTheConnectionText) {
    struct Row {
        const char* name;
        int status;
        std::string body;
    };
    // One row fails by status, the other by a 200 whose JSON breaks off. Both must end as an
    // ordinary login message with code 1, so that listeners on the bus need no separate error
    // path.
    for (const Row& row :
         std::vector<Row>{{"a server error", 500, "oops"}, {"an unreadable reply", 200, "[1,2"}}) {
        logins.clear();
        NativeSDK::OnLogined("u/t");
        ASSERT_TRUE(Answer(row.status, row.body)) << row.name;
        ASSERT_TRUE(Run([&] { return !logins.empty(); })) << row.name;
        EXPECT_EQ(logins[0].code, 1) << row.name;
        EXPECT_EQ(logins[0].msg.str(), NativeSDK::kConnectFailed) << row.name;
    }

    logins.clear();
    config.centerServerUrl.clear();
    NativeSDK::OnQQLogined("qq123456");
    // The refusal is there without running the clock: with an empty address it is raised inside
    // the call itself, and no request is left in flight.
    ASSERT_EQ(logins.size(), 1u) << "without a central server nothing is asked";
    EXPECT_EQ(logins[0].code, 1);
    EXPECT_EQ(UniHttp::Running(), 0u);
}

TEST_F(NativeTest, AStorePurchaseIsConfirmedWithTheStoredServerAndOrder) {
    prefs.SetString("serverId", "3");
    prefs.SetString("orderId", "9");
    for (const char* cancelled : {"1001", "2000"}) {
        // Set again for each code, so that the "0" found afterwards must come from this very call.
        prefs.SetString("lastPayTime", "123");
        NativeSDK::OnIosPay(cancelled);
        EXPECT_EQ(prefs.GetString("lastPayTime"), "0") << cancelled;
        EXPECT_EQ(UniHttp::Running(), 0u) << cancelled << " sends nothing";
    }
    NativeSDK::OnIosPay("receipt-xyz");
    std::optional<shell_test::HttpRequest> request = Answer(200, "{}");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->target, "/app/IOSPayed");
    boost::json::value body = boost::json::parse(request->body);
    // `data` is a string that itself contains JSON, not a nested object, and it is compared as
    // text, so the order of the keys counts too.
    EXPECT_EQ(body.at("data").as_string(), R"({"token":"receipt-xyz","serverId":"3","orderId":"9"})");
}

TEST_F(NativeTest, TheOtherCallbacksAnswerByName) {
    EXPECT_EQ(NativeSDK::Receive("OnWXInstalled", std::nullopt), "true");
    prefs.SetString("lastPayTime", "123");
    NativeSDK::Receive("OnPayCancel", std::nullopt);
    EXPECT_EQ(prefs.GetString("lastPayTime"), "0");
    NativeSDK::Receive("OnLoginFail", std::nullopt);
    NativeSDK::Receive("OnLogout", std::nullopt);
    NativeSDK::Receive("OnAliPayed", "A1");
    EXPECT_TRUE(log.Contains("支付宝支付成功A1"));
    // An unknown name gives no value and logs an error instead of throwing. That differs from a
    // known callback's answer, such as the "true" above.
    EXPECT_EQ(NativeSDK::Receive("OnNoSuchThing", "x"), std::nullopt);
    EXPECT_GE(log.Errors(), 1);

    NativeSDK::Receive("OnQuit", std::nullopt);
    // The first entry came over the bus and the other two through UI hooks, in the order the
    // callbacks were received. Quitting has only asked its question so far.
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"loginFail", "logout", "confirm:确定要退出游戏吗?"}));
    EXPECT_TRUE(calls.empty()) << "nothing happens before the player confirms";
    ASSERT_TRUE(rec.confirmOk);
    // Plays the player's OK. Only then does the native side get "Quit" and the quit hook run.
    rec.confirmOk();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "Quit");
    EXPECT_TRUE(quit);
}

TEST_F(NativeTest, TheBackKeyAsksForTheQuitDialog) {
    engine::Engine engine;
    engine::Input& input = engine.Service<engine::Input>();
    // A frame without a key comes first, to show that Update alone does not ask for the dialog.
    engine.Step(1.0 / 60);
    NativeSDK::Update();
    EXPECT_TRUE(calls.empty());
    input.Push({.type = engine::InputEvent::Type::KeyDown, .key = 27});  // Escape
    // The key is pushed before the step and Update is called after it, since Update looks at the
    // input of the frame just stepped.
    engine.Step(1.0 / 60);
    NativeSDK::Update();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, "ShowQuitDialog");
}

TEST_F(NativeTest, ThePasswordLivesInTheProtectedStoreAndNeverInTheFile) {
    NativeSDK::SetPasswd("hunter22");
    EXPECT_EQ(keyring["passwd"], "hunter22");
    EXPECT_EQ(NativeSDK::Passwd(), "hunter22");
    EXPECT_EQ(PreferenceFile().find("hunter22"), std::string::npos);

    // A password that an older run left in the plain file moves into the store on the first read.
    keyring.clear();
    prefs.SetString("passwd", "oldSecret9");
    // Makes sure the plain password really is on disk; otherwise its absence later would prove
    // nothing.
    ASSERT_NE(PreferenceFile().find("oldSecret9"), std::string::npos);
    EXPECT_EQ(NativeSDK::Passwd(), "oldSecret9");
    EXPECT_EQ(keyring["passwd"], "oldSecret9");
    // Reads the file without PreferenceFile, which would save and so hide a move that had changed
    // only the memory.
    EXPECT_EQ(engine::ReadFile(prefs.File()).value_or("").find("oldSecret9"), std::string::npos)
        << "the file is rewritten at once";
    NativeSDK::SetPasswd("");
    EXPECT_EQ(NativeSDK::Passwd(), "");

    // Without a protected store the password lasts for the run only.
    GameUi ui;
    {
        // The inner scope ends this object and its remembered password with it. The next one
        // shares the same preferences, so its empty password shows that nothing was handed on
        // through them.
        NativeSDK memoryOnly(prefs, ui);
        NativeSDK::SetPasswd("inMemory1");
        EXPECT_EQ(NativeSDK::Passwd(), "inMemory1");
    }
    NativeSDK nextRun(prefs, ui);
    EXPECT_EQ(NativeSDK::Passwd(), "");
    EXPECT_EQ(PreferenceFile().find("inMemory1"), std::string::npos);
    EXPECT_FALSE(log.Contains("hunter22") || log.Contains("oldSecret9") || log.Contains("inMemory1"));
}

// ---- against the local server ---------------------------------------------------------------

TEST(NativeLocalServerTest, AChannelLoginLeadsANewPlayerToRoleCreation) {
    LogLines log;
    TempFolder folder;
    localserver::LocalServer server({.dataDir = folder.Path() / "server"});
    server.Start();

    SteppedSchedule clock;
    CountedSpinner spinner;
    UniBus bus;
    UniHttp http{clock};
    engine::Preferences prefs{folder.Path() / "preferences.json"};
    UiRecorder rec;
    Config config;
    config.centerServerUrl = server.CentralUrl();
    NativeSDK native(prefs, rec.ui);
    GameSocket game(clock, spinner, prefs, rec.ui);
    Lifetime life;
    std::optional<MsgLogin> login;
    UniBus::On<BusEventType::EventOnLogined>(life, [&](const MsgLogin& reply) { login = reply; });

    NativeSDK::OnLogined("desk0a1b2c3d/tok9z8y7x6w5v4u3t2s1r0q");
    // The server answers for real here, so the loop polls until its reply has come in through
    // UniHttp.
    ASSERT_TRUE(PollUntil([&] { clock.Advance(0.01); }, [&] { return login.has_value(); }));
    ASSERT_NE(login->code, 1) << login->msg.str();
    ASSERT_FALSE(login->token.empty());
    // The token from the central server has to be in Config before the game connection is opened,
    // as it ties the two logins together.
    config.token = login->token.str();

    GameSocket::Connect("127.0.0.1", server.GamePort());
    ASSERT_TRUE(PollUntil(
        [&] {
            // Nothing else in this test ticks the socket, so the loop does it by hand, and skips
            // it while there is none. Advancing by 0 moves no time on.
            if (auto s = GameSocket::socket()) s->Tick();
            clock.Advance(0);
        },
        [&] { return rec.Saw("create"); }));
    ASSERT_TRUE(config.me);
    EXPECT_EQ(config.me->state, 1);
    EXPECT_TRUE(config.setupHero) << "the entry reply carries the tuning";
    EXPECT_FALSE(log.Contains(login->token.str()));
    // The client leaves first, so that the server is not stopped under an open connection.
    GameSocket::Disconnect();
    server.Stop();
}

}  // namespace
}  // namespace scripts
