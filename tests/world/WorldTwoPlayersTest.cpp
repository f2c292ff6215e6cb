// Two players on one local world server: this client's world scene, connected through its own
// world connection, and a second player speaking the protocol on a raw connection. Each sees the
// other come in and walk.

#include <gtest/gtest.h>

#include "../framework/NetTestSupport.h"
#include "../localserver/TestClient.h"
#include "../support/PageWorld.h"
#include "engine/core/Camera.h"
#include "engine/ui/Scene.h"
#include "engine/ui/Widgets.h"
#include "framework/net/Schedule.h"
#include "framework/ui/UniPage.h"
#include "shell/GameUi.h"
#include "shell/connections/WorldSocket.h"
#include "world/MapWorld.h"
#include "world/SceneWorld.h"
#include "world/WorldPlayer.h"
#include "world/WorldScene.h"
#include "world/grid/MapManager.h"

namespace scripts {
namespace {

using localserver::test::RawClient;

class WorldTwoPlayersTest : public localserver::test::ServerTest, protected page_test::PageWorld {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        Start();
        ui.initWorld = [](const MsgWorldUserEnter& reply) {
            if (SceneWorld::instance) SceneWorld::instance->Init(reply);
        };
        engine::Node cam = engine::Node::Create("Main Camera");
        cam.Add<engine::Camera>()->halfHeight = kMapHalfHeight;
        cam.SetPosition({0, 0, -1});
        BuildWorldMap();
    }

    // A player with a role; gives a fresh login token for the world and the game-server id.
    std::string NewPlayer(const std::string& account, const std::string& nickName, int& id) {
        MsgEnter entered;
        auto game = Entered(account, &entered);
        MsgCreateUser create;
        create.nickName = nickName;
        create.sex = 0;
        create.face = 1;
        EXPECT_TRUE(AskOk(*game, create));
        id = entered.user ? entered.user->id : 0;
        return Login(account, "secret123").token.str();
    }

    // Runs this client (its connection and its frames) and the server's clock, which paces its
    // pushes, a frame at a time until `done`, for at most five seconds.
    template <class Done>
    bool Run(Done&& done) {
        return net_test::PollUntil(
            [this] {
                server_->Advance(17).wait();
                if (auto s = WorldSocket::socket()) s->Tick();
                engine.Step(1.0 / 60);
            },
            done);
    }

    // The next move push of `worldId` on a raw connection, passing over everything else and
    // letting server time pass between reads.
    Ref<MsgWorldUserMove> MoveOf(RawClient& client, int worldId) {
        for (int i = 0; i < 50; ++i) {
            server_->Advance(300).wait();
            auto e = client.Envelope();
            if (!e) return nullptr;
            if (e->action != MsgWorldUserMove::kAction || e->code != 0) continue;
            auto move = FromJson<MsgWorldUserMove>(e->data);
            if (move && move->userId == worldId) return move;
        }
        return nullptr;
    }

    EngineSchedule schedule{engine};
    CountedSpinner spinner;
    GameUi ui;
    WorldSocket world{schedule, spinner, ui};
};

TEST_F(WorldTwoPlayersTest, EachSeesTheOtherComeInAndWalk) {
    int myId = 0, otherId = 0;
    const std::string myToken = NewPlayer("walker01", "曹孟德", myId);
    const std::string otherToken = NewPlayer("walker02", "刘玄德", otherId);
    config.me = std::make_shared<DBUser>();
    config.me->id = myId;
    config.token = myToken;
    config.debugMode = true;
    config.server = std::make_shared<DBServer>();
    config.server->worldPort = std::to_string(server_->WorldPort());

    // This client enters the world map through its own connection.
    SceneWorld* page = UniPage::Show<SceneWorld>(false);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Run([&] { return page->map && page->map->me; }));
    MapWorld& view = *page->map;
    const int myWorldId = view.me->data->id;

    // The other player comes in: a figure of its own appears.
    RawClient other(server_->WorldPort());
    ASSERT_TRUE(other.ReadSessionId());
    MsgWorldUserEnter enter;
    enter.token = otherToken;
    auto entry = AskOk(other, enter);
    ASSERT_TRUE(entry && entry->user);
    const int otherWorldId = entry->user->id;
    EXPECT_NE(otherWorldId, otherId);
    ASSERT_TRUE(Run([&] { return view.FindPlayer(otherWorldId) != nullptr; }));
    EXPECT_EQ(view.FindPlayer(otherWorldId)->data->nickName.str(), "刘玄德");

    // It walks: its figure here walks too, cell by cell, and stops where it went.
    const Cell to{-4, -6, 0};
    ASSERT_FALSE(MapManager::IsObstruct(to));
    MsgWorldUserMove move;
    move.userId = otherWorldId;
    move.x = to.x;
    move.y = to.y;
    EXPECT_TRUE(AskOk(other, move));
    ASSERT_TRUE(Run([&] { return view.FindPlayer(otherWorldId)->Walking(); }));
    ASSERT_TRUE(Run([&] {
        WorldPlayer* figure = view.FindPlayer(otherWorldId);
        return !figure->Walking() && figure->CurrentCell() == to;
    }));

    // This player taps free ground: the other side hears where this one walks.
    // (The simulated walkers roam the town; the cell tapped is one that nobody covers.)
    Cell mine{3, 5, 0};
    while (engine::PickWorld(MapManager::GetWorldPos(mine)).size() != 1 && mine.x < 9) ++mine.x;
    ASSERT_FALSE(MapManager::IsObstruct(mine));
    view.TapWorld(MapManager::GetWorldPos(mine));
    ASSERT_TRUE(Run([&] { return view.me->Walking(); }));
    Ref<MsgWorldUserMove> heard = MoveOf(other, myWorldId);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->x, mine.x);
    EXPECT_EQ(heard->y, mine.y);
    ASSERT_TRUE(Run([&] { return !view.me->Walking(); }));
    EXPECT_EQ(view.me->CurrentCell(), mine);
}

}  // namespace
}  // namespace scripts
