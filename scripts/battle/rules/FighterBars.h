#pragma once
// Where the fighters' bars hang, so that each reads as its own fighter's and none lies over
// another bar or across another fighter's body.
//
// A fighter's bars (and its buff row) hang just over its head. Where that place is taken, by
// another fighter's bars or by the body of a fighter standing just behind, they first slide
// sideways along the head, at most half their width, so that they still stand over it; failing
// that they hang under the feet, where no fighter in front would cover them, and only then do they
// step up, a bar's height at a time, over what is already there. Under the feet, where the bars of
// a fighter hidden behind another end up, a bar keeps a bar's height of air from any bar right
// over or under it where it can, so that the two never read as one fighter's pair. Fighters are
// placed nearest the viewer first: theirs keep the best place, the ones farther up the field make
// way.
#include <limits>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace scripts {
namespace battle {

// A fighter's buff row hangs this far over its bars (under them when they hang under the feet);
// its icons are this wide on each side of their middles, and this far apart.
inline constexpr float kBuffRowGap = 0.3f, kBuffIconHalf = 0.16f, kBuffIconStep = 0.35f;
// A fighter's bars reach this far to each side of their middle, and this far up and down.
inline constexpr float kBarHalfWide = 0.52f, kBarHalfHigh = 0.08f;

// A fighter's buff row: how many icons it shows, and how far sideways of the bars' middle the
// first one's middle stands.
struct BuffRow {
    int icons = 0;
    float firstX = 0;
    friend bool operator==(const BuffRow&, const BuffRow&) = default;
};

// Where a fighter's bars hang over its feet when they hang over its head: just over a short
// figure's top (`top`, world units over the feet), never lower than the bars under a small
// creature would read, and for most figures at the usual kBarsOverFeet.
inline constexpr float kBarsOverFeet = 1.78f;
float BarsOver(float top);
// Where they hang under the feet: the bars' middle this far over them.
inline constexpr float kBarsUnderFeet = -0.24f;

// One fighter whose bars are to hang: where its figure's feet are drawn (world units; y grows up
// the field, away from the viewer), how far its drawn figure reaches to each side and over the
// feet (by default a usual fighter's), its buff row, and whether it shows bars at all (one that
// shows none, such as a hero in an idle fight, still has a body that others' bars keep off).
struct BarFigure {
    glm::vec2 feet{0};
    float halfWidth = 0.4f;
    float top = 1.72f;
    BuffRow row{};
    bool bars = true;
    friend bool operator==(const BarFigure&, const BarFigure&) = default;
};

// Where a figure's body lies (world units): what of it others' bars and floating numbers keep
// off. The body is narrower than the reach of the drawn figure (a spear or a cape reaches
// farther) and ends a little under its top, so that a bar or a number may cross the tip of a hat;
// its upper part reaches from the hips, nearly halfway up, to the face.
struct BodyBox {
    float left = 0, right = 0, bottom = 0, top = 0;
};
BodyBox WholeBody(const BarFigure& figure);
BodyBox UpperBody(const BarFigure& figure);

// Where a fighter's bars hang: their middle's offset from its feet, whether that is under them
// (the buff row then hangs under the bars, not over), and whether they are hidden: a fighter
// almost wholly behind figures in front, whose bars find no free place near it, shows them no
// more than its figure, at their own place over its head.
struct BarPlace {
    glm::vec2 at{0};
    bool under = false;
    bool hidden = false;
};

// What share of the body of `figures[i]` lies behind the bodies of the figures in front of it.
float HiddenShare(std::span<const BarFigure> figures, std::size_t i);

// Where the limits of the canvas lie: the lowest world y a bar may reach, and how far the canvas
// reaches to each side of 0. A fighter on the canvas keeps its bars whole on it.
struct BarBounds {
    float floor = -std::numeric_limits<float>::infinity();
    float halfScreen = std::numeric_limits<float>::infinity();
    friend bool operator==(const BarBounds&, const BarBounds&) = default;
};

// Places every fighter's bars, in the order of `figures`. A bar slides sideways at most
// kBarHalfWide from over its feet (besides what keeps it on the canvas), so that it always stands
// over its own fighter's head; it lies across no other fighter's body (over a short fighter just
// behind, from its hips up) while some place over its head or under its feet is free of them or
// only grazes a body's edge, and never on another fighter's bars or buff row while some place
// within six bar heights is free. A fighter almost wholly hidden behind figures in front whose
// bars would hang far off hides them instead.
std::vector<BarPlace> PlaceBars(std::span<const BarFigure> figures, BarBounds bounds = {});

// How far sideways a fighter's bars, `halfWidth` wide on each side of its feet at `x`, move from
// over its feet so that they stay whole on a canvas `halfScreen` units wide on each side of 0;
// none while the feet are beyond the canvas's edge.
float BarShift(float x, float halfWidth, float halfScreen);

}  // namespace battle
}  // namespace scripts
