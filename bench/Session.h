#pragma once
// The game as velkor-bench measures it: the client built by the composition root, headless on
// SDL's software renderer, against a local server hosted in this process on a stepped clock, the
// way the driver runs them. The server stays up while the client restarts, as a real one would,
// so a restart is a second start: the bundles copied by the first are read from the data folder.
//
// Every figure that needs the running game takes it from Session::Get(), which makes it at first
// use and logs a veteran into the city. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace engine {
class Renderer;
}

namespace localserver {
class LocalServer;
}

namespace drive {
class Client;
class Driver;
class Headless;
class Traffic;
}  // namespace drive

namespace bench {

// Processor seconds that the calling thread has used (the hosted server's thread is not in it).
double ThreadSeconds();
// The process's resident memory, in kilobytes.
long ResidentKb();

// The argument that makes velkor-bench a probe: a child process that measures one thing in a
// fresh process and prints it (ResidentKb after an empty window, "empty", or after visiting every
// page, "pages"). Gives the exit status.
inline constexpr std::string_view kProbeFlag = "--velkor-probe";
int RunProbe(std::string_view what);

class Session {
public:
    // The one session, made at first use; null (the reason logged) when the game cannot start.
    static Session* Get();
    // Ends the session, client first, then the server. Safe when none was made.
    static void Close();
    ~Session();

    engine::Engine& GetEngine() { return engine_; }
    engine::Renderer& GetRenderer();

    // One frame of 1/60 s once no bytes are in flight, as the driver runs them; drawn when
    // `draw` (the renderer stays with the painter until the next frame that does not draw).
    void Frame(bool draw);
    // A driver command; false (logged) when it answers with an error.
    bool Do(std::string_view line);
    // The same, quiet: whether it answered ok.
    bool Try(std::string_view line);
    // Whether a driver path matches an active node now.
    static bool Has(std::string_view path);
    // Runs frames until the path matches; false after `seconds` of game time.
    bool Until(std::string_view path, double seconds);

    // Makes sure the client shows the city, restarting it when it shows anything else.
    bool City();
    // Restarts the client and logs into the city; the calling thread's processor seconds from the
    // start to the city shown, negative when the city did not come.
    double Restart();

    // The campaign's next fight, from the city; false when it did not start.
    bool Fight();
    // The world map, from the city; false when it did not come up.
    bool WorldMap();

    // The canvas that pages hang under, and its children now.
    static engine::Node Canvas();
    static std::vector<engine::Node> CanvasChildren();
    // Frees whatever hangs under the canvas now that was not in `before` (nor is in the city, when
    // it is up), and runs a few frames.
    void CloseNew(const std::vector<engine::Node>& before);

private:
    Session();
    bool Open(std::string& error);
    bool EnterCity(double seconds);

    engine::Engine engine_;
    std::filesystem::path data_;
    std::unique_ptr<localserver::LocalServer> server_;
    std::unique_ptr<drive::Traffic> traffic_;
    std::unique_ptr<drive::Headless> headless_;
    std::unique_ptr<drive::Driver> driver_;
    std::unique_ptr<drive::Client> client_;
    bool drawing_{};
    std::vector<engine::Node> cityChildren_;  // what hangs under the canvas when the city is up
    bool away_{};                             // a fight or the world map left the city
};

// The page classes that the client registers and that open on their own over the city (scene
// controllers and the development pages are left out), by name.
std::vector<std::string> PageNames();

}  // namespace bench
