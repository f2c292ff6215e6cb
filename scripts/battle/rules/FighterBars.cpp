#include "battle/rules/FighterBars.h"

#include <cmath>

namespace scripts {
namespace battle {

namespace {

// Figures overlap sideways closer than this (world units); a slot column is 1.8 from the next.
constexpr float kSide = 0.8f;
// Bars over a head cross the face of a fighter this far behind (the face stands 1.1 to 1.7 over
// the feet, the bars 1.78).
constexpr float kFaceNear = 0.05f, kFaceFar = 0.75f;
// A figure in front reaches this far up the field over its feet, and would hide bars under them.
constexpr float kFigureTall = 2.0f;

}  // namespace

std::vector<bool> BarsUnderFeet(std::span<const glm::vec2> feet) {
    std::vector<bool> under(feet.size(), false);
    for (std::size_t i = 0; i < feet.size(); ++i) {
        bool behind = false, front = false;
        for (std::size_t j = 0; j < feet.size(); ++j) {
            if (j == i || std::abs(feet[j].x - feet[i].x) >= kSide) continue;
            const float up = feet[j].y - feet[i].y;  // > 0: j stands farther up the field
            if (up > kFaceNear && up < kFaceFar) behind = true;
            if (-up > kFaceNear && -up < kFigureTall) front = true;
        }
        under[i] = behind && !front;
    }
    return under;
}

}  // namespace battle
}  // namespace scripts
