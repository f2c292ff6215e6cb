#pragma once
// What the friend, mail, alliance and chat controllers keep: `SavedSocial` per player (SavedPlayer::social),
// `SharedSocial` for the whole server (SaveFile::social), and the form of their data tables. A save written
// before a member existed still reads, the member starting empty.
//
// Friendship is kept on both sides: a request from A to B is a link of state 0 in B's list naming A, and
// acceptance gives each a link of state 1 naming the other. Blocked players stay in DBUser.blacks and are
// shown as links of state 2, made when a list is sent. Links and members keep only ids; the player records
// in replies are filled in when they are sent, so that they are always current.
//
// The residents are simulated players of the server: they hold records like everyone's (DBUser.robot 1)
// but no account, lead and fill alliances, accept requests, apply, and chat.

#include "localserver/RecordNames.h"

namespace localserver {

// One alliance: its record, its members and applicants (job 0), and its log, oldest first.
struct SavedGuild {
    Ref<scripts::DBGuild> guild;
    Refs<scripts::DBGuildMember> members;
    Refs<scripts::DBGuildRecord> records;
};
VELKOR_RECORD(SavedGuild, guild, members, records)

struct SavedSocial {
    int version{};                    // the form of this section, for reading older saves
    int seeded{};                     // 1 once the player's first mails (and a veteran's friends) were given
    Refs<scripts::DBUserMail> mails;  // newest first
    Refs<scripts::DBUserFriend> links;
    Text signDay;  // "yyyy-MM-dd" of the last alliance sign-in
    Text bossDay;  // the day that bossFights counts
    int bossFights{};
    int bossOpen{};  // 1 from a boss fight's start to its report
};
VELKOR_RECORD(SavedSocial, version, seeded, mails, links, signDay, bossDay, bossFights, bossOpen)

struct SharedSocial {
    int version{};  // the form of this section, for reading older saves
    int seeded{};   // 1 once the residents and their alliances exist
    int lastGuildId{};
    int lastMemberId{};
    int lastRecordId{};
    int lastMailId{};
    int lastLinkId{};
    int lifeStep{};       // how many acts the residents have made
    List<int> residents;  // user ids of the simulated players
    Refs<SavedGuild> guilds;
};
VELKOR_RECORD(SharedSocial, version, seeded, lastGuildId, lastMemberId, lastRecordId, lastMailId, lastLinkId,
              lifeStep, residents, guilds)

// A simulated player of data/Social.json.
struct ResidentRow {
    Text nickName;
    int face{};
    int sex{};
    int level{};
    int vip{};
    int fightPower{};
    int online{};          // 1: shown as online
    int offlineMinutes{};  // otherwise: last seen this long before the server first met them
};
VELKOR_RECORD(ResidentRow, nickName, face, sex, level, vip, fightPower, online, offlineMinutes)

// A seeded alliance: residents by nickname, the first being the leader.
struct GuildRow {
    Text name;
    Text des;
    Text notify;
    int level{};
    std::int64_t exp{};
    int autoPass{};
    int joinNeedLevel{};
    int joinNeedPower{};
    int full{};  // 1: its capacity is its member count
    List<Text> members;
    List<Text> jobs;  // GuildJob of each member after the leader, by number text; 1 when missing
    List<Text> records;
};
VELKOR_RECORD(GuildRow, name, des, notify, level, exp, autoPass, joinNeedLevel, joinNeedPower, full, members,
              jobs, records)

// A mail of a table: its attachments as reward entries (propId, minCount).
struct MailRow {
    Text name;
    Text content;
    Refs<scripts::DBItem> items;
    int readed{};
    int geted{};
    int hoursAgo{};
};
VELKOR_RECORD(MailRow, name, content, items, readed, geted, hoursAgo)

// data/Social.json.
//   setupGuild      the alliance tuning record; its sign-in and boss rewards are reward entries
//   boss            the alliance boss as a hero record
//   recommendCount  players offered by one recommendation
//   lifeSeconds     between two acts of the residents; 0: they do nothing
//   newcomerMails   the mails every new player finds
struct SocialTable {
    Ref<scripts::DBSetupGuild> setupGuild;
    Ref<scripts::DBUserHero> boss;
    int recommendCount{};
    int lifeSeconds{};
    int maxBossDamage{};  // the most one report may claim
    Refs<ResidentRow> residents;
    Refs<GuildRow> guilds;
    Refs<MailRow> newcomerMails;
    List<Text> worldLines;
    List<Text> guildLines;
    List<Text> privateLines;
    Text welcomeLine;  // a resident's private line on accepting a request
};
VELKOR_RECORD(SocialTable, setupGuild, boss, recommendCount, lifeSeconds, maxBossDamage, residents, guilds,
              newcomerMails, worldLines, guildLines, privateLines, welcomeLine)

// The veteran's sections of data/Veteran.json that these controllers read.
//   mails    MailRow list
//   friends  {"friends": [resident names], "requests": [resident names]}
//   guild    a GuildRow for an alliance that the veteran leads, the residents named joining it, and
//            "applicants": [resident names]
struct VeteranFriends {
    List<Text> friends;
    List<Text> requests;
};
VELKOR_RECORD(VeteranFriends, friends, requests)

struct VeteranGuild {
    Text name;  // the player's id is added, so that every veteran's alliance has a name of its own
    Text des;
    Text notify;
    int level{};
    std::int64_t exp{};
    List<Text> members;
    List<Text> jobs;
    List<Text> applicants;
    List<Text> records;
};
VELKOR_RECORD(VeteranGuild, name, des, notify, level, exp, members, jobs, applicants, records)

}  // namespace localserver
