#include "battle/rules/FigureSpread.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

namespace scripts {
namespace battle {

namespace {

// Two figures of one side want their feet at least this far apart, sideways or up the field
// (world units): closer, their bodies (about 0.8 wide, 1.7 high) largely cover each other. The
// two reaches make an ellipse, so that figures a slot row (1.1) apart up the field never push.
// Wider figures want more room sideways, their half widths together and a little air, up to
// kMostApartX; a slot column is 1.8 from the next.
constexpr float kApartX = 0.85f, kApartY = 0.9f, kMostApartX = 1.5f;
constexpr float kBodyAir = kApartX - 2 * kUsualHalfWidth;
// Of a push, this share goes up or down the field, the rest sideways.
constexpr float kUpField = 0.25f;
// Rounds of pushing pairs apart, and the share of its shortfall each figure of a pair moves by
// in a round: small enough that a figure pushed by several at once does not overshoot.
constexpr int kRounds = 32;
constexpr float kShare = 0.2f;
// How quickly a drawn offset follows its target, per game second.
constexpr float kEase = 7.0f;

}  // namespace

std::map<int, glm::vec2> SpreadTargets(std::span<const SpreadFigure> figures) {
    std::vector<std::size_t> living;
    for (std::size_t i = 0; i < figures.size(); ++i)
        if (figures[i].alive) living.push_back(i);
    std::vector<glm::vec2> off(figures.size(), glm::vec2(0));
    const auto reach = [&](std::size_t i, std::size_t j) {
        const float wide = std::max(figures[i].halfWidth, 0.0f) + std::max(figures[j].halfWidth, 0.0f);
        return glm::vec2{std::clamp(wide + kBodyAir, kApartX, kMostApartX), kApartY};
    };
    // The pairs that pushed each other: figures joined through them form one crowd.
    std::vector<std::pair<std::size_t, std::size_t>> touching;
    for (int round = 0; round < kRounds; ++round) {
        // Every pair pushes from where the figures stood after the last round, all at once, so
        // that a crowd on one spot fans out in its order rather than in the order pairs are met.
        std::vector<glm::vec2> push(figures.size(), glm::vec2(0));
        bool pushed = false;
        for (std::size_t a = 0; a < living.size(); ++a) {
            for (std::size_t b = a + 1; b < living.size(); ++b) {
                const std::size_t i = living[a], j = living[b];
                if (figures[i].side != figures[j].side) continue;
                const glm::vec2 d = (figures[i].feet + off[i]) - (figures[j].feet + off[j]);
                const glm::vec2 apart = reach(i, j);
                const glm::vec2 q = d / apart;
                const float e = glm::length(q);
                if (e >= 1) continue;
                // Sideways is what uncovers a body; a figure just behind another steps aside too.
                // Level with each other, the earlier figure steps left and the later right.
                const float side = std::abs(d.x) > 1e-3f ? (d.x > 0 ? 1.0f : -1.0f) : -1.0f;
                const glm::vec2 step =
                    glm::vec2(side * apart.x, q.y * kUpField * apart.y) * ((1 - e) * kShare);
                push[i] += step;
                push[j] -= step;
                pushed = true;
                touching.emplace_back(i, j);
            }
        }
        if (!pushed) break;
        for (std::size_t i : living) off[i] += push[i];
    }
    // A figure never strays far: a crowd too thick to part within the bound is drawn closer as a
    // whole, each keeping its share of the room, rather than piling up again at the bound.
    std::vector<std::size_t> crowd(figures.size());
    for (std::size_t i = 0; i < crowd.size(); ++i) crowd[i] = i;
    const auto head = [&](std::size_t i) {
        while (crowd[i] != i) i = crowd[i] = crowd[crowd[i]];
        return i;
    };
    for (const auto& [i, j] : touching) crowd[head(i)] = head(j);
    std::map<std::size_t, float> widest;
    for (std::size_t i : living) widest[head(i)] = std::max(widest[head(i)], glm::length(off[i]));
    for (std::size_t i : living)
        if (const float w = widest[head(i)]; w > kMostSpread) off[i] *= kMostSpread / w;
    std::map<int, glm::vec2> targets;
    for (std::size_t i : living) targets[figures[i].uid] = off[i];
    return targets;
}

void FigureSpread::Step(std::span<const SpreadFigure> figures, float dt) {
    const std::map<int, glm::vec2> targets = SpreadTargets(figures);
    const float follow = dt > 0 ? 1 - std::exp(-kEase * dt) : 0;
    std::map<int, glm::vec2> next;
    for (const SpreadFigure& f : figures) {
        glm::vec2 now = Offset(f.uid);
        if (f.alive) {
            const auto it = targets.find(f.uid);
            const glm::vec2 target = it == targets.end() ? glm::vec2(0) : it->second;
            now += (target - now) * follow;
            if (glm::length(target - now) < 1e-4f) now = target;
        }
        if (glm::length(now) > kMostSpread) now *= kMostSpread / glm::length(now);
        next[f.uid] = now;
    }
    offsets_ = std::move(next);
    targets_ = targets;
}

glm::vec2 FigureSpread::Target(int uid) const {
    const auto it = targets_.find(uid);
    return it == targets_.end() ? glm::vec2(0) : it->second;
}

glm::vec2 FigureSpread::Offset(int uid) const {
    const auto it = offsets_.find(uid);
    return it == offsets_.end() ? glm::vec2(0) : it->second;
}

}  // namespace battle
}  // namespace scripts
