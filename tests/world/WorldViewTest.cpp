// The world map view on the real map: elements and figures from an entry and from pushes, walks
// and their callbacks, taps, and the scene page's template. With VELKOR_SHOTS set to a folder,
// the map is drawn in every region and with each dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "../framework/NetTestSupport.h"
#include "../support/OffscreenPainter.h"
#include "../support/PageWorld.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scene.h"
#include "engine/ui/Widgets.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniSpine.h"
#include "framework/ui/UniTransform.h"
#include "localserver/WorldSim.h"
#include "records/Records.h"
#include "records/worldmap/WorldMapData.h"
#include "shell/Config.h"
#include "shell/guide/PageGuide.h"
#include "world/MapWorld.h"
#include "world/SceneWorld.h"
#include "world/WorldPlayer.h"
#include "world/WorldScene.h"
#include "world/grid/MapManager.h"

namespace scripts {
namespace {

Ref<DBUserWorld> Figure(int id, int userId, int x, int y, const char* name) {
    auto u = std::make_shared<DBUserWorld>();
    u->id = id;
    u->userId = userId;
    u->posX = x;
    u->posY = y;
    u->level = 12;
    u->nickName = name;
    u->power = 50;
    return u;
}

Ref<Element> MakeElement(int id, int kind, int x, int y, const char* file) {
    auto e = std::make_shared<Element>();
    e->id = id;
    e->kind = kind;
    e->x = x;
    e->y = y;
    e->fileName = file;
    return e;
}

class WorldViewTest : public ::testing::Test, protected page_test::PageWorld {
protected:
    void SetUp() override {
        config.me = std::make_shared<DBUser>();
        config.me->id = 7;
        engine::Node cam = engine::Node::Create("Main Camera");
        cam.Add<engine::Camera>()->halfHeight = 5.4f;
        BuildWorldMap();
        view = engine::Node::Create("MapWorld").Add<MapWorld>();
    }
    void Enter() {
        MsgWorldUserEnter entry;
        entry.users.SetEmpty();
        entry.users.push_back(Figure(100007, 7, 2, 2, "甘兴霸"));
        entry.users.push_back(Figure(900001, 800001, 4, 2, "司马长风"));
        entry.elements.SetEmpty();
        entry.elements.push_back(MakeElement(1, 2, 6, 6, "monster"));
        entry.elements.push_back(MakeElement(2, 3, -4, 3, "chest"));
        entry.elements.push_back(MakeElement(3, 1, 8, -4, "zhangjiao"));
        entry.elements.push_back(MakeElement(4, 4, 0, -6, ""));
        entry.elements.push_back(MakeElement(5, 3, -6, -2, "../../imgs/face/face1"));
        view->Enter(entry);
        engine.Step(1.0 / 60);
    }
    engine::Node Named(int id) {
        for (engine::Node n : view->elementNodes)
            if (auto* el = UniTransform::GetData<Ref<Element>>(n); el && (*el)->id == id) return n;
        return {};
    }

