/*
 * Computes easing curves and finds them by name. Evaluate settles both ends before choosing a
 * formula, so the formulas only see fractions strictly between 0 and 1. A new curve needs a case
 * there and a row in EaseByName's table.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

namespace {
// Four parabolas that meet at 1, with low points 0.75, 0.9375 and 0.984375 between them. Each
// later branch first shifts t to its own centre: 0.5 becomes about -0.045 and gives 0.7656.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    // Gives exact ends: the elastic formula, for one, is still about 0.0005 off at 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float pi = std::numbers::pi_v<float>;
    // Sets how far the back curves leave the range. InBack is negative until t is about 0.63, so
    // whatever takes the result must cope with values outside 0 to 1.
    constexpr float s = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The second half mirrors the first: 0.25 gives 0.125 and 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
        case Ease::InBack:
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            float s2 = s * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
            u -= 2;
            return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
        }
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::OutElastic:
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
    }
    return t;
}

// The match is exact and case-sensitive, and name must not be null. The found flag is what tells a
// real "linear" from the fallback.
Ease EaseByName(const char* name, bool* found) {
    static const struct {
        const char* name;
        Ease ease;
    } table[] = {
        {"linear", Ease::Linear},         {"inQuad", Ease::InQuad},       {"outQuad", Ease::OutQuad},
        {"inOutQuad", Ease::InOutQuad},   {"inCubic", Ease::InCubic},     {"outCubic", Ease::OutCubic},
        {"inOutCubic", Ease::InOutCubic}, {"inSine", Ease::InSine},       {"outSine", Ease::OutSine},
        {"inOutSine", Ease::InOutSine},   {"inBack", Ease::InBack},       {"outBack", Ease::OutBack},
        {"inOutBack", Ease::InOutBack},   {"outBounce", Ease::OutBounce}, {"outElastic", Ease::OutElastic},
    };
    for (auto& row : table)
        if (std::strcmp(row.name, name) == 0) {
            if (found) *found = true;
            return row.ease;
        }
    if (found) *found = false;
    return Ease::Linear;
}

}  // namespace engine
