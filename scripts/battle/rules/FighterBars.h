#pragma once
// Where the fighters' bars hang, so that no bar lies across another fighter's face.
//
// A fighter's bars (and its buff row) hang over its head. When another fighter stands just behind
// it, a little farther up the field and nearly level with it, those bars would cross that
// fighter's face; they then hang under the feet instead, unless a fighter stands close in front,
// whose figure would hide them there. Fighters a row apart (a slot step or more) keep theirs over
// the head: the bars then cross the body behind, below its face.
#include <limits>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace scripts {
namespace battle {

// One flag per fighter, in the order of `feet` (their world positions): true where the bars
// hang under the feet.
std::vector<bool> BarsUnderFeet(std::span<const glm::vec2> feet);

// A fighter's buff row hangs this far over its bars (under them when they hang under the feet);
// its icons are this wide on each side of their middles, and this far apart.
inline constexpr float kBuffRowGap = 0.3f, kBuffIconHalf = 0.16f, kBuffIconStep = 0.35f;

// A fighter's buff row: how many icons it shows, and how far sideways of the feet the first one's
// middle stands.
struct BuffRow {
    int icons = 0;
    float firstX = 0;
};

// How far each fighter's bars over its head rise above their usual place (world units), so that
// the bars of fighters crowded nearly level do not lie over one another: the nearer fighter's bars
// keep their place and the one farther up the field steps up, a bar's height at a time, over every
// bar already placed. Bars under the feet (`under`) that would lie on another bar step down (a
// negative lift) the same way, the one farthest up the field keeping its place, unless that takes
// them below `floor` (the lowest world y a bar may reach), where they step up instead. A fighter's
// buff row (`rows`, in the order of `feet`; none where missing) moves with its bars and keeps clear
// of the others' like a part of them. Bars over a head hang kBarsOverFeet over the feet, or at
// `over` (in the order of `feet`) where given, for a figure shorter than most.
std::vector<float> BarLifts(std::span<const glm::vec2> feet, const std::vector<bool>& under,
                            float floor = -std::numeric_limits<float>::infinity(),
                            std::span<const BuffRow> rows = {}, std::span<const float> over = {});

// Where a fighter's bars hang over its feet when they hang over its head: just over a short
// figure's top (`top`, world units over the feet), never lower than the bars under a small
// creature would read, and for most figures at the usual kBarsOverFeet.
inline constexpr float kBarsOverFeet = 1.78f;
float BarsOver(float top);

// How far sideways a fighter's bars, `halfWidth` wide on each side of its feet at `x`, move from
// over its feet so that they stay whole on a canvas `halfScreen` units wide on each side of 0;
// none while the feet are beyond the canvas's edge.
float BarShift(float x, float halfWidth, float halfScreen);

}  // namespace battle
}  // namespace scripts
