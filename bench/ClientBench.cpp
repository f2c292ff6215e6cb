// The game's own figures, on the real client against the hosted server: a frame of the city, a
// fight and the world map against the same draw calls sent straight to SDL; the processor time of
// a second start; opening every page; a still page; resident memory; and a thousand rounds of
// opening and closing pages.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>
#include <cstdlib>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "Compare.h"
#include "Replay.h"
#include "Session.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Scene.h"
#include "framework/bus/UniBus.h"
#include "framework/net/UniSocket.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "tools/drive/Client.h"
#include "tools/drive/Path.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// ---- a frame against its draw calls ----------------------------------------------------------

bool InCity(Session& s) {
    return s.City();
}
bool InFight(Session& s) {
    return Session::Has("**/PageFight/**/_btnPaush") || s.Fight();
}
bool InWorld(Session& s) {
    return Session::Has("**/SceneWorld/**/_txtPower") || s.WorldMap();
}

// Frames drawn in full, as when everything on screen moves.
double SceneFrame(benchmark::State& state, bool (*enter)(Session&)) {
    Session* s = Session::Get();
    if (!s || !enter(*s)) {
        state.SkipWithError("the scene did not come up");
        return -1;
    }
    auto& painter = s->GetEngine().Service<engine::Painter>();
    s->Frame(true);
    const auto start = Clock::now();
    for (auto _ : state) {
        painter.Invalidate();
        s->GetEngine().Step(1.0 / 60);
    }
    state.counters["draw_calls"] = painter.LastStats().drawCalls;
    state.counters["quads"] = painter.LastStats().quads;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
           static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// The draw calls of one such frame, recorded and sent straight to SDL.
void SceneReplay(benchmark::State& state, bool (*enter)(Session&)) {
    Session* s = Session::Get();
    if (!s || !enter(*s)) {
        state.SkipWithError("the scene did not come up");
        return;
    }
    engine::Renderer& r = s->GetRenderer();
    std::vector<engine::DrawBatch> batches;
    s->Frame(true);
    s->GetEngine().Service<engine::Painter>().Invalidate();
    r.recording = &batches;
    s->GetEngine().Step(1.0 / 60);
    r.recording = nullptr;
    for (auto _ : state) bench::Replay(r, batches);
    state.counters["draw_calls"] = static_cast<double>(batches.size());
}

double cityFrameMs = -1;  // the yardstick of the page figures, from the same run

void BM_CityFrame(benchmark::State& state) {
    cityFrameMs = SceneFrame(state, InCity);
}
void BM_CityReplay(benchmark::State& state) {
    SceneReplay(state, InCity);
}

// A frame of the city in which one small picture moves by a few pixels, the rest as it stands:
// against a frame of the city drawn whole, it shows what a frame costs that redraws only the
// part that changed.
void BM_CityOneMoving(benchmark::State& state) {
    Session* s = Session::Get();
    if (!s || !InCity(*s)) {
        state.SkipWithError("the city did not come up");
        return;
    }
    const auto path = drive::Path::Parse("**/SceneCity/**/_imgFace");
    engine::Node face = path ? path->Resolve() : engine::Node{};
    if (!face.Alive()) {
        state.SkipWithError("the city has no face picture");
        return;
    }
    auto& painter = s->GetEngine().Service<engine::Painter>();
    s->Frame(true);
    const glm::vec3 at = face.Position();
    long long parts = 0, frames = 0;
    int step = 0;
    for (auto _ : state) {
        face.SetPosition(at + glm::vec3(static_cast<float>(++step % 2) * 4, 0, 0));
        const long long drawn = painter.FramesDrawn();
        s->GetEngine().Step(1.0 / 60);
        frames += painter.FramesDrawn() - drawn;
        parts += painter.FramesDrawn() > drawn && painter.LastStats().part;
    }
    face.SetPosition(at);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["parts"] = static_cast<double>(parts);
    state.counters["draw_calls"] = painter.LastStats().drawCalls;
}

// ---- the second start ----------------------------------------------------------------------

void BM_StartToCity(benchmark::State& state) {
    Session* s = Session::Get();
    if (!s) {
        state.SkipWithError("the game did not start");
        return;
    }
    double seconds = -1;
    for (auto _ : state) seconds = s->Restart();
    if (seconds < 0) {
        state.SkipWithError("the city did not come up on a second start");
        return;
    }
    state.counters["cpu_s"] = seconds;
    Report({"processor time from start to the city, second start", fmt::format("{:.3f} s", seconds),
            "main thread, one tap on enter", "<= 0.5 s", seconds <= 0.5});
}

// ---- opening every page --------------------------------------------------------------------

struct Opening {
    std::string page;
    int frames{};
    double cpu{};
    bool byItself{};  // showed itself with its reply; else its caller shows it, with arguments
};

// Whether a request waits for its reply on the game connection.
bool Waiting() {
    std::shared_ptr<scripts::UniSocket> socket = scripts::PageServices::Socket();
    return socket && socket->PendingCount() > 0;
}

// Opens every page over the city as the game does (transparent, until it shows itself with its
// reply). What counts are the frames of its own and their processor time on the main thread: a
// frame that begins and ends with a request waiting only waits for the reply to be taken in (the
// server's time and the connection's 0.1 s tick), and is left out. A page that only its caller
// shows, after handing it arguments, is opened visible instead.
std::vector<Opening> OpenEveryPage(Session& s, bool draw) {
    std::vector<Opening> out;
    // In the game the city has been drawn long before a page opens over it; the first frame that
    // a renderer draws uploads every picture of the city, and no page is charged for that.
    if (draw && s.City()) s.Frame(true);
    for (const std::string& name : PageNames()) {
        if (!s.City()) break;
        const auto before = Session::CanvasChildren();
        Opening o{name};
        double start = ThreadSeconds();
        engine::Node page = scripts::UniPage::Show(name, true);
        o.cpu = ThreadSeconds() - start;
        for (int frame = 0; page.Alive() && frame < 60; ++frame) {
            const bool waited = Waiting();
            start = ThreadSeconds();
            s.Frame(draw);
            if (!waited || !Waiting()) {
                ++o.frames;
                o.cpu += ThreadSeconds() - start;
            }
            if (auto* p = page.Get<scripts::UniPage>(); p && !p->Opening()) {
                o.byItself = true;
                break;
            }
        }
        if (!o.byItself) {
            s.CloseNew(before);
            start = ThreadSeconds();
            page = scripts::UniPage::Show(name, false);
            s.Frame(draw);
            o.frames = 1;
            o.cpu = ThreadSeconds() - start;
        }
        if (page.Alive()) out.push_back(o);
        s.CloseNew(before);
    }
    return out;
}

std::vector<std::string> SelfShowing(const std::vector<Opening>& all) {
    std::vector<std::string> names;
    for (const Opening& o : all)
        if (o.byItself) names.push_back(o.page);
    return names;
}

std::vector<std::string> cycled;  // the pages that show themselves, for the rounds below

void BM_OpenEveryPage(benchmark::State& state) {
    Session* s = Session::Get();
    if (!s || !s->City()) {
        state.SkipWithError("the city did not come up");
        return;
    }
    // The client's own work first (nothing drawn: on a desktop the graphics card rasterises),
    // then the same with every frame rasterised by SDL's software renderer on this processor.
    std::vector<Opening> all, drawn;
    for (auto _ : state) {
        all = OpenEveryPage(*s, false);
        drawn = OpenEveryPage(*s, true);
    }
    if (all.empty() || drawn.empty()) {
        state.SkipWithError("no page opened");
        return;
    }
    cycled = SelfShowing(all);
    struct Figures {
        Opening worstFrames, worstCpu;
        int medianFrames{};
        double medianCpu{};
    };
    auto figures = [](std::vector<Opening> list) {
        Figures f;
        std::ranges::stable_sort(list, {}, &Opening::frames);
        f.worstFrames = list.back();
        f.medianFrames = list[list.size() / 2].frames;
        std::ranges::stable_sort(list, {}, &Opening::cpu);
        f.worstCpu = list.back();
        f.medianCpu = list[list.size() / 2].cpu;
        for (const Opening& o : list)
            if (o.cpu > 0.033 || o.frames > 2)
                engine::Log::Warn("bench: {} takes {} frames and {:.1f} ms to show", o.page, o.frames,
                                  o.cpu * 1e3);
        return f;
    };
    const Figures own = figures(all), raster = figures(drawn);
    state.counters["pages"] = static_cast<double>(all.size());
    state.counters["self_showing"] = static_cast<double>(cycled.size());
    const std::string pages = fmt::format("{} pages ({} with a reply)", all.size(), cycled.size());
    Report({"opening a page whose reply has arrived: frames until shown",
            fmt::format("worst {} {}, median {}", own.worstFrames.frames, own.worstFrames.page,
                        own.medianFrames),
            pages, "<= 2 frames", own.worstFrames.frames <= 2});
    Report({"opening a page whose reply has arrived: processor time",
            fmt::format("worst {:.1f} ms {}, median {:.1f} ms", own.worstCpu.cpu * 1e3, own.worstCpu.page,
                        own.medianCpu * 1e3),
            cityFrameMs > 0 ? fmt::format("a city frame {:.1f} ms", cityFrameMs) : pages, "<= 33 ms",
            own.worstCpu.cpu <= 0.033});
    Report({"the same, rasterised by SDL's software renderer",
            fmt::format("worst {:.1f} ms {}, median {:.1f} ms", raster.worstCpu.cpu * 1e3,
                        raster.worstCpu.page, raster.medianCpu * 1e3),
            cityFrameMs > 0 ? fmt::format("a city frame {:.1f} ms", cityFrameMs) : pages, "<= 33 ms",
            raster.worstCpu.cpu <= 0.033});
}

// ---- a still page ----------------------------------------------------------------------------

struct Share {
    long long frames{};
    double core{};  // the main thread's processor time over wall time
};

// Frames paced at 60 a second on the wall clock for `seconds`, drawn when anything changed.
Share Paced(Session& s, double seconds) {
    auto& painter = s.GetEngine().Service<engine::Painter>();
    s.Frame(true);
    const long long drawn = painter.FramesDrawn();
    const double cpu = ThreadSeconds();
    const auto start = Clock::now();
    auto next = start;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        s.Frame(true);
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);  // the window loop's frame pacing
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return {painter.FramesDrawn() - drawn, (ThreadSeconds() - cpu) / wall};
}

