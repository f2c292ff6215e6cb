/*
 * Keeps one table of blocked cells for the whole program and answers questions about places on the
 * map: which cell a point lies in, whether it is free, which way another point lies. Init fills
 * the table from the marker tiles; SetObstruct changes single entries later, and IsObstruct and
 * FindPath read the same table. Cells and world points are converted relative to the root given to
 * Init, or to the world origin before that. GetAroundPos joins these parts: it turns two nodes
 * into cells, lists the target's neighbours by distance and takes the first free one.
 */
#include "world/grid/MapManager.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphics.h"

namespace scripts {

namespace {

struct Grid {
    engine::Node root;
    ObstructTable table;
};

Grid& TheGrid() {
    static Grid grid;
    return grid;
}

// A cell beyond the map lands on the edge entry: x = 60 gives 110 and becomes 99, the column of x
// = 49.
int Clamp(int v) {
    return std::clamp(v, 0, 99);
}

glm::vec2 Origin() {
    engine::Node root = TheGrid().root;
    return root ? root.WorldPosition() : glm::vec2{0, 0};
}

}  // namespace

const std::array<std::string, 8> MapManager::direction_names = {
    "西方区域", "西南方区域", "南方区域", "东南方区域", "东方区域", "东北方区域", "北方区域", "西北方区域"};

void MapManager::Reset() {
    TheGrid().table = ObstructTable{};
}

void MapManager::Init(engine::Node root) {
    Grid& grid = TheGrid();
    grid.root = root;
    grid.table = ObstructTable{};
    engine::Node marker = root.FindChild("标记层");
    auto* tiles = marker.Get<engine::TileMap>();
    if (tiles != nullptr && tiles->columns > 0) {
        // The layer's first cell, as a cell of the map.
        glm::vec2 corner = marker.Position();
        // Rounded because the division can end a hair off a whole number, where truncation could
        // shift the layer by a cell.
        const int x0 = static_cast<int>(std::lround(corner.x / gridWidth));
        const int y0 = static_cast<int>(std::lround(corner.y / gridHeight));
        const int rows = static_cast<int>(tiles->cells.size()) / tiles->columns;
        for (int x = -col / 2; x < col / 2; ++x)
            for (int y = -row / 2; y < row / 2; ++y) {
                const int c = x - x0, r = y - y0;
                if (c < 0 || r < 0 || c >= tiles->columns || r >= rows) continue;
                const int cell = r * tiles->columns + c;
                const int t = tiles->cells[static_cast<std::size_t>(cell)];
                if (t < 0 || t >= static_cast<int>(tiles->tiles.size())) continue;
                const auto& tile = tiles->tiles[static_cast<std::size_t>(t)];
                if (tile && tile->name == "_obstruct") SetObstruct(Cell{x, y, 0}, true);
            }
    }
    marker.SetActive(false);
}

engine::Node MapManager::Root() {
    return TheGrid().root;
}

const ObstructTable& MapManager::obstructInfo() {
    return TheGrid().table;
}

// The table holds walkability, so blocked is stored as 0; cell (0, 0) is entry [50, 49].
void MapManager::SetObstruct(Cell pos, bool value) {
    TheGrid().table.At(Clamp(pos.x + 50), Clamp(49 - pos.y)) = value ? 0 : 1;
}

void MapManager::SetObstruct(engine::Node transform, bool value) {
    SetObstruct(GetMapPos(transform.WorldPosition()), value);
}

bool MapManager::IsObstruct(Cell pos) {
    return TheGrid().table.At(Clamp(pos.x + 50), Clamp(49 - pos.y)) == 0;
}

// The search does not clamp: an end outside the map gives no path, whereas IsObstruct answers for
// the edge cell.
std::optional<std::vector<Cell>> MapManager::FindPath(Cell start_pos, Cell end_pos) {
    return UniAStar::Find(start_pos, end_pos, TheGrid().table);
}

glm::vec2 MapManager::GetWorldPos(Cell pos) {
    return Origin() + glm::vec2{static_cast<float>(pos.x) * gridWidth + gridWidth / 2,
                                static_cast<float>(pos.y) * gridHeight + gridHeight / 2};
}

Cell MapManager::GetMapPos(glm::vec2 pos) {
    glm::vec2 local = pos - Origin();
    // Floor, not a bare cast: a point 0.1 west of the origin is at -0.16 cells and belongs to cell
    // -1, where a cast would give 0.
    return Cell{static_cast<int>(std::floor(local.x / gridWidth)),
                static_cast<int>(std::floor(local.y / gridHeight)), 0};
}

int MapManager::GetDirection(glm::vec2 curPos, glm::vec2 nextPos) {
    // Shifted by 180, the angle runs from 0 to 360 with west at both ends, so sector 0 takes two
    // ranges. Due north is 90 + 180 = 270, between 247 and 292, hence 6.
    double angle =
        std::atan2(static_cast<double>(nextPos.y - curPos.y), static_cast<double>(nextPos.x - curPos.x)) *
            180.0 / 3.14159265358979323846 +
        180.0;
    if (angle >= 337 || angle < 22) return 0;
    static constexpr double bounds[] = {22, 67, 112, 157, 202, 247, 292, 337};
    for (int i = 0; i < 7; ++i)
        if (angle >= bounds[i] && angle < bounds[i + 1]) return i + 1;
    return 0;
}

std::string MapManager::GetMapDirection(glm::vec2 pos) {
    const int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
    if (x > -col / 8 && x < col / 8 && y > -row / 8 && y < row / 8) return "中央区域";
    return direction_names[static_cast<std::size_t>(GetDirection({0, 0}, pos))];
}

std::vector<Cell> MapManager::GetAroundPoint(Cell target_pos, Cell player_pos, int radius) {
    std::vector<Cell> cells;
    for (int i = -radius; i <= radius; ++i)
        for (int j = -radius; j <= radius; ++j) {
            if (i == 0 && j == 0) continue;
            Cell c{target_pos.x + i, target_pos.y + j, 0};
            if (c.x >= -col / 2 && c.x < col / 2 && c.y >= -row / 2 && c.y < row / 2) cells.push_back(c);
        }
    auto distance = [&](const Cell& c) {
        const double dx = c.x - player_pos.x, dy = c.y - player_pos.y;
        return std::sqrt(dx * dx + dy * dy);
    };
    std::stable_sort(cells.begin(), cells.end(),
                     [&](const Cell& a, const Cell& b) { return distance(a) < distance(b); });
    return cells;
}

std::optional<Cell> MapManager::GetAroundPos(engine::Node player, engine::Node target) {
    const Cell p = GetMapPos(player.WorldPosition());
    const Cell t = GetMapPos(target.WorldPosition());
    // A player already beside the target is at distance 0 from its own cell, so that cell comes
    // first and is returned if free.
    for (const Cell& c : GetAroundPoint(t, p, 1))
        if (!IsObstruct(c)) return c;
    return std::nullopt;
}

}  // namespace scripts