    MapWorld* view = nullptr;
};

TEST_F(WorldViewTest, EntryPlacesElementsAndFiguresAndBlocksTheirCells) {
    Enter();
    ASSERT_NE(view->me, nullptr);
    EXPECT_EQ(view->me->data->id, 100007);
    EXPECT_EQ(view->players.size(), 2u);
    EXPECT_EQ(view->elementNodes.size(), 5u);
    EXPECT_EQ(Named(1).Name(), "monster");
    EXPECT_EQ(Named(2).Name(), "reward");
    EXPECT_EQ(Named(3).Name(), "monster");
    for (Cell c : {Cell{6, 6, 0}, Cell{-4, 3, 0}, Cell{8, -4, 0}, Cell{0, -6, 0}})
        EXPECT_TRUE(MapManager::IsObstruct(c));
    // A 玩家 element shows nothing and takes no taps.
    EXPECT_EQ(Named(4).Get<engine::BoxCollider>(), nullptr);
    // A picture name that leaves its folder shows nothing.
    EXPECT_EQ(UniTransform::GetSpriteName(Named(5)), "");
    EXPECT_EQ(UniTransform::GetSpriteName(Named(2)), "pages/MapWorld/res/chest");
    // The idle pose faces south.
    EXPECT_EQ(view->me->spine->action, "idle2");
}

// A monster's picture and box are halved with its node; a boss's box stands three cells wide and
// tall on its cell; the figures load at the sizes their rigs are drawn for.
TEST_F(WorldViewTest, ElementsAndFiguresHaveTheirSizesAndBoxes) {
    Enter();
    struct Row {
        const char* what;
        engine::Node node;
        glm::vec2 scale, box, offset;
    } rows[] = {
        {"monster", Named(1), {0.5f, 0.5f}, {0.64f, 2.24f}, {0, 0}},
        {"boss", Named(3), {1, 1}, {1.92f, 1.92f}, {0, 0.96f}},
        {"event", Named(2), {0.5f, 0.5f}, {1.28f, 1.28f}, {0, 0}},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(r.node) << r.what;
        EXPECT_FLOAT_EQ(std::abs(r.node.Scale().x), r.scale.x) << r.what;
        EXPECT_FLOAT_EQ(r.node.Scale().y, r.scale.y) << r.what;
        const auto* box = r.node.Get<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << r.what;
        EXPECT_NEAR(box->size.x, r.box.x, 1e-5f) << r.what;
        EXPECT_NEAR(box->size.y, r.box.y, 1e-5f) << r.what;
        EXPECT_NEAR(box->offset.x, r.offset.x, 1e-5f) << r.what;
        EXPECT_NEAR(box->offset.y, r.offset.y, 1e-5f) << r.what;
    }
    EXPECT_EQ(UniTransform::GetSpriteName(Named(1).FindChild("body")), "pages/MapWorld/res/monster");
    const auto* boss = Named(3).Get<UniSpine>();
    ASSERT_NE(boss, nullptr);
    EXPECT_FLOAT_EQ(boss->scale, 0.7f);
    for (WorldPlayer* p : view->players) {
        ASSERT_NE(p->spine, nullptr);
        EXPECT_FLOAT_EQ(p->spine->scale, 1) << p->data->nickName.str();
    }
}

TEST_F(WorldViewTest, PushesReplaceFiguresAndFreeElementsAsTheirKindsWant) {
    Enter();
    MsgWorldUserEnter again;
    again.user = Figure(900001, 800001, 5, 5, "司马长风");
    view->OnUserEnter(again);
    EXPECT_EQ(view->players.size(), 2u);
    EXPECT_EQ(view->FindPlayer(900001)->data->posX, 5);

    MsgWorldElementFree freeReward;
    freeReward.id = 2;
    view->OnElementFree(freeReward);
    EXPECT_FALSE(Named(2));
    EXPECT_FALSE(MapManager::IsObstruct({-4, 3, 0}));

    MsgWorldElementFree freeMonster;
    freeMonster.id = 1;
    view->OnElementFree(freeMonster);
    EXPECT_FALSE(MapManager::IsObstruct({6, 6, 0}));
    engine.Run(1.5);
    EXPECT_TRUE(Named(1));  // still tappable for 2 s
    engine.Run(1.0);
    EXPECT_FALSE(Named(1));

    // A second entry (a reconnect) rebuilds the map: the old elements' cells are free again.
    MsgWorldUserEnter again2;
    again2.users.SetEmpty();
    again2.users.push_back(Figure(100007, 7, 2, 2, "甘兴霸"));
    again2.elements.SetEmpty();
    view->Enter(again2);
    EXPECT_FALSE(MapManager::IsObstruct({8, -4, 0}));
    EXPECT_TRUE(view->elementNodes.empty());
    EXPECT_EQ(view->players.size(), 1u);
    view->Enter(again2);
    MsgWorldUserQuit quit;
    quit.userId = 900001;
    view->OnUserQuit(quit);
    EXPECT_EQ(view->players.size(), 1u);  // nobody of that id is left to quit
    MsgWorldUserMove stranger;
    stranger.userId = 424242;
    view->OnUserMove(stranger);  // ignored
}

TEST_F(WorldViewTest, ANewWalkEndsTheOldOneWithoutReportingItsArrival) {
    Enter();
    int firstOver = 0, secondOver = 0;
    view->me->MoveTo({2, 8, 0}, [&](bool over) { firstOver += over; });
    engine.Run(0.5);
    ASSERT_TRUE(view->me->Walking());
    // Nowhere to walk: the second walk is over at once and the first never arrives.
    view->me->MoveTo(view->me->CurrentCell(), [&](bool over) { secondOver += over; });
    EXPECT_EQ(secondOver, 1);
    engine.Run(4);
    EXPECT_EQ(firstOver, 0);
    EXPECT_FALSE(view->me->Walking());

    // A walk east runs facing east and ends in its cell.
    int over = 0;
    view->me->MoveTo({5, view->me->CurrentCell().y, 0}, [&](bool o) { over += o; });
    engine.Run(0.1);
    EXPECT_EQ(view->me->spine->action, "run4");
    engine.Run(3);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(view->me->CurrentCell().x, 5);
}

// The answer to the own move may arrive as a push: it leaves the walk to a monster alone, so that
// its dialog still opens; a push elsewhere turns the figure, and a walker's push walks the walker.
TEST_F(WorldViewTest, TheOwnMoveComingBackKeepsTheWalkToItsTarget) {
    Enter();
    int opened = 0;
    view->MoveToTargetAround(Named(1), [&] { ++opened; });
    engine.Run(0.3);
    ASSERT_TRUE(view->me->Walking());
    const Cell end = view->me->Destination();
    MsgWorldUserMove echo;
    echo.userId = view->me->data->id;
    echo.x = end.x;
    echo.y = end.y;
    view->OnUserMove(echo);
    engine.Run(4);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(view->me->CurrentCell(), end);

    echo.x = end.x - 2;
    view->OnUserMove(echo);
    engine.Run(3);
    EXPECT_EQ(view->me->CurrentCell(), (Cell{end.x - 2, end.y, 0}));
    WorldPlayer* other = view->FindPlayer(900001);
    ASSERT_NE(other, nullptr);
    echo.userId = 900001;
    echo.x = other->CurrentCell().x;
    echo.y = other->CurrentCell().y - 2;
    view->OnUserMove(echo);
    engine.Run(3);
    EXPECT_EQ(other->CurrentCell(), (Cell{echo.x, echo.y, 0}));
}

TEST_F(WorldViewTest, ATargetWithoutAFreeNeighbourOpensAtOnceWithoutAWalk) {
    Enter();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) MapManager::SetObstruct(Cell{6 + dx, 6 + dy, 0}, true);
    const Cell before = view->me->CurrentCell();
    int opened = 0;
    view->MoveToTargetAround(Named(1), [&] { ++opened; });
    EXPECT_EQ(opened, 1);
    engine.Run(1);
    EXPECT_EQ(view->me->CurrentCell(), before);
}

// The camera follows the own figure, but at the map's edges stops with the canvas still over
// the map, so that nothing beyond it comes into view.
TEST_F(WorldViewTest, TheViewKeepsToTheMapAtItsEdges) {
    const float halfHeight = 5.4f, halfWidth = halfHeight * 16 / 9;
    const float edge = static_cast<float>(MapManager::col) / 2 * MapManager::gridWidth;
    const struct {
        Cell at;
        glm::vec2 lo, hi;
    } rows[] = {{{3, 1, 0}, {-edge, -edge}, {edge, edge}},
                {{-49, 49, 0}, {-edge, edge - 2 * halfHeight}, {-edge + 2 * halfWidth, edge}},
                {{40, -50, 0}, {-edge, -edge}, {edge, -edge + 2 * halfHeight}}};
    for (const auto& row : rows) {
        MsgWorldUserEnter entry;
        entry.users.SetEmpty();
        entry.users.push_back(Figure(100007, 7, row.at.x, row.at.y, "甘兴霸"));
        entry.elements.SetEmpty();
        view->Enter(entry);
        engine.Run(3);
        const glm::vec2 cam = engine::Camera::Main()->GetNode().WorldPosition();
        const glm::vec2 figure = view->me->GetNode().WorldPosition();
        // The view shows the figure, and lies inside the map.
        EXPECT_LE(std::abs(cam.x - figure.x), halfWidth) << row.at.x << "," << row.at.y;
        EXPECT_LE(std::abs(cam.y - figure.y), halfHeight) << row.at.x << "," << row.at.y;
        EXPECT_GE(cam.x - halfWidth, row.lo.x - 0.01f) << row.at.x << "," << row.at.y;
        EXPECT_LE(cam.x + halfWidth, row.hi.x + 0.01f) << row.at.x << "," << row.at.y;
        EXPECT_GE(cam.y - halfHeight, row.lo.y - 0.01f) << row.at.x << "," << row.at.y;
        EXPECT_LE(cam.y + halfHeight, row.hi.y + 0.01f) << row.at.x << "," << row.at.y;
    }
}

TEST_F(WorldViewTest, ATapOnFreeGroundWalksThere) {
    Enter();
    view->TapWorld(MapManager::GetWorldPos({2, -2, 0}));
    engine.Run(2);
    EXPECT_EQ(view->me->CurrentCell(), (Cell{2, -2, 0}));
}

TEST_F(WorldViewTest, AFrameDrawsOnlyTheGroundInView) {
    Enter();
    engine.Step(1.0 / 60);
    // Two ground layers of 100 x 100 tiles; about 31 x 17 cells are in view.
    const engine::DrawStats stats = engine::DrawScene(engine.GetWorld(), nullptr);
    EXPECT_GT(stats.quads, 2 * 31 * 17);
    EXPECT_LT(stats.quads, 2 * 34 * 20 + 400);
}

TEST(WorldWater, RoadsAcrossTheRiverAreBridgedAndRoadsBesideItAreNot) {
    // The road south from the town crosses the river in two cells; the cells beyond them, the
    // road to the south-west where it leaves the town's corner, and the road to the north-west
    // where it runs on along the river's far bank, are ground.
    const struct {
        int x, y;
        bool bridge;
    } cells[] = {{0, -30, true},    {0, -31, true},    {0, -29, false},  {0, -32, false},
                 {-10, -11, false}, {-11, -12, false}, {-35, 36, false}, {3, -3, false}};
    for (const auto& cell : cells)
        EXPECT_EQ(BridgeAt(cell.x, cell.y), cell.bridge) << cell.x << "," << cell.y;
    // Under water lies dry earth, for the bank; a bridge keeps its road, and the shore about the
    // corner of a bridge cell, the road north of it and the river west of them counts the bridge
    // as water and the road as ground.
    EXPECT_EQ(GroundAt(-1, -29), ',');
    EXPECT_EQ(GroundAt(0, -30), '=');
    EXPECT_EQ(ShoreAt(-1, -30), 1 | 4 | 8);
    EXPECT_EQ(ShoreAt(4, 4), 0);
}

// The map's cells cut into connected pieces: for each cell, the number of its piece among the
// cells that `in` takes, joined at their sides and, with `corners`, at their corners; -1 for a
// cell `in` does not take. `sizes` gets the cells of each piece.
template <typename In>
std::vector<int> Pieces(In in, bool corners, std::vector<int>& sizes) {
    constexpr int lo = -worldmap::kColumns / 2, hi = worldmap::kColumns / 2 - 1;
    auto index = [](int x, int y) {
        return static_cast<size_t>(y - lo) * static_cast<size_t>(worldmap::kColumns) +
               static_cast<size_t>(x - lo);
    };
    std::vector<int> piece(static_cast<size_t>(worldmap::kColumns * worldmap::kRows), -1);
    sizes.clear();
    for (int y = lo; y <= hi; ++y)
        for (int x = lo; x <= hi; ++x) {
            if (piece[index(x, y)] >= 0 || !in(x, y)) continue;
            const int number = static_cast<int>(sizes.size());
            sizes.push_back(0);
            std::vector<std::pair<int, int>> todo{{x, y}};
            piece[index(x, y)] = number;
            while (!todo.empty()) {
                const auto [cx, cy] = todo.back();
                todo.pop_back();
                ++sizes.back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if ((dx == 0 && dy == 0) || (!corners && dx != 0 && dy != 0) || nx < lo || nx > hi ||
                            ny < lo || ny > hi || piece[index(nx, ny)] >= 0 || !in(nx, ny))
                            continue;
                        piece[index(nx, ny)] = number;
                        todo.emplace_back(nx, ny);
                    }
            }
        }
    return piece;
}

