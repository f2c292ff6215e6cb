/*
 * Builds the whole server as one Impl, runs it on a single thread and lets other threads reach it
 * through posted work. Start loads the tables, opens three listeners and arms the timers on the
 * caller's thread, and launches the server thread last, so the setup needs no lock. After that,
 * changes to the running parts go through Run, which posts to the io context and reports through a
 * future. Stop posts the teardown in the same way, joins the thread and discards the Impl, so a
 * later Start builds a new one from the same options.
 */
#include "localserver/LocalServer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <random>
#include <thread>

#include "localserver/Central.h"
#include "localserver/Clock.h"
#include "localserver/Handlers.h"
#include "localserver/Http.h"
#include "localserver/Hub.h"
#include "localserver/Log.h"
#include "localserver/Residents.h"
#include "localserver/State.h"
#include "localserver/Store.h"
#include "localserver/Tables.h"
#include "localserver/Ticker.h"
#include "localserver/UpdateFiles.h"
#include "localserver/WorldSim.h"
#include "localserver/controllers/CommerceRules.h"

namespace localserver {

// Member order matters: members are built from top to bottom and destroyed in reverse. The io
// context comes first so that it outlives the sockets and timers that use it, and the state and
// handlers precede the hub, which keeps references to them.
struct LocalServer::Impl {
    boost::asio::io_context io;
    // Keeps io.run() from returning when no operation happens to be pending.
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{io.get_executor()};
    Tables tables;
    Clock clock;
    Store store;
    State state;
    Handlers handlers;
    Hub hub;
    // Made in Start rather than here, because it needs the game and world ports, which are known
    // once the hub listens.
    std::unique_ptr<Central> central;
    UpdateFiles update;
    HttpServer http;
    Ticker ticker;
    WorldSim world;
    Residents residents;
    std::thread thread;
    bool stopped = false;
    unsigned short httpPort = 0, gamePort = 0, worldPort = 0;

    Impl(const LocalServerOptions& o, Tables t, std::filesystem::path tablesDir, std::uint64_t seed)
        : tables(std::move(t)),
          clock(io, o.clockStart),
          store(o.dataDir),
          state(store, tables, std::move(tablesDir), clock, seed, o.veteran),
          hub(io, state, handlers),
          update(o.updateDir),
          http(io, [this](const HttpRequest& r) { return Route(r); }),
          ticker(hub),
          world(hub),
          residents(hub) {
        AddAllHandlers(handlers);
    }