// Where a node lies against a page over the scene: within it, beneath it (the scene, the world
// and the pages under it) or above it (a page opened later, such as a notice).
enum class Place { Within, Beneath, Above };

Place PlaceOf(engine::Node node, engine::Node page) {
    if (page.IsAncestorOf(node) || node == page) return Place::Within;
    const engine::Node canvas = Session::Canvas();
    engine::Node top = node;
    while (top.Alive() && top.Parent().Alive() && !(top.Parent() == canvas)) top = top.Parent();
    if (!top.Alive() || !(top.Parent() == canvas)) return Place::Beneath;  // the world
    return top.SiblingIndex() > page.SiblingIndex() ? Place::Above : Place::Beneath;
}

// What a page showed over one second of stepped frames once it had settled: the frames drawn, and
// what could be seen changing in them. A picture seen changing in most of the frames moves (a
// figure's idle pose, a drifting cloud, a fight); a page on which none moves is still, and must
// draw nothing.
struct Watched {
    std::string page;
    long long frames{};
    int changing{};                    // frames in which anything could be seen changing
    std::vector<std::string> moving;   // the pictures that move, named
    std::vector<std::string> changed;  // of a still page, what changed in the frames it drew
    bool Still() const { return moving.empty(); }
};

std::string Names(const std::vector<std::string>& names, size_t most = 4) {
    std::string out;
    for (size_t i = 0; i < names.size() && i < most; ++i) out += (i ? ", " : "") + names[i];
    if (names.size() > most) out += fmt::format(" and {} more", names.size() - most);
    return out;
}

