#pragma once
// Messages of the game-server controllers user, hero, equip, prop and call.

#include <cstdint>

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// ---- user ----

// Enters the game server with the login's token; the reply is the player and the tuning.
struct MsgEnter {
    VELKOR_MESSAGE_HEAD("user", "MsgEnter")
    Text token;
    Ref<DBSetup> setup;
    Ref<DBUser> user;
    Ref<DBSetupEquip> setupEquip;
    Ref<DBSetupFight> setupFight;
    Ref<DBSetupHero> setupHero;
    Ref<DBSetupTrial> setupTrial;
    Ref<DBSetupActivity> setupActivity;
    Refs<DBDirectGift> directGifts;
};
VELKOR_MESSAGE(MsgEnter, token, setup, user, setupEquip, setupFight, setupHero, setupTrial, setupActivity,
               directGifts)

// Creates the player's role.
struct MsgCreateUser {
    VELKOR_MESSAGE_HEAD("user", "MsgCreateUser")
    Text nickName;
    int sex{};
    int face{};  // face number
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgCreateUser, nickName, sex, face, user)

// Tells the server that the city has started.
struct MsgCheckNotify {
    VELKOR_MESSAGE_HEAD("user", "MsgCheckNotify")
    Dict<int> hintInfo;
};
VELKOR_MESSAGE(MsgCheckNotify, hintInfo)

// The player's profile figures.
struct MsgGetMyInfo {
    VELKOR_MESSAGE_HEAD("user", "MsgGetMyInfo")
    Text round;  // campaign progress, as shown
    int heroCount{};
    int achievementCount{};
    Ref<DBGuild> guild;  // null outside an alliance
};
VELKOR_MESSAGE(MsgGetMyInfo, round, heroCount, achievementCount, guild)

// Another player and that player's heroes.
struct MsgGetUserInfo {
    VELKOR_MESSAGE_HEAD("user", "MsgGetUserInfo")
    int userId{};
    Ref<DBUser> user;
    Refs<DBUserHero> heros;
};
VELKOR_MESSAGE(MsgGetUserInfo, userId, user, heros)

// One page of a ranking.
struct MsgGetTops {
    VELKOR_MESSAGE_HEAD("user", "MsgGetTops")
    int kind{};    // 0 fight power, 1 level, 2 arena rank, 3 tower
    int myRank{};  // 0: not ranked
    Refs<DBUser> users;
    int page{};  // from 0
    Ref<DBGuild> myGuild;
};
VELKOR_MESSAGE(MsgGetTops, kind, myRank, users, page, myGuild)

// A chat line: sent by the player, and pushed for the lines of others.
struct MsgChat {
    VELKOR_MESSAGE_HEAD("user", "MsgChat")
    Text token;          // never set
    Text content;        // 1 to 40 characters
    int kind{};          // channel: 1 system, 2 world, 3 alliance, 4 private
    int targetId{};      // the private partner, else 0
    Ref<DBUser> sender;  // null for a system line
};
VELKOR_MESSAGE(MsgChat, token, content, kind, targetId, sender)

// Pushed when the account has logged in elsewhere.
struct MsgOtherLogin {
    VELKOR_MESSAGE_HEAD("user", "MsgOtherLogin")
};
VELKOR_MESSAGE(MsgOtherLogin)

// Stores the tutorial's current step.
struct MsgUpdateGuideIndex {
    VELKOR_MESSAGE_HEAD("user", "MsgUpdateGuideIndex")
    int index{};
};
VELKOR_MESSAGE(MsgUpdateGuideIndex, index)

// Redeems a gift code.
struct MsgUseCode {
    VELKOR_MESSAGE_HEAD("user", "MsgUseCode")
    Text code;
    Refs<DropItem> items;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgUseCode, code, items, user)

// ---- hero ----

