// The world server: entering with the own figure among the players, moves answered once and
// shown to the others, elements on free cells, the dialogs' data, fights and their pushes.

#include "TestClient.h"
#include "localserver/WorldSim.h"
#include "records/worldmap/WorldMapData.h"

namespace localserver::test {
namespace {

using namespace scripts;

class WorldServerTest : public ServerTest {
protected:
    struct Visitor {
        std::unique_ptr<RawClient> game;
        std::unique_ptr<RawClient> world;
        Ref<MsgWorldUserEnter> entry;
    };
    Visitor Enter(const std::string& account, const std::string& nickName) {
        Visitor v;
        v.game = WithRole(account, nickName);
        auto login = Login(account, "secret123");
        // The login gave a fresh token: the game connection goes on with the old one only until
        // it asks again, which these tests do not.
        v.world = std::make_unique<RawClient>(server_->WorldPort());
        EXPECT_TRUE(v.world->ReadSessionId());
        MsgWorldUserEnter enter;
        enter.token = login.token;
        v.entry = AskOk(*v.world, enter);
        return v;
    }
    // Sends `message` and reads past pushes to its reply (whose action no push carries).
    template <class T>
    SocketMessage AskPast(RawClient& client, const T& message) {
        client.Send(message);
        for (int i = 0; i < 50; ++i) {
            auto e = client.Envelope();
            if (!e) break;
            if (e->action == T::kAction) return *e;
        }
        ADD_FAILURE() << "no reply to " << T::kAction;
        return {};
    }
    // The next push of that action on a connection, letting server time pass between reads.
    template <class T>
    Ref<T> NextPush(RawClient& client) {
        for (int i = 0; i < 40; ++i) {
            server_->Advance(300).wait();
            auto e = client.Envelope();
            if (e && e->action == T::kAction) return FromJson<T>(e->data);
        }
        return nullptr;
    }
};

TEST_F(WorldServerTest, EntryCarriesTheOwnFigureAndElementsOnFreeDistinctCells) {
    Start();
    Visitor a = Enter("player01", "甘兴霸");
    ASSERT_TRUE(a.entry && a.entry->user);
    const DBUserWorld& me = *a.entry->user;
    EXPECT_NE(me.id, me.userId);
    EXPECT_TRUE(std::any_of(a.entry->users.begin(), a.entry->users.end(),
                            [&](const auto& u) { return u->id == me.id && u->userId == me.userId; }));
    EXPECT_GT(a.entry->users.size(), 1u);  // the simulated walkers
    std::set<std::pair<int, int>> cells;
    int monsters = 0, events = 0, bosses = 0;
    for (const auto& el : a.entry->elements) {
        EXPECT_FALSE(worldmap::Blocked(el->x, el->y)) << el->x << "," << el->y;
        EXPECT_TRUE(cells.insert({el->x, el->y}).second) << "two elements on " << el->x << "," << el->y;
        (el->kind == 1 ? bosses : el->kind == 2 ? monsters : events) += 1;
    }
    EXPECT_GT(monsters, 10);
    EXPECT_GT(events, 3);
    EXPECT_EQ(bosses, static_cast<int>(a.entry->bossInfos.size()));
    for (const auto& b : a.entry->bossInfos) {
        ASSERT_TRUE(b->element);
        EXPECT_EQ(b->rebronTime, 0);
    }
    for (const auto& el : a.entry->elements)
        if (el->kind == 3) {
            MsgWorldGetEventInfo info;
            info.id = el->id;
            auto reply = AskOk(*a.world, info);
            ASSERT_TRUE(reply && reply->data);
            // "get/granted/refused", a line feed, the cancel caption.
            const std::string options = reply->data->options.str();
            const auto lf = options.find('\n');
            ASSERT_NE(lf, std::string::npos);
            EXPECT_EQ(std::count(options.begin(), options.begin() + static_cast<long>(lf), '/'), 2);
            EXPECT_GT(options.size(), lf + 1);
        } else if (el->kind == 2) {
            MsgWorldGetMonsterInfo info;
            info.id = el->id;
            auto reply = AskOk(*a.world, info);
            ASSERT_TRUE(reply);
            EXPECT_LE(reply->needPower, 10);
            EXPECT_FALSE(reply->monsters.empty());
        }
}

TEST_F(WorldServerTest, AMoveIsAnsweredOnceAndShownToTheOthers) {
    Start();
    Visitor a = Enter("player01", "甘兴霸");
    Visitor b = Enter("player02", "周幼平");
    ASSERT_TRUE(a.entry && b.entry);
    // The first sees the second come in.
    auto arrival = NextPush<MsgWorldUserEnter>(*a.world);
    ASSERT_TRUE(arrival && arrival->user);
    EXPECT_EQ(arrival->user->id, b.entry->user->id);

    MsgWorldUserMove move;
    move.userId = a.entry->user->id;
    move.x = 3;
    move.y = 4;
    auto reply = a.world->Ask(move);
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.action, "MsgWorldUserMove");
    auto seen = NextPush<MsgWorldUserMove>(*b.world);
    // The second may see walkers first; it must see this move.
    while (seen && seen->userId != a.entry->user->id) seen = NextPush<MsgWorldUserMove>(*b.world);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->x, 3);
    EXPECT_EQ(seen->y, 4);

