#pragma once
// The local stand-in for the central, update, game and world servers, in one object that a
// program or a test hosts in its own process. It listens on 127.0.0.1 only and speaks the real
// protocol over real sockets. One thread, started by Start, owns all state and does all I/O.
//
//   LocalServer server({.dataDir = folder});
//   server.Start();                        // throws when the save or a table cannot be read
//   connect to server.CentralUrl() ...
//   server.Stop();

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "localserver/Chaos.h"
#include "localserver/WireCounts.h"

namespace localserver {

struct LocalServerOptions {
    std::filesystem::path dataDir;    // where save.json lives; made when missing
    std::filesystem::path tablesDir;  // the data tables; empty: the folder shipped beside the program
    std::filesystem::path updateDir;  // the update server's files; empty: it serves nothing
    // The central and update servers' port; the game and world servers take the two after it.
    // 0 picks free ports for all three.
    unsigned short port = 0;
    bool veteran = false;               // new accounts start as seasoned players
    std::optional<std::uint64_t> seed;  // makes every random choice of the game repeatable
    // Milliseconds since 1970 at which a stepped clock starts; the clock then moves only by
    // Advance. Without it the server follows the system's time.
    std::optional<std::int64_t> clockStart;
};

class LocalServer {
public:
    explicit LocalServer(LocalServerOptions options);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Reads the tables and the save, opens the listeners and starts the thread. Throws
    // SaveFileError naming an unreadable save (which stays untouched), TableError, or the
    // listeners' errors.
    void Start();
    // Closes every connection and ends the thread; the state is already saved. Idempotent.
    void Stop();
    bool Running() const;

    // Valid after Start.
    std::string CentralUrl() const;  // "http://127.0.0.1:PORT/"
    std::string UpdateUrl() const;   // "http://127.0.0.1:PORT/update/"
    unsigned short HttpPort() const;
    unsigned short GamePort() const;
    unsigned short WorldPort() const;

    // A stepped clock only: moves it on by `millis` on the server's thread and runs the timers
    // and pushes that come due; ready once they have run.
    std::future<void> Advance(std::int64_t millis);

    // The live game and world connections by their two ends' ports, with what they moved;
    // empty before Start. Callable from any thread.
    std::map<ConnectionEnds, ConnectionCounts> Connections() const;

    // Closes every game and world connection and goes on listening; ready once they are closed.
    std::future<void> DropConnections();

    // Makes the game and world servers misbehave from the next request on (see Chaos.h), or
    // behave again with ChaosMode::Off; ready once it holds.
    std::future<void> SetChaos(ChaosSettings settings);

    // Runs `fn` on the server's thread; ready once it has run.
    std::future<void> Run(std::function<void()> fn);

private:
    struct Impl;
    LocalServerOptions options_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace localserver