// The player's heroes with the counters and bonds that the hero page shows.
struct MsgGetHeros {
    VELKOR_MESSAGE_HEAD("hero", "MsgGetHeros")
    Refs<DBUserHero> heros;
    int stoneCount{};  // upgrade stones
    Refs<DBUserAction> userActions;
    int soulCount{};  // hero souls
    Refs<DBRoleYoke> yokes;
};
VELKOR_MESSAGE(MsgGetHeros, heros, stoneCount, userActions, soulCount, yokes)

// Puts a hero into the line-up, or takes it out.
struct MsgChangeHeroTeam {
    VELKOR_MESSAGE_HEAD("hero", "MsgChangeHeroTeam")
    int heroId{};
    int power{};             // the line-up's fight power afterwards
    int pos{};               // line-up slot 1 to 5; 0 toggles the hero in or out of the line-up
    Refs<DBUserHero> heros;  // every hero, with the new positions
};
VELKOR_MESSAGE(MsgChangeHeroTeam, heroId, power, pos, heros)

// Raises a hero's level.
struct MsgHeroLevelUp {
    VELKOR_MESSAGE_HEAD("hero", "MsgHeroLevelUp")
    Ref<DBUser> user;
    int userHeroId{};
    int level{};  // the number of the level-up button tapped (0 or 1)
    Ref<DBUserHero> hero;
};
VELKOR_MESSAGE(MsgHeroLevelUp, user, userHeroId, level, hero)

// Raises a hero's stars, using up other heroes.
struct MsgHeroStarUp {
    VELKOR_MESSAGE_HEAD("hero", "MsgHeroStarUp")
    int heroId{};
    Text ids;  // material hero ids joined by ","
    Ref<DBUser> user;
    Ref<DBUserHero> hero;
};
VELKOR_MESSAGE(MsgHeroStarUp, heroId, ids, user, hero)

// Raises one skill of a hero.
struct MsgHeroUpdrageSkill {
    VELKOR_MESSAGE_HEAD("hero", "MsgHeroUpdrageSkill")
    int heroId{};
    int skillIndex{};  // position in the hero's skill list
    Ref<DBUser> user;
    Ref<DBUserHero> hero;
    int stoneCount{};
};
VELKOR_MESSAGE(MsgHeroUpdrageSkill, heroId, skillIndex, user, hero, stoneCount)

// Raises every skill of a hero as far as the player can pay.
struct MsgQuickHeroSkillUpdrage {
    VELKOR_MESSAGE_HEAD("hero", "MsgQuickHeroSkillUpdrage")
    int heroId{};
    Ref<DBUser> user;
    Ref<DBUserHero> hero;
    int stoneCount{};
    int updrageCount{};  // skill levels gained; 0: nothing changed
};
VELKOR_MESSAGE(MsgQuickHeroSkillUpdrage, heroId, user, hero, stoneCount, updrageCount)

// Resets a hero, returning what was spent on it.
struct MsgHeroRebron {
    VELKOR_MESSAGE_HEAD("hero", "MsgHeroRebron")
    Ref<DBUser> user;
    int userHeroId{};
    Ref<DBUserHero> hero;
    int stoneCount{};
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgHeroRebron, user, userHeroId, hero, stoneCount, items)

// Dismisses heroes for their materials.
struct MsgBackHero {
    VELKOR_MESSAGE_HEAD("hero", "MsgBackHero")
    Text ids;  // dismissed hero ids joined by ","
    Ref<DBUser> user;
    int stoneCount{};
    int soulCount{};
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgBackHero, ids, user, stoneCount, soulCount, items)

// ---- equip ----

// The player's heroes and equipment.
struct MsgGetUserEquip {
    VELKOR_MESSAGE_HEAD("equip", "MsgGetUserEquip")
    Refs<DBUserHero> heros;
    Refs<DBUserEquip> equips;  // every piece owned
    int stoneCount{};          // strengthening stones
};
VELKOR_MESSAGE(MsgGetUserEquip, heros, equips, stoneCount)

