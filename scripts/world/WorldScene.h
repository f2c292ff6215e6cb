#pragma once
// The scene "world": the map node with its ground, marker and object layers drawn from the shared
// terrain, a collider under the whole ground, the following camera, and the canvas with the
// SceneWorld page.
//
//   map            at the world origin; cell (x, y) spans [x, x + 1) * 0.64 by [y, y + 1) * 0.64
//     地面         the ground tiles, one picture per terrain letter, and the collider under them,
//                  picked after whatever stands on a cell
//     水面         the water over the ground, in tiles whose corners stand on the cell middles
//     桥           a timber deck over each run of road across the water
//     标记层       "_obstruct" tiles on every blocked cell, hidden once the table is built
//     对象层       elements and figures, at the origin without rotation or scale, and among them
//       地物       what stands on the cells of one row (trees, peaks, the town's houses and
//                  wall), ordered with the figures so that it hides those north of it

#include <glm/vec2.hpp>

#include "engine/core/Node.h"

namespace scripts {

// How far the map's camera sees above and below its centre: about 17 cells from top to bottom.
inline constexpr float kMapHalfHeight = 5.4f;

void BuildWorldScene();
// What stands on cell (x, y), as drawn on its row's 地物 layers: -1 for nothing, else the index of
// its picture among trees (0-2), peaks (3-5), houses (6-8 and 15-17), the town wall running
// east-west (9) and north-south (10), a tower (11) at a corner of the wall or beside a road
// through it, small things on open ground (12-14), market stalls (18-19), a two-storey tower
// (20), a temple (21), a gatehouse over a road that passes the wall running east-west (22) or
// north-south (23), a stone lantern (24), a banner (25) and an incense cauldron (26) about the
// town's middle square, and the trees (27-28) and wells (29) of the town's yards. The town's
// pieces (6-8, 15-21, 24-29) are pictures three cells across, the rest two. Woods and hills
// always carry theirs; the town's paving has its wall on the cells along its edge, eight stalls
// on the ring round its middle square, and houses, temples and towers each on a lot three cells
// across and two rows deep (the house on the lot's lowest middle cell), with a lane between
// lots and clear of the streets from the gates, the roads, the wall and the market; the square
// is open but for its eight ornaments; the streets have things by their sides (StreetSideAt);
// a few cells of grass, earth and meadow have a small thing; roads have only their gatehouses,
// and water has nothing.
int StandingAt(int x, int y);
// Which of the street's things stands on cell (x, y), 0 to 3, or -1 for none: on the two outer
// lines of the streets that run three cells wide from the gates to the market, every other cell
// on each side with the sides staggered, never on a street's middle line.
int StreetSideAt(int x, int y);
// How the town's paving is laid under cell (x, y): in flagstones on the streets that run in from
// the gates and on the market and its lane round the square, in brick on the three cells by two
// rows of each walled lot, plain elsewhere and outside the town. The square keeps its own
// flagstones whatever this says.
enum class TownFloor : char { plain, street, yard };
TownFloor FloorAt(int x, int y);
// Whether cell (x, y) is a road over water, where a bridge is drawn: a road cell with water on
// two opposite sides of it (east and west, north and south, or two corners across).
bool BridgeAt(int x, int y);
// The kind of ground drawn under cell (x, y), as a terrain letter: its own, but dry earth under
// water, which is drawn over the ground by the shore tiles, so that a bank shows where it ends.
char GroundAt(int x, int y);
// Which of the four cells round the corner between cells (x, y) and (x + 1, y + 1) are water or
// a bridge: 1 for (x, y + 1), 2 for (x + 1, y + 1), 4 for (x + 1, y), 8 for (x, y); the shore
// tile 水面 draws on that corner, its own corners on the four cells' middles.
int ShoreAt(int x, int y);
// Builds only the map node (ground, layers, collider) under the current scene; for the scene and
// for tests.
engine::Node BuildWorldMap();
// Keeps the map seen from afar (地面远景, a pixel a cell, behind the ground) under the whole output
// round `centre`, a world point: the bars beside the canvas show it softened and darkened, so that
// they continue the ground in view. It moves in whole cells, and does nothing while the cells
// it covers stay the same.
void KeepBackdropAround(glm::vec2 centre);

}  // namespace scripts
