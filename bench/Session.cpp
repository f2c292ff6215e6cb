/*
 * Runs the game client against a local server so that benchmarks can bring it to the city, a fight
 * or the world map and measure it there. One session serves all callers: Get opens it on first
 * use, and Open sets up folder, server, traffic watch, headless screen and driver before Restart
 * brings a client into the city. Fight and WorldMap both set out from City, which restarts the
 * client once a trip has left the city. Navigation goes through the driver's text lines, while
 * Frame steps single frames with or without drawing.
 */
#include "Session.h"

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/assets/ResourcePath.h"
#include "engine/core/World.h"
#include "engine/platform/Dates.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Scene.h"
#include "framework/ui/PageRegistry.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "localserver/LocalServer.h"
#include "platform/SecretStore.h"
#include "tools/drive/Client.h"
#include "tools/drive/Driver.h"
#include "tools/drive/Path.h"

namespace bench {

namespace fs = std::filesystem;

// Processor time of the calling thread alone, so sleeping and the work of other threads do not
// count. Only the difference between two readings on the same thread means anything.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Skips the six characters of the label; strtol then passes over the padding and stops before the
// unit, so "VmRSS:   51200 kB" gives 51200. Returns -1 where the file or the line does not exist.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

namespace {

std::unique_ptr<Session>& Current() {
    static std::unique_ptr<Session> session;
    return session;
}

bool failed = false;  // the game could not start once: no second try in the same run

// The folder of the packed assets beside this program, as the client and server find them.
fs::path Packaged() {
    return engine::LocateDataFolders({}, {}).packaged;
}

}  // namespace

Session::Session() : engine_(std::make_unique<engine::SteppedClock>()) {}

// The order matters: the driver holds a plain pointer to the traffic watch, which in turn watches
// the server, so each goes before what it uses. The folder goes last, since server and client keep
// their data in it. A session that failed halfway through Open passes here too, hence the checks
// for a missing server and an empty path.
Session::~Session() {
    client_.reset();
    driver_.reset();
    headless_.reset();
    traffic_.reset();
    if (server_) server_->Stop();
    server_.reset();
    std::error_code ec;
    if (!data_.empty()) fs::remove_all(data_, ec);
}

// Returns null once a start has failed, and for the rest of the run. The session is stored only
// after Open succeeds; a failed one is destroyed here and cleans up after itself.
Session* Session::Get() {
    if (!Current() && !failed) {
        std::unique_ptr<Session> s(new Session());
        std::string error;
        if (!s->Open(error)) {
            engine::Log::Error("bench: the game cannot start: {}", error);
            failed = true;
            return nullptr;
        }
        Current() = std::move(s);
    }
    return Current().get();
}

// Pointers handed out by Get are invalid after this. A later Get opens a new session with a new
// folder and server.
void Session::Close() {
    Current().reset();
}

engine::Renderer& Session::GetRenderer() {
    return headless_->GetRenderer();
}

bool Session::Open(std::string& error) {
    // mkdtemp overwrites the six X's in place, so the string then holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "velkor-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder";
        return false;
    }
    data_ = pattern;

    localserver::LocalServerOptions served;
    served.dataDir = data_ / "server";
    served.updateDir = Packaged() / std::string(engine::kPlatformName);
    served.veteran = true;
    served.seed = 1;
    served.clockStart = engine::UtcNowMillis();
    server_ = std::make_unique<localserver::LocalServer>(std::move(served));
    try {
        server_->Start();
    } catch (const std::exception& e) {
        error = std::string("the local server cannot start: ") + e.what();
        return false;
    }
    traffic_ = drive::WatchTraffic(*server_);

    headless_ = drive::Headless::Open(engine_, error, true);
    if (!headless_) return false;
    driver_ = std::make_unique<drive::Driver>(engine_, 1);
    driver_->SetTraffic(traffic_.get());
    // The first start copies the packed bundles into the data folder; what is measured is later.
    if (Restart() < 0) {
        error = "the city did not come up";
        return false;
    }
    return true;
}

