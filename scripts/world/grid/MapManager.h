#pragma once
// MapManager: the geometry of the world map. The map is a fixed grid of 100 x 100 cells of
// 0.64 x 0.64 world units, x from -50 to 49 growing to the east and y from -50 to 49 growing to
// the north, laid over the world scene's map node. It keeps the walkability table, converts
// between cells and world positions, names compass sectors and regions, and picks the free cell
// next to a target.
//
// The table is built by Init from the map node's marker layer ("标记层", "_obstruct" tiles) and
// afterwards changed by the map view as elements come and go. Table entry of a cell (x, y):
// [clamp(x + 50, 0, 99), clamp(49 - y, 0, 99)]; cells outside the map are clamped onto its edge.
// Until the first Init the table is all walkable. Main thread only.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Node.h"
#include "world/grid/UniAStar.h"

namespace scripts {

class MapManager {
public:
    static constexpr float gridWidth = 0.64f;
    static constexpr float gridHeight = 0.64f;
    static constexpr int col = 100;
    static constexpr int row = 100;
    // Indexed by compass sector (GetDirection).
    static const std::array<std::string, 8> direction_names;

    // Builds the table for the map under `root`: every cell whose tile on the child "标记层" is
    // named "_obstruct" is blocked, then that layer is hidden.
    static void Init(engine::Node root);
    // A table with every cell walkable, for a map without a marker layer.
    static void Reset();
    static engine::Node Root();
    static const ObstructTable& obstructInfo();

    // Marks a cell blocked (true) or walkable (false).
    static void SetObstruct(Cell pos, bool value);
    // The same for the cell under a node's world position.
    static void SetObstruct(engine::Node transform, bool value);
    static bool IsObstruct(Cell pos);
    static std::optional<std::vector<Cell>> FindPath(Cell start_pos, Cell end_pos);

    // The centre of a cell, and the cell that contains a world point.
    static glm::vec2 GetWorldPos(Cell pos);
    static Cell GetMapPos(glm::vec2 pos);

    // Compass sector 0..7 of the direction from cur to next: 0 west, 1 south-west, 2 south,
    // 3 south-east, 4 east, 5 north-east, 6 north, 7 north-west; equal points give 4. The sector
    // bounds are 22, 67, 112, ... degrees.
    static int GetDirection(glm::vec2 curPos, glm::vec2 nextPos);
    // "中央区域" inside -12 < x, y < 12, else the name of the cell's sector seen from the centre.
    static std::string GetMapDirection(glm::vec2 pos);
    // The free cell next to `target` nearest to `player`; none when all eight are blocked.
    static std::optional<Cell> GetAroundPos(engine::Node player, engine::Node target);
    // The cells around a target inside the map, nearest to the player first (equal distances in
    // the order x offset, then y offset, from -radius).
    static std::vector<Cell> GetAroundPoint(Cell target_pos, Cell player_pos, int radius);
};

}  // namespace scripts
