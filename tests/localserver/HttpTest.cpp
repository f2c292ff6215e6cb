// The central and update servers over real HTTP.

#include "TestClient.h"

namespace localserver::test {
namespace {

using namespace scripts;
namespace http = boost::beast::http;

// The text goes in as one string field, so JSON passed here is escaped and travels as text inside
// JSON, not as a nested object. An empty text gives {"data":""}, which the enter route still
// accepts as a body.
std::string Posted(const std::string& text) {
    boost::json::object body;
    body["data"] = text;
    return boost::json::serialize(body);
}

TEST_F(ServerTest, TheFirstLoginCreatesTheAccountAndAWrongPasswordIsRefused) {
    Start();
    MsgLogin first = Login("player01", "secret123");
    EXPECT_EQ(first.code, 0);
    EXPECT_TRUE(first.msg.IsNull());
    EXPECT_FALSE(first.token.empty());
    ASSERT_TRUE(first.account && first.setup);
    EXPECT_EQ(first.account->userName, "player01");
    EXPECT_EQ(first.account->passwd, "secret123");
    EXPECT_EQ(first.serverGroups.size(), 2u);
    EXPECT_EQ(first.notifys.size(), 2u);
    ASSERT_FALSE(first.servers.empty());
    for (const auto& server : first.servers) {
        EXPECT_EQ(server->port.str(), std::to_string(server_->GamePort()));
        EXPECT_EQ(server->worldPort.str(), std::to_string(server_->WorldPort()));
    }

    MsgLogin again = Login("player01", "secret123");
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.account->id, first.account->id);
    // The equal id shows that the same account was found again; the token is fresh for this login.
    EXPECT_NE(again.token, first.token);

    MsgLogin wrong = Login("player01", "secret124");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_FALSE(wrong.msg.empty());
    EXPECT_TRUE(wrong.token.IsNull());

