#include "world/WorldScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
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
// and roads and the town's paving keep their edges. Water takes no part: the ground under it is
// earth, and the shore tiles of WaterOver draw it over that.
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

// Whether ground of kind `a` lays its border over a neighbour of kind `c`.
bool Over(char a, char c) {
    return BorderOf(c, a) >= 0;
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

// What stands on a cell, as an index into the pictures of kStanding, or -1 for nothing. The
// town's own pieces are drawn three cells across, in scale with the figures; the rest two.
struct Standing {
    const char* picture;
    int cells;
};
constexpr Standing kStanding[] = {
    {"tile_woods0", 2},         {"tile_woods1", 2},        {"tile_woods2", 2},
    {"tile_hills0", 2},         {"tile_hills1", 2},        {"tile_hills2", 2},
    {"tile_house0", 3},         {"tile_house1", 3},        {"tile_house2", 3},
    {"tile_wall_h", 2},         {"tile_wall_v", 2},        {"tile_wall_tower", 2},
    {"tile_detail0", 2},        {"tile_detail1", 2},       {"tile_detail2", 2},
    {"tile_house3", 3},         {"tile_house4", 3},        {"tile_house5", 3},
    {"tile_market0", 3},        {"tile_market1", 3},       {"tile_pavilion", 3},
    {"tile_temple", 3},         {"tile_wall_gate_h", 2},   {"tile_wall_gate_v", 2},
    {"tile_square_lantern", 3}, {"tile_square_banner", 3}, {"tile_square_cauldron", 3},
    {"tile_yard0", 3},          {"tile_yard1", 3},         {"tile_yard2", 3},
    {"tile_lane0", 3},          {"tile_lane1", 3},         {"tile_lane2", 3},
    {"tile_lane3", 3},          {"tile_lane4", 3},         {"tile_street0", 3},
    {"tile_street1", 3},        {"tile_street2", 3},       {"tile_street3", 3},
    {"tile_detail3", 2},        {"tile_detail4", 2},       {"tile_detail5", 2},
    {"tile_detail6", 2},        {"tile_detail7", 2}};
constexpr int kWoods = 0, kHills = 3, kHouse = 6, kWallH = 9, kWallV = 10, kTower = 11, kDetail = 12,
              kMoreHouses = 15, kMarket = 18, kPavilion = 20, kTemple = 21, kGateH = 22, kGateV = 23,
              kLantern = 24, kBanner = 25, kCauldron = 26, kTree = 27, kWell = 29, kLane = 30, kStreet = 35;
constexpr int kLanes = 5, kStreets = 4;
// How many cells of each street from the market's lane towards its gate have things by their sides.
constexpr int kStreetCells = 3;
// One cell in this many of open grass, earth and meadow has a small thing on it.
constexpr unsigned kDetailEvery = 6;
// The small things of each kind of open ground, as indices into kStanding: tufts, stones and
// bushes everywhere, with flowers and lone trees in the green, haystacks on the earth and the
// meadows, and wayside shrines on the earth. Egrets wade by the water instead. A kind listed twice turns up
// twice as often.
constexpr int kMoreDetails = 39;
constexpr int kTuft = kDetail, kStones = kDetail + 1, kBush = kDetail + 2, kFlowers = kMoreDetails,
              kLoneTree = kMoreDetails + 1, kHaystack = kMoreDetails + 2, kShrine = kMoreDetails + 3,
              kEgret = kMoreDetails + 4;
constexpr int kGrassDetails[] = {kTuft, kStones, kBush,    kFlowers,  kLoneTree, kTuft,
                                 kBush, kStones, kFlowers, kLoneTree, kTuft,     kBush};
constexpr int kEarthDetails[] = {kTuft, kStones, kBush, kStones, kHaystack, kTuft, kShrine, kStones};
constexpr int kMeadowDetails[] = {kTuft, kStones,   kBush,   kFlowers, kHaystack, kTuft,
                                  kBush, kLoneTree, kStones, kFlowers, kBush,     kTuft};
// The square about the town's middle, where players gather, is open and paved in flagstones;
// the ring of cells round it is the market.
constexpr int kSquare = 4;

bool InTown(char letter) {
    return letter == '+' || letter == '=';
}

}  // namespace

