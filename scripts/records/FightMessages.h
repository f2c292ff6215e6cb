#pragma once
// Messages of the game-server controllers fight, tower, trial and pvp.
//
// A fight runs on the client: a start message fetches both sides, and an end message reports a
// won fight, which the server answers with the new player record and the drops. Damage is the
// player's heroes' total, rounded to the nearest whole number (halves to the even one).

#include <cstdint>

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// ---- fight ----

// One campaign map's rounds and the player's results on it.
struct MsgGetMapRound {
    VELKOR_MESSAGE_HEAD("fight", "MsgGetMapRound")
    int mapNumber{};  // 0 lets the server choose
    int hard{};       // difficulty
    Ref<DBMap> map;
    Refs<DBRound> rounds;
    int ticketCount{};  // sweep tickets
    int vipCount{};
    Refs<DBRewardStar> starRewards;
    Ref<DBRound> currRound;  // the round selected when the map opens
    Ref<DBUserRoundInfo> roundInfo;
    int lessTime{};
};
VELKOR_MESSAGE(MsgGetMapRound, mapNumber, hard, map, rounds, ticketCount, vipCount, starRewards, currRound,
               roundInfo, lessTime)

// Starts a campaign round fight.
struct MsgStartRoundFight {
    VELKOR_MESSAGE_HEAD("fight", "MsgStartRoundFight")
    int roundId{};
    Ref<DBMap> map;
    Ref<DBRound> round;
    Refs<DBUserHero> heros;     // the player's line-up
    Refs<DBUserHero> monsters;  // the enemies
    Refs<DBStory> storys;
};
VELKOR_MESSAGE(MsgStartRoundFight, roundId, map, round, heros, monsters, storys)

// Reports a won campaign round.
struct MsgEndRoundFight {
    VELKOR_MESSAGE_HEAD("fight", "MsgEndRoundFight")
    int roundId{};
    Ref<DBMap> map;
    Ref<DBRound> round;
    Refs<DBUserHero> heros;
    Refs<DBUserHero> monsters;
    int star{};  // stars earned, 1 to 3
    Ref<DBUser> user;
    int totalDamage{};
    Refs<DropItem> items;
    int time{};  // the fight's time as the fight page counted it
};
VELKOR_MESSAGE(MsgEndRoundFight, roundId, map, round, heros, monsters, star, user, totalDamage, items, time)

// Reports a lost campaign round.
struct MsgLoseRoundFight {
    VELKOR_MESSAGE_HEAD("fight", "MsgLoseRoundFight")
    int roundId{};
};
VELKOR_MESSAGE(MsgLoseRoundFight, roundId)

// Sweeps a cleared round a number of times.
struct MsgClearRound {
    VELKOR_MESSAGE_HEAD("fight", "MsgClearRound")
    int roundId{};
    int count{};  // sweeps
    Ref<DBUser> user;
    List<Refs<DropItem>> results;  // one drop list per sweep
    int ticketCount{};             // sweep tickets left
    int fightCount{};              // the round's fights used
};
VELKOR_MESSAGE(MsgClearRound, roundId, count, user, results, ticketCount, fightCount)

// Opens a star chest of a map.
struct MsgGetStarReward {
    VELKOR_MESSAGE_HEAD("fight", "MsgGetStarReward")
    int map{};   // map number
    int hard{};  // difficulty
    int star{};  // the chest's star threshold
    Refs<DropItem> items;
    Ref<DBUser> user;
    int rewardId{};
};
VELKOR_MESSAGE(MsgGetStarReward, map, hard, star, items, user, rewardId)

// The idle battle's income rates and its battlefield.
struct MsgGetAutoFightInfo {
    VELKOR_MESSAGE_HEAD("fight", "MsgGetAutoFightInfo")
    int money{};    // per minute
    int exp{};      // per minute
    int heroExp{};  // per minute
    Text roundName;
    Ref<DBMap> map;
    Refs<DBUserHero> userHeros;
    Refs<DBUserHero> monsters;
};
VELKOR_MESSAGE(MsgGetAutoFightInfo, money, exp, heroExp, roundName, map, userHeros, monsters)

// The idle rewards gathered so far.
struct MsgShowFightReward {
    VELKOR_MESSAGE_HEAD("fight", "MsgShowFightReward")
    Ref<DBMap> map;
    Refs<DBUserHero> userHeros;
    Refs<DBUserHero> monsters;
    std::int64_t time{};  // idle seconds
    Refs<AutoItem> userItems;
    int fastRewardCount{};  // quick rewards left today
};
VELKOR_MESSAGE(MsgShowFightReward, map, userHeros, monsters, time, userItems, fastRewardCount)

// Collects the idle rewards.
struct MsgGetFightReward {
    VELKOR_MESSAGE_HEAD("fight", "MsgGetFightReward")
    Ref<DBUser> user;
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgGetFightReward, user, items)

// Takes a quick idle reward.
struct MsgGetFastFightReward {
    VELKOR_MESSAGE_HEAD("fight", "MsgGetFastFightReward")
    Ref<DBUser> user;
    Refs<DropItem> items;
    int rewardCount{};  // quick rewards left today
};
VELKOR_MESSAGE(MsgGetFastFightReward, user, items, rewardCount)

// ---- tower ----

// The tower's floors and the player's sweeps.
struct MsgGetTowerInfo {
    VELKOR_MESSAGE_HEAD("tower", "MsgGetTowerInfo")
    Ref<DBUserHero> hero;
    Refs<DBTower> towers;
    int clearCount{};
    int totalCount{};
    int towerTotalLevel{};  // the top floor
    int level{};
};
VELKOR_MESSAGE(MsgGetTowerInfo, hero, towers, clearCount, totalCount, towerTotalLevel, level)

