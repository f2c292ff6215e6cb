#include "battle/rules/FighterBars.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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
// Where the bars stand over the feet, over the head and under the feet, and the holder's size.
constexpr float kOverY = kBarsOverFeet, kUnderY = -0.24f;
// A short figure's bars stand this far over its top, and never lower than this over the feet.
constexpr float kTopAir = 0.08f, kLowestOver = 0.9f;
constexpr float kBarWide = 1.04f, kBarHigh = 0.16f;
// A lifted bar keeps this much air under the one below it, and bars level with each other as
// much beside each other, so that two never read as one; it rises at most this many steps.
constexpr float kBarAir = 0.04f;
constexpr int kMostSteps = 6;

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

float BarsOver(float top) {
    return std::clamp(top + kTopAir, kLowestOver, kOverY);
}

std::vector<float> BarLifts(std::span<const glm::vec2> feet, const std::vector<bool>& under, float floor,
                            std::span<const BuffRow> rows, std::span<const float> over) {
    std::vector<float> lift(feet.size(), 0.0f);
    std::vector<std::size_t> order(feet.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Nearest first: y grows up the field, away from the viewer.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return feet[a].y < feet[b].y; });
    const auto barY = [&](std::size_t i) {
        const float overY = i < over.size() ? over[i] : kOverY;
        return feet[i].y + (i < under.size() && under[i] ? kUnderY : overY) + lift[i];
    };
    // A fighter's bars with its buff row: left, right, bottom and top.
    struct Box {
        float left, right, bottom, top;
    };
    const auto box = [&](std::size_t i) {
        const float y = barY(i);
        Box b{feet[i].x - kBarWide / 2, feet[i].x + kBarWide / 2, y - kBarHigh / 2, y + kBarHigh / 2};
        if (i < rows.size() && rows[i].icons > 0) {
            const float first = feet[i].x + rows[i].firstX;
            b.left = std::min(b.left, first - kBuffIconHalf);
            b.right = std::max(b.right,
                               first + kBuffIconStep * static_cast<float>(rows[i].icons - 1) + kBuffIconHalf);
            if (i < under.size() && under[i])
                b.bottom = y - kBuffRowGap - kBuffIconHalf;
            else
                b.top = y + kBuffRowGap + kBuffIconHalf;
        }
        return b;
    };
    const auto meet = [&](std::size_t i, std::size_t j) {
        const Box a = box(i), b = box(j);
        return a.left < b.right + kBarAir && b.left < a.right + kBarAir && a.bottom < b.top + kBarAir &&
               b.bottom < a.top + kBarAir;
    };
    std::vector<std::size_t> placed;
    for (std::size_t i : order) {
        const bool overHead = !(i < under.size() && under[i]);
        for (int step = 0; overHead && step < kMostSteps; ++step) {
            const bool crossed =
                std::any_of(placed.begin(), placed.end(), [&](std::size_t j) { return meet(i, j); });
            if (!crossed) break;
            lift[i] += kBarHigh + kBarAir;
        }
        placed.push_back(i);
    }
    // Bars under the feet step down out of the way, farthest up the field first, or up where that
    // would take them off the bottom of the canvas.
    std::vector<std::size_t> below;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (*it < under.size() && under[*it]) below.push_back(*it);
    std::vector<std::size_t> settled;
    for (std::size_t i = 0; i < feet.size(); ++i)
        if (!(i < under.size() && under[i])) settled.push_back(i);
    const auto crosses = [&](std::size_t i) {
        return std::any_of(settled.begin(), settled.end(), [&](std::size_t j) { return meet(i, j); });
    };
    for (std::size_t i : below) {
        for (const float way : {-1.0f, 1.0f}) {
            lift[i] = 0;
            for (int step = 0; step < kMostSteps && crosses(i); ++step) lift[i] += way * (kBarHigh + kBarAir);
            if (barY(i) - kBarHigh / 2 >= floor || way > 0) break;
        }
        settled.push_back(i);
    }
    return lift;
}

float BarShift(float x, float halfWidth, float halfScreen) {
    constexpr float kEdgeAir = 0.06f;
    // A fighter still running in from beyond the edge brings its bars along.
    if (std::abs(x) > halfScreen) return 0;
    const float lo = -halfScreen + kEdgeAir + halfWidth - x, hi = halfScreen - kEdgeAir - halfWidth - x;
    if (lo > hi) return -x;
    return std::clamp(0.0f, lo, hi);
}

}  // namespace battle
}  // namespace scripts
