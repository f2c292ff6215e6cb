#pragma once
// What this process's game connections have moved so far, for a host that steps the game's clock
// and must know whether bytes are still travelling (the test driver, which holds its clock while
// they are, so that a reply always arrives after the same number of frames). Only counts are
// kept, never bytes.
//
// Every UniSocket connection is listed from the moment its connect starts until it is stopped:
//   Connecting  the connect has not yet succeeded or failed
//   Open        connected; `localPort` is its end's port and `remotePort` the server's,
//               `sent` the bytes written to it and `received` the bytes read from it and
//               queued for the main thread
//   Ended       the connection's thread has seen its end; nothing more will be read
// HTTP requests count from UniHttp's Get, Post or Download until the worker has their outcome.
//
// Thread-safe.
#include <chrono>
#include <cstdint>
#include <vector>

namespace scripts {

struct SocketTraffic {
    enum class Phase { Connecting, Open, Ended };
    Phase phase = Phase::Connecting;
    int localPort = 0;
    int remotePort = 0;
    std::uint64_t sent = 0;
    std::uint64_t received = 0;
};

class NetTraffic {
public:
    // The connections now listed.
    static std::vector<SocketTraffic> Sockets();
    // HTTP requests whose outcome the worker does not have yet.
    static int HttpOnTheWire();
    // Blocks until a count changes or `timeout` passes.
    static void WaitForChange(std::chrono::microseconds timeout);

    // For the connections' own code.
    static std::uint64_t Open();  // lists a Connecting connection, gives its key
    static void Connected(std::uint64_t key, int localPort, int remotePort);
    static void Sent(std::uint64_t key, std::uint64_t bytes);
    static void Received(std::uint64_t key, std::uint64_t bytes);
    static void Ended(std::uint64_t key);
    static void Remove(std::uint64_t key);
    static void HttpStarted();
    static void HttpDone();
};

}  // namespace scripts