size_t CellIndex(int x, int y) {
    return static_cast<size_t>(y + worldmap::kRows / 2) * static_cast<size_t>(worldmap::kColumns) +
           static_cast<size_t>(x + worldmap::kColumns / 2);
}

bool Wet(int x, int y) {
    return worldmap::TerrainAt(x, y) == '~' || BridgeAt(x, y);
}

TEST(WorldWater, TheRiverRunsInOneBodyFromTheNorthEdgeToTheSouthEdge) {
    // Not stopped by the town, nor ending in a tip against its wall: round it, under its bridges.
    std::vector<int> sizes;
    const std::vector<int> water = Pieces(Wet, true, sizes);
    std::set<int> north, south;
    for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x) {
        if (Wet(x, worldmap::kRows / 2 - 1)) north.insert(water[CellIndex(x, worldmap::kRows / 2 - 1)]);
        if (Wet(x, -worldmap::kRows / 2)) south.insert(water[CellIndex(x, -worldmap::kRows / 2)]);
    }
    ASSERT_EQ(north.size(), 1u);
    EXPECT_EQ(south, north);
}

TEST(WorldWater, EveryBridgeLeadsFromBankToBankAndItsRoadGoesOnFromBoth) {
    std::vector<int> runSizes, landSizes;
    const std::vector<int> runs = Pieces(BridgeAt, true, runSizes);
    auto land = [](int x, int y) { return !worldmap::Blocked(x, y) && !BridgeAt(x, y); };
    const std::vector<int> ground = Pieces(land, false, landSizes);
    auto road = [](int x, int y) { return worldmap::TerrainAt(x, y) == '=' && !BridgeAt(x, y); };
    std::vector<int> roadSizes;
    const std::vector<int> roads = Pieces(road, true, roadSizes);
    ASSERT_GE(runSizes.size(), 4u) << "the roads west, north-west, south-west and south cross the river";
    for (int run = 0; run < static_cast<int>(runSizes.size()); ++run) {
        std::set<int> banks, ends;
        glm::ivec2 where{};
        for (int y = -worldmap::kRows / 2 + 1; y < worldmap::kRows / 2 - 1; ++y)
            for (int x = -worldmap::kColumns / 2 + 1; x < worldmap::kColumns / 2 - 1; ++x) {
                if (runs[CellIndex(x, y)] != run) continue;
                where = {x, y};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (dx == 0 || dy == 0)
                            if (const int bank = ground[CellIndex(x + dx, y + dy)]; bank >= 0)
                                banks.insert(bank);
                        if (const int end = roads[CellIndex(x + dx, y + dy)]; end >= 0) ends.insert(end);
                    }
            }
        // Both banks are the open country, not an islet in the water, and the road leaves the
        // bridge on each of them.
        EXPECT_EQ(banks.size(), 2u) << "bridge at " << where.x << "," << where.y;
        for (const int bank : banks)
            EXPECT_GT(landSizes[static_cast<size_t>(bank)], 1000)
                << "bridge at " << where.x << "," << where.y;
        EXPECT_EQ(ends.size(), 2u) << "bridge at " << where.x << "," << where.y;
    }
}