Watched WatchASecond(Session& s, const std::string& name, engine::Node page) {
    auto& painter = s.GetEngine().Service<engine::Painter>();
    for (int i = 0; i < 120; ++i) s.Frame(true);
    Watched w{name};
    // A notice that the server sends to everyone may come over any page, or leave it, while it is
    // watched: the page's second is watched again once the notice has gone. A notice leaving shows
    // only as the canvas losing a child, so the canvas's children are compared too.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::vector<engine::Node> pages = Session::CanvasChildren();
        struct Seen {
            std::string name;
            int frames{};  // in which it was seen changing
            Place place{};
            bool drew{};  // one of them was drawn
        };
        std::map<uint64_t, Seen> seen;
        std::vector<uint64_t> order;
        bool above = false;
        int changing = 0;
        const long long drawn = painter.FramesDrawn();
        for (int i = 0; i < 60; ++i) {
            const long long before = painter.FramesDrawn();
            s.Frame(true);
            const bool drew = painter.FramesDrawn() > before;
            const std::vector<engine::Node> changes = painter.SeenChanges();
            changing += changes.empty() ? 0 : 1;
            for (const engine::Node& n : changes) {
                const Place place = PlaceOf(n, page);
                above = above || place == Place::Above;
                const engine::Component* drawer = n.Data() ? n.Data()->drawer : nullptr;
                auto [it, fresh] = seen.try_emplace(
                    n.Key(),
                    Seen{drawer ? fmt::format("{} {}", drawer->TypeName(), n.Name()) : n.Name(), 0, place});
                if (fresh) order.push_back(n.Key());
                ++it->second.frames;
                it->second.drew = it->second.drew || drew;
            }
        }
        above = above || Session::CanvasChildren() != pages;
        w.frames = painter.FramesDrawn() - drawn;
        w.changing = changing;
        w.moving.clear();
        w.changed.clear();
        for (uint64_t key : order) {
            const Seen& n = seen[key];
            const std::string where = n.place == Place::Within    ? ""
                                      : n.place == Place::Beneath ? " beneath"
                                                                  : " above";
            if (n.frames >= 30)
                w.moving.push_back(n.name + where);
            else if (n.drew)
                w.changed.push_back(n.name + where);
        }
        if (!above) break;
        for (int i = 0; i < 300; ++i) s.Frame(true);
    }
    return w;
}

