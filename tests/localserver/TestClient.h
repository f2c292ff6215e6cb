#pragma once
// What the local server's tests talk to it with: a raw socket client that reads the session id
// and enciphers its frames as the game client does, a small HTTP client, and a fixture that
// hosts a server on a fresh folder. Every wait is bounded; nothing sleeps.

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "localserver/LocalServer.h"
#include "localserver/Log.h"
#include "localserver/ServerRecords.h"
#include "localserver/Wire.h"
#include "records/Records.h"

namespace localserver::test {

inline constexpr auto kWait = std::chrono::seconds(5);

// A connection to the game or world server, playing the client's side of the frames.
class RawClient {
public:
    explicit RawClient(unsigned short port) : socket_(io_) {
        boost::system::error_code ec;
        socket_.connect({boost::asio::ip::make_address_v4("127.0.0.1"), port}, ec);
        EXPECT_FALSE(ec) << ec.message();
    }

    // Connects from the given local port (0: any), which other clients made so may share.
    RawClient(unsigned short port, unsigned short from) : socket_(io_) {
        boost::system::error_code ec;
        const auto loopback = boost::asio::ip::make_address_v4("127.0.0.1");
        socket_.open(boost::asio::ip::tcp::v4(), ec);
        socket_.set_option(boost::asio::socket_base::reuse_address(true), ec);
        socket_.bind({loopback, from}, ec);
        EXPECT_FALSE(ec) << ec.message();
        socket_.connect({loopback, port}, ec);
        EXPECT_FALSE(ec) << ec.message();
    }

    unsigned short LocalPort() const {
        boost::system::error_code ec;
        return socket_.local_endpoint(ec).port();
    }

    // The next frame's text without its NUL, or nothing when the connection ended or stayed
    // silent past the wait.
    std::optional<std::string> Frame() {
        std::optional<std::string> frame;
        io_.restart();
        lastError_ = {};
        boost::asio::async_read_until(
            socket_, buffer_, '\0', [&](boost::system::error_code ec, std::size_t n) {
                lastError_ = ec;
                if (ec) return;
                std::string text(
                    boost::asio::buffers_begin(buffer_.data()),
                    boost::asio::buffers_begin(buffer_.data()) + static_cast<std::ptrdiff_t>(n - 1));
                buffer_.consume(n);
                frame = std::move(text);
            });
        io_.run_for(kWait);
        if (!io_.stopped()) {
            socket_.cancel();
            io_.run();
        }
        return frame;
    }

    std::optional<scripts::SocketMessage> Envelope() {
        auto frame = Frame();
        if (!frame) return std::nullopt;
        auto envelope = scripts::FromJson<scripts::SocketMessage>(*frame);
        if (!envelope) return std::nullopt;
        return *envelope;
    }

    // Reads the session-id frame; false when it is not one.
    bool ReadSessionId() {
        auto e = Envelope();
        if (!e || e->controller != "server" || e->action != "OnSessionId") return false;
        sessionId_ = e->msg.str();
        return true;
    }
    const std::string& sessionId() const { return sessionId_; }

    // The frame that the client would send for `message`, NUL included.
    template <class T>
    std::string FrameOf(const T& message) const {
        scripts::SocketMessage e;
        e.controller = T::kController;
        e.action = T::kAction;
        e.data = scripts::ToJson(message);
        return ClientFrame(e, sessionId_);
    }

    void Write(std::string_view bytes) {
        boost::system::error_code ec;
        boost::asio::write(socket_, boost::asio::buffer(bytes.data(), bytes.size()), ec);
        EXPECT_FALSE(ec) << ec.message();
    }

    template <class T>
    void Send(const T& message) {
        Write(FrameOf(message));
    }

    // Sends `message` and reads its reply envelope, passing over the pushes that come first (a
    // day's turn, a chat line).
    template <class T>
    scripts::SocketMessage Ask(const T& message) {
        Send(message);
        auto reply = Envelope();
        while (reply && reply->action.str() != T::kAction) reply = Envelope();
        EXPECT_TRUE(reply.has_value()) << "no reply to " << T::kAction;
        return reply.value_or(scripts::SocketMessage{});
    }

