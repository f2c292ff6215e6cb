// The HTTP client against a scripted server on a real loopback connection, and on local files.
// The server answers from the test's own thread; callbacks come from pumping the stepped schedule.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "LoopbackPeers.h"
#include "NetTestSupport.h"
#include "framework/net/UniHttp.h"
#include "records/Records.h"

namespace scripts {
namespace {

using net_test::LogLines;
using net_test::PollUntil;

using Request = net_test::HttpRequest;
// A server that answers one connection at a time, as the test says.
using HttpPeer = net_test::ScriptedHttp;

// What a GET<T> callback received.
struct Got {
    bool called = false;
    std::optional<std::string> token;  // null: called with nothing
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        UniHttp::SetPostErrorToast([this](std::string_view text) { toasts.emplace_back(text); });
    }
    // Pumps until `done`, game time passing in steps of 10 ms.
    template <class Done>
    bool Run(Done&& done) {
        return PollUntil([this] { clock.Advance(0.01); }, done);
    }
    bool Settle() {
        return Run([] { return UniHttp::Running() == 0; });
    }
    void GetLogin(const std::string& url, Got& got) {
        UniHttp::Get<MsgLogin>(url, life, [&got](const MsgLogin* reply) {
            got.called = true;
            if (reply) got.token = reply->token.str();
        });
    }

    LogLines log;
    SteppedSchedule clock;
    UniHttp http{clock};
    Lifetime life;
    HttpPeer peer;
    std::vector<std::string> toasts;
};

TEST_F(HttpTest, AGetReadsTheReplyAsItsTypeAndLogsNoSecret) {
    Got got;
    const std::string account = UniHttp::EscapePathSegment("liu/bei?#");
    GetLogin(peer.Url("/login/" + account + "/pw-secret"), got);
    auto request = peer.Take();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->target, "/login/liu%2Fbei%3F%23/pw-secret");
    peer.Respond(200, R"({"code":0,"token":"tok-in-reply"})");
    ASSERT_TRUE(Run([&] { return got.called; }));
    EXPECT_EQ(got.token, "tok-in-reply");
    EXPECT_TRUE(log.Contains("http请求: http://127.0.0.1:" + std::to_string(peer.Port())));
    for (const char* secret : {"pw-secret", "liu", "tok-in-reply"})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

TEST_F(HttpTest, OnlyStatus200SucceedsAndTheMiddleStatusesSayNothing) {
    struct Row {
        int status;
        const char* body;
        bool called;
        std::optional<std::string> token;
        bool errorLogged;
    };
    const std::vector<Row> rows = {
        {200, R"({"token":"t"})", true, "t", false}, {200, "not json", true, std::nullopt, true},
        {200, "[1]", true, std::nullopt, true},      {201, R"({"token":"t"})", false, std::nullopt, false},
        {204, "", false, std::nullopt, false},       {301, "", false, std::nullopt, false},
        {399, "", false, std::nullopt, false},       {404, "missing", true, std::nullopt, true},
        {500, "broken", true, std::nullopt, true},
    };
    for (const Row& row : rows) {
        LogLines rowLog;
        Got got;
        GetLogin(peer.Url("/x"), got);
        ASSERT_TRUE(peer.Take()) << row.status;
        peer.Respond(row.status, row.body);
        ASSERT_TRUE(Settle()) << row.status;
        EXPECT_EQ(got.called, row.called) << row.status;
        EXPECT_EQ(got.token, row.token) << row.status;
        EXPECT_EQ(rowLog.Contains("http请求错误", engine::LogLevel::Error), row.errorLogged) << row.status;
        if (row.status == 200) {
            EXPECT_FALSE(rowLog.Contains(row.body)) << "a 200 reply's text stays out of the log";
        }
    }
}

TEST_F(HttpTest, APostWrapsItsTextAndAFailureOnlyToasts) {
    struct Row {
        std::optional<std::string> data;
        const char* sent;
        int status;
        bool called;
        bool toast;
    };
    const std::vector<Row> rows = {
        {"abc", R"({"data":"abc"})", 200, true, false},
        {"", R"({"data":""})", 200, true, false},
        {std::nullopt, R"({"data":null})", 200, true, false},
        {"引号\"", R"({"data":"引号\""})", 200, true, false},
        {"x", R"({"data":"x"})", 204, false, false},
        {"x", R"({"data":"x"})", 500, false, true},
    };
    for (const Row& row : rows) {
        toasts.clear();
        std::optional<std::string> reply;
        UniHttp::Post(peer.Url("/feedback"), row.data, life, [&](const std::string& text) { reply = text; });
        auto request = peer.Take();
        ASSERT_TRUE(request) << row.sent;
        EXPECT_EQ(request->method, "POST");
        EXPECT_EQ(request->body, row.sent);
        EXPECT_NE(request->headers.find("Content-Type: application/json"), std::string::npos);
        peer.Respond(row.status, "done");
        ASSERT_TRUE(Settle()) << row.sent;
        EXPECT_EQ(reply.has_value(), row.called) << row.sent;
        if (row.called) {
            EXPECT_EQ(*reply, "done");
        }
        EXPECT_EQ(toasts,
                  row.toast ? std::vector<std::string>{"posthttp请求错误"} : std::vector<std::string>{})
            << row.sent;
    }
}

