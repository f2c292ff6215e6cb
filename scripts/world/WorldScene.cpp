#include "world/WorldScene.h"

#include <string>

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

engine::Node Layer(engine::Node map, std::string_view name) {
    engine::Node layer = engine::Node::Create(name, map);
    // The map is centred on cell (0, 0): half of its cells, a whole number, lie left of and below it.
    constexpr int halfColumns = MapManager::col / 2, halfRows = MapManager::row / 2;
    layer.SetPosition({-halfColumns * MapManager::gridWidth, -halfRows * MapManager::gridHeight, 0});
    return layer;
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
        tiles->tiles.push_back(engine::LoadSprite(std::string("pages/MapWorld/res/") + tile));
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
            tiles->cells.push_back(index == std::string_view::npos ? -1 : static_cast<int>(index));
            marks->cells.push_back(worldmap::Blocked(x, y) ? 0 : -1);
        }
    }
    auto* underTiles = under.Add<engine::TileMap>(*tiles);
    (void)underTiles;
    engine::Node::Create("对象层", map);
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