// The painter's renderer is switched only when the drawing state changes. Requests in flight are
// waited for first, for at most 30 real seconds, after which the frame runs regardless. Engine and
// traffic then advance by the same sixtieth of a second.
void Session::Frame(bool draw) {
    auto& painter = engine_.Service<engine::Painter>();
    if (draw != drawing_) {
        painter.SetRenderer(draw ? &headless_->GetRenderer() : nullptr);
        drawing_ = draw;
    }
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!traffic_->InFlight().empty() && std::chrono::steady_clock::now() < give_up) traffic_->Wait();
    engine_.Step(1.0 / 60);
    traffic_->Advance(1.0 / 60);
}

// Logs a failed line. A line that yields no answer counts as success here, but as failure in Try.
bool Session::Do(std::string_view line) {
    if (drawing_) Frame(false);  // the driver hands the renderer to the painter itself
    std::optional<drive::Answer> answer = driver_->Line(line);
    if (answer && !answer->ok) {
        engine::Log::Error("bench: {}: {}", line, answer->value);
        return false;
    }
    return true;
}

// For steps that may well fail, so nothing is logged.
bool Session::Try(std::string_view line) {
    if (drawing_) Frame(false);
    std::optional<drive::Answer> answer = driver_->Line(line);
    return answer && answer->ok;
}

// Looks once without letting a frame pass. A path that does not parse counts as absent.
bool Session::Has(std::string_view path) {
    auto p = drive::Path::Parse(path);
    return p && p->Resolve();
}

// Lets the driver run until the path resolves or the time is up. A path that does not parse
// returns false at once.
bool Session::Until(std::string_view path, double seconds) {
    auto p = drive::Path::Parse(path);
    if (!p) return false;
    return driver_->RunUntil(seconds, [&] { return static_cast<bool>(p->Resolve()); });
}

// The limit counts passes of the loop, so 120 seconds allow 7,200. Notices are closed first, and
// the enter button is tapped only once none is left. On arrival the canvas children are noted, so
// that City can later tell what was opened over them.
bool Session::EnterCity(double seconds) {
    // The login scene's server choice, with the entry notices on a first start.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        if (Has("**/SceneCity")) {
            if (!Do("wait **/SceneCity 30")) return false;
            cityChildren_ = CanvasChildren();
            away_ = false;
            return true;
        }
        // A tap that something else would take (a loading veil still over the login) passes no
        // time: the frame after it lets that go.
        if (Has("**/_groupNotify/**/btnCloseNotify")) {
            if (!Try("tap **/_groupNotify/**/btnCloseNotify")) driver_->Frame();
        } else if (Has("**/SceneLogin/_groupServer/btnEnter") && !Has("**/_groupNotify")) {
            if (!Try("tap **/SceneLogin/_groupServer/btnEnter")) driver_->Frame();
        } else {
            driver_->Frame();
        }
    }
    return false;
}

// Returns the thread's processor seconds from opening the client to standing in the city, or -1 on
// failure. The old client is closed before the clock starts, so its end is not charged.
double Session::Restart() {
    if (drawing_) Frame(false);
    client_.reset();
    const double start = ThreadSeconds();
    drive::ClientOptions options;
    options.central = server_->CentralUrl();
    options.update = server_->UpdateUrl();
    options.data = data_ / "client";
    options.packaged = Packaged();
    options.seed = 1;
    // Static, so each new client gets the same store as the one before it.
    static std::shared_ptr<platform::SecretStore> secrets = platform::SecretStore::InMemory();
    options.secrets = secrets;
    if (!engine::EnsureFolder(options.data)) return -1;
    std::string error;
    client_ = drive::OpenClient(engine_, options, error);
    if (!client_) {
        engine::Log::Error("bench: {}", error);
        return -1;
    }
    driver_->Frame();
    if (!EnterCity(120)) return -1;
    return ThreadSeconds() - start;
}