TEST(WorldRoads, EveryRoadRunsFromTheTownToTheMapsEdge) {
    // A road that stops in open country leads nowhere: each one, bridges and all, leaves the
    // town's paving and goes on into the hills and woods along the map's edge.
    auto road = [](int x, int y) { return worldmap::TerrainAt(x, y) == '='; };
    std::vector<int> sizes;
    const std::vector<int> roads = Pieces(road, true, sizes);
    constexpr int lo = -worldmap::kColumns / 2, hi = worldmap::kColumns / 2 - 1;
    std::vector<bool> fromTown(sizes.size()), toEdge(sizes.size());
    std::vector<glm::ivec2> where(sizes.size());
    for (int y = lo; y <= hi; ++y)
        for (int x = lo; x <= hi; ++x) {
            const int piece = roads[CellIndex(x, y)];
            if (piece < 0) continue;
            const auto p = static_cast<size_t>(piece);
            where[p] = {x, y};
            // The edge's two outer rings are its hills and woods.
            toEdge[p] = toEdge[p] || std::min({x - lo, hi - x, y - lo, hi - y}) <= 2;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                fromTown[p] = fromTown[p] || worldmap::TerrainAt(x + dx, y + dy) == '+';
        }
    EXPECT_EQ(sizes.size(), 8u) << "a road out of the town to each region";
    for (size_t p = 0; p < sizes.size(); ++p) {
        EXPECT_TRUE(fromTown[p]) << "a road away from the town at " << where[p].x << "," << where[p].y;
        EXPECT_TRUE(toEdge[p]) << "a road ending in open ground at " << where[p].x << "," << where[p].y;
    }
}

