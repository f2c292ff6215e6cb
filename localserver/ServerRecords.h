#pragma once
// The local server's own records: what it saves, and the forms of its data tables. They are
// declared like the game's records, so reading and writing them follows from the declarations.
//
// Saved state grows with the controllers: a controller that keeps more of a player adds members
// to SavedPlayer. A save file written before such a member existed still reads, the member
// starting empty.

#include "records/Records.h"

namespace localserver {

using scripts::Dict;
using scripts::List;
using scripts::Ref;
using scripts::Refs;
using scripts::Text;
using scripts::TypeOf;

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
struct SavedPlayer {
    Ref<scripts::DBUser> user;  // its `token` is never kept; replies fill it in
    Dict<int> counters;         // progress counters by TaskType member name
};
VELKOR_RECORD(SavedPlayer, user, counters)

// The whole saved state, "save.json" in the data folder.
struct SaveFile {
    int version{};
    int lastAccountId{};
    int lastUserId{};
    int lastFeedBackId{};
    Refs<SavedAccount> accounts;
    Refs<SavedPlayer> players;
    Refs<scripts::DBFeedBack> feedbacks;
};
VELKOR_RECORD(SaveFile, version, lastAccountId, lastUserId, lastFeedBackId, accounts, players, feedbacks)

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
    int pushIntervalMillis{};     // least time between two pushes on one connection
    int gmOpen{};                 // 1: the developer messages are served
    int tickerIntervalSeconds{};  // between two system lines of the notice ticker; 0: none
    Text noRoundText;             // the campaign progress of a player who has cleared nothing
    List<Text> tickerLines;
};
VELKOR_RECORD(ServerRules, nickNameMinLength, nickNameMaxLength, firstLevelExp, pushIntervalMillis, gmOpen,
              tickerIntervalSeconds, noRoundText, tickerLines)

// data/Veteran.json: how a new account starts with --veteran. `user` holds the DBUser members
// that differ from a new role, laid over it; its nickName is a prefix to which the player id is
// added.
struct VeteranTable {
    scripts::RawJson user;
};
VELKOR_RECORD(VeteranTable, user)

// data/MainTasks.json: the main tasks in the order the player meets them.
struct MainTaskTable {
    Refs<scripts::DBTask> tasks;
};
VELKOR_RECORD(MainTaskTable, tasks)

}  // namespace localserver
