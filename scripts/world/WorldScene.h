#pragma once
// The scene "world": the map node with its ground, marker and object layers drawn from the shared
// terrain, a collider under the whole ground, the following camera, and the canvas with the
// SceneWorld page.
//
//   map            at the world origin; cell (x, y) spans [x, x + 1) * 0.64 by [y, y + 1) * 0.64
//     地面         the ground tiles, one picture per terrain letter, and the collider under them,
//                  picked after whatever stands on a cell
//     标记层       "_obstruct" tiles on every blocked cell, hidden once the table is built
//     对象层       elements and figures, at the origin without rotation or scale

#include "engine/core/Node.h"

namespace scripts {

// How far the map's camera sees above and below its centre: about 17 cells from top to bottom.
inline constexpr float kMapHalfHeight = 5.4f;

void BuildWorldScene();
// Builds only the map node (ground, layers, collider) under the current scene; for the scene and
// for tests.
engine::Node BuildWorldMap();

}  // namespace scripts