namespace {

// A road cell that passes the wall: kGateH across a wall running east and west, kGateV across
// one running north and south, else -1. The wall runs on either side of it, the town lies on
// one side and the road goes on out on the other.
int GateAt(int x, int y) {
    if (worldmap::TerrainAt(x, y) != '=') return -1;
    auto paved = [](int px, int py) { return worldmap::TerrainAt(px, py) == '+'; };
    auto wall = [&paved](int px, int py, int dx, int dy) {
        return paved(px, py) && (!InTown(worldmap::TerrainAt(px + dx, py + dy)) ||
                                 !InTown(worldmap::TerrainAt(px - dx, py - dy)));
    };
    if (wall(x - 1, y, 0, 1) && wall(x + 1, y, 0, 1) && paved(x, y + 1) != paved(x, y - 1)) return kGateH;
    if (wall(x, y - 1, 1, 0) && wall(x, y + 1, 1, 0) && paved(x + 1, y) != paved(x - 1, y)) return kGateV;
    return -1;
}

// The town's plan, worked out once from the terrain: what stands on each cell of the town that
// is neither wall nor square.
//
// A house, temple or tower fills a lot three cells across and two rows deep, standing on the
// middle of its lowest row: its eaves reach over the cells beside, its roof over the row
// behind. A lot's middle lies on open building ground (off the square, the market ring and
// the lane round it, the streets from the gates, the lanes beside roads and along the inside
// of the wall), its eaves at most over a lane, and lots keep a lane of a cell between them side by side and a
// yard's strip one behind the other. What is left of the building ground is yards and lanes, with a tree or a
// well here and there, never just in front of a house.
constexpr int kLotRows = 2;
constexpr glm::ivec2 kLotApart{4, 2};
class TownPlan {
public:
    static const TownPlan& Get() {
        static const TownPlan plan;
        return plan;
    }
    int At(int x, int y) const { return InMap(x, y) ? cells[Index(x, y)] : -1; }
    TownFloor Floor(int x, int y) const { return InMap(x, y) ? floors[Index(x, y)] : TownFloor::plain; }

private:
    std::vector<int> cells =
        std::vector<int>(static_cast<std::size_t>(worldmap::kColumns) * worldmap::kRows, -1);
    std::vector<TownFloor> floors = std::vector<TownFloor>(
        static_cast<std::size_t>(worldmap::kColumns) * worldmap::kRows, TownFloor::plain);

    // The place of a cell of the map in `cells`, row after row from the south.
    static std::size_t Index(int x, int y) {
        return static_cast<std::size_t>(y + worldmap::kRows / 2) * worldmap::kColumns +
               static_cast<std::size_t>(x + worldmap::kColumns / 2);
    }
    int& Cell(int x, int y) { return cells[Index(x, y)]; }
    static bool InMap(int x, int y) {
        return x >= -worldmap::kColumns / 2 && x < worldmap::kColumns / 2 && y >= -worldmap::kRows / 2 &&
               y < worldmap::kRows / 2;
    }

