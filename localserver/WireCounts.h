#pragma once
// How far each live game or world connection has got, for a host in the same process that
// steps the clocks and must know whether bytes are still travelling (the test driver). Keyed by
// both ends' ports, since one client port may carry a game and a world connection at once:
// `read` counts the bytes read and handled, `written` the bytes queued for the client, pushes
// waiting for their pace not among them. A connection is listed from its accept until it is
// closed. Written on the server's thread, read from any.

#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

namespace localserver {

struct ConnectionEnds {
    int serverPort = 0;  // the door's
    int clientPort = 0;
    friend bool operator<(const ConnectionEnds& a, const ConnectionEnds& b) {
        return std::tie(a.serverPort, a.clientPort) < std::tie(b.serverPort, b.clientPort);
    }
};

struct ConnectionCounts {
    std::uint64_t read = 0;
    std::uint64_t written = 0;
};

class WireCounts {
public:
    void Open(ConnectionEnds port) {
        std::lock_guard lock(mutex_);
        counts_[port] = {};
    }
    void Read(ConnectionEnds port, std::uint64_t bytes) {
        std::lock_guard lock(mutex_);
        if (auto it = counts_.find(port); it != counts_.end()) it->second.read += bytes;
    }
    void Written(ConnectionEnds port, std::uint64_t bytes) {
        std::lock_guard lock(mutex_);
        if (auto it = counts_.find(port); it != counts_.end()) it->second.written += bytes;
    }
    void Close(ConnectionEnds port) {
        std::lock_guard lock(mutex_);
        counts_.erase(port);
    }
    std::map<ConnectionEnds, ConnectionCounts> Now() const {
        std::lock_guard lock(mutex_);
        return counts_;
    }

private:
    mutable std::mutex mutex_;
    std::map<ConnectionEnds, ConnectionCounts> counts_;
};

}  // namespace localserver