void BM_StillPage(benchmark::State& state) {
    Session* s = Session::Get();
    if (!s || !s->City()) {
        state.SkipWithError("the city did not come up");
        return;
    }
    if (cycled.empty()) cycled = SelfShowing(OpenEveryPage(*s, false));
    Share city, still;
    std::string used;
    std::vector<Watched> watched;
    for (auto _ : state) {
        city = Paced(*s, 3);
        watched.clear();
        for (const std::string& name : cycled) {
            if (!s->City()) break;
            const auto before = Session::CanvasChildren();
            engine::Node page = scripts::UniPage::Show(name, true);
            watched.push_back(WatchASecond(*s, name, page));
            s->CloseNew(before);
        }
        // The stillest of the still pages, the first of equals, is the one measured over 3 s.
        used.clear();
        long long fewest = -1;
        for (const Watched& w : watched)
            if (w.Still() && (fewest < 0 || w.frames < fewest)) {
                fewest = w.frames;
                used = w.page;
            }
        if (used.empty() || !s->City()) break;
        scripts::UniPage::Show(used, true);
        for (int i = 0; i < 120; ++i) s->Frame(true);
        still = Paced(*s, 3);
    }
    if (used.empty()) {
        state.SkipWithError("no still page opened");
        return;
    }
    state.counters["frames_drawn"] = static_cast<double>(still.frames);
    state.counters["core_pct"] = still.core * 100;
    Report({"the idle city over 3 s, rasterised by SDL's software renderer",
            fmt::format("{} frames, {:.1f} % of a core", city.frames, city.core * 100),
            "180 frames at 60 a second", "<= 10 %", city.core <= 0.10});
    int stills = 0, drawless = 0;
    std::string drawing;
    for (const Watched& w : watched) {
        if (!w.Still()) continue;
        ++stills;
        if (w.frames == 0) {
            ++drawless;
            continue;
        }
        drawing +=
            fmt::format("{}{} {} ({})", drawing.empty() ? "" : "; ", w.page, w.frames, Names(w.changed));
        engine::Log::Warn("bench: the still page {} drew {} frames for {}", w.page, w.frames,
                          Names(w.changed, 20));
    }
    const int moving = static_cast<int>(watched.size()) - stills;
    Report({"every still page over 1 s: pages that draw no frame",
            fmt::format("{} of {} still pages", drawless, stills),
            drawing.empty() ? fmt::format("{} pages move", moving) : "drawing: " + drawing, "all at 0 frames",
            drawless == stills});
    // A page on which something moves draws at its motion's pace: a frame for each pixel of slow
    // motion, every frame of a fight; never a frame in which nothing could be seen changing.
    for (const Watched& w : watched)
        if (!w.Still())
            Report({fmt::format("a page that moves, over 1 s: {}", w.page),
                    fmt::format("{} frames of {} changing", w.frames, w.changing),
                    "moving: " + Names(w.moving), "<= frames changing", w.frames <= w.changing});
    Report(
        {fmt::format("a still page over 3 s: {} ({} of {} still pages draw nothing)", used, drawless, stills),
         fmt::format("{} frames, {:.1f} % of a core", still.frames, still.core * 100),
         fmt::format("city: {} frames, {:.1f} %", city.frames, city.core * 100), "0 frames, <= 2 %",
         still.frames == 0 && still.core <= 0.02});
}