    TownPlan() {
        // The streets run from each gate straight in, three cells wide.
        std::vector<int> streetColumns, streetRows;
        for (int y = -worldmap::kRows / 2; y < worldmap::kRows / 2; ++y)
            for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x) {
                if (GateAt(x, y) == kGateH) streetColumns.push_back(x);
                if (GateAt(x, y) == kGateV) streetRows.push_back(y);
            }
        auto street = [&](int x, int y) {
            return std::ranges::any_of(streetColumns, [x](int c) { return std::abs(x - c) <= 1; }) ||
                   std::ranges::any_of(streetRows, [y](int r) { return std::abs(y - r) <= 1; });
        };
        auto ground = [&](int x, int y) {
            if (worldmap::TerrainAt(x, y) != '+') return false;
            if (std::abs(x) <= kSquare + 2 && std::abs(y) <= kSquare + 2) return false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (worldmap::TerrainAt(x + dx, y + dy) == '=' ||
                        !InTown(worldmap::TerrainAt(x + 2 * dx, y + 2 * dy)))
                        return false;
            return !street(x, y);
        };
        // The streets, and the market and its lane round the square, are laid in flagstones
        // like the square itself.
        for (int y = -worldmap::kRows / 2; y < worldmap::kRows / 2; ++y)
            for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x) {
                const bool market = std::abs(x) <= kSquare + 2 && std::abs(y) <= kSquare + 2;
                if (worldmap::TerrainAt(x, y) == '+' && (street(x, y) || market))
                    floors[Index(x, y)] = TownFloor::street;
            }
        std::vector<char> open(cells.size(), 0);
        for (int y = -worldmap::kRows / 2; y < worldmap::kRows / 2; ++y)
            for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x)
                open[Index(x, y)] = ground(x, y) ? 1 : 0;
        auto isOpen = [&](int x, int y) { return InMap(x, y) && open[Index(x, y)] != 0; };

        // A house's eaves may reach over a lane, but not over the wall, a road, a street, the
        // market and the lane round it, or the square.
        auto eaves = [&street](int x, int y) {
            if ((std::abs(x) <= kSquare + 2 && std::abs(y) <= kSquare + 2) || street(x, y)) return false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (worldmap::TerrainAt(x + dx, y + dy) != '+') return false;
            return true;
        };
        // Lots are taken in an order with no pattern to the eye, each where it fits clear of
        // those taken before.
        struct Lot {
            int x, y;
            unsigned order;
        };
        std::vector<Lot> sites;
        for (int y = -worldmap::kRows / 2; y < worldmap::kRows / 2; ++y)
            for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x) {
                bool fits = true;
                for (int dy = 0; dy < kLotRows; ++dy)
                    fits = fits && isOpen(x, y + dy) && eaves(x - 1, y + dy) && eaves(x + 1, y + dy);
                if (fits) sites.push_back({x, y, Mixed(x * 7 + 3, y * 11 + 5)});
            }
        std::ranges::sort(sites, {}, &Lot::order);
        std::vector<Lot> lots;
        for (const Lot& site : sites)
            if (std::ranges::none_of(lots, [&site](const Lot& lot) {
                    return std::abs(lot.x - site.x) < kLotApart.x && std::abs(lot.y - site.y) < kLotApart.y;
                }))
                lots.push_back(site);

        // The first lot of each quarter of the town holds a landmark; the houses go through
        // their kinds in turn, so that every kind is built and like ones stand apart.
        bool landmark[4] = {};
        int houses = 0;
        for (const Lot& lot : lots) {
            const int quarter = (lot.x < 0 ? 1 : 0) + (lot.y < 0 ? 2 : 0);
            int& here = Cell(lot.x, lot.y);
            if (!landmark[quarter]) {
                landmark[quarter] = true;
                here = (lot.x < 0) != (lot.y < 0) ? kPavilion : kTemple;
            } else {
                const int kind = houses++ % 6;
                here = kind < 3 ? kHouse + kind : kMoreHouses + kind - 3;
            }
            // Its walls close the whole lot, and its yard is floored in brick.
            for (int dy = 0; dy < kLotRows; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (isOpen(lot.x + dx, lot.y + dy)) open[Index(lot.x + dx, lot.y + dy)] = 0;
                    if (InMap(lot.x + dx, lot.y + dy))
                        floors[Index(lot.x + dx, lot.y + dy)] = TownFloor::yard;
                }
        }
        // The yards: a tree or a well on a few of the cells left, none just before a lot, where
        // it would hide the house's front, and none beside another.
        auto beforeLot = [&lots](int x, int y) {
            return std::ranges::any_of(
                lots, [x, y](const Lot& lot) { return y == lot.y - 1 && std::abs(x - lot.x) <= 1; });
        };
        for (int y = -worldmap::kRows / 2; y < worldmap::kRows / 2; ++y)
            for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x) {
                if (!isOpen(x, y) || beforeLot(x, y)) continue;
                bool crowded = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        crowded =
                            crowded || (InMap(x + dx, y + dy) && (dx || dy) && Cell(x + dx, y + dy) >= kTree);
                const unsigned pick = Mixed(x * 5 + 1, y * 3 + 2);
                if (crowded || pick % 2 != 0) continue;
                Cell(x, y) = pick / 2 % 6 == 0 ? kWell : kTree + static_cast<int>(pick / 2 % 2);
            }
        // The lanes along the inside of the wall: a cart, goods, townsfolk, a willow or a tea stall
        // on every other cell, off the streets and the market, never before a house nor
        // beside another, nor beside a road through the wall.
        auto wallAt = [](int x, int y) {
            if (worldmap::TerrainAt(x, y) != '+') return false;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (!InTown(worldmap::TerrainAt(x + dx, y + dy))) return true;
            return false;
        };
        auto laneByWall = [&](int x, int y) {
            if (worldmap::TerrainAt(x, y) != '+' || wallAt(x, y) || street(x, y) ||
                (std::abs(x) <= kSquare + 2 && std::abs(y) <= kSquare + 2) ||
                floors[Index(x, y)] != TownFloor::plain)
                return false;
            bool byWall = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (worldmap::TerrainAt(x + dx, y + dy) == '=') return false;
                    byWall = byWall || wallAt(x + dx, y + dy);
                }
            return byWall;
        };
        // Their kinds go in turn, so that every kind stands somewhere and like ones stand apart.
        int lanePieces = 0;
        for (int y = -worldmap::kRows / 2; y < worldmap::kRows / 2; ++y)
            for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x) {
                if (!laneByWall(x, y) || beforeLot(x, y) || Cell(x, y) >= 0) continue;
                bool crowded = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        crowded =
                            crowded || (InMap(x + dx, y + dy) && (dx || dy) && Cell(x + dx, y + dy) >= kTree);
                if (crowded) continue;
                Cell(x, y) = kLane + lanePieces++ % kLanes;
            }
    }
};

}  // namespace

