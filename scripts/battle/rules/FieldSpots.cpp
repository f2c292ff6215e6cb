#include "battle/rules/FieldSpots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace scripts::battle {

namespace {

// A figure reaches this far to each side of its feet; the nearest row of feet stands this low and
// the farthest this high (the line-up's rows lie between).
constexpr float kFigureHalf = 0.75f;
constexpr float kLowest = -3.35f, kHighest = -0.9f;
// Two fighters closer than this on both axes stand on one spot: their figures and bars cover
// each other.
constexpr float kApartX = 0.8f, kApartY = 0.4f;
// A spot lies this far into the reach, and a row above or below the target by this much.
constexpr float kInto = 0.9f, kRow = 0.55f;
// The experience trial's back guards stand here, between the front guards and the assassins, the
// middle one a little forward: a curved wall, in which no guard stands right over another and
// their heals rise as lights of their own.
constexpr float kBackGuardX = -2.5f, kMiddleGuardX = -3.0f;

int Crowd(glm::vec2 at, std::span<const glm::vec2> taken) {
    return static_cast<int>(std::count_if(taken.begin(), taken.end(), [&](glm::vec2 q) {
        return std::abs(q.x - at.x) < kApartX && std::abs(q.y - at.y) < kApartY;
    }));
}

bool Inside(glm::vec2 at, const FightField& field) {
    constexpr float kSlack = 1e-4f;
    return at.x >= field.min.x - kSlack && at.x <= field.max.x + kSlack && at.y >= field.min.y - kSlack &&
           at.y <= field.max.y + kSlack;
}

}  // namespace

bool SpotFree(glm::vec2 at, std::span<const glm::vec2> taken, const FightField& field) {
    return Inside(at, field) && Crowd(at, taken) == 0;
}

FightField FieldOf(float halfScreenWidth, float cameraX) {
    const float half = std::max(halfScreenWidth - kFigureHalf, 0.0f);
    return {{cameraX - half, kLowest}, {cameraX + half, kHighest}};
}

glm::vec2 OnField(glm::vec2 at, const FightField& field) {
    return {std::clamp(at.x, field.min.x, field.max.x), std::clamp(at.y, field.min.y, field.max.y)};
}

glm::vec2 ApproachSpot(glm::vec2 from, glm::vec2 target, float reach, std::span<const glm::vec2> taken,
                       const FightField& field) {
    const float side = from.x >= target.x ? 1.0f : -1.0f;
    const float level = reach * kInto;
    const float raised = std::sqrt(std::max(level * level - kRow * kRow, 0.0f));
    std::vector<glm::vec2> spots;
    for (float s : {side, -side}) {
        std::array<glm::vec2, 3> row{target + glm::vec2(s * level, 0), target + glm::vec2(s * raised, kRow),
                                     target + glm::vec2(s * raised, -kRow)};
        std::stable_sort(row.begin(), row.end(), [&](glm::vec2 a, glm::vec2 b) {
            return glm::length(a - from) < glm::length(b - from);
        });
        spots.insert(spots.end(), row.begin(), row.end());
    }
    const glm::vec2* best = nullptr;
    int least = 0;
    for (const glm::vec2& spot : spots) {
        if (!Inside(spot, field)) continue;
        const int crowd = Crowd(spot, taken);
        if (crowd == 0) return spot;
        if (!best || crowd < least) {
            best = &spot;
            least = crowd;
        }
    }
    return best ? *best : OnField(spots.front(), field);
}

glm::vec2 GuardPos(int pos, glm::vec2 usual, const FightField& field) {
    glm::vec2 at = usual;
    if (pos == 6) {
        at = {0, -2};
    } else if (pos <= 2) {
        at.x += 2.0f;
    } else {
        at.x = pos == 4 ? kMiddleGuardX : kBackGuardX;
    }
    return OnField(at, field);
}

}  // namespace scripts::battle