// ---- rounds of opening and closing pages -----------------------------------------------------

struct Counts {
    long long nodes{}, timers{}, receivers{}, textures{}, heap{}, process{};
};

// The allocator keeps small freed blocks in a cache of each thread (up to seven of each size up to
// 1 KB, about 240 KB when full) and reports them as in use, so the figure would swing with what the
// main thread freed last. Taking those blocks out of the cache and freeing them on a thread that
// then ends returns them to the heap: the figure counts only what the game holds.
void EmptyThreadCache() {
    std::vector<void*> blocks;
    blocks.reserve(1040);
    for (size_t size = 1; size <= 1032; size += 8)
        for (int i = 0; i < 8; ++i) blocks.push_back(std::malloc(size));
    std::thread([&blocks] {
        for (void* block : blocks) std::free(block);
    }).join();
}

// Bytes in use in the main thread's heap (glibc's main arena), from malloc_info: the hosted
// server's thread and the connections' threads allocate in arenas of their own.
long long MainArenaInUse() {
    EmptyThreadCache();
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out) return -1;
    malloc_info(0, out);
    std::fclose(out);
    const std::string xml(text, size);
    std::free(text);
    const size_t begin = xml.find("<heap nr=\"0\">"), end = xml.find("</heap>", begin);
    if (begin == std::string::npos || end == std::string::npos) return -1;
    const std::string heap = xml.substr(begin, end - begin);
    auto number = [&](const std::string& tag) -> long long {
        const size_t at = heap.find(tag);
        if (at == std::string::npos) return 0;
        const size_t quote = heap.find("size=\"", at);
        return quote == std::string::npos ? 0 : std::atoll(heap.c_str() + quote + 6);
    };
    return number("<system type=\"current\"") - number("<total type=\"fast\"") -
           number("<total type=\"rest\"");
}

