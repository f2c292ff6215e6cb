#pragma once
// Photographs a running fight for review: one picture at each of the given wall-clock times, at
// double speed from `doubleFrom` on, as a player who speeds the fight up sees it. The pictures go
// to `folder` as PREFIX00.png, PREFIX01.png and so on.
#include <fmt/format.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "../support/OffscreenPainter.h"
#include "engine/core/Engine.h"

namespace scripts::battle_test {

inline void ShootFight(engine::Engine& engine, testing_support::OffscreenPainter& painter,
                       const std::filesystem::path& folder, std::string_view prefix,
                       std::initializer_list<double> times, double doubleFrom) {
    int n = 0;
    for (double t : times) {
        while (engine.Time().unscaledTime < t) engine.Step(1.0 / 60);
        if (t > doubleFrom && engine.TimeScale() == 1.0f) engine.SetTimeScale(2);
        painter.Shot((folder / fmt::format("{}{:02d}.png", prefix, n++)).string());
    }
}

}  // namespace scripts::battle_test