TEST(WorldWater, NoLakeShoreRunsStraightForLong) {
    // A lake is water that reaches no edge of the map. Its shore is a run of water cells along a
    // row or column with land on the same side of each; the drawing smooths the cells' steps but
    // keeps a long run as a ruler-straight bank.
    std::vector<int> sizes;
    const std::vector<int> water = Pieces(Wet, true, sizes);
    constexpr int lo = -worldmap::kColumns / 2, hi = worldmap::kColumns / 2 - 1;
    std::vector<bool> lake(sizes.size(), true);
    for (int i = lo; i <= hi; ++i)
        for (const auto& [x, y] : {std::pair{i, lo}, {i, hi}, {lo, i}, {hi, i}})
            if (water[CellIndex(x, y)] >= 0) lake[static_cast<size_t>(water[CellIndex(x, y)])] = false;
    int lakes = 0;
    for (const bool one : lake) lakes += one ? 1 : 0;
    EXPECT_GE(lakes, 2);
    constexpr int kLongest = 5;
    constexpr int kOut[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (int y = lo + 1; y < hi; ++y)
        for (int x = lo + 1; x < hi; ++x) {
            const int piece = water[CellIndex(x, y)];
            if (piece < 0 || !lake[static_cast<size_t>(piece)]) continue;
            for (const auto& out : kOut) {
                // Counted from the run's first cell only.
                const int ax = out[1], ay = out[0];
                auto shore = [&](int cx, int cy) {
                    return cx > lo && cx < hi && cy > lo && cy < hi && water[CellIndex(cx, cy)] == piece &&
                           !Wet(cx + out[0], cy + out[1]);
                };
                if (!shore(x, y) || shore(x - ax, y - ay)) continue;
                int length = 0;
                while (shore(x + ax * length, y + ay * length)) ++length;
                EXPECT_LE(length, kLongest) << "a straight shore from " << x << "," << y;
            }
        }
}

TEST_F(WorldViewTest, EachRiverCrossingHasOneDeckAlongItsRoad) {
    std::vector<engine::Node> decks;
    for (engine::Node child : MapManager::Root().Children())
        if (child.Name() == "桥") decks.push_back(child);
    // Each road that crosses the river, a cell of its crossing and the way it runs there.
    const struct {
        Cell at;
        glm::vec2 road;
    } crossings[] = {
        {{0, -30, 0}, {0, 1}}, {{-16, 0, 0}, {1, 0}}, {{-14, -14, 0}, {1, 1}}, {{-33, 34, 0}, {1, -1}}};
    ASSERT_EQ(decks.size(), std::size(crossings));
    // The way a deck runs: its picture's upward direction, turned with the node.
    const auto along = [](engine::Node deck, glm::vec2 road) {
        const float turn = deck.Rotation().z * 3.14159265f / 180;
        return std::abs(glm::dot(glm::vec2(-std::sin(turn), std::cos(turn)), glm::normalize(road)));
    };
    for (const auto& crossing : crossings) {
        ASSERT_TRUE(BridgeAt(crossing.at.x, crossing.at.y)) << crossing.at.x << "," << crossing.at.y;
        const auto deck = std::find_if(decks.begin(), decks.end(), [&](engine::Node d) {
            const Cell c = MapManager::GetMapPos(d.WorldPosition());
            return std::abs(c.x - crossing.at.x) <= 1 && std::abs(c.y - crossing.at.y) <= 1;
        });
        ASSERT_NE(deck, decks.end()) << "no deck at " << crossing.at.x << "," << crossing.at.y;
        EXPECT_NEAR(along(*deck, crossing.road), 1.f, 0.02f) << crossing.at.x << "," << crossing.at.y;
        // Each rests on the ground at both ends, but not by more than half a cell: half a cell
        // back from either end lies over the water.
        const float turn = deck->Rotation().z * 3.14159265f / 180;
        const glm::vec2 up{-std::sin(turn), std::cos(turn)};
        const float half = deck->Scale().y * 3.84f / 2;
        for (const float way : {-1.f, 1.f}) {
            const glm::vec2 end = deck->WorldPosition() + up * (way * half);
            const Cell onEnd = MapManager::GetMapPos(end);
            const Cell inside = MapManager::GetMapPos(end - up * (way * MapManager::gridHeight / 2));
            EXPECT_FALSE(Wet(onEnd.x, onEnd.y))
                << "a deck ending in the water at " << onEnd.x << "," << onEnd.y;
            EXPECT_TRUE(Wet(inside.x, inside.y))
                << "a deck reaching far onto the ground at " << onEnd.x << "," << onEnd.y;
        }
    }
}

// A row of woods south-west of the bridge on the road south, with open ground east of it and on
// the rows north and south of it.
TEST_F(WorldViewTest, WoodsHideAFigureBesideThemAndNoneSouthOfThem) {
    constexpr int kRow = -35;
    ASSERT_EQ(worldmap::TerrainAt(-3, kRow), 'T');
    MsgWorldUserEnter entry;
    entry.users.SetEmpty();
    entry.users.push_back(Figure(1, 7, -2, kRow + 1, "north"));
    entry.users.push_back(Figure(2, 8, -2, kRow + 1, "beside"));
    entry.users.push_back(Figure(3, 9, -1, kRow - 1, "south"));
    entry.elements.SetEmpty();
    view->Enter(entry);
    // The figure beside the woods walks there, and stops where its walk leaves it.
    view->FindPlayer(2)->MoveTo({-2, kRow, 0}, nullptr);
    engine.Run(2);
    ASSERT_EQ(view->FindPlayer(2)->CurrentCell().y, kRow);
    auto order = [&](int id) { return view->FindPlayer(id)->GetNode().Get<engine::SortingGroup>()->Order(); };
    // The row's layers: one with its trees and peaks, one with the small things of its open ground.
    std::optional<int> wild, open;
    for (engine::Node layer : MapManager::Root().FindChild("对象层").Children()) {
        auto* tiles = layer.Get<engine::TileMap>();
        if (layer.Name() != "地物" || !tiles ||
            std::abs(layer.WorldPosition().y - static_cast<float>(kRow) * MapManager::gridHeight) > 0.01f)
            continue;
        const bool trees =
            std::any_of(tiles->cells.begin(), tiles->cells.end(), [](int c) { return c >= 0 && c < 6; });
        (trees ? wild : open) = layer.Get<engine::SortingGroup>()->Order();
    }
    ASSERT_TRUE(wild && open);
    EXPECT_LT(order(1), *wild) << "a figure north of the woods stands behind them";
    EXPECT_LT(order(2), *wild)
        << "a figure beside the woods stands behind the trees that grow below its feet";
    EXPECT_GT(order(2), *open) << "a figure stands in front of the small things of its own row";
    EXPECT_GT(order(3), *wild) << "a figure south of the woods stands in front of them";
}

// Woods and hills always carry their trees and peaks; the town's paving has a wall on every cell
// along its edge, a tower beside each road through it and a gatehouse over it, stalls round its
// middle square and houses, temples, towers and the trees and wells of its yards elsewhere, but
// only a few ornaments on the square and nothing beside a road; open ground has a few small
// things, and water none.
TEST(WorldStanding, WoodsHillsAndTheTownCarryWhatStandsOnThem) {
    const auto town = [](char c) { return c == '+' || c == '='; };
    const auto isHouse = [](int s) { return (s >= 6 && s <= 8) || (s >= 15 && s <= 17); };
    int houses = 0, towers = 0, details = 0, gates = 0, stalls = 0, landmarks = 0, kinds = 0, ornaments = 0,
        yards = 0;
    std::set<int> houseKinds, lanes, streetKinds, detailKinds;
    int laneCells = 0, streetCells = 0;
    for (int y = -worldmap::kRows / 2; y < worldmap::kRows / 2; ++y)
        for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x) {
            const char letter = worldmap::TerrainAt(x, y);
            const int standing = StandingAt(x, y);
            SCOPED_TRACE(fmt::format("cell {},{} of '{}'", x, y, letter));
            if (letter == 'T') {
                EXPECT_TRUE(standing >= 0 && standing <= 2);
                continue;
            }
            if (letter == '^') {
                EXPECT_TRUE(standing >= 3 && standing <= 5);
                continue;
            }
            if (letter == '.' || letter == ',' || letter == ':') {
                EXPECT_TRUE(standing == -1 || (standing >= 12 && standing <= 14) ||
                            (standing >= 39 && standing <= 43));
                details += standing >= 12;
                detailKinds.insert(standing);
                // Shrines stand on dry earth, haystacks off the grass, egrets in the green by the water.
                if (standing == 42) {
                    EXPECT_EQ(letter, ',');
                }
                if (standing == 41) {
                    EXPECT_NE(letter, '.');
                }
                if (standing == 43) {
                    EXPECT_NE(letter, ',');
                    bool water = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            water = water || worldmap::TerrainAt(x + dx, y + dy) == '~';
                    EXPECT_TRUE(water) << "an egret away from the water";
                }
                continue;
            }
            if (letter == '=') {
                // A gatehouse only where the wall runs on both sides and the road leaves the town.
                const bool ew = worldmap::TerrainAt(x - 1, y) == '+' && worldmap::TerrainAt(x + 1, y) == '+';
                const bool ns = worldmap::TerrainAt(x, y - 1) == '+' && worldmap::TerrainAt(x, y + 1) == '+';
                if (standing != -1) {
                    EXPECT_TRUE((standing == 22 && ew) || (standing == 23 && ns)) << standing;
                    ++gates;
                }
                continue;
            }
            if (letter != '+') {
                EXPECT_EQ(standing, -1);
                continue;
            }
            bool edge = false, road = false;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                edge = edge || !town(worldmap::TerrainAt(x + dx, y + dy));
                road = road || worldmap::TerrainAt(x + dx, y + dy) == '=';
            }
            if (edge) {
                EXPECT_TRUE(standing >= 9 && standing <= 11) << "the wall";
                if (road) {
                    EXPECT_EQ(standing, 11) << "a tower by the gate";
                }
                towers += standing == 11;
                continue;
            }
            if (std::abs(x) <= 4 && std::abs(y) <= 4) {
                EXPECT_TRUE(standing == -1 || (standing >= 24 && standing <= 26)) << "the square";
                ornaments += standing >= 24;
                continue;
            }
            if (road) {
                EXPECT_EQ(standing, -1) << "the lane by the road";
            }
            if (standing >= 35) {
                // Lantern posts and sellers keep to the outer lines of the streets from the gates.
                EXPECT_TRUE((std::abs(x) == 1 && std::abs(y) > 6) || (std::abs(y) == 1 && std::abs(x) > 6))
                    << "a street's thing off the street's side";
                EXPECT_LE(standing, 38);
                streetKinds.insert(standing);
                ++streetCells;
                continue;
            }
            const bool market = std::abs(x) <= 5 && std::abs(y) <= 5;
            if (market) {
                EXPECT_TRUE(standing == -1 || standing == 18 || standing == 19) << "the market";
                stalls += standing >= 18;
                continue;
            }
            EXPECT_TRUE(standing == -1 || isHouse(standing) || (standing >= 20 && standing <= 21) ||
                        (standing >= 27 && standing <= 34));
            houses += isHouse(standing);
            landmarks += standing == 20 || standing == 21;
            yards += standing >= 27 && standing <= 29;
            if (standing >= 30) {
                // Carts, goods, townsfolk, willows and tea stalls keep to the lanes by the wall.
                bool byWall = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        for (auto [ex, ey] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                            byWall = byWall || !town(worldmap::TerrainAt(x + dx + ex, y + dy + ey));
                EXPECT_TRUE(byWall) << "a lane's piece away from the wall";
                lanes.insert(standing);
                ++laneCells;
            }
            if (isHouse(standing)) houseKinds.insert(standing);
        }
    kinds = static_cast<int>(houseKinds.size());
    EXPECT_GE(towers, 4) << "the corners at least";
    EXPECT_EQ(gates, 4) << "a gatehouse on each side";
    EXPECT_GE(houses, 8) << "the town is built up";
    EXPECT_GE(yards, 8) << "trees and wells in the yards";
    EXPECT_GE(laneCells, 10) << "the lanes along the wall have their life";
    EXPECT_EQ(lanes.size(), 5u) << "every kind of thing along the lanes";
    EXPECT_GE(streetCells, 12) << "the streets from the gates have their life";
    EXPECT_EQ(streetKinds.size(), 4u) << "every kind of thing by the streets";
    EXPECT_EQ(kinds, 6) << "every kind of house";
    EXPECT_GE(landmarks, 3) << "temples and towers among the houses";
    EXPECT_GE(stalls, 8) << "the market round the square";
    EXPECT_EQ(ornaments, 8) << "lanterns, banners and cauldrons about the square";
    EXPECT_GT(details, 450) << "the open ground has its small things";
    EXPECT_EQ(detailKinds.size(), 9u) << "every kind of small thing, and nothing";
}

