#pragma once
// Messages of the central server, the developer messages and the messages between servers.
//
// `MsgLogin` is the body of the central server's answer to every login request and, alone among
// these, has no controller or action: it is a plain record. `MsgFeedBack` is posted over HTTP as
// a whole message. The "GM" messages travel on the game connection. The messages between servers
// are carried so that both sides share one data model; the client sends none of them.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// ---- central server ---------------------------------------------------------------------------

// The central server's answer to a login request.
struct MsgLogin {
    int code{};  // 1: the login failed and `msg` says why; any other value is success
    Text msg;
    Text token;  // for the game and world servers
    Ref<DBAccount> account;
    int serverId{};  // the server that the account used last
    Ref<DBSetup> setup;
    Refs<DBServer> servers;
    Refs<DBNotify> notifys;
    Refs<DBServerGroup> serverGroups;
};
VELKOR_RECORD(MsgLogin, code, msg, token, account, serverId, setup, servers, notifys, serverGroups)

// The player's feedback, posted to the central server; nothing in its answer is read.
struct MsgFeedBack {
    VELKOR_MESSAGE_HEAD("app", "MsgFeedBack")
    int userId{};
    Text title;
    Text content;
};
VELKOR_MESSAGE(MsgFeedBack, userId, title, content)

// ---- developer --------------------------------------------------------------------------------

// The role table, for granting heroes.
struct MsgGMGetRoles {
    VELKOR_MESSAGE_HEAD("GM", "MsgGMGetRoles")
    Refs<DBRole> roles;
};
VELKOR_MESSAGE(MsgGMGetRoles, roles)

// Grants the player a hero of one role.
struct MsgGMCall {
    VELKOR_MESSAGE_HEAD("GM", "MsgGMCall")
    int roleId{};
    Ref<DBUserHero> hero;  // the hero granted
};
VELKOR_MESSAGE(MsgGMCall, roleId, hero)

// Asks the game server to reload its data.
struct MsgGMReload {
    VELKOR_MESSAGE_HEAD("GM", "MsgGMReload")
};
VELKOR_MESSAGE(MsgGMReload)

// ---- between servers --------------------------------------------------------------------------

// Changes an account's state.
struct MsgServiceChangeUserState {
    VELKOR_MESSAGE_HEAD("Service", "MsgServiceChangeUserState")
    int userId{};
    int state{};
    Text reason;
    Text time;
};
VELKOR_MESSAGE(MsgServiceChangeUserState, userId, state, reason, time)

// Creates a player's items for the world server. Its action is not its class name.
struct MsgServiceCreateWorldUserItem {
    VELKOR_MESSAGE_HEAD("Service", "MsgServiceCreateUserItem")
    int userId{};
    Text itemIds;  // ids joined by ","
};
VELKOR_MESSAGE(MsgServiceCreateWorldUserItem, userId, itemIds)

// Asks a server to reload its cache.
struct MsgServiceLoadCache {
    VELKOR_MESSAGE_HEAD("Service", "MsgServiceLoadCache")
};
VELKOR_MESSAGE(MsgServiceLoadCache)

// Checks that a server answers.
struct MsgServicePing {
    VELKOR_MESSAGE_HEAD("Service", "MsgServicePing")
};
VELKOR_MESSAGE(MsgServicePing)

// Sends a mail.
struct MsgServiceSendMail {
    VELKOR_MESSAGE_HEAD("Service", "MsgServiceSendMail")
    int mailId{};
    Text target;
    Text channel;
    Ref<DBMail> mail;
};
VELKOR_MESSAGE(MsgServiceSendMail, mailId, target, channel, mail)

// Sends a notice to the players.
struct MsgServiceSendNotify {
    VELKOR_MESSAGE_HEAD("Service", "MsgServiceSendNotify")
    Text content;
};
VELKOR_MESSAGE(MsgServiceSendNotify, content)

// Replaces the activities.
struct MsgServiceUpdateActivity {
    VELKOR_MESSAGE_HEAD("Service", "MsgServiceUpdateActivity")
    Refs<DBActivity> datas;
};
VELKOR_MESSAGE(MsgServiceUpdateActivity, datas)

// Replaces the login notices.
struct MsgServiceUpdateNotify {
    VELKOR_MESSAGE_HEAD("Service", "MsgServiceUpdateNotify")
    Refs<DBNotify> datas;
};
VELKOR_MESSAGE(MsgServiceUpdateNotify, datas)

// Uses a player's item on the world server; controller "World", unlike the world map's "world".
struct MsgServiceUseWorldIItem {
    VELKOR_MESSAGE_HEAD("World", "MsgServiceUseWorldIItem")
    int userId{};
    int itemId{};
};
VELKOR_MESSAGE(MsgServiceUseWorldIItem, userId, itemId)

// Reports the outcome of a payment order.
struct MsgServiceUserPayed {
    VELKOR_MESSAGE_HEAD("Service", "MsgServiceUserPayed")
    int orderId{};
    Text result;
};
VELKOR_MESSAGE(MsgServiceUserPayed, orderId, result)

// Reports a won world fight and its drops.
struct MsgServiceWorldFightWin {
    VELKOR_MESSAGE_HEAD("Service", "MsgServiceWorldFightWin")
    int userId{};
    Text itemIds;  // ids joined by ","
};
VELKOR_MESSAGE(MsgServiceWorldFightWin, userId, itemIds)

// Counts a world task for a player.
struct MsgServiceWorldFinishTask {
    VELKOR_MESSAGE_HEAD("Service", "MsgServiceWorldFinishTask")
    int userId{};
    int taskKind{};
};
VELKOR_MESSAGE(MsgServiceWorldFinishTask, userId, taskKind)

}  // namespace scripts
