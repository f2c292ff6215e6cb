// The world map's path finder against the plain list search it replaces, on a long detour and on
// an unreachable target.

#include <benchmark/benchmark.h>

#include "../tests/world/ListAStar.h"
#include "Compare.h"
#include "world/grid/UniAStar.h"

namespace {

using scripts::Cell;
using scripts::ObstructTable;

// Walls across the map, each open at alternate ends, so that a walk from the west edge to the
// east edge winds up and down the whole map.
const ObstructTable& Serpentine() {
    static ObstructTable table = [] {
        ObstructTable t;
        for (int x = -44; x <= 44; x += 8) {
            const bool gapNorth = ((x + 44) / 8) % 2 == 0;
            for (int y = -50; y < 50; ++y) {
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
    static ObstructTable table = [] {
        ObstructTable t;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (std::max(std::abs(dx), std::abs(dy)) == 2) t.At(30 + dx + 50, 49 - (30 + dy)) = 0;
        return t;
    }();
    return table;
}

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
BENCHMARK(BM_PathDetourList)->Unit(benchmark::kMicrosecond)->Iterations(3);
BENCHMARK(BM_PathUnreachableHeap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathUnreachableList)->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace

VELKOR_COMPARE(world_detour, "world path search on a long detour against the plain list search",
               "BM_PathDetourHeap", "BM_PathDetourList", 1.0 / 50);
VELKOR_COMPARE(world_unreachable, "world path search for an unreachable target against the plain list search",
               "BM_PathUnreachableHeap", "BM_PathUnreachableList", 1.0 / 50);