// The world server's walkers stand only where nothing stands in the town: never on what the map
// draws on a cell but the low things by the streets' sides, which they pass, and always free to
// walk the middle of every street.
TEST(WorldStanding, WalkersKeepOffWhatTheTownDraws) {
    for (int y = -worldmap::kRows / 2; y < worldmap::kRows / 2; ++y)
        for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x)
            if (worldmap::TerrainAt(x, y) == '+' && StandingAt(x, y) >= 0 && StreetSideAt(x, y) < 0) {
                EXPECT_FALSE(localserver::WorldSim::OpenToWalkers(x, y))
                    << StandingAt(x, y) << " at " << x << "," << y;
            }
    for (int along = 7; along <= 10; ++along)
        for (auto [x, y] : {std::pair{0, along}, {0, -along}, {along, 0}, {-along, 0}})
            EXPECT_TRUE(localserver::WorldSim::OpenToWalkers(x, y)) << x << "," << y;
}

// A house, temple or tower fills a lot three cells across and two rows deep, standing on the
// middle of its lowest row. No lot reaches over another, over the market or the lane round it,
// the wall, a road or a street from a gate to the square, and lots keep a lane between them side by side;
// nothing stands on a lot but its house, nor in front of a house to hide it.
TEST(WorldStanding, TheTownsLotsKeepLanesAndStreetsClear) {
    const auto isLot = [](int s) { return (s >= 6 && s <= 8) || (s >= 15 && s <= 17) || s == 20 || s == 21; };
    struct Lot {
        int x, y;
    };
    std::vector<Lot> lots;
    std::set<std::pair<int, int>> covered;
    for (int y = -worldmap::kRows / 2; y < worldmap::kRows / 2; ++y)
        for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x)
            if (isLot(StandingAt(x, y))) lots.push_back({x, y});
    ASSERT_GE(lots.size(), 12u);
    for (const Lot& lot : lots) {
        SCOPED_TRACE(fmt::format("the lot of {},{}", lot.x, lot.y));
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = lot.x + dx, y = lot.y + dy;
                EXPECT_TRUE(covered.insert({x, y}).second) << "two lots over " << x << "," << y;
                if (dx || dy) {
                    EXPECT_EQ(StandingAt(x, y), -1) << "something on the lot at " << x << "," << y;
                }
                for (int ny = y - 1; ny <= y + 1; ++ny)
                    for (int nx = x - 1; nx <= x + 1; ++nx)
                        EXPECT_EQ(worldmap::TerrainAt(nx, ny), '+') << "a lot by the wall or a road";
                EXPECT_FALSE(std::abs(x) <= 6 && std::abs(y) <= 6) << "a lot on the market or its lane";
            }
        for (int dx = -1; dx <= 1; ++dx) {
            const int before = StandingAt(lot.x + dx, lot.y - 1);
            EXPECT_FALSE(before >= 27 && before <= 34) << "a tree, a well or a lane's piece before the house";
        }
        for (const Lot& other : lots)
            if (&other != &lot && other.y == lot.y) {
                EXPECT_GE(std::abs(other.x - lot.x), 4) << "no lane between two lots side by side";
            }
    }
    // Each street, three cells wide, runs from its gate (the gatehouses stand on the town's wall at
    // x 0, y 11 and -11, and at x 11 and -11, y 0) to the market round the square with its middle
    // line clear; on its sides only its own things stand, never two in a row, nor across from
    // each other.
    for (auto [x, y, gate] : {std::tuple{0, 11, 22}, {0, -11, 22}, {11, 0, 23}, {-11, 0, 23}})
        ASSERT_EQ(StandingAt(x, y), gate) << x << "," << y;
    const auto street = [](int s) { return s >= 35 && s <= 38; };
    for (int along = -10; along <= 10; ++along)
        for (int across = -1; across <= 1; ++across) {
            if (std::abs(along) <= 5) continue;
            for (auto [x, y] : {std::pair{across, along}, {along, across}}) {
                SCOPED_TRACE(fmt::format("the street at {},{}", x, y));
                const int standing = StandingAt(x, y);
                EXPECT_FALSE(covered.contains({x, y}));
                if (across == 0) {
                    EXPECT_EQ(standing, -1);
                    continue;
                }
                EXPECT_TRUE(standing == -1 || street(standing)) << standing;
                if (!street(standing)) continue;
                const bool northSouth = x == across;
                const int nx = northSouth ? x : x + 1, ny = northSouth ? y + 1 : y;
                EXPECT_FALSE(street(StandingAt(nx, ny))) << "two in a row";
                EXPECT_FALSE(street(StandingAt(northSouth ? -x : x, northSouth ? y : -y))) << "two across";
            }
        }
}