    // Drops the first segment and passes on the rest: "/update/android/x" reaches the update files
    // as "android", "x". A bad percent escape gives 400. An update request that is not a GET falls
    // through to 404, while "app" accepts any method.
    HttpAnswer Route(const HttpRequest& request) {
        auto segments = PathSegments(request.target());
        if (!segments || segments->empty())
            return HttpAnswer{http::status::bad_request, "text/plain; charset=utf-8", "bad path", {}};
        std::string first = segments->front();
        segments->erase(segments->begin());
        if (first == "update" && request.method() == http::verb::get) return update.Serve(*segments);
        if (first == "app") return central->Serve(request, *segments);
        return HttpAnswer{http::status::not_found, "text/plain; charset=utf-8", "not found", {}};
    }
};

LocalServer::LocalServer(LocalServerOptions options) : options_(std::move(options)) {}

LocalServer::~LocalServer() {
    try {
        Stop();
    } catch (const std::exception& e) {
        Log(LogLevel::Error, std::string("server: stopping failed: ") + e.what());
    }
}

// Does nothing when already started. The Impl stays in a local pointer until everything has
// succeeded, so if a table, the save or a port fails, the exception leaves the server not running
// and no thread behind.
void LocalServer::Start() {
    if (impl_) return;
    auto tablesDir = options_.tablesDir.empty() ? Tables::DefaultFolder() : options_.tablesDir;
    Tables tables = Tables::Load(tablesDir);
    std::uint64_t seed = options_.seed ? *options_.seed : std::random_device{}();
    auto impl = std::make_unique<Impl>(options_, std::move(tables), tablesDir, seed);

    unsigned short base = options_.port;
    unsigned short httpPort = impl->http.Listen(base);
    // A base of 8000 gives 8001 for game and 8002 for world. A base of 0 is passed on as 0, so
    // that each listener picks its own free port.
    unsigned short gamePort = impl->hub.Listen(Door::Game, base ? static_cast<unsigned short>(base + 1) : 0);
    unsigned short worldPort =
        impl->hub.Listen(Door::World, base ? static_cast<unsigned short>(base + 2) : 0);
    impl->httpPort = httpPort;
    impl->gamePort = gamePort;
    impl->worldPort = worldPort;

    impl->central = std::make_unique<Central>(impl->state, gamePort, worldPort);
    impl->ticker.Start();
    StartDayTurn(impl->hub);
    impl->world.Start();
    impl->residents.Start();

    // The thread gets the plain pointer because `impl` is moved from on the next line but one; the
    // object itself stays where it is.
    Impl* raw = impl.get();
    impl->thread = std::thread([raw] { raw->io.run(); });
    impl_ = std::move(impl);
    Log(LogLevel::Info,
        "本地服务器已启动，存档: " + impl_->store.Path().string() + "，数据表: " + tablesDir.string());
}

// Must be called from a thread other than the server's, since it joins that one. The teardown runs
// on the server thread, where it cannot overlap a request: first the sources of new work stop,
// then the listeners and connections close, and finally the loop ends.
void LocalServer::Stop() {
    if (!impl_ || impl_->stopped) return;
    Impl* raw = impl_.get();
    boost::asio::post(raw->io, [raw] {
        raw->ticker.Stop();
        raw->world.Stop();
        raw->residents.Stop();
        raw->clock.Clear();
        raw->http.Shutdown();
        raw->hub.Shutdown();
        raw->work.reset();
        raw->io.stop();
    });
    if (raw->thread.joinable()) raw->thread.join();
    raw->stopped = true;
    impl_.reset();
}

bool LocalServer::Running() const {
    return impl_ != nullptr;
}

std::string LocalServer::CentralUrl() const {
    return "http://127.0.0.1:" + std::to_string(HttpPort()) + "/";
}
std::string LocalServer::UpdateUrl() const {
    return CentralUrl() + "update/";
}
// The ports are stored once in Start, so reading them does not touch the acceptors that the server
// thread uses. Before Start and after Stop they read as 0.
unsigned short LocalServer::HttpPort() const {
    return impl_ ? impl_->httpPort : 0;
}
unsigned short LocalServer::GamePort() const {
    return impl_ ? impl_->gamePort : 0;
}
unsigned short LocalServer::WorldPort() const {
    return impl_ ? impl_->worldPort : 0;
}

std::map<ConnectionEnds, ConnectionCounts> LocalServer::Connections() const {
    return impl_ ? impl_->hub.wire().Now() : std::map<ConnectionEnds, ConnectionCounts>{};
}

// An exception from `fn` travels to the caller through the future. When the server is not running,
// `fn` is skipped and the future is ready at once. Waiting for the result on the server's own
// thread would block forever, as that thread has to run `fn`. Work still queued when Stop ends the
// loop is discarded, and its future then reports a broken promise.
std::future<void> LocalServer::Run(std::function<void()> fn) {
    auto promise = std::make_shared<std::promise<void>>();
    auto future = promise->get_future();
    if (!impl_) {
        promise->set_value();
        return future;
    }
    boost::asio::post(impl_->io, [promise, fn = std::move(fn)] {
        try {
            fn();
            promise->set_value();
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    return future;
}

std::future<void> LocalServer::DropConnections() {
    Impl* raw = impl_.get();
    return Run([raw] {
        if (raw) raw->hub.DropConnections();
    });
}

std::future<void> LocalServer::SetChaos(ChaosSettings settings) {
    Impl* raw = impl_.get();
    return Run([raw, settings] {
        if (raw) raw->hub.chaos().Set(settings);
    });
}

std::future<void> LocalServer::Advance(std::int64_t millis) {
    Impl* raw = impl_.get();
    return Run([raw, millis] {
        if (raw) raw->clock.Advance(millis);
    });
}

}  // namespace localserver