bool Session::City() {
    if (!away_ && Has("**/SceneCity")) {
        // Whatever a figure left open over the city goes first.
        CloseNew(cityChildren_);
        return true;
    }
    return Restart() >= 0;
}

bool Session::Fight() {
    if (!City()) return false;
    // Set before the first tap, so that even a trip that fails halfway makes the next City call
    // restart the client.
    away_ = true;
    if (!Do("tap **/SceneCity/**/rectBtnRound") || !Do("wait **/PageRound/groupInfo/_btnFight 30") ||
        !Do("tap **/PageRound/**/_btnFight"))
        return false;
    // The stories before a round (over the fight page, which waits behind them) are skipped until
    // the fight stands.
    for (int i = 0; i < 20; ++i) {
        // Each of the twenty passes either skips a story or waits up to a second for the fight's
        // button.
        if (Has("**/PageStory/**/btnSkip"))
            Do("tap **/PageStory/**/btnSkip");
        else if (Try("wait **/PageFight/**/_btnPaush 1"))
            return true;
    }
    return false;
}

// The introduction gets at most ten taps, and the loop ends as soon as its mask stays away for two
// seconds.
bool Session::WorldMap() {
    if (!City()) return false;
    away_ = true;
    if (!Do("tap **/SceneCity/**/btnWorld") || !Do("wait **/SceneWorld/**/_txtPower 60") ||
        !Do("gone **/SceneWorld/_groupLoading 60"))
        return false;
    // The map's introduction, when it comes, is read with taps.
    for (int i = 0; i < 10 && Until("**/PageGuide/_mask", 2); ++i) Do("tap **/PageGuide/_mask");
    return Has("**/SceneWorld");
}

// Searches only the direct children of the scene root, and returns an empty node when there is no
// world or no match.
engine::Node Session::Canvas() {
    engine::World* world = engine::World::Current();
    if (!world) return {};
    for (engine::NodeData* top : world->SceneRoot().children)
        if (engine::Node node = world->Handle(top); node.Name() == "Canvas") return node;
    return {};
}

std::vector<engine::Node> Session::CanvasChildren() {
    return Canvas().Children();
}

// Frees the canvas children whose keys are not in the earlier list: with A and B before and A, B
// and C now, only C goes. A node that contains the canvas itself is spared. If nothing was freed,
// no frames run.
void Session::CloseNew(const std::vector<engine::Node>& before) {
    const std::set<std::uint64_t> kept = [&] {
        std::set<std::uint64_t> keys;
        for (const engine::Node& n : before) keys.insert(n.Key());
        return keys;
    }();
    bool freed = false;
    for (engine::Node n : CanvasChildren())
        if (!kept.contains(n.Key()) && !n.IsAncestorOf(Canvas())) {
            scripts::UniTransform::Free(n, 0, 0);
            freed = true;
        }
    // Drawn when drawing, as the game draws a page going: the next page is not charged for it.
    if (freed)
        for (int i = 0; i < 3; ++i) Frame(drawing_);
}

std::vector<std::string> PageNames() {
    // VELKOR_BENCH_PAGES (names split by commas) narrows the pages to those, for profiling one.
    const char* only = std::getenv("VELKOR_BENCH_PAGES");
    // The added commas make only whole names match, so "PageHer" does not select PageHero. Spaces
    // around a name would prevent a match, and a variable that is set but empty selects no page.
    const std::string wanted = only ? "," + std::string(only) + "," : "";
    std::vector<std::string> names;
    for (const scripts::BehaviourClass* cls : scripts::BehaviourClasses()) {
        if (!cls->page) continue;
        const std::string& n = cls->name;
        // These stay out even when the variable names them.
        if (n.starts_with("Scene") || n == "PageDemo" || n == "PageLoading") continue;
        if (!wanted.empty() && wanted.find("," + n + ",") == std::string::npos) continue;
        names.push_back(n);
    }
    return names;
}

}  // namespace bench