// The paving under the town reads as what it belongs to: each walled lot's three cells by two rows
// are floored in brick and nothing else is, and the streets from the gates and the market round
// the square are flagstones, never under a lot.
TEST(WorldStanding, YardsAreFlooredUnderTheirLotsAndStreetsInFlagstones) {
    const auto isLot = [](int s) { return (s >= 6 && s <= 8) || (s >= 15 && s <= 17) || s == 20 || s == 21; };
    std::set<std::pair<int, int>> lotCells;
    for (int y = -worldmap::kRows / 2; y < worldmap::kRows / 2; ++y)
        for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x)
            if (isLot(StandingAt(x, y)))
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) lotCells.insert({x + dx, y + dy});
    ASSERT_GE(lotCells.size(), 12u * 6);
    int streets = 0;
    for (int y = -worldmap::kRows / 2; y < worldmap::kRows / 2; ++y)
        for (int x = -worldmap::kColumns / 2; x < worldmap::kColumns / 2; ++x) {
            const TownFloor floor = FloorAt(x, y);
            EXPECT_EQ(floor == TownFloor::yard, lotCells.contains({x, y})) << x << "," << y;
            if (floor == TownFloor::street) {
                ++streets;
                EXPECT_EQ(worldmap::TerrainAt(x, y), '+') << "a street off the paving at " << x << "," << y;
            }
        }
    for (int y = 6; y <= 10; ++y)
        for (int x = -1; x <= 1; ++x)
            for (auto [cx, cy] : {std::pair{x, y}, {x, -y}, {y, x}, {-y, x}})
                EXPECT_EQ(FloorAt(cx, cy), TownFloor::street) << cx << "," << cy;
    for (int k = -6; k <= 6; ++k)
        for (auto [cx, cy] : {std::pair{k, 6}, {k, -6}, {6, k}, {-6, k}})
            EXPECT_EQ(FloorAt(cx, cy), TownFloor::street) << "the market's lane at " << cx << "," << cy;
    EXPECT_GT(streets, 0);
}

// A name that would lie over a panel above the map, or behind an open dialog's veil, is hidden,
// and shows again once it is clear.
TEST_F(WorldViewTest, NamesGiveWayToThePanelsAndDialogs) {
    SceneWorld* page = UniPage::Show<SceneWorld>(false);
    ASSERT_NE(page, nullptr);
    engine.Run(0.2);
    page->GetNode().FindChild("_groupLoading").SetActive(false);
    Enter();
    WorldPlayer* other = view->players[1];
    engine::Node figure = other->GetNode(), name = figure.FindChild("name");
    auto centreOf = [](engine::Node node) {
        glm::vec2 c[4];
        node.WorldCorners(c);
        return (c[0] + c[2]) / 2.f;
    };
    struct Row {
        const char* where;
        const char* panel;  // the panel whose middle the name is put on, or none for the view's
        bool dialog;
        bool shown;
        glm::vec2 spot{0, 0};  // without a panel, where on the canvas, from its middle
    };
    const Row rows[] = {
        {"the middle of the view", nullptr, false, true},
        {"the view's right edge", nullptr, false, false, {640, 0}},
        {"just inside the view's left edge", nullptr, false, true, {-480, -40}},
        {"the view's left edge", nullptr, false, false, {-640, -40}},
        {"the position", "_groupUI/groupPos", false, false},
        {"the boss list", "_groupUI/groupBoss", false, false},
        {"the bottom bar", "_groupUI/_groupButtomButtonsBG", false, false},
        {"the middle again", nullptr, false, true},
        {"the middle, a dialog open", nullptr, true, false},
    };
    for (const Row& row : rows) {
        page->GetNode().FindChild("_groupMonsterInfo").SetActive(row.dialog);
        const glm::vec2 spot = row.panel ? centreOf(page->GetNode().Find(row.panel)) : row.spot;
        // The camera follows the own figure; the other one is put where its name lands on the spot.
        const glm::vec2 world = engine::Camera::CanvasToWorld(spot) - glm::vec2(name.Position());
        figure.SetPosition({world.x, world.y, 0});
        engine.Step(1.0 / 60);
        EXPECT_EQ(name.ActiveSelf(), row.shown) << row.where;
    }
}

// Two figures side by side would lay their names over each other: the name of the one taken
// second rises a line clear of the other's, and drops back once the other walks away.
TEST_F(WorldViewTest, NamesOfFiguresSideBySideStandClearOfEachOther) {
    Enter();
    engine::Node first = view->players[0]->GetNode().FindChild("name"),
                 second = view->players[1]->GetNode().FindChild("name");
    const float base = first.Position().y;
    const auto* label = second.Get<engine::Label>();
    ASSERT_NE(label, nullptr);
    const float line = label->PreferredSize().y * second.Scale().y;
    EXPECT_TRUE(first.ActiveSelf() && second.ActiveSelf());
    EXPECT_GE(std::abs(second.Position().y - base), line) << "the names overlap";
    view->players[1]->GetNode().SetPosition(glm::vec3(MapManager::GetWorldPos({20, 2, 0}), 0));
    engine.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(second.Position().y, base);
    EXPECT_FLOAT_EQ(first.Position().y, base);
}

