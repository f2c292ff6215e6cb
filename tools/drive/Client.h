#pragma once
// The client as the driver runs it: headless, drawing into memory at 1280 x 720, with the
// engine's own input and event path, so that what the driver injects goes where a mouse's
// events would go.
//
// Building the game into the engine is the composition root's business (app/Client.h): OpenClient
// runs its Client silent, with the driver's seed, and with the desktop's native side keeping its
// secrets in memory, so that a run never reaches the user's keyring: as `velkor` does without a
// keyring, the native logins keep their session in the data folder, so that two runs on one
// --data folder log in as one player.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace localserver {
class LocalServer;
}  // namespace localserver

namespace platform {
class SecretStore;
}  // namespace platform

namespace drive {

struct ClientOptions {
    std::string central;  // empty: the local server, hosted in this process
    std::string update;
    std::filesystem::path data;  // the writable data folder, made before the client starts
    std::uint64_t seed{1};
    bool veteran{};
    std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE, in order
    // The first scene: the game's own ("index": logo, update check, login) or the development
    // scene "test".
    std::string scene = "index";
    // The folder the hosted update server serves; empty: the build's packaged assets.
    std::filesystem::path serve;
    // The build's packaged assets; empty: the folder beside the program.
    std::filesystem::path packaged;
    // Where the client's secrets are kept: in memory, for as long as the driver runs, so that a
    // restarted client finds them again and the user's keyring is never touched.
    std::shared_ptr<platform::SecretStore> secrets;
};

// The headless display: the offscreen renderer and the engine services the client draws and
// takes input through. Lives as long as the client runs.
class Headless {
public:
    // Null, with the reason in `error`, when the renderer cannot be made. By default it draws
    // with OpenGL through SDL's offscreen video, falling back to SDL's software renderer;
    // `software` asks for the latter (it needs no graphics libraries at all). `width` and `height`
    // give the drawing area in real pixels; the canvas is fitted into it as in a window of that size.
    static std::unique_ptr<Headless> Open(engine::Engine& engine, std::string& error, bool software = false,
                                          int width = 1280, int height = 720);
    ~Headless();
    engine::Renderer& GetRenderer() { return *renderer_; }

private:
    Headless() = default;
    std::unique_ptr<engine::Renderer> renderer_;
};

class Traffic;

// What the client needs kept while it runs: the composition root's Client and, without
// --central, the local server that it plays against.
class Client {
public:
    virtual ~Client() = default;
    // The native methods that the game called, by name, in order.
    virtual const std::vector<std::string>& NativeCalls() const = 0;
    // The hosted server's traffic, for Driver::SetTraffic; null against a server elsewhere.
    virtual Traffic* GetTraffic() = 0;
    // Does `word` to the hosted server: "drop" closes every game and world connection, "stop"
    // ends the server (its state is saved), and "chaos" with `args` "MODE [RATE [SEED]]" makes
    // it misbehave (MODE off, refuse, delay, drop, nonsense or mixed; RATE the chance per request,
    // 0.2 by default; SEED the misdeeds' seed, the driver's by default). The reason when it
    // cannot; "" when done.
    virtual std::string ControlServer(const std::string& word, const std::string& args = {}) = 0;
};

// Builds the client into the current engine and opens its first scene. Null, with a one-line
// reason, on a bad setting or when the client or the local server cannot start. The client
// stays silent: no audio device is opened, though what would play is kept.
//
// Without `central` the local server runs in this process on loopback, with its save in the
// data folder's "server" subfolder, the driver's seed and `veteran`, a clock that moves only
// with the driver's steps, and the build's packaged assets as its update folder; the client's
// centerServerUrl and updateUrl point at it (a --set of either wins). Otherwise the client is
// pointed at `central` and `update`.
std::unique_ptr<Client> OpenClient(engine::Engine& engine, const ClientOptions& options, std::string& error);

// The traffic between this process and a local server that it hosts itself, for a host that keeps
// the server apart from the client (a server that stays up while the client restarts).
std::unique_ptr<Traffic> WatchTraffic(localserver::LocalServer& server);

}  // namespace drive
