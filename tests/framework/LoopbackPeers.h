#pragma once
// The scripted servers that the connection tests talk to over real loopback sockets: a game or
// world server that the test drives frame by frame (ScriptedServer), and an HTTP server that
// answers one connection at a time (ScriptedHttp). Every wait gives up after five seconds.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/net/Cipher.h"
#include "records/Records.h"

namespace net_test {

inline int Listen(int backlog = 4) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0)
        throw std::runtime_error("listen");
    return fd;
}

inline int PortOf(int fd) {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    return ntohs(a.sin_port);
}

// A loopback port on which nothing listens: a connect there is refused at once.
inline int ClosedPort() {
    int fd = Listen();
    int port = PortOf(fd);
    ::close(fd);
    return port;
}

inline std::string Envelope(std::string_view controller, std::string_view action, int code,
                            std::optional<std::string> msg, std::optional<std::string> data) {
    scripts::SocketMessage m;
    m.controller = controller;
    m.action = action;
    m.code = code;
    if (msg) m.msg = *msg;
    if (data) m.data = *data;
    return scripts::ToJson(m);
}

// Characters 5 to 20 are the cipher key.
inline constexpr std::string_view kSession = "sess-ABCDEFGHIJKLMNOP-tail";

// The server end of a game or world connection, scripted by the test.
class ScriptedServer {
public:
    ScriptedServer() : listener_(Listen()), port_(PortOf(listener_)) {}
    ~ScriptedServer() {
        Drop();
        StopListening();
    }
    int Port() const { return port_; }

    bool Accept() {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) return false;
        Drop();
        conn_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const int one = 1;
        ::setsockopt(conn_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return conn_ >= 0;
    }
    // Bytes as they are, in one write.
    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = ::send(conn_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) throw std::runtime_error("peer write");
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    void Frame(std::string_view json) { Write(std::string(json) + '\0'); }
    static std::string SessionFrame(std::string_view id = kSession) {
        return Envelope("server", "OnSessionId", 0, std::string(id), std::nullopt) + '\0';
    }
    void SessionId(std::string_view id = kSession) {
        UseKey(id);
        Write(SessionFrame(id));
    }
    // Deciphers later requests with the key of this session id.
    void UseKey(std::string_view id) { key_ = std::string(id.substr(5, 16)); }
    template <class M>
    void Reply(const M& message) {
        Frame(Envelope(M::kController, M::kAction, 0, std::nullopt, scripts::ToJson(message)));
    }
    void Reply(std::string_view controller, std::string_view action, std::string_view data) {
        Frame(Envelope(controller, action, 0, std::nullopt, std::string(data)));
    }
    template <class M>
    void Refuse(std::string_view text) {
        Frame(Envelope(M::kController, M::kAction, 1, std::string(text), std::nullopt));
    }
    // A chat line of kind 2, pushed.
    void Push(std::string_view content) {
        scripts::MsgChat chat;
        chat.content = content;
        chat.kind = 2;
        Reply(chat);
    }

    // The next request, deciphered; null after `wait` (five seconds unless given) or when the
    // connection ends. With no wait it takes only what has come already.
    scripts::Ref<scripts::SocketMessage> Read(std::chrono::milliseconds wait = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (auto nul = in_.find('\0'); nul != std::string::npos) {
                std::string frame = in_.substr(0, nul);
                in_.erase(0, nul + 1);
                return scripts::FromJson<scripts::SocketMessage>(scripts::Cipher::Decrypt(frame, key_));
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{conn_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) != 1) return nullptr;
            char buffer[4096];
            ssize_t n = ::recv(conn_, buffer, sizeof buffer, 0);
            if (n <= 0) return nullptr;
            in_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // The next request read as message M; null when it is another message or none came.
    template <class M>
    scripts::Ref<M> ReadAs() {
        scripts::Ref<scripts::SocketMessage> m = Read();
        if (!m || m->action.str() != M::kAction) return nullptr;
        return scripts::FromJson<M>(m->data.str());
    }
    // True once the client has closed this connection.
    bool Closed() {
        pollfd p{conn_, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) return false;
        char c;
        return ::recv(conn_, &c, 1, MSG_PEEK) == 0;
    }
    void Drop() {
        if (conn_ >= 0) ::close(conn_);
        conn_ = -1;
        in_.clear();
    }
    void StopListening() {
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
    }

private:
    int listener_ = -1;
    int port_ = 0;
    int conn_ = -1;
    std::string key_;
    std::string in_;
};

struct HttpRequest {
    std::string method;
    std::string target;
    std::string headers;  // the header lines as they came
    std::string body;
};

// An HTTP server that answers one connection at a time, as the test says.
class ScriptedHttp {
public:
    ScriptedHttp() : listener_(Listen(8)), port_(PortOf(listener_)) {}
    ~ScriptedHttp() {
        Close();
        ::close(listener_);
    }
    std::string Url(std::string_view path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    int Port() const { return port_; }

    // Accepts the next connection and reads its request; nothing after five seconds.
    std::optional<HttpRequest> Take() {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) return std::nullopt;
        Close();
        conn_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        std::string in;
        std::size_t headEnd;
        while ((headEnd = in.find("\r\n\r\n")) == std::string::npos)
            if (!ReadSome(in)) return std::nullopt;
        HttpRequest r;
        std::string head = in.substr(0, headEnd);
        std::size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
        r.method = head.substr(0, sp1);
        r.target = head.substr(sp1 + 1, sp2 - sp1 - 1);
        r.headers = head.substr(head.find("\r\n") + 2);
        std::size_t length = 0;
        std::string lower = head;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (auto at = lower.find("content-length: "); at != std::string::npos)
            length = std::stoul(head.substr(at + 16));
        r.body = in.substr(headEnd + 4);
        while (r.body.size() < length)
            if (!ReadSome(r.body)) return std::nullopt;
        return r;
    }
    void Respond(int status, std::string_view body) {
        Head(status, body.size());
        Write(body);
        Close();
    }
    void Head(int status, std::size_t length) {
        Write("HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(length) +
              "\r\nConnection: close\r\n\r\n");
    }
    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = ::send(conn_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    void Close() {
        if (conn_ >= 0) ::close(conn_);
        conn_ = -1;
    }

private:
    bool ReadSome(std::string& into) {
        pollfd p{conn_, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) return false;
        char buffer[4096];
        ssize_t n = ::recv(conn_, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int listener_;
    int port_;
    int conn_ = -1;
};

}  // namespace net_test