TEST(HttpTimeoutTest, ASilentServerIsANetworkErrorAfterTheTimeOut) {
    SteppedSchedule clock;
    UniHttp http(clock, {.timeoutSeconds = 0.2});
    Lifetime life;
    HttpPeer peer;
    std::vector<std::string> toasts;
    UniHttp::SetPostErrorToast([&](std::string_view t) { toasts.emplace_back(t); });
    bool gotNothing = false;
    UniHttp::Get<MsgLogin>(peer.Url("/slow"), life, [&](const MsgLogin* r) { gotNothing = r == nullptr; });
    ASSERT_TRUE(peer.Take());
    EXPECT_TRUE(PollUntil([&] { clock.Advance(0.01); }, [&] { return UniHttp::Running() == 0; }));
    EXPECT_TRUE(gotNothing);
    peer.Close();

    UniHttp::Post(peer.Url("/slow"), "x", life, [](const std::string&) { ADD_FAILURE() << "no callback"; });
    ASSERT_TRUE(peer.Take());
    EXPECT_TRUE(PollUntil([&] { clock.Advance(0.01); }, [&] { return UniHttp::Running() == 0; }));
    EXPECT_EQ(toasts, std::vector<std::string>{"posthttp请求错误"});
}

TEST_F(HttpTest, ARefusedConnectionIsANetworkError) {
    std::string url;
    {
        HttpPeer gone;
        url = gone.Url("/x");
    }
    Got got;
    GetLogin(url, got);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(got.called);
    EXPECT_FALSE(got.token);
    EXPECT_TRUE(log.Contains("http请求错误", engine::LogLevel::Error));
}

TEST_F(HttpTest, ADownloadReportsRisingProgressUntilItEnds) {
    std::vector<std::pair<long long, float>> steps;
    std::optional<std::string> body;
    bool done = false;
    UniHttp::Download(
        peer.Url("/res/pages.ab"), life,
        [&](long long bytes, float part) { steps.emplace_back(bytes, part); },
        [&](const std::string* b) {
            done = true;
            if (b) body = *b;
        });
    ASSERT_TRUE(peer.Take());
    const std::string half(5000, 'a');
    peer.Head(200, 2 * half.size());
    peer.Write(half);
    ASSERT_TRUE(Run([&] { return !steps.empty() && steps.back().first == 5000; }));
    EXPECT_FLOAT_EQ(steps.back().second, 0.5f);
    EXPECT_FALSE(done);
    const std::size_t before = steps.size();
    peer.Write(std::string(half.size(), 'b'));
    peer.Close();
    ASSERT_TRUE(Run([&] { return done; }));
    const std::size_t atEnd = steps.size();
    clock.Advance(0.1);
    EXPECT_EQ(steps.size(), atEnd) << "no progress once it is done";
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, half + std::string(half.size(), 'b'));
    EXPECT_GE(atEnd, before);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i].first, steps[i - 1].first);
}

TEST_F(HttpTest, PlainPathsAreReadAsLocalFiles) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velkor-http-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "a b#c");
    const std::filesystem::path file = dir / "a b#c" / "updateInfo.json";
    std::ofstream(file) << R"({"appVersion":1.5})";

    std::optional<std::string> text;
    UniHttp::GetText(file.string(), life, [&](const std::string* t) { text = t ? *t : "nothing"; });
    std::optional<std::string> missing;
    UniHttp::Download((dir / "none").string(), life, nullptr,
                      [&](const std::string* t) { missing = t ? *t : "nothing"; });
    ASSERT_TRUE(Settle());
    EXPECT_EQ(text, R"({"appVersion":1.5})");
    EXPECT_EQ(missing, "nothing");
    std::filesystem::remove_all(dir);
}

TEST(HttpUrlTest, ResolvesEscapesAndLogsUrls) {
    for (const auto& [in, out] :
         std::vector<std::pair<std::string, std::string>>{{"/data/res/a.ab", "file:///data/res/a.ab"},
                                                          {"/data/a b%.ab", "file:///data/a%20b%25.ab"},
                                                          {"http://h:1/p", "http://h:1/p"},
                                                          {"https://h/p", "https://h/p"},
                                                          {"file:///x", "file:///x"}})
        EXPECT_EQ(UniHttp::ResolveUrl(in), out) << in;
    for (const auto& [in, out] :
         std::vector<std::pair<std::string, std::string>>{{"Az09-._~", "Az09-._~"},
                                                          {"a/b?c#d e%", "a%2Fb%3Fc%23d%20e%25"},
                                                          {"账号", "%E8%B4%A6%E5%8F%B7"},
                                                          {"", ""}})
        EXPECT_EQ(UniHttp::EscapePathSegment(in), out) << in;
    for (const auto& [in, out] :
         std::vector<std::pair<std::string, std::string>>{{"http://h:8080/login/acc/pw?x=1", "http://h:8080"},
                                                          {"https://user:pw@h/p", "https://h"},
                                                          {"http://h?token=1", "http://h"},
                                                          {"file:///home/me/x", "file://"}})
        EXPECT_EQ(UniHttp::UrlForLog(in), out) << in;
}

TEST_F(HttpTest, AGoneOwnerGetsNoCallback) {
    std::optional<Lifetime> page(std::in_place);
    bool called = false;
    UniHttp::Get<MsgLogin>(peer.Url("/x"), *page, [&](const MsgLogin*) { called = true; });
    ASSERT_TRUE(peer.Take());
    page.reset();
    peer.Respond(200, "{}");
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace scripts
