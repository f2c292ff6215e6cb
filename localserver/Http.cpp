/*
 * Accepts loopback connections, reads one request at a time from each, hands it to the router and
 * writes the answer back as text or as a file. A Connection goes from Read to OnRead to Send and
 * back to Read while keep-alive holds. No list stores it, so the shared pointer captured in its
 * pending callback is what keeps it alive. Accept re-arms itself until Shutdown sets the flag that
 * ends the chain. PathSegments stands apart from the connections and cuts a request target into
 * decoded pieces.
 */
#include "localserver/Http.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <chrono>
#include <memory>
#include <optional>

#include "localserver/Log.h"

namespace localserver {
namespace {

// A larger body makes the read fail, so the connection closes without an answer and the router
// does not see the request.
constexpr std::size_t kBodyLimit = std::size_t{1024} * 1024;
constexpr auto kIdleLimit = std::chrono::seconds(30);

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(boost::asio::ip::tcp::socket socket, const HttpServer::Router& router)
        : stream_(std::move(socket)), router_(router) {}

    void Read() {
        // A parser serves one message, so each round gets a fresh one; buffer_ stays, as it may
        // already hold the start of the client's next request.
        parser_.emplace();
        parser_->body_limit(kBodyLimit);
        // The limit also covers the wait for a kept-alive client's next request, since that wait
        // begins here.
        stream_.expires_after(kIdleLimit);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](boost::system::error_code ec, std::size_t) { self->OnRead(ec); });
    }

private:
    void OnRead(boost::system::error_code ec) {
        if (ec) {
            boost::system::error_code ignored;
            stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
            return;
        }
        HttpRequest request = parser_->release();
        HttpAnswer answer;
        try {
            answer = router_(request);
        } catch (const std::exception& e) {
            Log(LogLevel::Error, std::string("HTTP 请求处理出错: ") + e.what());
            answer =
                HttpAnswer{http::status::internal_server_error, "text/plain; charset=utf-8", "error", {}};
        }
        bool keepAlive = request.keep_alive();
        if (!answer.file.empty()) {
            http::file_body::value_type file;
            boost::system::error_code openError;
            file.open(answer.file.c_str(), boost::beast::file_mode::scan, openError);
            if (!openError) {
                auto response =
                    std::make_shared<http::response<http::file_body>>(answer.status, request.version());
                response->set(http::field::content_type, answer.contentType);
                response->body() = std::move(file);
                response->keep_alive(keepAlive);
                response->prepare_payload();
                return Send(response);
            }
            // A file that cannot be opened becomes a 404 and falls through to the text response
            // below.
            answer = HttpAnswer{http::status::not_found, "text/plain; charset=utf-8", "not found", {}};
        }
        auto response = std::make_shared<http::response<http::string_body>>(answer.status, request.version());
        response->set(http::field::content_type, answer.contentType);
        response->body() = std::move(answer.body);
        response->keep_alive(keepAlive);
        // Takes Content-Length from the body, so the body has to be set before this call.
        response->prepare_payload();
        Send(response);
    }

    // async_write keeps just a reference to the response, so its callback holds the shared pointer
    // until the write is over.
    template <class Response>
    void Send(std::shared_ptr<Response> response) {
        stream_.expires_after(kIdleLimit);
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](boost::system::error_code ec, std::size_t) {
                              if (ec || !response->keep_alive()) {
                                  boost::system::error_code ignored;
                                  self->stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both,
                                                                  ignored);
                                  return;
                              }
                              self->Read();
                          });
    }

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    const HttpServer::Router& router_;
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

HttpServer::HttpServer(boost::asio::io_context& io, Router router)
    : router_(std::move(router)), acceptor_(io) {}

HttpServer::~HttpServer() {
    Shutdown();
}

unsigned short HttpServer::Listen(unsigned short port) {
    boost::asio::ip::tcp::endpoint at(boost::asio::ip::make_address_v4("127.0.0.1"), port);
    acceptor_.open(at.protocol());
    acceptor_.set_option(boost::asio::socket_base::reuse_address(true));
    acceptor_.bind(at);
    acceptor_.listen();
    Accept();
    return acceptor_.local_endpoint().port();
}

unsigned short HttpServer::Port() const {
    boost::system::error_code ec;
    auto at = acceptor_.local_endpoint(ec);
    return ec ? 0 : at.port();
}

// The flag is set before the close because closing completes the pending accept with an error, and
// its callback would otherwise call Accept again. Connections already made are left alone.
void HttpServer::Shutdown() {
    shutDown_ = true;
    boost::system::error_code ec;
    acceptor_.close(ec);
}

void HttpServer::Accept() {
    acceptor_.async_accept([this](boost::system::error_code ec, boost::asio::ip::tcp::socket socket) {
        if (shutDown_) return;
        if (!ec) std::make_shared<Connection>(std::move(socket), router_)->Read();
        Accept();
    });
}

// Splits before it decodes, so an escaped slash stays inside its segment: "/a%2Fb/c" gives "a/b"
// and "c". The result holds at least one segment, since even an empty target or "/" gives one
// empty string.
std::optional<std::vector<std::string>> PathSegments(std::string_view target) {
    target = target.substr(0, target.find_first_of("?#"));
    if (target.starts_with('/')) target.remove_prefix(1);
    std::vector<std::string> segments;
    std::string current;
    for (std::size_t i = 0; i <= target.size(); ++i) {
        if (i == target.size() || target[i] == '/') {
            segments.push_back(std::move(current));
            current.clear();
        } else if (target[i] == '%') {
            // An escape needs two more characters: "%4" at the end is refused, while "%41" gives 4
            // * 16 + 1 = 65, the letter A.
            if (i + 2 >= target.size()) return std::nullopt;
            int hi = HexValue(target[i + 1]);
            int lo = HexValue(target[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            current.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            current.push_back(target[i]);
        }
    }
    return segments;
}

}  // namespace localserver