    // True once the server has closed the connection (within the wait); frames before that are skipped.
    bool Closed() {
        while (Frame()) {
        }
        return lastError_ && lastError_ != boost::asio::error::operation_aborted;
    }

private:
    boost::asio::io_context io_;
    boost::asio::ip::tcp::socket socket_;
    boost::asio::streambuf buffer_;
    std::string sessionId_;
    boost::system::error_code lastError_;
};

struct HttpReply {
    int status = 0;
    std::string body;
    std::optional<std::size_t> contentLength;
};

// One HTTP request to 127.0.0.1:port; status 0 when it failed or timed out.
inline HttpReply HttpCall(unsigned short port, const std::string& target,
                          boost::beast::http::verb verb = boost::beast::http::verb::get,
                          std::string body = {}) {
    namespace http = boost::beast::http;
    boost::asio::io_context io;
    boost::beast::tcp_stream stream(io);
    http::request<http::string_body> request(verb, target, 11);
    request.set(http::field::host, "127.0.0.1");
    if (verb == http::verb::post) {
        request.set(http::field::content_type, "application/json");
        request.body() = std::move(body);
        request.prepare_payload();
    }
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    HttpReply reply;
    stream.expires_after(kWait);
    stream.async_connect(
        {boost::asio::ip::make_address_v4("127.0.0.1"), port}, [&](boost::system::error_code ec) {
            if (ec) return;
            http::async_write(stream, request, [&](boost::system::error_code wec, std::size_t) {
                if (wec) return;
                http::async_read(stream, buffer, response, [&](boost::system::error_code rec, std::size_t) {
                    if (rec) return;
                    reply.status = static_cast<int>(response.result_int());
                    reply.body = response.body();
                    if (response.has_content_length())
                        reply.contentLength = std::stoul(std::string(response[http::field::content_length]));
                });
            });
        });
    io.run_for(kWait + std::chrono::seconds(1));
    return reply;
}

// A server on a fresh folder, seeded and with a stepped clock, and the way in for a player.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogSink([](LogLevel, std::string_view) {});
        char pattern[] = "/tmp/velkor-localserver-XXXXXX";
        folder_ = mkdtemp(pattern);
        options_.dataDir = folder_ / "save";
        options_.seed = 7;
        options_.clockStart = 1'700'000'000'000;
    }
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(folder_);
        SetLogSink({});
    }

    // Runs the server on a copy of the shipped tables in which `edit` has changed one table.
    void EditTable(const std::string& file, const std::function<void(boost::json::value&)>& edit) {
        std::filesystem::path tables = folder_ / "tables";
        if (options_.tablesDir.empty()) {
            std::filesystem::copy(VELKOR_LOCALSERVER_DATA, tables);
            options_.tablesDir = tables;
        }
        std::ifstream in(tables / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        boost::json::value table = boost::json::parse(text);
        edit(table);
        std::ofstream(tables / file) << boost::json::serialize(table);
    }
    // The same for values of Rules.json.
    void UseRules(std::initializer_list<std::pair<const char*, int>> values) {
        EditTable("Rules.json", [&](boost::json::value& rules) {
            for (auto [key, value] : values) rules.as_object()[key] = value;
        });
    }

    // The save file's text as it is on disk.
    std::string SaveText() const {
        std::ifstream in(options_.dataDir / "save.json");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Stops the server, lets `edit` change the saved state, and starts the server again. Clients
    // must enter again afterwards.
    void EditSave(const std::function<void(SaveFile&)>& edit) {
        server_->Stop();
        auto save = scripts::FromJson<SaveFile>(SaveText());
        ASSERT_TRUE(save);
        edit(*save);
        std::ofstream(options_.dataDir / "save.json") << scripts::ToJson(*save);
        Start();
    }
    // The saved player of this nickname.
    static SavedPlayer& PlayerIn(SaveFile& save, const std::string& nickName) {
        for (auto& p : save.players)
            if (p->user->nickName.str() == nickName) return *p;
        throw std::runtime_error("no player " + nickName);
    }

    LocalServer& Start() {
        server_ = std::make_unique<LocalServer>(options_);
        server_->Start();
        return *server_;
    }
    void Restart() {
        server_->Stop();
        Start();
    }

    scripts::MsgLogin Login(const std::string& account, const std::string& password) {
        HttpReply reply = HttpCall(server_->HttpPort(), "/app/login/" + account + "/" + password);
        EXPECT_EQ(reply.status, 200);
        auto login = scripts::FromJson<scripts::MsgLogin>(reply.body);
        EXPECT_TRUE(login) << reply.body;
        return login ? *login : scripts::MsgLogin{};
    }

    // A client connected to the game server that has asked to enter with `token`; the reply goes
    // to `answer`.
    std::unique_ptr<RawClient> EnterWith(const scripts::Text& token,
                                         scripts::SocketMessage* answer = nullptr) {
        auto client = std::make_unique<RawClient>(server_->GamePort());
        EXPECT_TRUE(client->ReadSessionId());
        scripts::MsgEnter enter;
        enter.token = token;
        scripts::SocketMessage reply = client->Ask(enter);
        if (answer) *answer = std::move(reply);
        return client;
    }

    // A connected client that has entered the game server with a fresh account's token.
    std::unique_ptr<RawClient> Entered(const std::string& account, scripts::MsgEnter* reply = nullptr) {
        scripts::SocketMessage answer;
        auto client = EnterWith(Login(account, "secret123").token, &answer);
        EXPECT_EQ(answer.code, 0) << answer.msg.str();
        if (reply) {
            if (auto read = scripts::FromJson<scripts::MsgEnter>(answer.data)) *reply = *read;
        }
        return client;
    }

    // Sends `message` and reads the reply's data as that message; null for a refusal.
    template <class T>
    static scripts::Ref<T> AskOk(RawClient& client, const T& message) {
        scripts::SocketMessage reply = client.Ask(message);
        EXPECT_EQ(reply.code, 0) << T::kAction << ": " << reply.msg.str();
        return reply.code == 0 ? scripts::FromJson<T>(reply.data) : nullptr;
    }

    // The same, with a role of this nickname.
    std::unique_ptr<RawClient> WithRole(const std::string& account, const std::string& nickName) {
        auto client = Entered(account);
        scripts::MsgCreateUser create;
        create.nickName = nickName;
        create.sex = 1;
        create.face = 4;
        auto answer = client->Ask(create);
        EXPECT_EQ(answer.code, 0) << answer.msg.str();
        return client;
    }

    // A player with a role of this nickname, and the player's id.
    std::unique_ptr<RawClient> Role(const std::string& account, const std::string& nickName, int& id) {
        auto client = Entered(account);
        scripts::MsgCreateUser create;
        create.nickName = nickName;
        create.sex = 1;
        create.face = 4;
        auto created = AskOk(*client, create);
        id = created && created->user ? created->user->id : 0;
        EXPECT_GT(id, 0);
        return client;
    }

    // `asker` (of id `askerId`) asks `target` to be friends and `target` agrees; true when both
    // were accepted.
    static bool Befriend(RawClient& asker, int askerId, RawClient& target, int targetId) {
        scripts::MsgRequestFriend ask;
        ask.targetId = targetId;
        scripts::MsgAgreeFriend agree;
        agree.targetId = askerId;
        const int asked = asker.Ask(ask).code;
        const int agreed = asked == 0 ? target.Ask(agree).code : -1;
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(agreed, 0);
        return asked == 0 && agreed == 0;
    }

    std::filesystem::path folder_;
    LocalServerOptions options_;
    std::unique_ptr<LocalServer> server_;
};

// What every reply's player record must carry, since the client replaces its own with it.
inline void ExpectComplete(const scripts::DBUser& user, const std::string& token) {
    EXPECT_EQ(user.token.str(), token);
    EXPECT_EQ(user.createTime.size(), 19u) << user.createTime.str();
    EXPECT_GT(user.nextLevelExp, 0);
    EXPECT_GE(user.face, 1);
    EXPECT_LE(user.face, 6);
    EXPECT_FALSE(user.blacks.IsNull());
    EXPECT_GE(user.guideIndex, 0);
}

}  // namespace localserver::test