    // A move onto water or for somebody else is refused, still with exactly one answer.
    move.x = -50;
    move.y = 49;
    EXPECT_EQ(a.world->Ask(move).code, 1);
    move.userId = b.entry->user->id;
    move.x = 2;
    EXPECT_EQ(a.world->Ask(move).code, 1);
}

TEST_F(WorldServerTest, RefusesUnstartedWinsAndAProtectedOrMissingPlayer) {
    Start();
    Visitor a = Enter("player01", "甘兴霸");
    ASSERT_TRUE(a.entry);
    int monster = 0;
    for (const auto& el : a.entry->elements)
        if (el->kind == 2) monster = el->id;
    MsgWorldWinFight win;
    win.elementId = monster;
    EXPECT_EQ(a.world->Ask(win).code, 1);  // no fight under way
    MsgWorldStartPVP pvp;
    pvp.targetId = 12345;
    EXPECT_EQ(a.world->Ask(pvp).code, 1);
    MsgWorldGetEventReward reward;
    reward.id = monster;
    EXPECT_EQ(a.world->Ask(reward).code, 1);  // a monster is no event
}

}  // namespace
}  // namespace localserver::test

namespace localserver::test {
namespace {

TEST_F(WorldServerTest, AWonFightPaysThroughItsPushAndABeatenBossLeavesTheList) {
    Start();
    Visitor a = Enter("player01", "甘兴霸");
    Visitor b = Enter("player02", "周幼平");  // watches the boss list
    ASSERT_TRUE(a.entry && b.entry);
    int monster = 0, boss = 0;
    for (const auto& el : a.entry->elements) {
        if (el->kind == 2 && !monster) monster = el->id;
        if (el->kind == 1 && !boss) boss = el->id;
    }
    ASSERT_TRUE(monster && boss);
    for (int target : {monster, boss}) {
        MsgWorldStartFight start;
        start.elementId = target;
        SocketMessage started = AskPast(*a.world, start);
        ASSERT_EQ(started.code, 0) << started.msg.str();
        auto fight = FromJson<MsgWorldStartFight>(started.data);
        ASSERT_TRUE(fight);
        EXPECT_FALSE(fight->heros.empty());
        EXPECT_FALSE(fight->monsters.empty());
        MsgWorldWinFight win;
        win.elementId = target;
        EXPECT_EQ(AskPast(*a.world, win).code, 0);
        auto paid = NextPush<MsgWorldFightWin>(*a.world);
        ASSERT_TRUE(paid);
        EXPECT_TRUE(paid->user);
        EXPECT_FALSE(paid->items.empty());
        // Won once: a second report is refused.
        EXPECT_EQ(AskPast(*a.world, win).code, 1);
    }
    auto bosses = NextPush<MsgWorldBossInfo>(*b.world);
    ASSERT_TRUE(bosses);
    int dead = 0;
    for (const auto& entry : bosses->infos)
        if (!entry->element) {
            ++dead;
            EXPECT_GT(entry->rebronTime, 0);
        } else {
            EXPECT_EQ(entry->rebronTime, 0);
        }
    EXPECT_EQ(dead, 1);
    // Both fights cost stamina, each at most 10.
    MsgWorldGetMonsterInfo info;
    info.id = monster;
    EXPECT_EQ(AskPast(*a.world, info).code, 1);  // gone from the map
}

TEST_F(WorldServerTest, AFightWithoutStaminaIsRefused) {
    EditTable("World.json",
              [](boost::json::value& t) { t.as_object()["settings"].as_object()["startPower"] = 3; });
    Start();
    Visitor a = Enter("player01", "甘兴霸");
    ASSERT_TRUE(a.entry);
    EXPECT_EQ(a.entry->user->power, 3);
    for (const auto& el : a.entry->elements)
        if (el->kind == 2) {
            MsgWorldStartFight start;
            start.elementId = el->id;
            SocketMessage reply = AskPast(*a.world, start);
            EXPECT_EQ(reply.code, 1);
            EXPECT_NE(reply.msg.str().find("体力"), std::string::npos) << reply.msg.str();
            break;
        }
}

}  // namespace
}  // namespace localserver::test