// Counted once the game's own collection has run: a closed page's pictures are let go by the
// nodes that drew them at the end of the frame, after the page's collection.
Counts Count(Session& s) {
    scripts::PageServices::CollectMemory();
    const struct mallinfo2 heap = ::mallinfo2();
    return {static_cast<long long>(s.GetEngine().GetWorld().LiveNodes()),
            static_cast<long long>(s.GetEngine().GetTimers().Count()),
            static_cast<long long>(scripts::UniBus::Count()),
            static_cast<long long>(engine::Texture::LiveCount()),
            MainArenaInUse(),
            static_cast<long long>(heap.uordblks)};
}

// One round: a page opened as the game opens it, shown with its reply, and closed.
void Round(Session& s, const std::string& name) {
    const auto before = Session::CanvasChildren();
    engine::Node page = scripts::UniPage::Show(name, true);
    for (int i = 0; i < 10 && page.Alive(); ++i) {
        s.Frame(false);
        if (auto* p = page.Get<scripts::UniPage>(); p && !p->Opening()) break;
    }
    s.CloseNew(before);
}

void BM_PageRounds(benchmark::State& state) {
    Session* s = Session::Get();
    if (!s || !s->City()) {
        state.SkipWithError("the city did not come up");
        return;
    }
    if (cycled.empty()) cycled = SelfShowing(OpenEveryPage(*s, false));
    if (cycled.empty()) {
        state.SkipWithError("no page shows itself");
        return;
    }
    // The city's chat panel keeps the last rows of what the server's residents say, and would
    // grow with the time the rounds take; it is closed for them.
    scripts::UniTransform::Free(Session::Canvas().FindChild("PageChat"), 0, 0);
    for (int i = 0; i < 3; ++i) s->Frame(false);
    // Opening a page also opens the bundles that its template depends on (other pages' pictures);
    // each stays open, a bounded cache, until its own page closes. Which of them are open (a few
    // hundred kilobytes) depends on where in the cycle of pages the rounds stop, so the rounds are
    // whole cycles, which end where they began.
    const int pages = static_cast<int>(cycled.size());
    const int rounds = (1000 + pages - 1) / pages * pages;
    const int warmUp = (300 + pages - 1) / pages * pages;
    Counts before, after;
    for (auto _ : state) {
        // What is made once is made now: the pictures and templates, and the caches that fill up to
        // their bound (a few hundred rounds of heap).
        for (int i = 0; i < warmUp; ++i) Round(*s, cycled[static_cast<size_t>(i) % cycled.size()]);
        for (int i = 0; i < 60; ++i) s->Frame(false);
        before = Count(*s);
        std::map<std::string, Counts> grown;  // what each page's rounds left behind, to name it
        for (int i = 0; i < rounds; ++i) {
            const std::string& name = cycled[static_cast<size_t>(i) % cycled.size()];
            const Counts was = Count(*s);
            Round(*s, name);
            const Counts now = Count(*s);
            Counts& g = grown[name];
            g.nodes += now.nodes - was.nodes;
            g.textures += now.textures - was.textures;
            g.timers += now.timers - was.timers;
            g.receivers += now.receivers - was.receivers;
        }
        for (const auto& [name, g] : grown)
            if (g.nodes > 0 || g.textures > 0 || g.timers > 0 || g.receivers > 0)
                engine::Log::Warn("bench: rounds of {} left {} nodes, {} timers, {} receivers, {} textures",
                                  name, g.nodes, g.timers, g.receivers, g.textures);
        for (int i = 0; i < 60; ++i) s->Frame(false);
        after = Count(*s);
    }
    const bool flat = after.nodes <= before.nodes && after.timers <= before.timers &&
                      after.receivers <= before.receivers && after.textures <= before.textures;
    // The allocator's own bookkeeping moves by a few kilobytes either way.
    const bool heapFlat = after.heap - before.heap <= 64LL * 1024;
    Report({fmt::format("{} rounds of opening and closing {} pages", rounds, cycled.size()),
            fmt::format("{}/{}/{}/{} nodes/timers/receivers/textures, main heap {:+} KB, process {:+} KB",
                        after.nodes, after.timers, after.receivers, after.textures,
                        (after.heap - before.heap) / 1024, (after.process - before.process) / 1024),
            fmt::format("before {}/{}/{}/{}, main heap {} KB", before.nodes, before.timers, before.receivers,
                        before.textures, before.heap / 1024),
            "no growth (heap 64 KB)", flat && heapFlat});
}

