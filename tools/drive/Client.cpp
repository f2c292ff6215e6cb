/*
 * Runs the game client without a display, beside a local server of its own unless a central URL is
 * given. Headless lends a renderer to the engine's Painter and takes it back on destruction.
 * OpenClient starts the server first, hands its URLs to the game as settings, then opens the game.
 * From then on HostedTraffic compares the byte counts of both ends to tell whether anything is
 * still under way.
 */
#include "tools/drive/Client.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "app/Client.h"
#include "engine/assets/ResourcePath.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Dates.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scene.h"
#include "framework/net/Traffic.h"
#include "localserver/LocalServer.h"
#include "tools/drive/Driver.h"

namespace drive {

// The Painter gets only a raw pointer, so the caller must keep the returned object for as long as
// the engine draws.
std::unique_ptr<Headless> Headless::Open(engine::Engine& engine, std::string& error, bool software, int width,
                                         int height) {
    std::unique_ptr<Headless> h(new Headless());
    const int w = width, hgt = height;
    // SDL's offscreen video draws with OpenGL and needs no display; SDL's software renderer
    // is the fallback.
    if (!software) {
        // SDL reads this hint when its video starts, so it has to be set before the window is
        // opened.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        h->renderer_ = engine::Renderer::OpenWindow("velkor-drive", w, hgt, true);
    }
    if (!h->renderer_) h->renderer_ = engine::Renderer::Offscreen(w, hgt);
    if (!h->renderer_) {
        error = "cannot draw into memory";
        return nullptr;
    }
    auto& screen = engine.Service<engine::Screen>();
    h->renderer_->SyncSize(screen);
    engine.Service<engine::Painter>().SetRenderer(h->renderer_.get());
    engine.Service<engine::Input>();
    engine.Service<engine::EventSystem>();
    return h;
}

// The body runs before renderer_ is freed, so the Painter lets go of a pointer that is still
// valid.
Headless::~Headless() {
    if (auto* e = engine::Engine::Current())
        if (auto* p = e->FindService<engine::Painter>()) p->SetRenderer(nullptr);
}

namespace {

// The hosted server's side of the traffic: a connection is at rest when both ends have counted
// the same bytes each way. An end that the other does not list yet, or no longer, is on its way
// (being accepted, or closing), and so is an HTTP request until its answer is in.
class HostedTraffic final : public Traffic {
public:
    explicit HostedTraffic(localserver::LocalServer& server) : server_(server) {}

    // Gives an empty string at rest, else the first reason found. Matched connections are struck
    // off the map, so whatever remains at the end is known to the server alone.
    std::string InFlight() override {
        if (int http = scripts::NetTraffic::HttpOnTheWire(); http > 0)
            return fmt::format("{} HTTP request(s) without their outcome", http);
        std::map<localserver::ConnectionEnds, localserver::ConnectionCounts> served = server_.Connections();
        for (const scripts::SocketTraffic& s : scripts::NetTraffic::Sockets()) {
            using Phase = scripts::SocketTraffic::Phase;
            if (s.phase == Phase::Connecting) return "a connection still connecting";
            // The client's remote port is the server's own: a socket from 50001 to 8080 is looked
            // up as serverPort 8080, clientPort 50001.
            auto it = served.find({.serverPort = s.remotePort, .clientPort = s.localPort});
            // An ended socket needs no equal counts, but its entry must go, or it would be
            // reported as left over below.
            if (s.phase == Phase::Ended) {
                if (it != served.end()) served.erase(it);
                continue;
            }
            if (it == served.end())
                return fmt::format("the connection from port {} not yet accepted by the server", s.localPort);
            if (it->second.read != s.sent || it->second.written != s.received)
                return fmt::format(
                    "the connection from port {}: the client sent {} and received {} bytes, "
                    "the server read {} and wrote {}",
                    s.localPort, s.sent, s.received, it->second.read, it->second.written);
            served.erase(it);
        }
        if (!served.empty())
            return fmt::format("the server's connection from port {} to {} that the client no longer lists",
                               served.begin()->first.clientPort, served.begin()->first.serverPort);
        return {};
    }

    void Wait() override { scripts::NetTraffic::WaitForChange(std::chrono::milliseconds(1)); }

    // Sums the time and passes on only whole milliseconds not yet sent, so rounding errors do not
    // pile up. Three steps of 1/60 s bring the rounded total to 17, 33 and 50, and the server gets
    // 17, 16 and 17.
    void Advance(double seconds) override {
        elapsed_ += seconds;
        auto due = static_cast<std::int64_t>(std::llround(elapsed_ * 1000));
        if (due <= advanced_) return;
        server_.Advance(due - advanced_).wait();
        advanced_ = due;
    }

private:
    localserver::LocalServer& server_;
    double elapsed_ = 0;
    std::int64_t advanced_ = 0;
};

class GameClient final : public Client {
public:
    ~GameClient() override {
        // The client's connections close before the server goes.
        game.reset();
        if (server) server->Stop();
    }
    const std::vector<std::string>& NativeCalls() const override { return calls; }
    Traffic* GetTraffic() override { return traffic.get(); }
    // An empty result means success, any other is the reason for refusal. Only chaos takes
    // arguments, so it is handled before the check that turns them away.
    std::string ControlServer(const std::string& word, const std::string& args) override {
        if (!server) return "the server is not the driver's own";
        if (word == "chaos") return Chaos(args);
        if (!args.empty()) return "server " + word + " takes nothing more, not " + args;
        if (word == "drop") {
            server->DropConnections().wait();
            return {};
        }
        if (word == "stop") {
            server->Stop();
            return {};
        }
        return "server takes drop, stop or chaos, not " + word;
    }

