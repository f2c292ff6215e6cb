#pragma once
// The local server's own records: what it saves, and the forms of its data tables. They are
// declared like the game's records, so reading and writing them follows from the declarations.
//
// Saved state grows with the controllers: a controller that keeps more of a player adds members
// to SavedPlayer. A save file written before such a member existed still reads, the member
// starting empty.

#include "localserver/BattleRecords.h"
#include "localserver/CommerceRecords.h"
#include "localserver/HeroRecords.h"
#include "localserver/RecordNames.h"
#include "localserver/SocialRecords.h"
#include "localserver/WorldRecords.h"

namespace localserver {

// An account of the central server. No password or token is kept, only salted or plain hashes.
struct SavedAccount {
    int id{};
    Text userName;    // what the player types, or a made name for the other login roads
    Text road;        // "account", "sdk", "wx" or "phone"
    Text salt;        // of secretHash
    Text secretHash;  // salted hash of the password; empty for the roads that bring their own proof
    Text tokenHash;   // SHA-256 of the current login token; a new login replaces it
    int serverId{};   // the last server entered
    Text platform;
    Text createTime;
};
VELKOR_RECORD(SavedAccount, id, userName, road, salt, secretHash, tokenHash, serverId, platform, createTime)

// A player on the game server, one per account.
//
// Task counters are keyed by TaskType member name and only ever grow. 普通关卡进度 is the number
// of normal campaign rounds cleared, which are cleared in order, so it also names the furthest
// round.
struct SavedPlayer {
    Ref<scripts::DBUser> user;            // its `token` is never kept; replies fill it in
    Dict<int> counters;                   // progress counters by TaskType member name
    Refs<scripts::DBUserProp> props;      // the bag: one entry per prop template, count above 0
    Refs<scripts::DBUserHero> heroes;     // kept by the hero controller; empty until it exists
    Refs<scripts::DBUserAction> actions;  // what the player has claimed, by UserAction
    List<int> usedCodes;                  // DBCode ids this player has redeemed
    std::int64_t lastWorldChat{};         // milliseconds since 1970 of the last world-channel line
    // What each feature's controllers keep of the player; see their headers.
    Ref<SavedBattle> battle;
    Ref<SavedHeroes> hero;
    Ref<SavedCommerce> commerce;
    Ref<SavedWorld> world;
    Ref<SavedSocial> social;
};
VELKOR_RECORD(SavedPlayer, user, counters, props, heroes, actions, usedCodes, lastWorldChat, battle, hero,
              commerce, world, social)

// The whole saved state, "save.json" in the data folder.
struct SaveFile {
    int version{};
    int lastAccountId{};
    int lastUserId{};
    int lastFeedBackId{};
    int lastPropId{};  // of DBUserProp, across all bags
    Refs<SavedAccount> accounts;
    Refs<SavedPlayer> players;
    Refs<scripts::DBFeedBack> feedbacks;
    List<int> spentCodes;  // DBCode ids of single-use codes that someone has redeemed
    // What each feature's controllers keep for the whole server; see their headers.
    Ref<SharedBattle> battle;
    Ref<SharedHero> hero;
    Ref<SharedCommerce> commerce;
    Ref<SharedWorld> world;
    Ref<SharedSocial> social;
};
VELKOR_RECORD(SaveFile, version, lastAccountId, lastUserId, lastFeedBackId, lastPropId, accounts, players,
              feedbacks, spentCodes, battle, hero, commerce, world, social)

// data/Setup.json: the tuning records sent at login and entry.
struct SetupTable {
    Ref<scripts::DBSetup> setup;
    Ref<scripts::DBSetupFight> setupFight;
    Ref<scripts::DBSetupHero> setupHero;
    Ref<scripts::DBSetupEquip> setupEquip;
    Ref<scripts::DBSetupTrial> setupTrial;
    Ref<scripts::DBSetupActivity> setupActivity;
};
VELKOR_RECORD(SetupTable, setup, setupFight, setupHero, setupEquip, setupTrial, setupActivity)

// data/Servers.json: what the login reply lists. Addresses and ports are filled in at start.
struct ServerTable {
    Refs<scripts::DBServerGroup> serverGroups;
    Refs<scripts::DBServer> servers;
    Refs<scripts::DBNotify> notifys;
};
VELKOR_RECORD(ServerTable, serverGroups, servers, notifys)

// data/Rules.json: the server's own rules.
struct ServerRules {
    int nickNameMinLength{};  // in characters
    int nickNameMaxLength{};
    int firstLevelExp{};  // lord experience from level 1 to 2; it grows by DBSetup.userLevelUpValue percent
    int lordMaxLevel{};   // the lord's level stops here; experience then fills the bar and no more
    int pushIntervalMillis{};     // least time between two pushes on one connection
    int gmOpen{};                 // 1: the developer messages are served
    int tickerIntervalSeconds{};  // between two system lines of the notice ticker; 0: none
    int chatMaxLength{};          // characters of one chat line
    int maxBlacks{};              // players one player may block
    int roundsPerMap{};           // campaign rounds on one map
    Text noRoundText;             // the campaign progress of a player who has cleared nothing
    Text roundText;               // the campaign progress otherwise, with "{map}" and "{round}"
    List<Text> tickerLines;
};
VELKOR_RECORD(ServerRules, nickNameMinLength, nickNameMaxLength, firstLevelExp, lordMaxLevel,
              pushIntervalMillis, gmOpen, tickerIntervalSeconds, chatMaxLength, maxBlacks, roundsPerMap,
              noRoundText, roundText, tickerLines)

// data/Veteran.json: how a new account starts with --veteran.
//
// `user` holds the DBUser members that differ from a new role, laid over it; its nickName is a
// prefix to which the player id is added. `props` go into the bag, as reward entries (propId,
// minCount). The other sections belong to the controllers that keep such things; each reads its
// own section once it exists and settles its form. Until then they stay empty:
//   heroes   the hero controller: the heroes and the line-up
//   equips   the equipment controller: the pieces, worn or in the bag
//   mails    the mail controller: the mails waiting, with their attachments
//   friends  the friend controller: friends and requests
//   guild    the alliance controller: the alliance the veteran belongs to
struct VeteranTable {
    scripts::RawJson user;
    Refs<scripts::DBItem> props;
    scripts::RawJson heroes;
    scripts::RawJson equips;
    scripts::RawJson mails;
    scripts::RawJson friends;
    scripts::RawJson guild;
};
VELKOR_RECORD(VeteranTable, user, props, heroes, equips, mails, friends, guild)

// data/MainTasks.json: the main tasks in the order the player meets them. Each task's `type` is
// one for which the client's page jump opens a page, and its rewards are entries of the prop
// table that the server can pay.
struct MainTaskTable {
    Refs<scripts::DBTask> tasks;
};
VELKOR_RECORD(MainTaskTable, tasks)

// data/Props.json: the prop templates. Reward entries name them by propId; the tables are linked
// at load, so every entry carries its template.
struct PropTable {
    Refs<scripts::DBProp> props;
};
VELKOR_RECORD(PropTable, props)

// data/GiftCodes.json: the gift codes. A code gives its prop: a pack (ItemKind 礼包) is opened at
// once into its entries. `forevery` 1: every player may redeem the code once; 0: only the first
// player who redeems it. `state` 1: the code works. `enableDay` above 0: it works for that many
// days from `createTime`.
struct GiftCodeTable {
    Refs<scripts::DBCode> codes;
};
VELKOR_RECORD(GiftCodeTable, codes)

// data/Stories.json: the story lines of the campaign rounds, in playing order within a round
// (orderId). `speaker` is 0 to 15, the story player's names and portraits; `showType` 0 a spoken
// line, 1 a narration line; `showTime` 2 on entering the round, 0 when the fight starts, 1 after
// a win. The fight controller serves them with the round.
struct StoryTable {
    Refs<scripts::DBStory> stories;
};
VELKOR_RECORD(StoryTable, stories)

}  // namespace localserver
