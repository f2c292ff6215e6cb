#pragma once
// What the world server, the arena and the leaderboards keep: `SavedWorld` per player (SavedPlayer::world),
// `SharedWorld` for the whole server (SaveFile::world), and the form of their data table, data/World.json.
// A save written before a member existed still reads, the member starting empty.
//
// The map itself (elements, bosses, the figures present and the simulated walkers) lives only while the
// server runs, in WorldSim; what a player keeps of it (stamina, cell, protection) is saved here.

#include "localserver/RecordNames.h"

namespace localserver {

struct SavedWorld {
    int version{};
    bool entered{};                   // has been on the world map; power and cell below are set
    int power{};                      // world stamina, 0 to WorldSettings.maxPower
    std::int64_t lastAddPowerTime{};  // milliseconds since 1970 of the last refill step
    int posX{};
    int posY{};
    std::int64_t protectUntil{};  // milliseconds since 1970 until which other players may not attack
    int fightElement{};           // the element of the world fight under way, else 0
    int fightTarget{};            // the world id of the player fought on the map, else 0
    bool arenaSeeded{};           // the arena has given the first tokens and written the first records
    int arenaTarget{};            // the DBUser id challenged in the arena fight under way, else 0
};
VELKOR_RECORD(SavedWorld, version, entered, power, lastAddPowerTime, posX, posY, protectUntil, fightElement,
              fightTarget, arenaSeeded, arenaTarget)

// An arena player kept by the server: its record and its line-up.
struct ArenaRobot {
    Ref<scripts::DBUser> user;
    Refs<scripts::DBUserHero> heros;
};
VELKOR_RECORD(ArenaRobot, user, heros)

struct SharedWorld {
    int version{};
    Refs<ArenaRobot> robots;                 // seeded once, with distinct ranks from 1
    Refs<scripts::DBUserPVPRecord> records;  // every arena fight, oldest first
    int lastRecordId{};
};
VELKOR_RECORD(SharedWorld, version, robots, records, lastRecordId)

// A fighter template of the world: a role of Roles.json with its level and star; its line-up holds
// `count` heroes made from it.
struct WorldFighter {
    int roleId{};
    int level{};
    int star{};
    int count{};
};
VELKOR_RECORD(WorldFighter, roleId, level, star, count)

struct WorldBossRow {
    Text name;
    Ref<WorldFighter> fighter;
    int needPower{};
    Refs<scripts::DBItem> items;  // what beating it gives
    int homeX{};                  // the cell it returns to, or a free one a few cells from it
    int homeY{};
};
VELKOR_RECORD(WorldBossRow, name, fighter, needPower, items, homeX, homeY)

struct WorldSettings {
    int maxPower{};           // stamina refills up to this
    int addPowerSeconds{};    // one point of stamina each
    int startPower{};         // of a player's first visit
    int monsterCount{};       // monsters on the map at once
    int eventCount{};         // events on the map at once
    int respawnSeconds{};     // until a beaten monster or a taken event is replaced
    int bossRebornSeconds{};  // until a beaten boss returns
    int monsterNeedPower{};   // at most 10
    int pvpNeedPower{};       // at most 10
    int pvpProtectSeconds{};  // a beaten player's protection
    int robotCount{};         // simulated walkers kept on the map
    int robotStepMillis{};    // between two steps of the simulation
    int arenaRobots{};        // arena players seeded, at least 30
    int arenaFirstTokens{};   // challenge tokens of the first arena visit
    int arenaOpponents{};     // offered at once
    int topsPageSize{};       // leaderboard rows a page
    int recordsPageSize{};    // arena records a page
};
VELKOR_RECORD(WorldSettings, maxPower, addPowerSeconds, startPower, monsterCount, eventCount, respawnSeconds,
              bossRebornSeconds, monsterNeedPower, pvpNeedPower, pvpProtectSeconds, robotCount,
              robotStepMillis, arenaRobots, arenaFirstTokens, arenaOpponents, topsPageSize, recordsPageSize)

// data/World.json.
struct WorldTable {
    Ref<WorldSettings> settings;
    Refs<WorldFighter> monsters;
    Refs<scripts::DBItem> monsterItems;  // what beating a monster gives
    Refs<WorldBossRow> bosses;
    Refs<scripts::DBWorldElement> events;
    Refs<scripts::DBItem> pvpItems;           // what beating a player on the map gives
    Refs<scripts::DBItem> arenaWinItems;      // what an arena win gives
    Refs<scripts::DBRewardTop> arenaRewards;  // daily rank reward bands
    List<Text> robotNames;
    Refs<WorldFighter> robotHeroes;  // the roles the simulated players field
};
VELKOR_RECORD(WorldTable, settings, monsters, monsterItems, bosses, events, pvpItems, arenaWinItems,
              arenaRewards, robotNames, robotHeroes)

}  // namespace localserver
