#include "battle/rules/FighterBars.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace scripts {
namespace battle {

namespace {

// A short figure's bars stand this far over its top, and never lower than this over the feet.
constexpr float kTopAir = 0.08f, kLowestOver = 0.9f;
// Bars keep this much air between them, sideways as well as up and down, so that two never read
// as one.
constexpr float kBarAir = 0.04f;
// A bar slides along its head in steps of this share of its half width, and steps up or down
// at most this many bar heights.
constexpr int kSlideSteps = 10, kMostSteps = 6;
constexpr float kStep = 2 * kBarHalfHigh + kBarAir;
// A figure's body is this share of its drawn half width, at most kWidestBody, from a little over
// its feet to a little under its top, its upper part from kWaist of its height. A
// figure in front is drawn over the bars behind it and would hide them anywhere over its shadow;
// over a figure behind, bars are drawn on top: across its legs (as in a line-up, a slot row apart)
// they are a blemish, across its body from the hips, nearly halfway up, to its face a fault.
constexpr float kBodyShare = 0.75f, kWidestBody = 0.6f, kFootAir = 0.1f, kWaist = 0.46f, kHatTip = 0.1f;
// A bar may touch a body by this much without counting as crossing it; bars keep this much air
// inside the canvas's edge.
constexpr float kTouch = 0.01f, kEdgeAir = 0.06f;
// What each kind of way out costs: a bar on another is the worst, then a bar across a body, then
// one across the legs of a fighter just behind; sliding along the head is cheap, hanging under the
// feet dearer, stepping up dearer still once it takes more than one step. Across the legs of a
// fighter a slot row or more behind, as in a line-up, a bar costs less than hanging under the feet:
// a line-up keeps its bars over its heads.
constexpr float kOnBar = 1e6f, kOnBody = 100, kOnLegs = 12, kOnFarLegs = 2, kRowBehind = 1.0f;
constexpr float kPerSlide = 6, kUnder = 10, kPerStep = 8;
// Under the feet, where a fighter hidden behind another may hang its bars, a bar right over or
// right under another's would read as a pair of one figure's: less than a bar's height of air
// between them costs so much, more than a step aside or down, less than a body crossed.
constexpr float kStacked = 30;
// A place right over another's head, or right under another's feet, could be taken for that one's
// bars: a bar this near another's top or feet, and this near its middle sideways, costs up to so
// much, the more the nearer.
constexpr float kNearHead = 3, kNearFeet = 8, kNearHigh = 0.4f, kNearReach = 1.2f;
// A figure this much of whose body lies behind the bodies of figures in front is hidden, and so
// are its bars where none of its near places is free: over its head up to kNearUp steps, under
// its feet up to kNearDown. Bars hung farther off would read as nobody's.
constexpr float kHiddenShare = 0.6f;
constexpr int kNearUp = 2, kNearDown = 1, kHiddenSamples = 8;
// Across a fighter just behind, a bar over its hips, from this share of its height up, is as bad as
// one over its body: a short figure's waist stands low.
constexpr float kHips = 0.3f;
// A bar whose end reaches less than this far across a body only grazes its edge: a blemish, like
// one across the legs of a fighter just behind, not a fault.
constexpr float kGraze = 0.1f;

using Box = BodyBox;

bool Meet(const Box& a, const Box& b, float air) {
    return a.left < b.right + air && b.left < a.right + air && a.bottom < b.top + air &&
           b.bottom < a.top + air;
}

bool Inside(const Box& b, float x, float y) {
    return b.left <= x && x <= b.right && b.bottom <= y && y <= b.top;
}

}  // namespace

float HiddenShare(std::span<const BarFigure> figures, std::size_t i) {
    if (i >= figures.size()) return 0;
    const Box body = WholeBody(figures[i]);
    std::vector<Box> front;
    for (std::size_t j = 0; j < figures.size(); ++j)
        if (j != i && figures[j].feet.y < figures[i].feet.y) front.push_back(WholeBody(figures[j]));
    if (front.empty()) return 0;
    // Sampled at the middles of a grid over the body.
    int covered = 0;
    for (int a = 0; a < kHiddenSamples; ++a)
        for (int b = 0; b < kHiddenSamples; ++b) {
            const float x =
                body.left + (body.right - body.left) * (static_cast<float>(a) + 0.5f) / kHiddenSamples;
            const float y =
                body.bottom + (body.top - body.bottom) * (static_cast<float>(b) + 0.5f) / kHiddenSamples;
            if (std::any_of(front.begin(), front.end(), [&](const Box& f) { return Inside(f, x, y); }))
                ++covered;
        }
    return static_cast<float>(covered) / (kHiddenSamples * kHiddenSamples);
}

BodyBox WholeBody(const BarFigure& f) {
    const float half = std::min(std::max(f.halfWidth, 0.0f), kWidestBody) * kBodyShare;
    const float top = std::max(f.top - kHatTip, kFootAir);
    return {f.feet.x - half, f.feet.x + half, f.feet.y + kFootAir, f.feet.y + top};
}

BodyBox UpperBody(const BarFigure& f) {
    BodyBox b = WholeBody(f);
    b.bottom = f.feet.y + std::min(std::max(f.top, 0.0f) * kWaist, b.top - f.feet.y);
    return b;
}

float BarsOver(float top) {
    return std::clamp(top + kTopAir, kLowestOver, kBarsOverFeet);
}

std::vector<BarPlace> PlaceBars(std::span<const BarFigure> figures, BarBounds bounds) {
    const std::size_t n = figures.size();
    std::vector<BarPlace> places(n);
    // The bars with their buff row, for a fighter's bars placed at `p`.
    const auto barBox = [&](std::size_t i, const BarPlace& p) {
        const BarFigure& f = figures[i];
        const glm::vec2 mid = f.feet + p.at;
        Box b{mid.x - kBarHalfWide, mid.x + kBarHalfWide, mid.y - kBarHalfHigh, mid.y + kBarHalfHigh};
        if (f.row.icons > 0) {
            const float first = mid.x + f.row.firstX;
            b.left = std::min(b.left, first - kBuffIconHalf);
            b.right = std::max(b.right,
                               first + kBuffIconStep * static_cast<float>(f.row.icons - 1) + kBuffIconHalf);
            if (p.under)
                b.bottom = mid.y - kBuffRowGap - kBuffIconHalf;
            else
                b.top = mid.y + kBuffRowGap + kBuffIconHalf;
        }
        return b;
    };
    // Each figure's whole body, its body from the waist up, and from the hips up.
    std::vector<Box> bodies(n), upper(n), hips(n);
    for (std::size_t i = 0; i < n; ++i) {
        bodies[i] = WholeBody(figures[i]);
        upper[i] = UpperBody(figures[i]);
        hips[i] = upper[i];
        hips[i].bottom = std::min(hips[i].bottom, figures[i].feet.y + std::max(figures[i].top, 0.0f) * kHips);
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Nearest first: y grows up the field, away from the viewer.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return figures[a].feet.y < figures[b].feet.y; });
    std::vector<Box> placed;
    for (std::size_t i : order) {
        const BarFigure& f = figures[i];
        const bool onCanvas = std::abs(f.feet.x) <= bounds.halfScreen;
        const float edge =
            std::isfinite(bounds.halfScreen) ? BarShift(f.feet.x, kBarHalfWide, bounds.halfScreen) : 0;
        const float over = BarsOver(f.top);
        BarPlace best{{edge, over}, false};
        if (!f.bars && f.row.icons == 0) {
            places[i] = best;
            continue;
        }
        float bestCost = std::numeric_limits<float>::infinity();
        const auto consider = [&](const BarPlace& p, float cost) {
            if (cost >= bestCost) return;
            const Box b = barBox(i, p);
            if (b.bottom < bounds.floor - kTouch && p.under) return;
            if (onCanvas && p.at.x != edge &&
                (f.feet.x + p.at.x - kBarHalfWide < -bounds.halfScreen + kEdgeAir ||
                 f.feet.x + p.at.x + kBarHalfWide > bounds.halfScreen - kEdgeAir))
                return;
            for (std::size_t k = 0; k < placed.size() && cost < bestCost; ++k) {
                if (Meet(b, placed[k], kBarAir))
                    cost += kOnBar;
                else if (p.under && b.left < placed[k].right && placed[k].left < b.right &&
                         std::max(placed[k].bottom - b.top, b.bottom - placed[k].top) < kStep)
                    cost += kStacked;
            }
            for (std::size_t j = 0; j < n && cost < bestCost; ++j) {
                if (j == i) continue;
                const bool inFront = figures[j].feet.y < f.feet.y;
                const bool near = figures[j].feet.y - f.feet.y < kRowBehind;
                const Box& body = inFront ? bodies[j] : near ? hips[j] : upper[j];
                if (Meet(b, body, -kTouch))
                    cost += std::min(b.right, body.right) - std::max(b.left, body.left) < kGraze ? kOnLegs
                                                                                                 : kOnBody;
                else if (!inFront && Meet(b, bodies[j], -kTouch))
                    cost += near ? kOnLegs : kOnFarLegs;
                const float apart = std::abs(f.feet.x + p.at.x - figures[j].feet.x);
                const float nearY = p.under ? figures[j].feet.y : bodies[j].top;
                if (apart < kNearReach && std::abs(nearY - (f.feet.y + p.at.y)) < kNearHigh)
                    cost += (p.under ? kNearFeet : kNearHead) * (1 - apart / kNearReach);
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = p;
            }
        };
        for (int step = 0; step <= kMostSteps; ++step) {
            for (int s = 0; s <= 2 * kSlideSteps; ++s) {
                // 0, then +1, -1, +2, -2 … steps along the head.
                const int k = (s + 1) / 2 * (s % 2 == 1 ? 1 : -1);
                const float slide = kBarHalfWide * static_cast<float>(k) / kSlideSteps;
                const float slideCost = kPerSlide * std::abs(slide);
                const float up = static_cast<float>(step) * kStep;
                consider({{edge + slide, over + up}, false}, slideCost + kPerStep * static_cast<float>(step));
                consider({{edge + slide, kBarsUnderFeet - up}, true},
                         slideCost + kUnder + kPerStep * static_cast<float>(step));
            }
        }
        // How many steps the best place lies from over the head or under the feet.
        const float away = best.under ? (kBarsUnderFeet - best.at.y) / kStep : (best.at.y - over) / kStep;
        const bool far =
            bestCost >= kOnBody || away > static_cast<float>(best.under ? kNearDown : kNearUp) + 0.5f;
        if (far && HiddenShare(figures, i) >= kHiddenShare) {
            // Hidden like its figure: at its own place, where others' bars need not keep off it.
            places[i] = {{edge, over}, false, true};
            continue;
        }
        places[i] = best;
        if (f.bars || f.row.icons > 0) placed.push_back(barBox(i, best));
    }
    return places;
}

float BarShift(float x, float halfWidth, float halfScreen) {
    // A fighter still running in from beyond the edge brings its bars along.
    if (std::abs(x) > halfScreen) return 0;
    const float lo = -halfScreen + kEdgeAir + halfWidth - x, hi = halfScreen - kEdgeAir - halfWidth - x;
    if (lo > hi) return -x;
    return std::clamp(0.0f, lo, hi);
}

}  // namespace battle
}  // namespace scripts
