// The world map's path finder against the plain list search it replaces, on a long detour and on
// an unreachable target.

#include <benchmark/benchmark.h>

#include "../tests/world/ListAStar.h"
#include "Compare.h"
#include "Stage.h"
#include "world/grid/UniAStar.h"

namespace {

using scripts::Cell;
using scripts::ObstructTable;

// Walls across the map, each open at alternate ends, so that a walk from the west edge to the
// east edge winds up and down the whole map.
const ObstructTable& Serpentine() {
    // Filled once, on the first call, so every search of the detour walks the same map. Map
    // coordinates run from -50 to 49, while the table counts columns as x + 50 and rows as 49 - y:
    // cell (-44, 45) is column 6, row 4.
    static ObstructTable table = [] {
        ObstructTable t;
        for (int x = -44; x <= 44; x += 8) {
            const bool gapNorth = ((x + 44) / 8) % 2 == 0;
            for (int y = -50; y < 50; ++y) {
                // Leaves a gap of four cells: y from 46 to 49 in the wall at x = -44, y from -50
                // to -47 in the next at x = -36, and so on in turn. With neighbouring gaps at the
                // same end, a path could pass both walls in a straight line and the detour would
                // shrink.
                if (gapNorth ? y >= 46 : y <= -47) continue;
                t.At(x + 50, 49 - y) = 0;
            }
        }
        return t;
    }();
    return table;
}

// An open map with the target walled in.
const ObstructTable& Fortress() {
    // Blocks only the ring of 16 cells at distance 2 from (30, 30). The target and the eight cells
    // round it stay open, so a search cannot turn the target down by looking at its cell alone.
    static ObstructTable table = [] {
        ObstructTable t;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (std::max(std::abs(dx), std::abs(dy)) == 2) t.At(30 + dx + 50, 49 - (30 + dy)) = 0;
        return t;
    }();
    return table;
}

// kWest lies before the first wall and kEast beyond the last, so a path between them has to cross
// all twelve.
constexpr Cell kWest{-48, -40, 0}, kEast{48, 40, 0}, kStart{-40, -40, 0}, kWalledIn{30, 30, 0};

void BM_PathDetourHeap(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(scripts::UniAStar::Find(kWest, kEast, Serpentine()));
}
void BM_PathDetourList(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(reference::Find(kWest, kEast, Serpentine()));
}
void BM_PathUnreachableHeap(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(scripts::UniAStar::Find(kStart, kWalledIn, Fortress()));
}
void BM_PathUnreachableList(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(reference::Find(kStart, kWalledIn, Fortress()));
}
BENCHMARK(BM_PathDetourHeap)->Unit(benchmark::kMicrosecond);
// The count is fixed at three to bound the slow yardstick. Times are kept per iteration, so the
// differing counts do not matter, but both sides need the same unit because main divides the
// figures as reported.
BENCHMARK(BM_PathDetourList)->Unit(benchmark::kMicrosecond)->Iterations(3);
BENCHMARK(BM_PathUnreachableHeap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathUnreachableList)->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace

// Both names must match the benchmark functions exactly, as main leaves out a row whose name it
// cannot find. A reach of 1/50 means that a list search of 5000 us allows the heap search 100 us.
VELKOR_COMPARE(world_detour, "world path search on a long detour against the plain list search",
               "BM_PathDetourHeap", "BM_PathDetourList", 1.0 / 50);
VELKOR_COMPARE(world_unreachable, "world path search for an unreachable target against the plain list search",
               "BM_PathUnreachableHeap", "BM_PathUnreachableList", 1.0 / 50);

// ---- walking players ------------------------------------------------------------------------

#include <random>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "records/worldmap/WorldMapData.h"
#include "shell/Config.h"
#include "world/WorldPlayer.h"
#include "world/WorldScene.h"
#include "world/grid/MapManager.h"

namespace {

// The world map with `count` figures that keep walking to random free cells near the centre,
// as the map view walks them for move pushes, under the map's camera.
struct WalkingMap {
    // Members are destroyed in reverse order, so the engine exists before the bus, the assets and
    // the config, and outlasts them.
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    scripts::UniBus bus;
    scripts::PageServices services;
    scripts::UniAssetState assets{scripts::UniAssetSettings{.dataFolder = bench::PackedAssets()}};
    scripts::Config config;
    // Not owned here: these are the pointers that WorldPlayer::Create gave.
    std::vector<scripts::WorldPlayer*> players;
    // The fixed seed makes every run draw the same cells, which keeps timings comparable between
    // runs.
    std::mt19937 rng{5};

    explicit WalkingMap(int count) {
        config.me = std::make_shared<scripts::DBUser>();
        engine::Node cam = engine::Node::Create("Main Camera");
        cam.Add<engine::Camera>()->halfHeight = scripts::kMapHalfHeight;
        engine::Node map = scripts::BuildWorldMap();
        engine::Node layer = map.FindChild("对象层");
        for (int i = 0; i < count; ++i) {
            auto user = std::make_shared<scripts::DBUserWorld>();
            user->id = i + 1;
            const scripts::Cell c = FreeCell();
            user->posX = c.x;
            user->posY = c.y;
            user->nickName = "行者";
            players.push_back(scripts::WorldPlayer::Create(layer, user));
        }
        engine.Step(1.0 / 60);
    }
    // Draws from the 29 x 29 cells round the centre until one is free, so it needs at least one
    // unblocked cell there. Two figures may get the same cell.
    scripts::Cell FreeCell() {
        std::uniform_int_distribution<int> d(-14, 14);
        for (;;) {
            // Braces evaluate left to right, so x is drawn before y; call parentheses would leave
            // that order open.
            scripts::Cell c{d(rng), d(rng), 0};
            if (!scripts::worldmap::Blocked(c.x, c.y)) return c;
        }
    }
    // Figures that have arrived get their next target before the step, so the cost of MoveTo is
    // part of the measured frame.
    void Frame() {
        for (scripts::WorldPlayer* p : players)
            if (!p->Walking()) p->MoveTo(FreeCell(), nullptr);
        engine.Step(1.0 / 60);
    }
};

void WalkingFrames(benchmark::State& state, int count) {
    WalkingMap map(count);
    // Half a second of game time runs untimed first, so that the cost of the opening frames stays
    // out of the figure.
    for (int i = 0; i < 30; ++i) map.Frame();
    for (auto _ : state) map.Frame();
    // Counted without drawing: only the tiles in view are emitted.
    const engine::DrawStats stats = engine::DrawScene(map.engine.GetWorld(), nullptr);
    state.counters["quads"] = stats.quads;
    state.counters["map_tiles"] = 2 * scripts::worldmap::kColumns * scripts::worldmap::kRows;
}

void BM_WorldWalkers20(benchmark::State& state) {
    WalkingFrames(state, 20);
}
void BM_WorldWalkers200(benchmark::State& state) {
    WalkingFrames(state, 200);
}
// Only aggregates of the three repetitions are reported, and main's collector keeps the median of
// them.
BENCHMARK(BM_WorldWalkers20)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_WorldWalkers200)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

// Ten times the players may cost up to twelve times the frame: 100 us with 20 allows 1200 us with
// 200.
VELKOR_COMPARE(world_walkers, "a world-map frame with 200 walking players against one with 20",
               "BM_WorldWalkers200", "BM_WorldWalkers20", 12);
