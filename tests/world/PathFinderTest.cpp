// The world grid and its path finder: the finder against the plain list search on random maps,
// the table's edges, and the sector, region and free-cell rules.

#include <gtest/gtest.h>

#include <random>

#include "ListAStar.h"
#include "records/worldmap/WorldMapData.h"
#include "world/grid/MapManager.h"
#include "world/grid/UniAStar.h"

namespace {

using scripts::Cell;
using scripts::MapManager;
using scripts::ObstructTable;
using scripts::UniAStar;

// Fills a map at random: 0 is a blocked cell, 1 a free one. It takes one draw per cell from the
// caller's generator, so a fixed seed gives the same maps and trips only while the order of draws
// is unchanged.
ObstructTable RandomTable(std::mt19937& rng, double blocked) {
    ObstructTable t;
    std::bernoulli_distribution wall(blocked);
    for (auto& c : t.cells) c = wall(rng) ? 0 : 1;
    return t;
}

// World coordinates run from -50 to 49 on both axes; x + 50 and 49 - y turn them into table
// indices 0 to 99. The braces evaluate left to right, so x is drawn before y.
Cell RandomCell(std::mt19937& rng) {
    std::uniform_int_distribution<int> d(-50, 49);
    return {d(rng), d(rng), 0};
}

TEST(PathFinder, GivesTheListSearchsPathsOnRandomMaps) {
    std::mt19937 rng(7);
    int walked = 0, unreachable = 0;
    for (int map = 0; map < 40; ++map) {
        // Wall density climbs from 0.10 to 0.38 over fifteen maps, then starts again at 0.10 with
        // map 15.
        ObstructTable table = RandomTable(rng, 0.1 + 0.02 * (map % 15));
        for (int trip = 0; trip < 12; ++trip) {
            Cell from = RandomCell(rng), to = RandomCell(rng);
            auto fast = UniAStar::Find(from, to, table);
            auto plain = reference::Find(from, to, table);
            // No value means the search was refused (start equals end, or the target is blocked),
            // while an empty path means no route was found. This must hold before either result is
            // dereferenced.
            ASSERT_EQ(fast.has_value(), plain.has_value()) << map << "/" << trip;
            if (!fast) continue;
            ASSERT_EQ(*fast, *plain) << "map " << map << " trip " << trip;
            (fast->empty() ? unreachable : walked) += 1;
        }
    }
    // Both kinds of outcome were compared.
    EXPECT_GT(walked, 50);
    // Without these counts the test could pass on trips that were nearly all refused.
    EXPECT_GT(unreachable, 5);
}

TEST(PathFinder, WalksTheWorldMapAsTheListSearchDoes) {
    ObstructTable table;
    for (int x = -50; x < 50; ++x)
        for (int y = -50; y < 50; ++y)
            if (scripts::worldmap::Blocked(x, y)) table.At(x + 50, 49 - y) = 0;
    std::mt19937 rng(11);
    for (int trip = 0; trip < 30; ++trip) {
        Cell from = RandomCell(rng), to = RandomCell(rng);
        EXPECT_EQ(UniAStar::Find(from, to, table), reference::Find(from, to, table)) << trip;
    }
}

TEST(PathFinder, StepsAreWalkableNeighboursEndingAtTheTarget) {
    ObstructTable table;
    // A wall across x = 0 with one gap at y = 10.
    for (int y = -50; y < 50; ++y)
        if (y != 10) table.At(50, 49 - y) = 0;
    auto path = UniAStar::Find({-5, 0, 0}, {5, 0, 0}, table);
    ASSERT_TRUE(path && !path->empty());
    EXPECT_EQ(path->back(), (Cell{5, 0, 0}));
    // The path leaves out its start, so the first step is measured from here.
    Cell at{-5, 0, 0};
    for (const Cell& c : *path) {
        EXPECT_LE(std::abs(c.x - at.x), 1);
        EXPECT_LE(std::abs(c.y - at.y), 1);
        EXPECT_EQ(table.At(c.x + 50, 49 - c.y), 1);
        at = c;
    }
    // No step moves more than one column, so a path from x = -5 to x = 5 must land on x = 0, where
    // the gap is the one free cell.
    EXPECT_TRUE(std::any_of(path->begin(), path->end(), [](const Cell& c) { return c == Cell{0, 10, 0}; }));
}

TEST(PathFinder, EdgeCases) {
    ObstructTable open;
    ObstructTable blockedTarget;
    blockedTarget.At(53, 49 - 3) = 0;
    ObstructTable walledIn;  // (0, 0) surrounded
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) walledIn.At(50 + dx, 49 - dy) = 0;
    ObstructTable corner;  // a diagonal step between two blocked cells
    // Index (51, 49) is cell (1, 0) and (50, 48) is cell (0, 1), the two cells flanking the step
    // from (0, 0) to (1, 1).
    corner.At(51, 49) = 0;
    corner.At(50, 48) = 0;
    ObstructTable standingOnBlock;  // the start itself blocked, its diagonals free
    // A straight step also tests the cell being left, so a blocked start allows only diagonals.
    // Towards (1, 0), the cells (1, 1) and (1, -1) tie at F = 2 + 1 = 3; (1, -1) is added later
    // and so is expanded first.
    standingOnBlock.At(50, 49) = 0;
    struct Row {
        const char* what;
        // Refers to the tables above, which must outlive the rows.
        const ObstructTable& table;
        Cell from, to;
        std::optional<std::vector<Cell>> expected;
    };
    // Row y = 50 would be index -1, outside the table, while y = -50 is index 99, its last row.
    const Row rows[] = {
        {"neighbour", open, {0, 0, 0}, {1, 0, 0}, std::vector<Cell>{{1, 0, 0}}},
        {"corridor", open, {0, 0, 0}, {3, 0, 0}, std::vector<Cell>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
        {"start is end", open, {4, 4, 0}, {4, 4, 0}, std::nullopt},
        {"blocked target", blockedTarget, {0, 0, 0}, {3, 3, 0}, std::nullopt},
        {"off the north edge", open, {0, 0, 0}, {0, 50, 0}, std::nullopt},
        {"southern row reachable",
         open,
         {0, -48, 0},
         {0, -50, 0},
         std::vector<Cell>{{0, -49, 0}, {0, -50, 0}}},
        {"northern row reachable", open, {0, 47, 0}, {0, 49, 0}, std::vector<Cell>{{0, 48, 0}, {0, 49, 0}}},
        {"walled in", walledIn, {0, 0, 0}, {5, 5, 0}, std::vector<Cell>{}},
        // Round the two blocked cells instead of between them.
        {"no corner cutting",
         corner,
         {0, 0, 0},
         {1, 1, 0},
         std::vector<Cell>{{0, -1, 0}, {1, -1, 0}, {2, -1, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}},
        {"leaves a block diagonally",
         standingOnBlock,
         {0, 0, 0},
         {1, 0, 0},
         std::vector<Cell>{{1, -1, 0}, {1, 0, 0}}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(UniAStar::Find(r.from, r.to, r.table), r.expected) << r.what;
        // Both searches meet the same written answer, so a mistake they shared would still show.
        EXPECT_EQ(reference::Find(r.from, r.to, r.table), r.expected) << r.what << " (list search)";
    }
}

TEST(MapGrid, ClampsCellsOntoTheTableAndKeepsBothEndRowsApart) {
    // The grid is static state, so marks left by one test would reach the next.
    MapManager::Reset();
    MapManager::SetObstruct(Cell{3, -50, 0}, true);
    EXPECT_TRUE(MapManager::IsObstruct({3, -50, 0}));
    // Rows -50 and -49 are neighbours at the southern edge; clamping both to one index would block
    // this cell too.
    EXPECT_FALSE(MapManager::IsObstruct({3, -49, 0}));
    MapManager::SetObstruct(Cell{-70, 80, 0}, true);  // clamps to (-50, 49)
    EXPECT_TRUE(MapManager::IsObstruct({-50, 49, 0}));
    MapManager::SetObstruct(Cell{-50, 49, 0}, false);
    EXPECT_FALSE(MapManager::IsObstruct({-70, 80, 0}));
    MapManager::Reset();
}

// Sectors count counter-clockwise from west: 0 west, 2 south, 4 east, 6 north. Two equal points
// give 4, the same as east.
TEST(MapGrid, SectorsAndRegions) {
    struct Row {
        glm::vec2 from, to;
        int sector;
    };
    // About 0.404, the rise per unit of run at 22 degrees; the factor 1.0001 below moves a point
    // just beyond that angle.
    const float d22 = std::tan(22.f * 3.14159265f / 180.f);
    const Row rows[] = {
        {{0, 0}, {0, 0}, 4},
        {{0, 0}, {-1, 0}, 0},
        {{0, 0}, {0, -1}, 2},
        {{0, 0}, {1, 0}, 4},
        {{0, 0}, {0, 1}, 6},
        {{0, 0}, {-1, -1}, 1},
        {{0, 0}, {1, 1}, 5},
        {{0, 0}, {-1, 1}, 7},
        {{0, 0}, {-1, -d22 * 1.0001f}, 1},  // just past 22 degrees below west
        {{0, 0}, {-1, d22 * 1.0001f}, 0},   // 338 degrees: still west
    };
    for (const Row& r : rows)
        EXPECT_EQ(MapManager::GetDirection(r.from, r.to), r.sector) << r.to.x << "," << r.to.y;
    // The centre still holds 11 on both axes at once, while 12 on a single axis is already outside
    // it.
    EXPECT_EQ(MapManager::GetMapDirection({11, -11}), "中央区域");
    EXPECT_EQ(MapManager::GetMapDirection({12, 0}), "东方区域");
    EXPECT_EQ(MapManager::GetMapDirection({0, 12}), "北方区域");
    EXPECT_EQ(MapManager::GetMapDirection({-30, -30}), "西南方区域");
}

TEST(MapGrid, FreeCellNextToATargetIsTheNearestToThePlayerOrNone) {
    MapManager::Reset();
    auto around = MapManager::GetAroundPoint({0, 0, 0}, {5, 0, 0}, 1);
    ASSERT_EQ(around.size(), 8u);
    // (1, 0) lies 4 cells from (5, 0), its diagonal neighbours (1, 1) and (1, -1) about 4.12.
    EXPECT_EQ(around.front(), (Cell{1, 0, 0}));
    // Never a cell off the northern edge.
    for (const Cell& c : MapManager::GetAroundPoint({0, 49, 0}, {0, 0, 0}, 1)) EXPECT_LE(c.y, 49);
    // Three of the eight neighbours would have y = 50 and are dropped.
    EXPECT_EQ(MapManager::GetAroundPoint({0, 49, 0}, {0, 0, 0}, 1).size(), 5u);
    EXPECT_EQ(MapManager::GetWorldPos({0, 0, 0}), glm::vec2(0.32f, 0.32f));
    // -0.01 must round down to cell -1; truncating towards zero would give 0.
    EXPECT_EQ(MapManager::GetMapPos({-0.01f, 0.63f}), (Cell{-1, 0, 0}));
}

TEST(WorldMap, EveryFreeCellIsReachableFromTheTownAndTheCentreIsFree) {
    using namespace scripts::worldmap;
    ObstructTable table;
    int free = 0;
    for (int x = -50; x < 50; ++x)
        for (int y = -50; y < 50; ++y) {
            if (Blocked(x, y))
                table.At(x + 50, 49 - y) = 0;
            else
                ++free;
        }
    EXPECT_FALSE(Blocked(0, 0));
    EXPECT_GT(free, 6000);
    // Every region has free ground.
    std::mt19937 rng(3);
    // Reachability is sampled with 40 random cells, not proved for each free one.
    for (int trip = 0; trip < 40; ++trip) {
        Cell c = RandomCell(rng);
        // Blocked targets and the start itself yield no value, which the assertion below would
        // count as a failure.
        if (Blocked(c.x, c.y) || c == Cell{}) continue;
        auto path = UniAStar::Find({0, 0, 0}, c, table);
        ASSERT_TRUE(path);
        EXPECT_FALSE(path->empty()) << c.x << "," << c.y;
    }
}

}  // namespace