int StreetSideAt(int x, int y) {
    // The streets run from the gates, three cells wide along the town's middle lines, beyond the
    // market and the lane round it. By each side of a street stands one thing every other cell,
    // the two sides staggered, so that its middle stays open and it reads as one street.
    if (worldmap::TerrainAt(x, y) != '+') return -1;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        if (!InTown(worldmap::TerrainAt(x + dx, y + dy))) return -1;
    const bool northSouth = std::abs(x) == 1 && std::abs(y) > kSquare + 2;
    const bool eastWest = std::abs(y) == 1 && std::abs(x) > kSquare + 2;
    if (northSouth == eastWest) return -1;
    const int along = northSouth ? y : x, across = northSouth ? x : y;
    // The cells counted out from the market's lane; the last before the wall stays clear of the gate.
    const int out = std::abs(along) - (kSquare + 3);
    if (out >= kStreetCells || (out % 2 == 0) != (across > 0)) return -1;
    // The kinds go in turn round the town, so that like ones stand apart.
    const int street = northSouth ? (along > 0 ? 0 : 2) : (along > 0 ? 1 : 3);
    return (street * kStreetCells + out) % kStreets;
}

TownFloor FloorAt(int x, int y) {
    return TownPlan::Get().Floor(x, y);
}

int StandingAt(int x, int y) {
    const char letter = worldmap::TerrainAt(x, y);
    const int col = x + worldmap::kColumns / 2, row = y + worldmap::kRows / 2;
    if (letter == 'T') return kWoods + Scatter(col, row, kVariants);
    if (letter == '^') return kHills + Scatter(col, row, kVariants);
    if (letter == '.' || letter == ',' || letter == ':') {
        if (Mixed(col, row) % kDetailEvery != 0) return -1;
        if (letter != ',') {
            bool water = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) water = water || worldmap::TerrainAt(x + dx, y + dy) == '~';
            if (water && Mixed(row * 3 + 1, col * 5 + 2) % 2 == 0) return kEgret;
        }
        const std::span<const int> kinds = letter == '.'   ? std::span<const int>(kGrassDetails)
                                           : letter == ',' ? std::span<const int>(kEarthDetails)
                                                           : std::span<const int>(kMeadowDetails);
        // A hash of its own, so that which thing stands does not follow from where things stand.
        return kinds[Mixed(col * 31 + 7, row * 17 + 3) % kinds.size()];
    }
    if (letter == '=') return GateAt(x, y);
    if (letter != '+') return -1;
    // The town's paving: a wall round it, and towers at its corners and beside the roads that
    // pass through it.
    const bool outsideNS = !InTown(worldmap::TerrainAt(x, y + 1)) || !InTown(worldmap::TerrainAt(x, y - 1));
    const bool outsideEW = !InTown(worldmap::TerrainAt(x + 1, y)) || !InTown(worldmap::TerrainAt(x - 1, y));
    if (outsideNS || outsideEW) {
        const bool gate = worldmap::TerrainAt(x + 1, y) == '=' || worldmap::TerrainAt(x - 1, y) == '=' ||
                          worldmap::TerrainAt(x, y + 1) == '=' || worldmap::TerrainAt(x, y - 1) == '=';
        if (gate || (outsideNS && outsideEW)) return kTower;
        return outsideNS ? kWallH : kWallV;
    }
    if (std::abs(x) <= kSquare && std::abs(y) <= kSquare) {
        // The square stays open but for lanterns at its corners, banners at its sides and
        // cauldrons of incense at its ends, a few steps in from its edge.
        constexpr int in = kSquare - 1;
        if (std::abs(x) == in && std::abs(y) == in) return kLantern;
        if (std::abs(x) == in && y == 0) return kBanner;
        if (x == 0 && std::abs(y) == in) return kCauldron;
        return -1;
    }
    if (const int piece = StreetSideAt(x, y); piece >= 0) return kStreet + piece;
    if (std::abs(x) <= kSquare + 1 && std::abs(y) <= kSquare + 1) {
        // Stalls on the ring round the square: one near each end of every side, three cells
        // across, with the middle of the side open for the streets and for walking to the square.
        constexpr int ring = kSquare + 1;
        const bool stall = (std::abs(y) == ring && std::abs(x) == ring - 1) ||
                           (std::abs(x) == ring && std::abs(y) == ring - 2);
        return stall ? kMarket + static_cast<int>(Mixed(x + 7, y + 7) % 2) : -1;
    }
    return TownPlan::Get().At(x, y);
}