    // The save keeps no password and no token.
    std::ifstream in(options_.dataDir / "save.json");
    // The empty second iterator stands for the end of the stream, so the whole file is read. Both
    // searches then run over the raw text, whatever field a secret might sit in.
    std::string save((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(save.find("secret123"), std::string::npos);
    EXPECT_EQ(save.find(again.token.str()), std::string::npos);
}

TEST_F(ServerTest, ServersShowEveryLoadMark) {
    Start();
    MsgLogin login = Login("player01", "secret123");
    bool closed = false, green = false, yellow = false, red = false;
    for (const auto& s : login.servers) {
        // Closed is judged before any count, and red before yellow: with marks at, say, 100 and
        // 200, a server of 250 users would pass the yellow test as well, and red would never be
        // seen.
        if (s->closed == 1)
            closed = true;
        else if (s->userCount >= login.setup->serverRedCount)
            red = true;
        else if (s->userCount >= login.setup->serverYellowCount)
            yellow = true;
        else
            green = true;
    }
    EXPECT_TRUE(closed && green && yellow && red);
}

TEST_F(ServerTest, LoginRoadsCheckTheirInputAndTheirProof) {
    Start();
    struct Case {
        const char* name;
        std::string target;
        int code;
    };
    // The rows run in order against one server. The first channel login ties u1001 to tok-1, which
    // the next two rows rely on: the same token gets in, another is refused.
    const Case cases[] = {
        {"a short account", "/app/login/abc/secret123", 1},
        {"a password with a mark", "/app/login/player02/secret_12", 1},
        {"a percent-encoded account", "/app/login/a%40b.cd%5F/secret123", 0},
        {"a bad escape", "/app/login/player03/secret%zz", 0 /* not reached: status 400 */},
        {"a channel login", "/app/LoginSDK/u1001/Linux/tok-1", 0},
        {"the same channel user with its token", "/app/LoginSDK/u1001/Linux/tok-1", 0},
        {"the same channel user with another token", "/app/LoginSDK/u1001/Linux/tok-2", 1},
        {"a WeChat code", "/app/LoginWX/code77", 0},
        {"an unknown route", "/app/nothing", 1},
    };
    for (const Case& c : cases) {
        HttpReply reply = HttpCall(server_->HttpPort(), c.target);
        // This row is answered by the HTTP status alone, so there is no login answer to parse. The
        // name is a plain char pointer, hence the std::string for a comparison by content.
        if (std::string(c.name) == "a bad escape") {
            EXPECT_EQ(reply.status, 400) << c.name;
            continue;
        }
        // Refused logins still come with status 200; the code in the body tells them apart, and so
        // it does for the unknown route.
        EXPECT_EQ(reply.status, 200) << c.name;
        auto login = FromJson<MsgLogin>(reply.body);
        ASSERT_TRUE(login) << c.name;
        EXPECT_EQ(login->code, c.code) << c.name << ": " << login->msg.str();
    }
    // %40 stands for @ and %5F for _, so this is the account of the encoded row above, now under
    // its plain name.
    EXPECT_EQ(Login("a@b.cd_", "secret123").code, 0);

    HttpReply phone =
        HttpCall(server_->HttpPort(), "/app/LoginPhone", http::verb::post, Posted("phone-token-9"));
    EXPECT_EQ(phone.status, 200);
    EXPECT_EQ(FromJson<MsgLogin>(phone.body)->code, 0);
    HttpReply notPosted = HttpCall(server_->HttpPort(), "/app/LoginPhone", http::verb::post, "phone-token-9");
    EXPECT_EQ(FromJson<MsgLogin>(notPosted.body)->code, 1);
}

TEST_F(ServerTest, EnterFeedbackAndReceiptsAreAnswered) {
    Start();
    MsgLogin login = Login("player01", "secret123");
    // Whatever the route, only the code is read from the answer. A body that does not parse gives
    // -1, which matches neither expected code.
    auto post = [&](const std::string& target, const std::string& body) {
        HttpReply reply = HttpCall(server_->HttpPort(), target, http::verb::post, body);
        EXPECT_EQ(reply.status, 200) << target;
        auto answer = FromJson<MsgLogin>(reply.body);
        return answer ? answer->code : -1;
    };
    EXPECT_EQ(post("/app/enter/" + login.token.str() + "/4", Posted("")), 0);
    EXPECT_EQ(post("/app/enter/bad-token/4", Posted("")), 1);
    MsgFeedBack feedback;
    feedback.userId = 1;
    feedback.title = "建议";
    feedback.content = "多些武将";
    // The feedback is JSON inside the JSON body, so it is encoded twice.
    EXPECT_EQ(post("/app/FeedBack", Posted(ToJson(feedback))), 0);
    feedback.title = "";
    EXPECT_EQ(post("/app/FeedBack", Posted(ToJson(feedback))), 1);
    EXPECT_EQ(post("/app/IOSPayed", Posted(R"({"token":"r","serverId":"4","orderId":"9"})")), 0);

    // The entered server is the one preselected next time.
    EXPECT_EQ(Login("player01", "secret123").serverId, 4);
}

TEST_F(ServerTest, TheUpdateServerServesItsFolderAndNothingOutside) {
    std::filesystem::path update = folder_ / "update";
    std::filesystem::create_directories(update / "sub");
    std::ofstream(update / "updateInfo.json") << R"({"appVersion":1,"resVersion":2,"fileInfos":[]})";
    std::ofstream(update / "pages.pagehero.ab") << "bundle bytes";
    std::ofstream(update / "sub" / "inner.ab") << "inner";
    // A real file just above the served folder, so a path that climbs out would find something to
    // send.
    std::ofstream(folder_ / "secret.txt") << "outside";
    std::filesystem::create_symlink(folder_ / "secret.txt", update / "link.ab");
    options_.updateDir = update;
    Start();

    struct Case {
        const char* target;
        int status;
        const char* body;
    };
    // Leaving the folder is 403, a name not found inside it 404. %2E is a dot and %2F a slash, so
    // sub%2F..%2F..%2Fsecret.txt means sub/../../secret.txt: into sub, back to update, then out to
    // the file beside it. The link lies inside the folder but points outside, and is refused as
    // well.
    const Case cases[] = {
        {"/update//android/updateInfo.json", 200, R"({"appVersion":1,"resVersion":2,"fileInfos":[]})"},
        {"/update/android/pages.pagehero.ab", 200, "bundle bytes"},
        {"/update/android/sub/inner.ab", 200, "inner"},
        {"/update/android/missing.ab", 404, nullptr},
        {"/update/android/../secret.txt", 403, nullptr},
        {"/update/android/%2E%2E/secret.txt", 403, nullptr},
        {"/update/android/sub%2F..%2F..%2Fsecret.txt", 403, nullptr},
        {"/update/android//tmp/secret.txt", 403, nullptr},
        {"/update/android/link.ab", 403, nullptr},
        {"/update/ios/pages.pagehero.ab", 404, nullptr},
    };
    for (const Case& c : cases) {
        HttpReply reply = HttpCall(server_->HttpPort(), c.target);
        EXPECT_EQ(reply.status, c.status) << c.target;
        if (c.body) {
            EXPECT_EQ(reply.body, c.body) << c.target;
            EXPECT_EQ(reply.contentLength, std::string(c.body).size()) << c.target;
        }
    }
}

}  // namespace
}  // namespace localserver::test