namespace localserver::test {
namespace {

// Whether somebody other than `me` stands on the town's square, clear of the middle and the cells
// round it, where newcomers arrive.
bool SomebodyOnTheSquare(const MsgWorldUserEnter& entry, int me) {
    return std::ranges::any_of(entry.users, [me](const auto& u) {
        const int reach = std::max(std::abs(u->posX), std::abs(u->posY));
        return u->id != me && reach >= 2 && reach <= WorldSim::kSquare;
    });
}

// In the town walkers keep to the square, the streets from the gates and the lane round the market.
TEST(WorldWalkers, KeepToTheTownsOpenWays) {
    struct Row {
        int x, y;
        bool open;
        const char* what;
    } rows[] = {
        {2, 2, true, "the square"},      {3, 3, false, "a lantern"},  {-3, 0, false, "a banner"},
        {0, 3, false, "a cauldron"},     {5, 4, false, "the market"}, {6, 2, true, "the market's lane"},
        {8, -5, false, "a house's lot"}, {1, 9, true, "a street"},    {9, -1, true, "a street"},
        {1, 11, false, "the wall"},      {-11, 5, false, "the wall"}, {20, 20, true, "the country"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WorldSim::OpenToWalkers(row.x, row.y), row.open)
            << row.what << " at " << row.x << "," << row.y;
}

TEST_F(WorldServerTest, ANewcomerMeetsAWalkerOnTheSquareHoweverLongTheWalkersHaveWandered) {
    Start();
    Visitor a = Enter("player01", "甘兴霸");
    ASSERT_TRUE(a.entry && a.entry->user);
    EXPECT_EQ(a.entry->user->posX, 0);
    EXPECT_EQ(a.entry->user->posY, 0);
    EXPECT_TRUE(SomebodyOnTheSquare(*a.entry, a.entry->user->id));
    // Long enough for every walker to have walked, fought, left and come again many times.
    for (int i = 0; i < 40; ++i) server_->Advance(3000).wait();
    Visitor b = Enter("player02", "周幼平");
    ASSERT_TRUE(b.entry && b.entry->user);
    EXPECT_TRUE(SomebodyOnTheSquare(*b.entry, b.entry->user->id));
    // The walkers still come and go round it, and none stands in a house, a stall, an ornament
    // of the square or the wall.
    EXPECT_GT(b.entry->users.size(), 2u);
    for (const auto& u : b.entry->users)
        EXPECT_TRUE(WorldSim::OpenToWalkers(u->posX, u->posY)) << u->posX << "," << u->posY;
}

// The world draws from a stream of its own: a world with other counts and boss homes, and walkers
// that have wandered a while, leave the game's summons as they were.
TEST_F(WorldServerTest, AnotherWorldLeavesTheSummonsAsTheyWere) {
    auto summons = [&](const std::string& save) {
        options_.dataDir = folder_ / save;
        Start();
        server_->Advance(6000).wait();
        auto client = WithRole("summoner", "召唤者");
        std::vector<std::string> drawn;
        for (int kind : {1, 0}) {
            auto call = AskOk(*client, MsgCallHero{.kind = kind, .count = 1});
            if (!call) continue;
            for (const auto& d : call->items) drawn.push_back(std::to_string(d->kind) + d->data.str());
        }
        server_.reset();
        return drawn;
    };
    const auto shipped = summons("shipped");
    EditTable("World.json", [](boost::json::value& world) {
        auto& settings = world.at("settings").as_object();
        settings["monsterCount"] = 7;
        settings["eventCount"] = 29;
        for (auto& boss : world.at("bosses").as_array()) {
            boss.as_object()["homeX"] = -30;
            boss.as_object()["homeY"] = 30;
        }
    });
    const auto other = summons("other");
    ASSERT_EQ(shipped.size(), 2u);
    EXPECT_EQ(shipped, other);
}

}  // namespace
}  // namespace localserver::test