bool BridgeAt(int x, int y) {
    if (worldmap::TerrainAt(x, y) != '=') return false;
    // The river ran on through the cell before the road was laid over it: water lies on two
    // opposite sides of it.
    constexpr int kAcross[][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& d : kAcross)
        if (worldmap::TerrainAt(x + d[0], y + d[1]) == '~' && worldmap::TerrainAt(x - d[0], y - d[1]) == '~')
            return true;
    return false;
}

char GroundAt(int x, int y) {
    const char letter = worldmap::TerrainAt(x, y);
    return letter == '~' ? ',' : letter;
}

int ShoreAt(int x, int y) {
    auto wet = [](int cx, int cy) { return worldmap::TerrainAt(cx, cy) == '~' || BridgeAt(cx, cy); };
    return (wet(x, y + 1) ? 1 : 0) | (wet(x + 1, y + 1) ? 2 : 0) | (wet(x + 1, y) ? 4 : 0) |
           (wet(x, y) ? 8 : 0);
}

namespace {

// What stands on the cells, one layer per row and size of picture among the figures of the
// object layer: a row is drawn in front of the figures north of its cells and behind those south
// of them, and its pictures, two or three cells across, reach over the cells beside and above.
// A figure on the row's own cells stands at a cell's middle: the trees and peaks of the woods
// and hills, which grow from lower in their cells, are drawn in front of it, and the rest, which
// a figure may stand on or walk through, behind.
bool Wild(int standing) {
    return standing >= kWoods && standing < kHouse;
}

void StandingRows(engine::Node objects, const engine::TileMap& like) {
    std::vector<engine::SpritePtr> pictures;
    for (const Standing& standing : kStanding)
        pictures.push_back(engine::LoadSprite(std::string("pages/MapWorld/res/") + standing.picture));
    for (int row = 0; row < worldmap::kRows; ++row) {
        const int y = row - worldmap::kRows / 2;
        std::vector<int> all;
        all.reserve(worldmap::kColumns);
        for (int col = 0; col < worldmap::kColumns; ++col)
            all.push_back(StandingAt(col - worldmap::kColumns / 2, y));
        for (const auto& [size, wild] : {std::pair{2, true}, {2, false}, {3, false}}) {
            std::vector<int> cells = all;
            bool any = false;
            for (int& cell : cells) {
                if (cell >= 0 && (kStanding[cell].cells != size || Wild(cell) != wild)) cell = -1;
                any = any || cell >= 0;
            }
            if (!any) continue;
            engine::Node layer = Layer(objects, "地物");
            layer.SetPosition(layer.Position() +
                              glm::vec3(0, static_cast<float>(row) * MapManager::gridHeight, 0));
            // WorldPlayer orders a figure by the quarter of a cell its feet are in. Behind a
            // figure at a cell's middle, or in front of one there or a hair below, where a walk
            // may leave it; a step further south it passes in front of the row.
            const float centre = static_cast<float>(y) * MapManager::gridHeight + MapManager::gridHeight / 2;
            const float quarter = MapManager::gridHeight / 4;
            const int order = wild ? -static_cast<int>(std::floor((centre - quarter / 2) / quarter)) * 16 + 1
                                   : -static_cast<int>(std::floor((centre + quarter / 2) / quarter)) * 16 - 1;
            layer.Add<engine::SortingGroup>()->SetOrder(order);
            auto* tiles = layer.Add<engine::TileMap>();
            tiles->tiles = pictures;
            tiles->cells = std::move(cells);
            tiles->columns = like.columns;
            tiles->cellSize = like.cellSize;
            tiles->tileSize = like.cellSize * static_cast<float>(size);
            tiles->sortingOrder = order;
        }
    }
}

}  // namespace

namespace {

// The colour of each kind of ground, in the order of kLetters, as a cell of it reads from afar:
// its wash, and for the town, woods and hills what stands on them.
constexpr std::uint32_t kFar[] = {0xb4ab95ffu, 0xc4a478ffu, 0xa3b27fffu, 0xc9b283ffu,
                                  0xb9ba8dffu, 0x86a5aaffu, 0x5f7452ffu, 0x8f8a72ffu};

// The map seen from afar, a pixel a cell with the north edge at the top: the picture behind the
// ground that the bars beside the canvas continue.
std::shared_ptr<engine::Texture> FarPicture() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, worldmap::kColumns, worldmap::kRows, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!surface) return nullptr;
    for (int row = 0; row < worldmap::kRows; ++row) {
        auto* line = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                      static_cast<std::ptrdiff_t>(row) * surface->pitch);
        for (int col = 0; col < worldmap::kColumns; ++col) {
            const auto index = kLetters.find(
                worldmap::TerrainAt(col - worldmap::kColumns / 2, worldmap::kRows / 2 - 1 - row));
            line[col] = index == std::string_view::npos ? kFar[7] : kFar[index];
        }
    }
    return engine::Texture::FromSurface(surface, "world_far");
}

}  // namespace