// Starts the fight for the next floor.
struct MsgTowerStartFight {
    VELKOR_MESSAGE_HEAD("tower", "MsgTowerStartFight")
    Refs<DBUserHero> heros;
    Ref<DBTower> tower;  // the floor fought
    Refs<DBUserHero> monsters;
};
VELKOR_MESSAGE(MsgTowerStartFight, heros, tower, monsters)

// Reports a won floor.
struct MsgTowerEndFight {
    VELKOR_MESSAGE_HEAD("tower", "MsgTowerEndFight")
    Ref<DBUser> user;
    Refs<DropItem> items;
    int damage{};
};
VELKOR_MESSAGE(MsgTowerEndFight, user, items, damage)

// Sweeps the cleared floors.
struct MsgTowerClear {
    VELKOR_MESSAGE_HEAD("tower", "MsgTowerClear")
    Ref<DBUser> user;
    Refs<DropItem> items;
    int clearCount{};
    int totalCount{};
};
VELKOR_MESSAGE(MsgTowerClear, user, items, clearCount, totalCount)

// ---- trial ----

// The player's trial counters.
struct MsgGetTrialInfo {
    VELKOR_MESSAGE_HEAD("trial", "MsgGetTrialInfo")
    int activityMoneyCount{};
    int activityExpCount{};
    int activityBossCount{};
    Ref<DBVip> vip;  // the row of the player's VIP level
};
VELKOR_MESSAGE(MsgGetTrialInfo, activityMoneyCount, activityExpCount, activityBossCount, vip)

// Starts the silver trial.
struct MsgStartTrialMoney {
    VELKOR_MESSAGE_HEAD("trial", "MsgStartTrialMoney")
    Refs<DBUserHero> heros;
    Ref<DBUserHero> monster;
};
VELKOR_MESSAGE(MsgStartTrialMoney, heros, monster)

// Starts the experience trial.
struct MsgStartTrialExp {
    VELKOR_MESSAGE_HEAD("trial", "MsgStartTrialExp")
    Refs<DBUserHero> heros;
    Refs<DBUserHero> monsters;
};
VELKOR_MESSAGE(MsgStartTrialExp, heros, monsters)

// Starts the boss trial.
struct MsgStartTrialBoss {
    VELKOR_MESSAGE_HEAD("trial", "MsgStartTrialBoss")
    Refs<DBUserHero> heros;
    Ref<DBUserHero> boss;
};
VELKOR_MESSAGE(MsgStartTrialBoss, heros, boss)

// Reports a won silver trial.
struct MsgEndTrialMoney {
    VELKOR_MESSAGE_HEAD("trial", "MsgEndTrialMoney")
    int damage{};
    Ref<DBUser> user;
    Ref<DropItem> items;  // one drop, not a list
};
VELKOR_MESSAGE(MsgEndTrialMoney, damage, user, items)

// Reports a won experience trial.
struct MsgEndTrialExp {
    VELKOR_MESSAGE_HEAD("trial", "MsgEndTrialExp")
    int damage{};
    Ref<DBUser> user;
    Ref<DropItem> items;  // one drop, not a list
};
VELKOR_MESSAGE(MsgEndTrialExp, damage, user, items)

// Reports a won boss trial.
struct MsgEndTrialBoss {
    VELKOR_MESSAGE_HEAD("trial", "MsgEndTrialBoss")
    int damage{};
    Ref<DBUser> user;
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgEndTrialBoss, damage, user, items)

// ---- pvp ----

// The player's arena state and the opponents offered.
struct MsgGetPVPInfo {
    VELKOR_MESSAGE_HEAD("pvp", "MsgGetPVPInfo")
    int tokenCount{};  // arena tickets
    int honor{};
    Refs<DBUserHero> heros;  // the player's defence line-up
    Refs<DBUser> pvpUsers;
    Refs<DBItem> items;
};
VELKOR_MESSAGE(MsgGetPVPInfo, tokenCount, honor, heros, pvpUsers, items)

// One page of the player's arena records.
struct MsgGetPVPRecord {
    VELKOR_MESSAGE_HEAD("pvp", "MsgGetPVPRecord")
    Refs<DBUserPVPRecord> records;
    int page{};  // from 0
};
VELKOR_MESSAGE(MsgGetPVPRecord, records, page)

// The arena's rank rewards.
struct MsgGetPVPReward {
    VELKOR_MESSAGE_HEAD("pvp", "MsgGetPVPReward")
    Refs<DBRewardTop> rewards;
};
VELKOR_MESSAGE(MsgGetPVPReward, rewards)

// Starts an arena fight against an opponent.
struct MsgStartPVPFight {
    VELKOR_MESSAGE_HEAD("pvp", "MsgStartPVPFight")
    Refs<DBUserHero> heros;
    Ref<DBUser> target;
    Refs<DBUserHero> enemys;  // the opponent's heroes
    int targetId{};
};
VELKOR_MESSAGE(MsgStartPVPFight, heros, target, enemys, targetId)

// Reports a won arena fight.
struct MsgPVPWin {
    VELKOR_MESSAGE_HEAD("pvp", "MsgPVPWin")
    int targetId{};
    int damage{};
    Ref<DBUser> user;
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgPVPWin, targetId, damage, user, items)

// Reports a lost arena fight.
struct MsgPVPLose {
    VELKOR_MESSAGE_HEAD("pvp", "MsgPVPLose")
    int targetId{};
};
VELKOR_MESSAGE(MsgPVPLose, targetId)

}  // namespace scripts
