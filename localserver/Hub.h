#pragma once
// The game and world servers' core: the two listeners, the live connections, and the serving of
// each request: read it, check who sends it, run its handler, save, reply, then send the pushes
// the handler asked for. Runs on the server's one thread.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localserver/Chaos.h"
#include "localserver/Clock.h"
#include "localserver/Handlers.h"
#include "localserver/State.h"
#include "localserver/WireCounts.h"

namespace localserver {

class Session;

class Hub {
public:
    Hub(boost::asio::io_context& io, State& state, const Handlers& handlers);
    ~Hub();

    boost::asio::io_context& io() { return io_; }
    State& state() { return state_; }
    Clock& clock() { return state_.clock(); }

    // Opens the door's listener on 127.0.0.1; port 0 picks a free one. Gives the port.
    unsigned short Listen(Door door, unsigned short port);
    unsigned short Port(Door door) const;

    // A frame from `session`, without its NUL. False when it was bad and the connection is closing.
    // With `misbehave` the chaos (when on) may refuse, delay, drop or garble it.
    bool Handle(Session& session, std::string_view frame, bool misbehave = true);
    void Closed(Session& session);

    // Marks `session` as the player's connection of its door; an older one of the same player
    // gets MsgOtherLogin and is closed.
    void Bind(Session& session, int accountId, int userId, std::string token);

    // The player's live connection through `door`, or null.
    Session* Connection(int userId, Door door);
    // The players with a live connection through `door`, by id.
    std::vector<int> Players(Door door) const;

    // Pushes outside a request, for timers and the central server.
    void Push(int userId, Door door, std::string frame);
    void PushAll(Door door, const std::string& frame, int exceptUserId = 0);

    // Closes the listeners and every connection.
    void Shutdown();
    // Closes every connection and keeps listening, as a network that dropped them would.
    void DropConnections();

    std::uint64_t NextSessionNumber() { return ++sessionNumbers_; }
    WireCounts& wire() { return wire_; }
    Chaos& chaos() { return chaos_; }

private:
    void Accept(Door door);
    Answer Serve(Call& call, const scripts::SocketMessage& request);

    boost::asio::io_context& io_;
    State& state_;
    const Handlers& handlers_;
    boost::asio::ip::tcp::acceptor gameAcceptor_;
    boost::asio::ip::tcp::acceptor worldAcceptor_;
    std::unordered_map<std::uint64_t, std::shared_ptr<Session>> sessions_;
    std::unordered_map<int, Session*> gameByUser_;
    std::unordered_map<int, Session*> worldByUser_;
    std::uint64_t sessionNumbers_ = 0;
    bool shutDown_ = false;
    WireCounts wire_;
    Chaos chaos_;
};

}  // namespace localserver
