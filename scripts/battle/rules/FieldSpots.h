#pragma once
// Where fighters stand, so that each is seen whole on the canvas and none stands on another.
//
// The field is the ground on which a fighter's feet may stand while its whole figure and its bars
// stay on the canvas. A fighter that closes in on its target runs straight at it, unless another
// fighter stands or is headed where that way comes within reach; it then goes to a free spot
// beside the target, so that several fighters closing in on one target stand side by side and
// one above the other instead of in one heap, each with its bars readable. All places are world units,
// y up; the canvas is 100 pixels to a unit.
#include <span>

#include <glm/vec2.hpp>

namespace scripts::battle {

struct FightField {
    glm::vec2 min{0}, max{0};
};

// The field of a canvas `halfScreenWidth` units wide on each side of `cameraX`.
FightField FieldOf(float halfScreenWidth, float cameraX = 0);

// `at` moved the least way onto the field.
glm::vec2 OnField(glm::vec2 at, const FightField& field);

// Whether a fighter at `at` would stand on the field clear of every fighter at `taken`.
bool SpotFree(glm::vec2 at, std::span<const glm::vec2> taken, const FightField& field);

// The spot from which a fighter now at `from`, with the reach `reach`, strikes a target standing
// at `target`: within its reach and on the field, on the fighter's own side of the target first,
// then on the far side, the nearest to `from` that no fighter stands at or heads for (`taken`,
// without the fighter and its target). When every spot is taken, the one with the fewest
// fighters near it.
glm::vec2 ApproachSpot(glm::vec2 from, glm::vec2 target, float reach, std::span<const glm::vec2> taken,
                       const FightField& field);

// Where a fighter of the experience trial's line-up stands beside the lord it guards: the lord
// (position 6) in the middle of the field, positions 1 and 2 two units nearer the middle than
// their usual places, positions 3 to 5 in a curved wall between the lord's guards and the
// assassins' front line, facing them, none right over another. `usual` is the usual place of the position
// (Battle::GetPos, own side).
glm::vec2 GuardPos(int pos, glm::vec2 usual, const FightField& field);

}  // namespace scripts::battle