// Puts pieces on a hero, or takes off those it already wears.
struct MsgSetEquip {
    VELKOR_MESSAGE_HEAD("equip", "MsgSetEquip")
    int userHeroId{};
    Text equipIds;  // piece ids joined by ","
    Ref<DBUserHero> hero;
    Refs<DBUserEquip> equips;  // every piece owned
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgSetEquip, userHeroId, equipIds, hero, equips, user)

// Strengthens one piece.
struct MsgStrongEquip {
    VELKOR_MESSAGE_HEAD("equip", "MsgStrongEquip")
    int userEquipId{};
    Ref<DBUser> user;
    Ref<DBUserHero> hero;
    Refs<DBUserEquip> equips;  // the pieces changed
    int stoneCount{};
};
VELKOR_MESSAGE(MsgStrongEquip, userEquipId, user, hero, equips, stoneCount)

// Strengthens every piece a hero wears.
struct MsgQuickStrongEquip {
    VELKOR_MESSAGE_HEAD("equip", "MsgQuickStrongEquip")
    int userHeroId{};
    int userEquipId{};  // never set
    Ref<DBUser> user;
    Ref<DBUserHero> hero;
    Refs<DBUserEquip> equips;  // the pieces changed
    int stoneCount{};
};
VELKOR_MESSAGE(MsgQuickStrongEquip, userHeroId, userEquipId, user, hero, equips, stoneCount)

// Raises a piece's stars, using up other pieces.
struct MsgEquipStarUp {
    VELKOR_MESSAGE_HEAD("equip", "MsgEquipStarUp")
    int equipId{};
    Text ids;  // material piece ids joined by ","
    Ref<DBUser> user;
    Ref<DBUserHero> hero;
    Ref<DBUserEquip> equip;  // the raised piece
};
VELKOR_MESSAGE(MsgEquipStarUp, equipId, ids, user, hero, equip)

// Smelts pieces into silver and materials.
struct MsgSplitEquip {
    VELKOR_MESSAGE_HEAD("equip", "MsgSplitEquip")
    Text ids;              // smelted piece ids joined by ","
    std::int64_t money{};  // the player's new silver total
    Refs<DropItem> items;
    int stoneCount{};
};
VELKOR_MESSAGE(MsgSplitEquip, ids, money, items, stoneCount)

// ---- prop ----

// The player's bag.
struct MsgGetBagProp {
    VELKOR_MESSAGE_HEAD("prop", "MsgGetBagProp")
    Refs<DBUserProp> props;
};
VELKOR_MESSAGE(MsgGetBagProp, props)

// Uses one prop of the bag, or all of its kind.
struct MsgUseProp {
    VELKOR_MESSAGE_HEAD("prop", "MsgUseProp")
    int propId{};
    Refs<DropItem> items;
    Ref<DBUser> user;
    bool useAll{};
};
VELKOR_MESSAGE(MsgUseProp, propId, items, user, useAll)

// ---- call ----

// The summon kinds and the player's summon state.
struct MsgGetCallInfo {
    VELKOR_MESSAGE_HEAD("call", "MsgGetCallInfo")
    Refs<DBCall> calls;
    Ref<DBUserCall> userCall;
    std::int64_t normalLessTime{};  // seconds to the next free ordinary summon; 0: free now
    std::int64_t richLessTime{};    // seconds to the next free rare summon; 0: free now
    std::int64_t normalTicketCount{};
    std::int64_t richTicketCount{};
};
VELKOR_MESSAGE(MsgGetCallInfo, calls, userCall, normalLessTime, richLessTime, normalTicketCount,
               richTicketCount)

// Summons heroes.
struct MsgCallHero {
    VELKOR_MESSAGE_HEAD("call", "MsgCallHero")
    int kind{};   // 0 ordinary, 1 rare
    int count{};  // heroes summoned at once
    Ref<DBUser> user;
    Refs<DropItem> items;  // the heroes obtained
};
VELKOR_MESSAGE(MsgCallHero, kind, count, user, items)

}  // namespace scripts
