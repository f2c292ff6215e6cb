/*
 * Draws a fight's rolls from one 64-bit state that each call of Next advances, so the order of
 * calls decides the results as much as the seed does.
 */
#include "battle/rules/FightTerms.h"

#include <cmath>
#include <limits>

namespace scripts::battle {

std::uint64_t FightRandom::Next() {
    // splitmix64: a fixed sequence for a seed, on every platform.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int FightRandom::Random(int max, int min) {
    // An empty range draws nothing and leaves the state unchanged.
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t pick = Next() % span;
    return static_cast<int>(min + static_cast<std::int64_t>(pick));
}

float FightRandom::RandomFloat(float value) {
    const double steps = std::trunc(static_cast<double>(value) * 100);
    // The negated test also catches NaN; 1.5 gives 150 steps, so results run from 0 to 1.49.
    if (!(steps >= 1)) return 0;
    const int bound =
        steps > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(steps);
    return static_cast<float>(Random(bound, 0)) / 100;
}

}  // namespace scripts::battle