void KeepBackdropAround(glm::vec2 centre) {
    engine::Node far = MapManager::Root().FindChild("地面远景");
    auto* sprite = far.Get<engine::SpriteRenderer>();
    engine::Camera* camera = engine::Camera::Main();
    if (!sprite || !sprite->Sprite() || !camera) return;
    // The cells the whole output would show round the centre, were it all canvas, in whole cells.
    const engine::Screen& screen = engine::GetScreen();
    const float unitsPerPixel = 2 * camera->halfHeight / engine::Screen::kCanvasHeight / screen.Scale();
    const glm::vec2 extent =
        glm::vec2(screen.Pixels()) * unitsPerPixel / glm::vec2(MapManager::gridWidth, MapManager::gridHeight);
    const glm::ivec2 size =
        glm::min(glm::ivec2(glm::ceil(extent)) + 1, glm::ivec2(worldmap::kColumns, worldmap::kRows));
    const glm::vec2 local = centre - glm::vec2(MapManager::Root().WorldPosition());
    const int col = static_cast<int>(std::floor(local.x / MapManager::gridWidth)) + worldmap::kColumns / 2;
    const int row = worldmap::kRows / 2 - 1 - static_cast<int>(std::floor(local.y / MapManager::gridHeight));
    const int x = std::clamp(col - size.x / 2, 0, worldmap::kColumns - size.x),
              y = std::clamp(row - size.y / 2, 0, worldmap::kRows - size.y);
    const engine::SpriteFrame& now = *sprite->Sprite();
    if (now.x == x && now.y == y && now.w == size.x && now.h == size.y) return;
    auto frame = std::make_shared<engine::SpriteFrame>(now);
    frame->x = x;
    frame->y = y;
    frame->w = size.x;
    frame->h = size.y;
    sprite->SetSprite(std::move(frame));
    // A pixel a cell, laid over the cells it stands for.
    constexpr int halfColumns = worldmap::kColumns / 2, halfRows = worldmap::kRows / 2;
    const float left = static_cast<float>(x - halfColumns) * MapManager::gridWidth;
    const float top = static_cast<float>(halfRows - y) * MapManager::gridHeight;
    far.SetPosition({left + static_cast<float>(size.x) * MapManager::gridWidth / 2,
                     top - static_cast<float>(size.y) * MapManager::gridHeight / 2, 0});
}

