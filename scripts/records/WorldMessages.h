#pragma once
// Messages of the world server, all of controller "world", on the world-server connection only.
//
// A player on the world map is known by the world server's id, `DBUserWorld.id`: the `userId` of
// moves, quits and fight states and the `targetId` of player requests are that id. Positions are
// cells of the map grid.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// ---- the players on the map -------------------------------------------------------------------

// Enters the world map; also pushed, with `user` only, when another player enters.
struct MsgWorldUserEnter {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldUserEnter")
    Text token;  // the token that the login gave
    Ref<DBUserWorld> user;
    Refs<Element> elements;  // every element on the map
    Refs<Boss> bossInfos;
    Refs<DBUserWorld> users;  // the other players on the map
};
VELKOR_MESSAGE(MsgWorldUserEnter, token, user, elements, bossInfos, users)

// A move to a cell: the player's own, sent without waiting for a reply, or another player's push.
struct MsgWorldUserMove {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldUserMove")
    int userId{};
    int x{};
    int y{};
};
VELKOR_MESSAGE(MsgWorldUserMove, userId, x, y)

// Push: a player has left the map.
struct MsgWorldUserQuit {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldUserQuit")
    int userId{};
};
VELKOR_MESSAGE(MsgWorldUserQuit, userId)

// Push: a player starts or ends a fight.
struct MsgWorldUserFightState {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldUserFightState")
    int userId{};
    bool value{};  // true while fighting
};
VELKOR_MESSAGE(MsgWorldUserFightState, userId, value)

// Push: the player's world power has changed.
struct MsgWorldPowerChanged {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldPowerChanged")
    int power{};
    int maxPower{};
};
VELKOR_MESSAGE(MsgWorldPowerChanged, power, maxPower)

// ---- elements and bosses ----------------------------------------------------------------------

// Push: an element has been added to the map.
struct MsgWorldElementCreate {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldElementCreate")
    Ref<Element> element;
};
VELKOR_MESSAGE(MsgWorldElementCreate, element)

// Push: an element has been removed from the map.
struct MsgWorldElementFree {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldElementFree")
    int id{};  // the element's
};
VELKOR_MESSAGE(MsgWorldElementFree, id)

// Push: the world bosses' state, replacing the earlier one.
struct MsgWorldBossInfo {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldBossInfo")
    Refs<Boss> infos;
};
VELKOR_MESSAGE(MsgWorldBossInfo, infos)

// The enemies and possible drops of a monster or boss element.
struct MsgWorldGetMonsterInfo {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldGetMonsterInfo")
    int id{};  // the element's
    Refs<DBUserHero> monsters;
    int fightPower{};  // the enemies'
    int needPower{};   // world power that the fight costs
    Refs<DBItem> items;
};
VELKOR_MESSAGE(MsgWorldGetMonsterInfo, id, monsters, fightPower, needPower, items)

// The table row of an event element.
struct MsgWorldGetEventInfo {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldGetEventInfo")
    int id{};  // the element's
    Ref<DBWorldElement> data;
};
VELKOR_MESSAGE(MsgWorldGetEventInfo, id, data)

// Settles an event element with the outcome that the client drew.
struct MsgWorldGetEventReward {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldGetEventReward")
    int id{};  // the element's
    bool getReward{};
};
VELKOR_MESSAGE(MsgWorldGetEventReward, id, getReward)

// Push: the player has received items on the world map.
struct MsgWorldGetItems {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldGetItems")
    Refs<DropItem> items;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgWorldGetItems, items, user)

// Push: a notice for the player.
struct MsgWorldNotify {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldNotify")
    Text msg;
};
VELKOR_MESSAGE(MsgWorldNotify, msg)

// Another player on the map: the figure, the heroes and what attacking costs.
struct MsgWorldGetUserInfo {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldGetUserInfo")
    int targetId{};
    Ref<DBUserWorld> user;
    Refs<DBUserHero> heros;
    Refs<DBItem> items;
    int needPower{};                // world power that the attack costs
    std::int64_t pvpProtectTime{};  // seconds of protection left
};
VELKOR_MESSAGE(MsgWorldGetUserInfo, targetId, user, heros, items, needPower, pvpProtectTime)

// ---- world fights -----------------------------------------------------------------------------

// Starts a fight with a monster or boss element; the element's id is the fight's id.
struct MsgWorldStartFight {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldStartFight")
    int elementId{};
    Refs<DBUserHero> monsters;
    Refs<DBUserHero> heros;
};
VELKOR_MESSAGE(MsgWorldStartFight, elementId, monsters, heros)

// Starts a fight with another player; the player's id is the fight's id.
struct MsgWorldStartPVP {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldStartPVP")
    int targetId{};
    Refs<DBUserHero> targetHeros;
    Refs<DBUserHero> heros;
};
VELKOR_MESSAGE(MsgWorldStartPVP, targetId, targetHeros, heros)

// Reports a won monster or boss fight; the drops come as the push MsgWorldFightWin.
struct MsgWorldWinFight {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldWinFight")
    int totalDamage{};
    int elementId{};
};
VELKOR_MESSAGE(MsgWorldWinFight, totalDamage, elementId)

// Reports a won player fight.
struct MsgWorldWinPVP {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldWinPVP")
    int totalDamage{};
    int targetId{};
};
VELKOR_MESSAGE(MsgWorldWinPVP, totalDamage, targetId)

// Reports a lost or quit monster or boss fight.
struct MsgWorldLoseFight {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldLoseFight")
    int elementId{};
};
VELKOR_MESSAGE(MsgWorldLoseFight, elementId)

// Reports a lost or quit player fight.
struct MsgWorldLosePVP {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldLosePVP")
    int targetId{};
};
VELKOR_MESSAGE(MsgWorldLosePVP, targetId)

// Push: the drops of a won world fight.
struct MsgWorldFightWin {
    VELKOR_MESSAGE_HEAD("world", "MsgWorldFightWin")
    Refs<DropItem> items;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgWorldFightWin, items, user)

}  // namespace scripts
