#pragma once
// A small HTTP/1.1 server on Boost.Beast for the central and update servers, on 127.0.0.1.
// Requests are read with a time limit and a body limit and handed to one router on the
// server's thread; the router's answer is written with its length. Keep-alive is honoured.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace localserver {

namespace http = boost::beast::http;

using HttpRequest = http::request<http::string_body>;

// What a route answers: a text body or a file.
struct HttpAnswer {
    http::status status = http::status::ok;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    std::filesystem::path file;  // when set, the body is this file's bytes
};

class HttpServer {
public:
    using Router = std::function<HttpAnswer(const HttpRequest&)>;

    HttpServer(boost::asio::io_context& io, Router router);
    ~HttpServer();

    // Opens the listener; port 0 picks a free one. Gives the port.
    unsigned short Listen(unsigned short port);
    unsigned short Port() const;
    void Shutdown();

private:
    void Accept();

    Router router_;
    boost::asio::ip::tcp::acceptor acceptor_;
    bool shutDown_ = false;
};

// The path of a request target cut at "/" and percent-decoded segment by segment; the query is
// dropped. "/update//android/x" gives "update", "", "android", "x". Null for a bad escape.
std::optional<std::vector<std::string>> PathSegments(std::string_view target);

}  // namespace localserver
