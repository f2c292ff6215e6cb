#pragma once
// The live world map of the local world server: the elements on it (monsters, bosses, events),
// the figures present (players with a world connection and a few simulated walkers), the bosses'
// deaths and returns, respawns and the stamina refill. It shares the client's obstacle map
// (records/worldmap/WorldMapData.h) and puts everything on free cells that nothing else occupies.
//
// Only the server's thread touches it. The handlers of the "world" controller reach it through
// Of(state); its own timer moves the walkers, refills stamina, notices closed connections and
// brings back what was beaten, pushing what changed to every player on the map. One walker always
// keeps about the town's square, where newcomers arrive; the others roam the country round it. Nothing of it
// is saved but what a player keeps (SavedWorld).

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "localserver/Clock.h"
#include "localserver/ServerRecords.h"

namespace localserver {

class Hub;
class State;

class WorldSim {
public:
    explicit WorldSim(Hub& hub);
    ~WorldSim();
    WorldSim(const WorldSim&) = delete;
    WorldSim& operator=(const WorldSim&) = delete;

    // The simulation of the server that keeps `state`, or null.
    static WorldSim* Of(const State& state);

    // Fills the map and starts the timer; Stop ends it.
    void Start();
    void Stop();

    struct Figure {
        Ref<scripts::DBUserWorld> record;
        Refs<scripts::DBUserHero> heros;
        bool robot = false;
        // A walker who stays about the town's square and never fights, so that a newcomer meets
        // someone there to challenge.
        bool keepsSquare = false;
        bool fighting = false;
        bool pausing = false;           // the square's walker, standing a while
        std::int64_t protectUntil = 0;  // robots only; players keep theirs in SavedWorld
    };
    struct Placed {
        Ref<scripts::Element> element;
        int boss = -1;       // index into the boss rows
        int fighter = -1;    // index into the monster rows
        bool taken = false;  // beaten or claimed; gone from the map
    };

    static int WorldIdOf(int userId) { return 100000 + userId; }

    std::map<int, Figure>& figures() { return figures_; }
    Figure* FindFigure(int worldId);
    Placed* FindElement(int id);
    Refs<scripts::Element> Elements() const;
    Refs<scripts::Boss> Bosses() const;

    // Whether nobody can stand on the cell: blocked terrain, an element or a figure.
    bool Occupied(int x, int y) const;
    // A free cell, as near as the search finds to (x, y) within `radius`.
    std::optional<std::pair<int, int>> FreeCellNear(int x, int y, int radius);
    // A free cell open to walkers within `radius` of (x, y), found by chance; null when the tries
    // find none.
    std::optional<std::pair<int, int>> FreeWalkerCell(int x, int y, int radius);
    // A free cell of the town's square (the cells up to kSquare from the middle), within `radius`
    // of (x, y), that leaves the middle and the cells round it, where newcomers arrive, to them;
    // null when there is none.
    std::optional<std::pair<int, int>> FreeSquareCell(int x = 0, int y = 0, int radius = kSquare);
    static constexpr int kSquare = 4;
    // Whether a walker may stand on the cell as far as the town goes: in the town only on its
    // square (clear of the lanterns, banners and cauldrons about it), on the streets from its
    // gates and on the lane round its market, never in a house, a stall or the wall; anywhere
    // outside it.
    static bool OpenToWalkers(int x, int y);

    // The line-up of a monster row or a boss, as fighters.
    Refs<scripts::DBUserHero> MonstersOf(const Placed& placed) const;
    static int PowerOf(const Refs<scripts::DBUserHero>& heros);

    // Steps a player's stamina up for the time gone by; true when it changed.
    bool Refill(SavedWorld& world, std::int64_t now) const;

    // Takes a beaten or claimed element off the map and schedules what replaces it. Gives the boss
    // list to push when a boss died.
    std::optional<scripts::MsgWorldBossInfo> Take(int elementId);

    // The world's own generator, for where things stand and what the walkers do: seeded from the
    // game's seed but apart from the game's stream, so that the map's shape and what is on it never
    // move the summons, the arena or any other draw of the game.
    std::mt19937_64& random();

private:
    void Fill();
    Ref<scripts::Element> NewMonster(int x, int y);
    Ref<scripts::Element> NewEvent(int x, int y);
    Ref<scripts::Element> NewBoss(int boss, int x, int y);
    void PlaceRandom(int kind, int boss = -1);
    void Tick();
    void StepRobots();
    Figure MakeRobot(int index);
    void PushWorld(const std::string& frame, int exceptUserId = 0);

    Hub& hub_;
    std::mt19937_64 random_;
    std::mt19937_64 walkerRandom_;
    Clock::TimerId timer_ = 0;
    bool running_ = false;
    int nextElementId_ = 1;
    std::map<int, Placed> elements_;
    std::map<int, Figure> figures_;
    struct BossState {
        int element = 0;            // the element while alive
        std::int64_t rebornAt = 0;  // while dead
    };
    std::vector<BossState> bosses_;
    std::vector<std::pair<std::int64_t, int>> respawns_;  // due time, kind
    int robotsMade_ = 0;
};

}  // namespace localserver