namespace {

// The water over the banks: a tile between each four cell middles, its shore drawn for the
// ones of them that are water or a bridge, so that it runs smoothly through the cells' steps;
// then a bridge over each run of road across it.
void WaterOver(engine::Node map, int& order, const engine::TileMap& like) {
    engine::TileMap* water = Overlay(map, "水面", order++, like);
    water->columns = like.columns + 1;
    // The tiles' corners stand on the cell middles: the layer lies half a cell south-west.
    map.FindChild("水面").SetPosition(map.FindChild("水面").Position() -
                                      glm::vec3(MapManager::gridWidth / 2, MapManager::gridHeight / 2, 0));
    // The tiles by mask, 1 to 14; the full water's washes; and the other stretches of a bank
    // straight across a tile, which vary from tile to tile like the washes.
    constexpr int kStraights[] = {3, 6, 12, 9};
    constexpr int kStretches = 3;
    for (int mask = 1; mask < 15; ++mask)
        water->tiles.push_back(engine::LoadSprite("pages/MapWorld/res/tile_shore" + std::to_string(mask)));
    const int full = static_cast<int>(water->tiles.size());
    for (int variant = 0; variant < kWashes; ++variant)
        water->tiles.push_back(
            engine::LoadSprite("pages/MapWorld/res/tile_water_" + std::to_string(variant)));
    std::array<int, 16> stretches{};
    for (const int mask : kStraights) {
        stretches[static_cast<size_t>(mask)] = static_cast<int>(water->tiles.size());
        for (int variant = 1; variant < kStretches; ++variant)
            water->tiles.push_back(engine::LoadSprite("pages/MapWorld/res/tile_shore" + std::to_string(mask) +
                                                      "_" + std::to_string(variant)));
    }
    for (int row = 0; row <= worldmap::kRows; ++row)
        for (int col = 0; col <= worldmap::kColumns; ++col) {
            const int mask = ShoreAt(col - 1 - worldmap::kColumns / 2, row - 1 - worldmap::kRows / 2);
            const int stretch = static_cast<int>(Mixed(col, row) % kStretches);
            water->cells.push_back(mask == 0    ? -1
                                   : mask == 15 ? full + Scatter(col, row, kWashes)
                                   : stretches[static_cast<size_t>(mask)] > 0 && stretch > 0
                                       ? stretches[static_cast<size_t>(mask)] + stretch - 1
                                       : mask - 1);
        }

    // Each run of bridge cells, joined at sides and corners, gets one deck along its length.
    std::vector<bool> seen(static_cast<size_t>(worldmap::kColumns * worldmap::kRows));
    auto at = [](int x, int y) {
        const int index = (y + worldmap::kRows / 2) * worldmap::kColumns + x + worldmap::kColumns / 2;
        return static_cast<size_t>(index);
    };
    const engine::SpritePtr deck = engine::LoadSprite("pages/MapWorld/res/tile_bridge");
    const int bridgeOrder = order++;
    for (int y = -worldmap::kRows / 2; y < worldmap::kRows / 2; ++y)
        for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x) {
            if (seen[at(x, y)] || !BridgeAt(x, y)) continue;
            std::vector<glm::vec2> run, todo{{x, y}};
            seen[at(x, y)] = true;
            while (!todo.empty()) {
                const glm::vec2 cell = todo.back();
                todo.pop_back();
                run.push_back(cell);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = static_cast<int>(cell.x) + dx, ny = static_cast<int>(cell.y) + dy;
                        if (std::abs(nx) > worldmap::kColumns / 2 - 1 ||
                            std::abs(ny) > worldmap::kRows / 2 - 1 || seen[at(nx, ny)] || !BridgeAt(nx, ny))
                            continue;
                        seen[at(nx, ny)] = true;
                        todo.push_back({nx, ny});
                    }
            }
            // The deck runs the way the road does: along the run's longer spread, or up a run of
            // one cell, whose road leaves it north and south or east and west.
            glm::vec2 mid{0, 0};
            for (const glm::vec2 cell : run) mid += cell;
            mid /= static_cast<float>(run.size());
            float xx = 0, yy = 0, xy = 0;
            for (const glm::vec2 cell : run) {
                const glm::vec2 d = cell - mid;
                xx += d.x * d.x;
                yy += d.y * d.y;
                xy += d.x * d.y;
            }
            float angle = 0.5f * std::atan2(2 * xy, xx - yy);  // of the longer spread, from east
            if (run.size() == 1)
                angle = worldmap::TerrainAt(x + 1, y) == '=' || worldmap::TerrainAt(x - 1, y) == '='
                            ? 0.f
                            : 1.5707964f;
            const glm::vec2 axis{std::cos(angle), std::sin(angle)};
            // From bank to bank: along the deck's line from the run's middle out to where the
            // ground is dry for a while, and a short rest for its ends on each bank.
            auto bank = [&](float way) {
                constexpr float kStep = 0.05f, kDry = 0.3f;
                float t = 0, dryFrom = -1;
                for (; t < 8.f; t += kStep) {
                    const glm::vec2 under = glm::floor(mid + glm::vec2(0.5f) + axis * (way * t));
                    const int cx = static_cast<int>(under.x), cy = static_cast<int>(under.y);
                    if (worldmap::TerrainAt(cx, cy) == '~' || BridgeAt(cx, cy))
                        dryFrom = -1;
                    else if (dryFrom < 0)
                        dryFrom = t;
                    else if (t - dryFrom >= kDry)
                        break;
                }
                return way * (dryFrom < 0 ? t : dryFrom);
            };
            constexpr float kRest = 0.3f;
            const float lo = bank(-1) - kRest, hi = bank(1) + kRest;
            const float length = (hi - lo) * MapManager::gridHeight;
            const glm::vec2 centre = mid + axis * ((lo + hi) / 2);
            engine::Node bridge = engine::Node::Create("桥", map);
            bridge.Add<engine::SortingGroup>()->SetOrder(bridgeOrder);
            auto* sprite = bridge.Add<engine::SpriteRenderer>();
            sprite->sortingOrder = bridgeOrder;
            sprite->SetSprite(deck);
            bridge.SetPosition(
                {(centre.x + 0.5f) * MapManager::gridWidth, (centre.y + 0.5f) * MapManager::gridHeight, 0});
            bridge.SetRotation({0, 0, angle * 57.29578f - 90.f});
            bridge.SetScale({1.6f * MapManager::gridWidth / 0.96f, length / 3.84f, 1});
        }
}

}  // namespace

