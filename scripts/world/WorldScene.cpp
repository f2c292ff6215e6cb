#include "world/WorldScene.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/UniPage.h"
#include "records/worldmap/WorldMapData.h"
#include "world/SceneWorld.h"
#include "world/grid/MapManager.h"

namespace scripts {

namespace {

// The ground picture of each terrain letter, in the order of the tile list.
constexpr std::string_view kLetters = "+=.,:~T^";
constexpr const char* kTiles[] = {"tile_paving", "tile_road",  "tile_grass", "tile_earth",
                                  "tile_meadow", "tile_water", "tile_woods", "tile_hills"};
// The order in which kinds of ground lay their borders over each other: a kind fades in over a
// neighbour of any kind before it here. Woods and hills give way to the open ground round them,
// rivers and lakes spread softly over their banks, and roads and the town's paving keep their edges.
constexpr std::string_view kRank = "^T,:.~+=";
// The sides and corners a border fades in from, as the step to the neighbour there (north is +y),
// with the suffix of their pictures. Corners first, so that the sides lie over them.
struct Side {
    int dx, dy;
    const char* suffix;
};
constexpr Side kSides[] = {{1, 1, "_ne"}, {-1, 1, "_nw"}, {1, -1, "_se"}, {-1, -1, "_sw"},
                           {0, 1, "_n"},  {1, 0, "_e"},   {0, -1, "_s"},  {-1, 0, "_w"}};
// The washes of each kind, and what stands on woods and hills, come in a few variants each,
// scattered over the cells the same way on every run.
constexpr int kWashes = 4, kVariants = 3;
int Scatter(int col, int row, int count) {
    return static_cast<int>(
        (static_cast<unsigned>(col) * 73856093u ^ static_cast<unsigned>(row) * 19349663u) %
        static_cast<unsigned>(count));
}

// A hash of a cell with no pattern to the eye, for things scattered thinly.
unsigned Mixed(int col, int row) {
    unsigned h = static_cast<unsigned>(col) * 374761393u + static_cast<unsigned>(row) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

engine::Node Layer(engine::Node map, std::string_view name) {
    engine::Node layer = engine::Node::Create(name, map);
    // The map is centred on cell (0, 0): half of its cells, a whole number, lie left of and below it.
    constexpr int halfColumns = MapManager::col / 2, halfRows = MapManager::row / 2;
    layer.SetPosition({-halfColumns * MapManager::gridWidth, -halfRows * MapManager::gridHeight, 0});
    return layer;
}

// The index of the border of kind `near` that a cell of kind `own` takes, or -1 for none.
int BorderOf(char own, char near) {
    const auto ownRank = kRank.find(own), nearRank = kRank.find(near);
    const auto index = kLetters.find(near);
    if (ownRank == std::string_view::npos || nearRank == std::string_view::npos || nearRank <= ownRank)
        return -1;
    return static_cast<int>(index);
}

engine::TileMap* Overlay(engine::Node map, std::string_view name, int order, const engine::TileMap& like) {
    engine::Node layer = Layer(map, name);
    layer.Add<engine::SortingGroup>()->SetOrder(order);
    auto* tiles = layer.Add<engine::TileMap>();
    tiles->columns = like.columns;
    tiles->cellSize = like.cellSize;
    tiles->sortingOrder = order;
    return tiles;
}

// What stands on a cell, as an index into the pictures of kStanding, or -1 for nothing.
constexpr const char* kStanding[] = {"tile_woods0",  "tile_woods1",  "tile_woods2", "tile_hills0",
                                     "tile_hills1",  "tile_hills2",  "tile_house0", "tile_house1",
                                     "tile_house2",  "tile_wall_h",  "tile_wall_v", "tile_wall_tower",
                                     "tile_detail0", "tile_detail1", "tile_detail2"};
constexpr int kWoods = 0, kHills = 3, kHouse = 6, kWallH = 9, kWallV = 10, kTower = 11, kDetail = 12;
// One cell in this many of open grass, earth and meadow has a small thing on it.
constexpr unsigned kDetailEvery = 9;
// The square about the town's middle, where players gather, is open and paved in flagstones.
constexpr int kSquare = 4;

bool InTown(char letter) {
    return letter == '+' || letter == '=';
}

}  // namespace

int StandingAt(int x, int y) {
    const char letter = worldmap::TerrainAt(x, y);
    const int col = x + worldmap::kColumns / 2, row = y + worldmap::kRows / 2;
    if (letter == 'T') return kWoods + Scatter(col, row, kVariants);
    if (letter == '^') return kHills + Scatter(col, row, kVariants);
    if (letter == '.' || letter == ',' || letter == ':')
        return Mixed(col, row) % kDetailEvery == 0
                   ? kDetail + static_cast<int>(Mixed(row, col) % static_cast<unsigned>(kVariants))
                   : -1;
    if (letter != '+') return -1;
    // The town's paving: a wall round it, towers at its corners and beside the roads that pass
    // through it, and houses along the lanes.
    const bool outsideNS = !InTown(worldmap::TerrainAt(x, y + 1)) || !InTown(worldmap::TerrainAt(x, y - 1));
    const bool outsideEW = !InTown(worldmap::TerrainAt(x + 1, y)) || !InTown(worldmap::TerrainAt(x - 1, y));
    if (outsideNS || outsideEW) {
        const bool gate = worldmap::TerrainAt(x + 1, y) == '=' || worldmap::TerrainAt(x - 1, y) == '=' ||
                          worldmap::TerrainAt(x, y + 1) == '=' || worldmap::TerrainAt(x, y - 1) == '=';
        if (gate || (outsideNS && outsideEW)) return kTower;
        return outsideNS ? kWallH : kWallV;
    }
    if (std::abs(x) <= kSquare && std::abs(y) <= kSquare) return -1;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const char near = worldmap::TerrainAt(x + dx, y + dy);
            // A lane beside every road, and none against the inside of the wall.
            if (near == '=' || !InTown(worldmap::TerrainAt(x + 2 * dx, y + 2 * dy))) return -1;
        }
    if (Scatter(col, row, 5) >= 3) return -1;
    return kHouse + Scatter(row, col, kVariants);
}

namespace {

// What stands on the cells, one layer per row among the figures of the object layer: a row is
// drawn in front of the figures north of its cells and behind those on or south of them, and
// its pictures, twice a cell in size, reach over the cells beside and above.
void StandingRows(engine::Node objects, const engine::TileMap& like) {
    std::vector<engine::SpritePtr> pictures;
    for (const char* name : kStanding)
        pictures.push_back(engine::LoadSprite(std::string("pages/MapWorld/res/") + name));
    for (int row = 0; row < worldmap::kRows; ++row) {
        const int y = row - worldmap::kRows / 2;
        std::vector<int> cells;
        bool any = false;
        for (int col = 0; col < worldmap::kColumns; ++col) {
            cells.push_back(StandingAt(col - worldmap::kColumns / 2, y));
            any = any || cells.back() >= 0;
        }
        if (!any) continue;
        engine::Node layer = Layer(objects, "地物");
        layer.SetPosition(layer.Position() +
                          glm::vec3(0, static_cast<float>(row) * MapManager::gridHeight, 0));
        // The order of a figure on the row's cells, as WorldPlayer keeps it, less one.
        const float centre = static_cast<float>(y) * MapManager::gridHeight + MapManager::gridHeight / 2;
        const int order = -static_cast<int>(std::floor(centre / (MapManager::gridHeight / 4))) * 16 - 1;
        layer.Add<engine::SortingGroup>()->SetOrder(order);
        auto* tiles = layer.Add<engine::TileMap>();
        tiles->tiles = pictures;
        tiles->cells = std::move(cells);
        tiles->columns = like.columns;
        tiles->cellSize = like.cellSize;
        tiles->tileSize = like.cellSize * 2.f;
        tiles->sortingOrder = order;
    }
}

}  // namespace

engine::Node BuildWorldMap() {
    engine::Node map = engine::Node::Create("map");

    engine::Node groundLayer = Layer(map, "地面");
    // The collider under the whole ground sits with the ground, behind everything on the map, so
    // that a pick lists what stands on a cell before the cell itself.
    auto* ground = groundLayer.Add<engine::BoxCollider>();
    ground->size = {MapManager::col * MapManager::gridWidth, MapManager::row * MapManager::gridHeight};
    ground->offset = ground->size / 2.f;
    auto* tiles = groundLayer.Add<engine::TileMap>();
    for (const char* tile : kTiles)
        for (int variant = 0; variant < kWashes; ++variant)
            tiles->tiles.push_back(engine::LoadSprite(std::string("pages/MapWorld/res/") + tile + "_" +
                                                      std::to_string(variant)));
    // The flagstones of the town's square come after the washes.
    const int squareTile = static_cast<int>(tiles->tiles.size());
    tiles->tiles.push_back(engine::LoadSprite("pages/MapWorld/res/tile_square"));
    tiles->columns = worldmap::kColumns;
    tiles->cellSize = {MapManager::gridWidth, MapManager::gridHeight};
    tiles->sortingOrder = -1000000;
    groundLayer.Add<engine::SortingGroup>()->SetOrder(-1000000);

    // The same ground once more behind, a hair to the south-west, so that no seam between two
    // tiles shows the dark behind the map.
    engine::Node under = Layer(map, "地面底");
    under.SetSiblingIndex(0);
    under.SetPosition(under.Position() + glm::vec3(-0.012f, -0.012f, 0));
    under.Add<engine::SortingGroup>()->SetOrder(-1000001);

    engine::Node marker = Layer(map, "标记层");
    auto* marks = marker.Add<engine::TileMap>();
    auto obstruct =
        engine::SpriteFrame::Whole(engine::Texture::Solid(4, 4, 0xff000060u, "_obstruct"), "_obstruct");
    marks->tiles.push_back(obstruct);
    marks->columns = worldmap::kColumns;
    marks->cellSize = tiles->cellSize;

    for (int row = 0; row < worldmap::kRows; ++row) {
        const int y = row - worldmap::kRows / 2;
        for (int col = 0; col < worldmap::kColumns; ++col) {
            const int x = col - worldmap::kColumns / 2;
            const char letter = worldmap::TerrainAt(x, y);
            const auto index = kLetters.find(letter);
            const bool square =
                (letter == '+' || letter == '=') && std::abs(x) <= kSquare && std::abs(y) <= kSquare;
            tiles->cells.push_back(index == std::string_view::npos ? -1
                                   : square                        ? squareTile
                                            : static_cast<int>(index) * kWashes + Scatter(col, row, kWashes));
            marks->cells.push_back(worldmap::Blocked(x, y) ? 0 : -1);
        }
    }
    auto* underTiles = under.Add<engine::TileMap>(*tiles);
    (void)underTiles;

    // The soft borders between kinds of ground, one layer for each side and corner, then what
    // stands on woods and hills.
    int order = -999999;
    for (const Side& side : kSides) {
        engine::TileMap* border = Overlay(map, std::string("地面边") + side.suffix, order++, *tiles);
        for (const char* tile : kTiles)
            border->tiles.push_back(
                engine::LoadSprite(std::string("pages/MapWorld/res/") + tile + side.suffix));
        for (int row = 0; row < worldmap::kRows; ++row)
            for (int col = 0; col < worldmap::kColumns; ++col) {
                const int x = col - worldmap::kColumns / 2, y = row - worldmap::kRows / 2;
                const char own = worldmap::TerrainAt(x, y);
                int index = BorderOf(own, worldmap::TerrainAt(x + side.dx, y + side.dy));
                // A corner shows only where neither side beside it brings the same kind.
                if (side.dx != 0 && side.dy != 0 && index >= 0) {
                    const char near = worldmap::TerrainAt(x + side.dx, y + side.dy);
                    if (worldmap::TerrainAt(x + side.dx, y) == near ||
                        worldmap::TerrainAt(x, y + side.dy) == near)
                        index = -1;
                }
                border->cells.push_back(index);
            }
    }
    // Inner corners: where both sides of a corner bring the same kind, half the cell takes it,
    // so that a border running slantwise over the cells runs straight.
    for (const Side& side : kSides) {
        if (side.dx == 0 || side.dy == 0) continue;
        engine::TileMap* inner = Overlay(map, std::string("地面角") + side.suffix, order++, *tiles);
        for (const char* tile : kTiles)
            inner->tiles.push_back(
                engine::LoadSprite(std::string("pages/MapWorld/res/") + tile + side.suffix + "_in"));
        for (int row = 0; row < worldmap::kRows; ++row)
            for (int col = 0; col < worldmap::kColumns; ++col) {
                const int x = col - worldmap::kColumns / 2, y = row - worldmap::kRows / 2;
                const char beside = worldmap::TerrainAt(x + side.dx, y),
                           above = worldmap::TerrainAt(x, y + side.dy);
                inner->cells.push_back(beside == above ? BorderOf(worldmap::TerrainAt(x, y), beside) : -1);
            }
    }
    engine::Node objects = engine::Node::Create("对象层", map);
    StandingRows(objects, *tiles);
    MapManager::Init(map);
    return map;
}

void BuildWorldScene() {
    BuildWorldMap();
    engine::Node cameraNode = engine::Node::Create("Main Camera");
    cameraNode.Add<engine::Camera>()->halfHeight = kMapHalfHeight;
    cameraNode.SetPosition({0, 0, -1});
    engine::Canvas::Create();
    UniPage::Show<SceneWorld>(true);
}

}  // namespace scripts
