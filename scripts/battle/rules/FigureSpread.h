#pragma once
// How far each fighter's drawn figure stands aside from its place on the field, so that fighters
// of one side who close on the same foe are not drawn on top of one another.
//
// Only the drawing moves: the field position, which targeting, ranges and skills read, stays as
// the rules put it. Where two living figures of one side stand so close that their bodies would
// largely cover each other, both are drawn a little apart, mostly sideways, never more than
// kMostSpread from their place (wide figures such as wolves part farther, within the same bound); figures on
// one spot part in the order they are given. The drawn offset eases toward where it should be, so a figure
// glides aside and back rather than jumps, and fades back to nothing once its neighbours have gone. Fighters
// of the two sides are never pushed apart by each other: a fighter and its foe stand close on purpose.
#include <map>
#include <span>

#include <glm/vec2.hpp>

namespace scripts {
namespace battle {

// The farthest a figure is drawn from its place, in world units (100 canvas pixels each).
inline constexpr float kMostSpread = 0.5f;

// A figure's usual half width, in world units: a fighter's body, about 0.8 wide.
inline constexpr float kUsualHalfWidth = 0.4f;

// One figure to spread: its fighter's uid, side, field position, whether it still lives (a
// dying figure neither moves nor pushes) and how far its drawn body reaches to each side of its
// feet. Two figures want their feet as far apart sideways as their half widths together, a
// little more, but never less than two usual bodies and never more than two of the widest.
struct SpreadFigure {
    int uid = 0;
    int side = 0;
    glm::vec2 feet{0};
    bool alive = true;
    float halfWidth = kUsualHalfWidth;
};

// Where each figure should stand aside from its place, by uid, for figures standing at `feet`
// (field positions), without easing: at most kMostSpread from it.
std::map<int, glm::vec2> SpreadTargets(std::span<const SpreadFigure> figures);

// The eased offsets of a battlefield's figures. Main thread only.
class FigureSpread {
public:
    // Moves every offset toward its target over `dt` game seconds; figures no longer given are
    // forgotten.
    void Step(std::span<const SpreadFigure> figures, float dt);
    // The drawn offset of a figure, zero for one never stepped.
    glm::vec2 Offset(int uid) const;
    // Where a figure's offset is heading as of the last step, zero for one never stepped or dying.
    glm::vec2 Target(int uid) const;

private:
    std::map<int, glm::vec2> offsets_, targets_;
};

}  // namespace battle
}  // namespace scripts