engine::Node BuildWorldMap() {
    engine::Node map = engine::Node::Create("map");
    // Behind everything, the map seen from afar, kept round the camera: the canvas never shows
    // it, and the bars beside the canvas continue it.
    engine::Node far = engine::Node::Create("地面远景", map);
    far.Add<engine::SortingGroup>()->SetOrder(-1000002);
    far.SetScale({MapManager::gridWidth * engine::SpriteRenderer::kPixelsPerUnit,
                  MapManager::gridHeight * engine::SpriteRenderer::kPixelsPerUnit, 1});
    if (auto picture = FarPicture()) {
        auto* sprite = far.Add<engine::SpriteRenderer>();
        sprite->sortingOrder = -1000002;
        auto frame = engine::SpriteFrame::Whole(picture, "world_far");
        frame->w = frame->h = 1;
        sprite->SetSprite(std::move(frame));
    }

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
    const int courtTile = static_cast<int>(tiles->tiles.size());
    tiles->tiles.push_back(engine::LoadSprite("pages/MapWorld/res/tile_court"));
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
            const char letter = GroundAt(x, y);
            const auto index = kLetters.find(letter);
            const TownFloor floor = FloorAt(x, y);
            const bool square =
                ((letter == '+' || letter == '=') && std::abs(x) <= kSquare && std::abs(y) <= kSquare) ||
                floor == TownFloor::street;
            tiles->cells.push_back(index == std::string_view::npos ? -1
                                   : square                        ? squareTile
                                   : floor == TownFloor::yard
                                       ? courtTile
                                       : static_cast<int>(index) * kWashes + Scatter(col, row, kWashes));
            marks->cells.push_back(worldmap::Blocked(x, y) ? 0 : -1);
        }
    }
    auto* underTiles = under.Add<engine::TileMap>(*tiles);
    (void)underTiles;

    // The soft borders between kinds of ground: for each kind, from the lowest in rank to the
    // highest, a layer for each side and corner it fades in from, then its inner corners. A kind
    // that ranks higher lies over the fades of the lower ones, so that where three kinds meet
    // at a corner the highest comes out on top in every cell round it, as it does in its own.
    int order = -999999;
    auto cellsOf = [](auto&& tileAt) {
        std::vector<int> cells;
        bool any = false;
        for (int row = 0; row < worldmap::kRows; ++row)
            for (int col = 0; col < worldmap::kColumns; ++col) {
                cells.push_back(tileAt(col - worldmap::kColumns / 2, row - worldmap::kRows / 2));
                any = any || cells.back() >= 0;
            }
        if (!any) cells.clear();
        return cells;
    };
    for (const char kind : kRank) {
        const std::string tile = kTiles[kLetters.find(kind)];
        for (const Side& side : kSides) {
            const bool corner = side.dx != 0 && side.dy != 0;
            std::vector<int> cells = cellsOf([&](int x, int y) {
                if (GroundAt(x + side.dx, y + side.dy) != kind || !Over(kind, GroundAt(x, y))) return -1;
                // A corner shows only where the cells on both sides of it take the same kind's
                // fade from their sides: where one of them is of that kind, its side's fade does
                // the work, and where one ranks above it, that one's fade lies over the corner.
                const bool shown =
                    !corner || (Over(kind, GroundAt(x + side.dx, y)) && Over(kind, GroundAt(x, y + side.dy)));
                return shown ? 0 : -1;
            });
            if (cells.empty()) continue;
            engine::TileMap* border = Overlay(map, std::string("地面边") + side.suffix, order++, *tiles);
            border->tiles.push_back(engine::LoadSprite("pages/MapWorld/res/" + tile + side.suffix));
            border->cells = std::move(cells);
        }
        // Inner corners: where both sides of a corner bring the same kind, half the cell takes it,
        // so that a border running slantwise over the cells runs straight.
        for (const Side& side : kSides) {
            if (side.dx == 0 || side.dy == 0) continue;
            std::vector<int> cells = cellsOf([&](int x, int y) {
                return GroundAt(x + side.dx, y) == kind && GroundAt(x, y + side.dy) == kind &&
                               Over(kind, GroundAt(x, y))
                           ? 0
                           : -1;
            });
            if (cells.empty()) continue;
            engine::TileMap* inner = Overlay(map, std::string("地面角") + side.suffix, order++, *tiles);
            inner->tiles.push_back(engine::LoadSprite("pages/MapWorld/res/" + tile + side.suffix + "_in"));
            inner->cells = std::move(cells);
        }
    }
    WaterOver(map, order, *tiles);
    engine::Node objects = engine::Node::Create("对象层", map);
    StandingRows(objects, *tiles);
    MapManager::Init(map);
    KeepBackdropAround({0, 0});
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
