#pragma once
// The login road's records: the account, the notices, the game servers and their groups, as the
// central server's login reply carries them.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// The player's account at the central server.
struct DBAccount {
    int id{};
    Text userName;  // kept for the next automatic login
    Text passwd;    // as the central server returns it; kept for the next automatic login
    int serverId{};
    Text IP;
    Text token;
    int state{};
    Text createTime;
    Text kind;
    Text channel;
    Text platform;
    int isNew{};
};
VELKOR_RECORD(DBAccount, id, userName, passwd, serverId, IP, token, state, createTime, kind, channel,
              platform, isNew)

// One notice of the login notice board.
struct DBNotify {
    int id{};  // the board opens by itself only when the sum of all ids differs from the last login's
    int orderId{};
    int kind{};
    Text name;  // the tab's label and the board's heading
    Text content;
    Text startTime;
    int sendInterval{};
    int isTop{};
    Text endTime;
    int state{};
    Text createTime;
};
VELKOR_RECORD(DBNotify, id, orderId, kind, name, content, startTime, sendInterval, isTop, endTime, state,
              createTime)

// One game server of the server list.
struct DBServer {
    int id{};
    int groupId{};  // the DBServerGroup whose tab lists it
    Text name;
    std::int64_t number{};
    Text ip;          // host of both the game and the world server
    Text port;        // game-server TCP port as decimal digits; a text on the wire, never a number
    Text worldPort;   // world-server TCP port as decimal digits
    int userCount{};  // players on it; compared with DBSetup.serverYellowCount and serverRedCount
    int isNew{};      // 1: marked new
    int closed{};     // 1: closed, entering only toasts
    int state{};
    Text ping;
    Text openDate;
    Text dbName;
};
VELKOR_RECORD(DBServer, id, groupId, name, number, ip, port, worldPort, userCount, isNew, closed, state, ping,
              openDate, dbName)

// One tab of the server list.
struct DBServerGroup {
    int id{};
    Text name;
};
VELKOR_RECORD(DBServerGroup, id, name)

}  // namespace scripts
