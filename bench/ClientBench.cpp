// The game's own figures, on the real client against the hosted server: a frame of the city, a
// fight and the world map against the same draw calls sent straight to SDL; the processor time of
// a second start; opening every page; a still page; resident memory; and a thousand rounds of
// opening and closing pages.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "Compare.h"
#include "Replay.h"
#include "Session.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Scene.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/UniPage.h"
#include "tools/drive/Client.h"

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

// Opens every page over the city as the game does (transparent, until it shows itself with its
// reply), counting frames and the main thread's processor time until it is shown. A page that
// only its caller shows, after handing it arguments, is opened visible instead.
std::vector<Opening> OpenEveryPage(Session& s, bool draw) {
    std::vector<Opening> out;
    for (const std::string& name : PageNames()) {
        if (!s.City()) break;
        const auto before = Session::CanvasChildren();
        Opening o{name};
        double start = ThreadSeconds();
        engine::Node page = scripts::UniPage::Show(name, true);
        while (page.Alive() && o.frames < 30) {
            s.Frame(draw);
            ++o.frames;
            if (auto* p = page.Get<scripts::UniPage>(); p && !p->Opening()) {
                o.byItself = true;
                break;
            }
        }
        o.cpu = ThreadSeconds() - start;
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
    std::vector<Opening> all;
    for (auto _ : state) all = OpenEveryPage(*s, true);
    if (all.empty()) {
        state.SkipWithError("no page opened");
        return;
    }
    cycled = SelfShowing(all);
    auto byFrames = all, byCpu = all;
    std::ranges::stable_sort(byFrames, {}, &Opening::frames);
    std::ranges::stable_sort(byCpu, {}, &Opening::cpu);
    const Opening& worstFrames = byFrames.back();
    const Opening& worstCpu = byCpu.back();
    const int medianFrames = byFrames[byFrames.size() / 2].frames;
    const double medianCpu = byCpu[byCpu.size() / 2].cpu;
    state.counters["pages"] = static_cast<double>(all.size());
    state.counters["self_showing"] = static_cast<double>(cycled.size());
    const std::string pages = fmt::format("{} pages ({} with a reply)", all.size(), cycled.size());
    Report({"opening a page whose reply has arrived: frames until shown",
            fmt::format("worst {} {}, median {}", worstFrames.frames, worstFrames.page, medianFrames), pages,
            "<= 2 frames", worstFrames.frames <= 2});
    Report({"opening a page whose reply has arrived: processor time",
            fmt::format("worst {:.1f} ms {}, median {:.1f} ms", worstCpu.cpu * 1e3, worstCpu.page,
                        medianCpu * 1e3),
            cityFrameMs > 0 ? fmt::format("a city frame {:.1f} ms", cityFrameMs) : pages, "<= 33 ms",
            worstCpu.cpu <= 0.033});
    for (const Opening& o : byCpu)
        if (o.cpu > 0.033 || o.frames > 2)
            engine::Log::Warn("bench: {} takes {} frames and {:.1f} ms to show", o.page, o.frames,
                              o.cpu * 1e3);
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

// The page that stands still: the bag, the first of these that opens with its reply.
const char* const kStillPages[] = {"PageBag", "PageMail", "PageTask", "PageSetting"};

void BM_StillPage(benchmark::State& state) {
    Session* s = Session::Get();
    if (!s || !s->City()) {
        state.SkipWithError("the city did not come up");
        return;
    }
    Share city, still;
    std::string used;
    for (auto _ : state) {
        city = Paced(*s, 3);
        for (const char* name : kStillPages) {
            engine::Node page = scripts::UniPage::Show(name, true);
            for (int i = 0; i < 180 && page.Alive(); ++i) s->Frame(true);  // shown and settled
            if (auto* p = page.Get<scripts::UniPage>(); p && !p->Opening()) {
                used = name;
                still = Paced(*s, 3);
                break;
            }
            scripts::UniTransform::Free(page, 0, 0);
        }
    }
    if (used.empty()) {
        state.SkipWithError("no still page opened");
        return;
    }
    state.counters["frames_drawn"] = static_cast<double>(still.frames);
    state.counters["core_pct"] = still.core * 100;
    Report({"a page on which nothing moves, over 3 s: " + used,
            fmt::format("{} frames, {:.1f} % of a core", still.frames, still.core * 100),
            fmt::format("city: {} frames, {:.1f} %", city.frames, city.core * 100), "0 frames, <= 2 %",
            still.frames == 0 && still.core <= 0.02});
}

// ---- rounds of opening and closing pages -----------------------------------------------------

struct Counts {
    long long nodes{}, timers{}, receivers{}, textures{}, heap{};
};

Counts Count(Session& s) {
    const struct mallinfo2 heap = ::mallinfo2();
    return {static_cast<long long>(s.GetEngine().GetWorld().LiveNodes()),
            static_cast<long long>(s.GetEngine().GetTimers().Count()),
            static_cast<long long>(scripts::UniBus::Count()),
            static_cast<long long>(engine::Texture::LiveCount()), static_cast<long long>(heap.uordblks)};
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
    constexpr int kRounds = 1000;
    Counts before, after;
    for (auto _ : state) {
        for (const std::string& name : cycled) Round(*s, name);  // what is made once is made now
        for (int i = 0; i < 60; ++i) s->Frame(false);
        before = Count(*s);
        for (int i = 0; i < kRounds; ++i) Round(*s, cycled[static_cast<size_t>(i) % cycled.size()]);
        for (int i = 0; i < 60; ++i) s->Frame(false);
        after = Count(*s);
    }
    const bool flat = after.nodes <= before.nodes && after.timers <= before.timers &&
                      after.receivers <= before.receivers && after.textures <= before.textures;
    // The allocator's own bookkeeping moves by a few kilobytes either way.
    const bool heapFlat = after.heap - before.heap <= 64 * 1024;
    Report({fmt::format("{} rounds of opening and closing {} pages", kRounds, cycled.size()),
            fmt::format("{}/{}/{}/{} nodes/timers/receivers/textures, heap {:+} KB", after.nodes,
                        after.timers, after.receivers, after.textures, (after.heap - before.heap) / 1024),
            fmt::format("before {}/{}/{}/{}, heap {} KB", before.nodes, before.timers, before.receivers,
                        before.textures, before.heap / 1024),
            "no growth (heap 64 KB)", flat && heapFlat});
}

// ---- resident memory -----------------------------------------------------------------------

// Runs this program as a probe and reads the kilobytes it prints last.
long Probe(std::string_view what) {
    const std::string command = fmt::format("/proc/self/exe {} {} 2>/dev/null", kProbeFlag, what);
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
VELKOR_COMPARE(fight_frame, "a frame of a fight against its draw calls straight to SDL", "BM_FightFrame",
               "BM_FightReplay", 1.3)
VELKOR_COMPARE(world_frame, "a frame of the world map against its draw calls straight to SDL",
               "BM_WorldFrame", "BM_WorldReplay", 1.3)
