#pragma once
// One client connection to the game or the world server. It opens with the session-id frame,
// cuts the input into frames and hands each to the hub in order, writes replies in the order
// they are given, and paces pushes so that a connection gets at most one every
// ServerRules.pushIntervalMillis. Everything runs on the server's thread.

#include <boost/asio/ip/tcp.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "localserver/Clock.h"
#include "localserver/FrameReader.h"
#include "localserver/Handlers.h"
#include "localserver/WireCounts.h"

namespace localserver {

// A partial frame longer than this drops the connection.
inline constexpr std::size_t kFrameLimit = std::size_t{4} * 1024 * 1024;

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(Hub& hub, boost::asio::ip::tcp::socket socket, Door door);

    void Start();

    Door door() const { return door_; }
    std::uint64_t id() const { return id_; }
    const std::string& sessionId() const { return sessionId_; }

    // Set once the entry message's token has been checked.
    bool entered() const { return userId_ != 0; }
    int userId() const { return userId_; }
    int accountId() const { return accountId_; }
    const std::string& token() const { return token_; }
    void Enter(int accountId, int userId, std::string token);

    // Queues a reply; replies go out in the order given, before any push queued after them.
    void Reply(std::string frame);
    // Queues a push; it goes out when the pace allows and after every reply already queued.
    void Push(std::string frame);
    // Sends `frame` at once, ahead of waiting pushes, then closes; for a connection that is being replaced.
    void SendAndClose(std::string frame);
    // Lets queued replies go out, then closes; pushes still waiting are dropped.
    void CloseAfterWrites();
    // Closes at once.
    void Close();
    bool closed() const { return closing_ || closed_; }

private:
    void Read();
    void Write();
    void FlushPushes();
    void Finish();

    Hub& hub_;
    boost::asio::ip::tcp::socket socket_;
    Door door_;
    std::uint64_t id_;
    std::string sessionId_;
    FrameReader reader_{kFrameLimit};
    std::array<char, std::size_t{64} * 1024> buffer_{};

    std::deque<std::string> writes_;
    bool writing_ = false;
    std::deque<std::string> pushes_;
    std::int64_t lastPush_ = 0;
    bool pushTimer_ = false;
    bool closing_ = false;
    bool closed_ = false;

    ConnectionEnds ends_;  // as WireCounts knows the connection
    int accountId_ = 0;
    int userId_ = 0;
    std::string token_;
};

}  // namespace localserver