    // What is left out keeps the defaults set here: "drop 0.5" gives a rate of 0.5 with the run's
    // seed, and "drop" alone a rate of 0.2. Settings reach the server only once the whole text has
    // parsed.
    std::string Chaos(const std::string& args) {
        std::istringstream in(args);
        std::string mode, extra;
        localserver::ChaosSettings settings;
        settings.rate = 0.2;
        settings.seed = seed;
        in >> mode;
        auto named = localserver::ChaosModeNamed(mode);
        if (!named)
            return "server chaos takes off, refuse, delay, drop, nonsense or mixed, not \"" + mode + "\"";
        settings.mode = *named;
        // Skipping blanks first lets eof tell a missing rate, which is fine, from an unreadable
        // one, which is refused.
        if (!(in >> std::ws).eof() && (!(in >> settings.rate) || settings.rate < 0 || settings.rate > 1))
            return "server chaos wants a rate from 0 to 1";
        if (!(in >> std::ws).eof() && !(in >> settings.seed))
            return "server chaos wants a whole number as seed";
        if (in >> extra) return "server chaos takes MODE [RATE [SEED]], not more";
        server->SetChaos(settings).wait();
        return {};
    }

    std::vector<std::string> calls;
    std::uint64_t seed = 1;
    std::unique_ptr<localserver::LocalServer> server;
    // Refers to the server, so it is declared after it: members are destroyed in reverse order,
    // and this one goes first.
    std::unique_ptr<HostedTraffic> traffic;
    std::unique_ptr<velkor::Client> game;
};

// Looks at the key alone, so a setting with an empty value still counts as given.
bool HasSetting(const ClientOptions& options, std::string_view key) {
    for (const auto& [k, v] : options.settings)
        if (k == key) return true;
    return false;
}

}  // namespace

// The result keeps a reference, so the server must outlive it.
std::unique_ptr<Traffic> WatchTraffic(localserver::LocalServer& server) {
    return std::make_unique<HostedTraffic>(server);
}

std::unique_ptr<Client> OpenClient(engine::Engine& engine, const ClientOptions& options, std::string& error) {
    auto client = std::make_unique<GameClient>();
    velkor::ClientOptions game;
    game.data = options.data;
    game.seed = options.seed;
    game.packaged = options.packaged;
    game.scene = options.scene;
    // The user's settings file stays out of a run: only --set and the driver's own count.
    game.settingsFile = options.data / "settings.ini";
    // With a central URL given, server and traffic stay null and ControlServer refuses every word.
    std::string central = options.central, update = options.update;
    if (central.empty()) {
        localserver::LocalServerOptions served;
        served.dataDir = options.data / "server";
        served.updateDir = !options.serve.empty()
                               ? options.serve
                               : engine::LocateDataFolders(options.data, options.packaged).packaged /
                                     std::string(engine::kPlatformName);
        served.veteran = options.veteran;
        served.seed = options.seed;
        client->seed = options.seed;
        served.clockStart = engine::UtcNowMillis();
        client->server = std::make_unique<localserver::LocalServer>(std::move(served));
        try {
            client->server->Start();
        } catch (const std::exception& e) {
            error = std::string("the local server cannot start: ") + e.what();
            return nullptr;
        }
        client->traffic = std::make_unique<HostedTraffic>(*client->server);
        // Both URLs now come from the local server, which also replaces an update URL from the
        // options.
        central = client->server->CentralUrl();
        update = client->server->UpdateUrl();
        engine::Log::Info("drive: local server at {}", central);
    }
    // A --set of a host wins over the driver's own.
    if (!central.empty() && !HasSetting(options, "centerServerUrl"))
        game.settings.emplace_back("centerServerUrl", central);
    if (!update.empty() && !HasSetting(options, "updateUrl")) game.settings.emplace_back("updateUrl", update);
    for (const auto& setting : options.settings) game.settings.push_back(setting);
    game.audio = false;
    // The desktop's own native side answers, as it would for a player, with its secrets in
    // memory; only the names of the methods are kept, since the arguments carry ids and tokens.
    game.desktop = true;
    game.secretStore = options.secrets;
    GameClient* self = client.get();
    // The raw pointer stays good when the unique_ptr is moved to the caller, since the object
    // itself stays in place. The destructor resets the game before calls is destroyed.
    game.native.observe = [self](const std::string& method) {
        self->calls.push_back(method);
        engine::Log::Info("drive: native {}", method);
    };
    // The options are moved from here and must not be used afterwards. On failure the return
    // destroys client, which also stops a server started above.
    client->game = velkor::Client::Open(engine, std::move(game), error);
    if (!client->game) return nullptr;
    return client;
}

}  // namespace drive