// The map seen from afar lies under the whole output round the camera, in whole cells, whatever
// the output's shape, and stays inside the map at its edges: the bars beside the canvas show the
// ground that lies there.
TEST_F(WorldViewTest, TheGroundSeenFromAfarLiesUnderTheWholeOutput) {
    engine::Node far = MapManager::Root().FindChild("地面远景");
    auto* sprite = far.Get<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    const float cell = MapManager::gridWidth;
    struct Row {
        const char* what;
        glm::ivec2 pixels;
        Cell at;
    };
    const Row rows[] = {{"the canvas's own shape", {1280, 720}, {3, 1, 0}},
                        {"a tall window", {1000, 900}, {3, 1, 0}},
                        {"a wide window", {2400, 720}, {-20, 10, 0}},
                        {"by the north-west edge", {1000, 900}, {-49, 49, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        engine::GetScreen().SetSize(row.pixels, row.pixels);
        const glm::vec2 centre = MapManager::GetWorldPos(row.at);
        KeepBackdropAround(centre);
        const engine::SpriteFrame& frame = *sprite->Sprite();
        const glm::vec2 size = glm::vec2(frame.w, frame.h) * cell;
        const glm::vec2 middle = far.WorldPosition();
        // What the output shows round the centre, in world units.
        const engine::Screen& screen = engine::GetScreen();
        const glm::vec2 shown =
            glm::vec2(row.pixels) / screen.Scale() * (2 * 5.4f / engine::Screen::kCanvasHeight);
        EXPECT_GE(size.y, 2 * 5.4f) << "as tall as the canvas at least";
        EXPECT_TRUE(frame.x >= 0 && frame.y >= 0 && frame.x + frame.w <= worldmap::kColumns &&
                    frame.y + frame.h <= worldmap::kRows);
        if (row.at.x > -40) {
            EXPECT_LE(middle.x - size.x / 2, centre.x - shown.x / 2 + 0.01f);
            EXPECT_GE(middle.x + size.x / 2, centre.x + shown.x / 2 - 0.01f);
            EXPECT_LE(middle.y - size.y / 2, centre.y - shown.y / 2 + 0.01f);
            EXPECT_GE(middle.y + size.y / 2, centre.y + shown.y / 2 - 0.01f);
        }
        // Its top-left pixel is the cell under the top-left corner of the frame's area.
        const glm::vec2 corner = middle + glm::vec2(-size.x / 2 + cell / 2, size.y / 2 - cell / 2);
        const Cell c = MapManager::GetMapPos(corner);
        EXPECT_EQ(c.x, frame.x - worldmap::kColumns / 2);
        EXPECT_EQ(c.y, worldmap::kRows / 2 - 1 - frame.y);
    }
    engine::GetScreen().SetSize({1280, 720}, {1280, 720});
}

TEST_F(WorldViewTest, TheScenePageBindsEverything) {
    SceneWorld* page = UniPage::Show<SceneWorld>(true);
    ASSERT_NE(page, nullptr);
    const auto faults = AuditPage(*page);
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
}

TEST_F(WorldViewTest, TheWorldTutorialsSkipButtonLeavesTheScenesPanelsFree) {
    SceneWorld* scene = UniPage::Show<SceneWorld>(false);
    ASSERT_NE(scene, nullptr);
    PageGuide* guide = PageGuide::Show(GuideKind::世界引导);
    ASSERT_NE(guide, nullptr);
    engine.Run(0.5);
    auto box = [](engine::Node node) {
        glm::vec2 c[4];
        node.WorldCorners(c);
        return std::pair{glm::min(c[0], c[2]), glm::max(c[0], c[2])};
    };
    const auto [skipMin, skipMax] = box(guide->GetNode().FindChild("_skip@"));
    ASSERT_GT(skipMax.x - skipMin.x, 1.f) << "the button has its size";
    for (const char* panel : {"groupBoss", "groupPower", "groupPos", "btnBack@"}) {
        engine::Node node = scene->GetNode().Find(std::string("_groupUI/") + panel);
        ASSERT_TRUE(node) << panel;
        const auto [lo, hi] = box(node);
        ASSERT_GT(hi.x - lo.x, 1.f) << panel;
        const bool apart = skipMax.x <= lo.x || hi.x <= skipMin.x || skipMax.y <= lo.y || hi.y <= skipMin.y;
        EXPECT_TRUE(apart) << panel;
    }
}

TEST_F(WorldViewTest, DrawsEveryRegionWhenAskedFor) {
    const char* folder = std::getenv("VELKOR_SHOTS");
    if (folder == nullptr) GTEST_SKIP() << "VELKOR_SHOTS names no folder";
    testing_support::OffscreenPainter painter(engine);
    ASSERT_TRUE(painter);
    Enter();
    engine.Run(0.5);
    auto shot = [&](const std::string& name, glm::vec2 at) {
        engine::Camera::Main()->GetNode().SetPosition({at.x, at.y, -1});
        // The view's camera follows the own figure; the shots look elsewhere.
        view->me = nullptr;
        engine.Step(1.0 / 60);
        const std::string file = (std::filesystem::path(folder) / name).string();
        painter.Shot(file);
        EXPECT_TRUE(std::filesystem::exists(file));
    };
    shot("world-centre.png", MapManager::GetWorldPos({3, 1, 0}));
    const int r = 30;
    const Cell spots[] = {{-r, 0, 0}, {-r, -r, 0}, {0, -r, 0}, {r, -r, 0},
                          {r, 0, 0},  {r, r, 0},   {0, r, 0},  {-r, r, 0}};
    for (int i = 0; i < 8; ++i) shot(fmt::format("world-region{}.png", i), MapManager::GetWorldPos(spots[i]));
    // The town's wall on its west and north sides.
    shot("world-town-west.png", MapManager::GetWorldPos({-9, 5, 0}));
    shot("world-town-north.png", MapManager::GetWorldPos({5, 8, 0}));
    // Its streets, between the market and the houses, to the south and the east.
    shot("world-town-south.png", MapManager::GetWorldPos({0, -9, 0}));
    shot("world-town-east.png", MapManager::GetWorldPos({9, 0, 0}));
    // The river's banks, a lake, and the bridges where the roads cross them.
    shot("world-river.png", MapManager::GetWorldPos({-16, 6, 0}));
    shot("world-river-south.png", MapManager::GetWorldPos({-12, -14, 0}));
    shot("world-lake.png", MapManager::GetWorldPos({31, -22, 0}));
    shot("world-lake-south-west.png", MapManager::GetWorldPos({-23, -35, 0}));
    shot("world-bridge-south.png", MapManager::GetWorldPos({0, -30, 0}));
    shot("world-bridge-west.png", MapManager::GetWorldPos({-16, 0, 0}));
    shot("world-bridge-north-west.png", MapManager::GetWorldPos({-33, 34, 0}));
    if (std::getenv("VELKOR_WHOLE")) {
        engine::Camera::Main()->halfHeight = 14;
        shot("world-town-whole.png", MapManager::GetWorldPos({0, 0, 0}));
        engine::Camera::Main()->halfHeight = 5.4f;
    }
    // The scene page's three dialogs over the map, as their templates lay them out.
    SceneWorld* page = UniPage::Show<SceneWorld>(false);
    ASSERT_NE(page, nullptr);
    engine.Run(0.5);
    page->GetNode().FindChild("_groupLoading").SetActive(false);
    for (const char* group : {"_groupMonsterInfo", "_groupEventInfo", "_groupUserInfo"}) {
        engine::Node dialog = page->GetNode().FindChild(group);
        dialog.SetActive(true);
        engine.Run(0.2);
        shot(fmt::format("world-dialog{}.png", group), MapManager::GetWorldPos({3, 1, 0}));
        dialog.SetActive(false);
    }
}

}  // namespace
}  // namespace scripts
