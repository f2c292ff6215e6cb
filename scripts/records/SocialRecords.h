#pragma once
// Alliances, their members and records, friends and mail.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// An alliance; the alliance page edits it and sends it back whole in MsgModifyGuild.
struct DBGuild {
    int id{};
    Text name;
    int level{};
    int userCount{};  // members now
    int maxUser{};    // member capacity
    int autoPass{};   // 1: join requests are accepted without review
    Text des;         // the short declaration, at most 20 characters
    std::int64_t exp{};
    int joinNeedLevel{};  // lord level needed to join; 0 for no limit
    int joinNeedPower{};  // fight power needed to join; 0 for no limit
    Text createTime;
    int nextExp{};  // experience for the next alliance level
    Text notify;    // the notice board text, at most 100 characters
};
VELKOR_RECORD(DBGuild, id, name, level, userCount, maxUser, autoPass, des, exp, joinNeedLevel, joinNeedPower,
              createTime, nextExp, notify)

// A member of an alliance, or a pending applicant.
struct DBGuildMember {
    int id{};
    int guildId{};
    int userId{};
    Ref<DBUser> userData;
    int job{};  // a GuildJob: 0 applicant, 1 member, 2 elite, 3 vice leader, 4 leader
    Text createTime;
};
VELKOR_RECORD(DBGuildMember, id, guildId, userId, userData, job, createTime)

// A line of the alliance log.
struct DBGuildRecord {
    int id{};
    int guildId{};
    int userId{};
    Text content;
    Text time;
};
VELKOR_RECORD(DBGuildRecord, id, guildId, userId, content, time)

// One relation of the player to another player.
struct DBUserFriend {
    int id{};
    int userId{};
    int friendId{};
    Ref<DBUser> friendData;  // the other player
    int state{};             // 0 a request waiting for the player's answer, 1 a friend, 2 blocked
    Text createTime;
    int oldFriend{};
};
VELKOR_RECORD(DBUserFriend, id, userId, friendId, friendData, state, createTime, oldFriend)

// One mail of the player.
struct DBUserMail {
    int id{};
    int userId{};
    int readed{};  // 1 read
    int geted{};   // 1 when the attachments were taken
    Text createTime;
    Text name;  // the title
    Text content;
    Text itemInfo;  // the attachments: a JSON array of MailItem; empty or null for none
};
VELKOR_RECORD(DBUserMail, id, userId, readed, geted, createTime, name, content, itemInfo)

// One attachment of a mail, an element of the array held in DBUserMail.itemInfo.
struct MailItem {
    Ref<DBItem> data;  // the reward entry that is drawn
    int itemId{};
    int count{};
};
VELKOR_RECORD(MailItem, data, itemId, count)

}  // namespace scripts
