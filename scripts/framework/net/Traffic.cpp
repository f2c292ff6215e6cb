/*
 * Keeps process-wide counts of socket and HTTP activity behind one mutex. Writers go through
 * Change, which updates under the lock and then wakes waiters; readers copy values out under the
 * same lock. A connection calls Open for a key, reports under that key, and finally calls Remove.
 */
#include "framework/net/Traffic.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace scripts {

namespace {

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::uint64_t, SocketTraffic> sockets;
    // Keys only count up from 1, so a late report cannot land on a newer connection, and the map
    // lists connections in the order they were opened.
    std::uint64_t nextKey = 1;
    int http = 0;
};

Registry& Get() {
    static Registry registry;
    return registry;
}

// `f` runs with the mutex held, so it must not call NetTraffic, which would lock it again. Waiters
// are notified after the unlock, so they do not wake only to block on it.
template <class F>
void Change(F&& f) {
    Registry& r = Get();
    {
        std::lock_guard lock(r.mutex);
        f(r);
    }
    r.changed.notify_all();
}

}  // namespace

std::vector<SocketTraffic> NetTraffic::Sockets() {
    Registry& r = Get();
    std::lock_guard lock(r.mutex);
    std::vector<SocketTraffic> out;
    out.reserve(r.sockets.size());
    for (const auto& [key, s] : r.sockets) out.push_back(s);
    return out;
}

int NetTraffic::HttpOnTheWire() {
    Registry& r = Get();
    std::lock_guard lock(r.mutex);
    return r.http;
}

void NetTraffic::WaitForChange(std::chrono::microseconds timeout) {
    Registry& r = Get();
    std::unique_lock lock(r.mutex);
    // There is no predicate: the wait can also end spuriously, and a change made before it began
    // does not end it. Callers must read the counts again.
    r.changed.wait_for(lock, timeout);
}

std::uint64_t NetTraffic::Open() {
    std::uint64_t key = 0;
    Change([&](Registry& r) {
        key = r.nextKey++;
        r.sockets[key] = SocketTraffic{};
    });
    return key;
}

void NetTraffic::Connected(std::uint64_t key, int localPort, int remotePort) {
    Change([&](Registry& r) {
        auto it = r.sockets.find(key);
        // An unknown key is ignored, so a report after Remove does not list the connection again.
        if (it == r.sockets.end()) return;
        it->second.phase = SocketTraffic::Phase::Open;
        it->second.localPort = localPort;
        it->second.remotePort = remotePort;
    });
}

void NetTraffic::Sent(std::uint64_t key, std::uint64_t bytes) {
    Change([&](Registry& r) {
        if (auto it = r.sockets.find(key); it != r.sockets.end()) it->second.sent += bytes;
    });
}

void NetTraffic::Received(std::uint64_t key, std::uint64_t bytes) {
    Change([&](Registry& r) {
        if (auto it = r.sockets.find(key); it != r.sockets.end()) it->second.received += bytes;
    });
}

// The entry and its totals stay listed until Remove.
void NetTraffic::Ended(std::uint64_t key) {
    Change([&](Registry& r) {
        if (auto it = r.sockets.find(key); it != r.sockets.end())
            it->second.phase = SocketTraffic::Phase::Ended;
    });
}

void NetTraffic::Remove(std::uint64_t key) {
    Change([&](Registry& r) { r.sockets.erase(key); });
}

void NetTraffic::HttpStarted() {
    Change([](Registry& r) { ++r.http; });
}

// Must be paired with one HttpStarted, as the count has no lower bound.
void NetTraffic::HttpDone() {
    Change([](Registry& r) { --r.http; });
}

}  // namespace scripts
