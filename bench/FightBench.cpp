// A five-against-five fight on the real battlefield: its figures, bars, effects and numbers all
// live, stepped at 60 frames a game second. Without drawing, one game second must cost at most a
// hundredth of a real second (100 times real time); with drawing, the median and the worst frame
// of the fight are reported.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Compare.h"
#include "Stage.h"
#include "battle/MapFight.h"
#include "battle/rules/SampleFight.h"
#include "engine/platform/Log.h"

namespace {

using scripts::battle::RoleGroup;
using scripts::battle::RoleMode;
using Clock = std::chrono::steady_clock;

// One fight's world: an engine on a stepped clock, the services the battlefield reads, and the
// battlefield with both sides, already run in and fighting.
struct FightWorld : bench::Stage {
    scripts::MapFight* map = nullptr;

    explicit FightWorld(std::uint64_t seed) {
        engine::Log::SetLevel(engine::LogLevel::Error);
        config.setupFight = std::make_shared<scripts::DBSetupFight>();
        config.setupFight->heroBaseSpeed = 1.5f;
        config.setupFight->attAddPower = 20;
        config.setupFight->behitAddPower = 20;
        map = scripts::MapFight::Create(seed);
        map->ChangeMap("bg");
        for (const auto& h : scripts::battle::SampleLineup(seed, 5, 100))
            map->CreateRole(h, RoleGroup::友方, RoleMode::正常模式);
        for (const auto& h : scripts::battle::SampleLineup(seed + 1, 5, 200))
            map->CreateRole(h, RoleGroup::敌方, RoleMode::正常模式);
        engine.Run(1.2);
        for (int uid : std::vector<int>(map->Sim().roles())) map->Sim().StartFight(uid);
    }
    bool Over() const {
        return map->Sim().AliveCount(RoleGroup::友方) == 0 || map->Sim().AliveCount(RoleGroup::敌方) == 0;
    }
};

// Wall time of one game second of fighting (60 frames), without drawing.
void BM_FightGameSecond(benchmark::State& state) {
    std::uint64_t seed = 1;
    auto world = std::make_unique<FightWorld>(seed);
    double gameSeconds = 0;
    for (auto _ : state) {
        if (world->Over()) {
            state.PauseTiming();
            world.reset();
            world = std::make_unique<FightWorld>(++seed);
            state.ResumeTiming();
        }
        world->engine.Run(1.0);
        gameSeconds += 1;
    }
    state.counters["game_s"] = gameSeconds;
}
BENCHMARK(BM_FightGameSecond)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A hundredth of a real second, spent waiting on the clock: the yardstick of 100 times real time.
void BM_HundredthOfASecond(benchmark::State& state) {
    for (auto _ : state) {
        const auto until = Clock::now() + std::chrono::milliseconds(10);
        while (Clock::now() < until) benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HundredthOfASecond)->Unit(benchmark::kMillisecond);

// Frames of a whole fight drawn offscreen; median and worst frame in milliseconds.
void BM_FightFrameDrawn(benchmark::State& state) {
    std::vector<double> frames;
    for (auto _ : state) {
        state.PauseTiming();
        FightWorld world(7);
        bench::OffscreenPainter painter(world.engine);
        if (!painter) {
            state.SkipWithError("no offscreen renderer");
            return;
        }
        state.ResumeTiming();
        for (int i = 0; i < 60 * 60 && !world.Over(); ++i) {
            const auto start = Clock::now();
            world.engine.Step(1.0 / 60);
            painter.Draw();
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    if (frames.empty()) return;
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["worst_ms"] = sorted.back();
}
BENCHMARK(BM_FightFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

VELKOR_COMPARE(fight_pace, "a game second of a 5 v 5 fight undrawn, against 1/100 real second",
               "BM_FightGameSecond", "BM_HundredthOfASecond", 1.0);