// ---- resident memory -----------------------------------------------------------------------

// Runs this program as a probe and reads the kilobytes it prints last.
long Probe(std::string_view what) {
    // The shell that runs the command has a /proc/self of its own.
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) return -1;
    const std::string command = fmt::format("'{}' {} {} 2>/dev/null", self, kProbeFlag, what);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) kb = std::strtol(line, nullptr, 10);
    return pclose(pipe) == 0 ? kb : -1;
}

void BM_ResidentMemory(benchmark::State& state) {
    long empty = -1, visited = -1;
    for (auto _ : state) {
        empty = Probe("empty");
        visited = Probe("pages");
    }
    if (empty < 0 || visited < 0) {
        state.SkipWithError("a probe failed");
        return;
    }
    const double above = static_cast<double>(visited - empty) / 1024;
    state.counters["above_mb"] = above;
    Report({"resident memory after visiting every page",
            fmt::format("{:.0f} MB ({:+.0f} MB)", visited / 1024.0, above),
            fmt::format("empty SDL window {:.0f} MB", empty / 1024.0), "<= 250 MB above", above <= 250});
}

// ---- a fight and the world map -------------------------------------------------------------

void BM_FightFrame(benchmark::State& state) {
    SceneFrame(state, InFight);
}
void BM_FightReplay(benchmark::State& state) {
    SceneReplay(state, InFight);
}
void BM_WorldFrame(benchmark::State& state) {
    SceneFrame(state, InWorld);
}
void BM_WorldReplay(benchmark::State& state) {
    SceneReplay(state, InWorld);
}

// Fixed counts: a fight ends, and the city's figures must not wait on the clock.
BENCHMARK(BM_CityFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CityReplay)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CityOneMoving)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartToCity)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenEveryPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StillPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageRounds)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FightFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FightReplay)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WorldFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WorldReplay)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int RunProbe(std::string_view what) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    if (what == "empty") {
        engine::Engine engine(std::make_unique<engine::SteppedClock>());
        std::string error;
        auto headless = drive::Headless::Open(engine, error, true);
        if (!headless) return 1;
        engine.Step(1.0 / 60);
        std::printf("%ld\n", ResidentKb());
        return 0;
    }
    if (what == "pages") {
        Session* s = Session::Get();
        if (!s) return 1;
        OpenEveryPage(*s, true);
        std::printf("%ld\n", ResidentKb());
        std::fflush(stdout);
        Session::Close();
        return 0;
    }
    return 2;
}

}  // namespace bench

VELKOR_COMPARE(city_frame, "a frame of the city against its draw calls straight to SDL", "BM_CityFrame",
               "BM_CityReplay", 1.3)
VELKOR_COMPARE(city_part, "a frame of the city with one small moving picture against a whole frame",
               "BM_CityOneMoving", "BM_CityFrame", 0.3)
VELKOR_COMPARE(fight_frame, "a frame of a fight against its draw calls straight to SDL", "BM_FightFrame",
               "BM_FightReplay", 1.3)
VELKOR_COMPARE(world_frame, "a frame of the world map against its draw calls straight to SDL",
               "BM_WorldFrame", "BM_WorldReplay", 1.3)
