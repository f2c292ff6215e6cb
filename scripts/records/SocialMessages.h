#pragma once
// Messages of the game-server controllers mail, friend and guild.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// ---- mail ----

// The player's mails.
struct MsgGetMails {
    VELKOR_MESSAGE_HEAD("mail", "MsgGetMails")
    Refs<DBUserMail> mails;
};
VELKOR_MESSAGE(MsgGetMails, mails)

// Marks a mail as read.
struct MsgReadMail {
    VELKOR_MESSAGE_HEAD("mail", "MsgReadMail")
    int mailId{};
};
VELKOR_MESSAGE(MsgReadMail, mailId)

// Claims one mail's attachments.
struct MsgGetMailItems {
    VELKOR_MESSAGE_HEAD("mail", "MsgGetMailItems")
    int mailId{};
    Refs<DropItem> items;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgGetMailItems, mailId, items, user)

// Claims the attachments of every mail.
struct MsgGetAllMailItems {
    VELKOR_MESSAGE_HEAD("mail", "MsgGetAllMailItems")
    Refs<DropItem> items;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgGetAllMailItems, items, user)

// Deletes one mail.
struct MsgDelMail {
    VELKOR_MESSAGE_HEAD("mail", "MsgDelMail")
    int mailId{};
};
VELKOR_MESSAGE(MsgDelMail, mailId)

// Deletes every mail.
struct MsgDelAllMail {
    VELKOR_MESSAGE_HEAD("mail", "MsgDelAllMail")
};
VELKOR_MESSAGE(MsgDelAllMail)

// ---- friend ----

// The player's friends, requests and blocked players.
struct MsgGetFriends {
    VELKOR_MESSAGE_HEAD("friend", "MsgGetFriends")
    Refs<DBUserFriend> friends;
};
VELKOR_MESSAGE(MsgGetFriends, friends)

// Searches players by name, or lists recommended ones.
struct MsgRecommondFriend {
    VELKOR_MESSAGE_HEAD("friend", "MsgRecommondFriend")
    Text word{""};  // the search text; "" asks for recommendations
    Refs<DBUser> users;
};
VELKOR_MESSAGE(MsgRecommondFriend, word, users)

// Asks a player for friendship.
struct MsgRequestFriend {
    VELKOR_MESSAGE_HEAD("friend", "MsgRequestFriend")
    int targetId{};
    Text nickName;  // never set
};
VELKOR_MESSAGE(MsgRequestFriend, targetId, nickName)

// Asks several players for friendship at once.
struct MsgRequestAllFriend {
    VELKOR_MESSAGE_HEAD("friend", "MsgRequestAllFriend")
    Text targetIds;  // player ids joined by ","
};
VELKOR_MESSAGE(MsgRequestAllFriend, targetIds)

// Accepts a friend request.
struct MsgAgreeFriend {
    VELKOR_MESSAGE_HEAD("friend", "MsgAgreeFriend")
    int targetId{};
    Refs<DBUserFriend> friends;
};
VELKOR_MESSAGE(MsgAgreeFriend, targetId, friends)

// Refuses a friend request.
struct MsgRefuseFriend {
    VELKOR_MESSAGE_HEAD("friend", "MsgRefuseFriend")
    int targetId{};
    Refs<DBUserFriend> friends;
};
VELKOR_MESSAGE(MsgRefuseFriend, targetId, friends)

// Removes a friend.
struct MsgDelFriend {
    VELKOR_MESSAGE_HEAD("friend", "MsgDelFriend")
    int targetId{};
    Refs<DBUserFriend> friends;
};
VELKOR_MESSAGE(MsgDelFriend, targetId, friends)

// Blocks a player.
struct MsgBlackFriend {
    VELKOR_MESSAGE_HEAD("friend", "MsgBlackFriend")
    int targetId{};
    List<int> blacks;  // ids of every blocked player
    Refs<DBUserFriend> friends;
};
VELKOR_MESSAGE(MsgBlackFriend, targetId, blacks, friends)

// Unblocks a player.
struct MsgResumeFriend {
    VELKOR_MESSAGE_HEAD("friend", "MsgResumeFriend")
    int targetId{};
    List<int> blacks;  // ids of every blocked player
    Refs<DBUserFriend> friends;
};
VELKOR_MESSAGE(MsgResumeFriend, targetId, blacks, friends)

// ---- guild ----

// One page of the alliances a player may join.
struct MsgGetGuilds {
    VELKOR_MESSAGE_HEAD("guild", "MsgGetGuilds")
    int page{};  // from 0
    Refs<DBGuild> guilds;
    Ref<DBSetupGuild> setup;
    int noCondition{};  // 1 while the list's condition check box is ticked, else 0
};
VELKOR_MESSAGE(MsgGetGuilds, page, guilds, setup, noCondition)

// Finds alliances by name.
struct MsgSearchGuilds {
    VELKOR_MESSAGE_HEAD("guild", "MsgSearchGuilds")
    Text name;
    Refs<DBGuild> guilds;
    Ref<DBSetupGuild> setup;
};
VELKOR_MESSAGE(MsgSearchGuilds, name, guilds, setup)

// Founds an alliance.
struct MsgCreateGuild {
    VELKOR_MESSAGE_HEAD("guild", "MsgCreateGuild")
    Text guildName;
    int guildId{};  // the new alliance
    Text desc;
};
VELKOR_MESSAGE(MsgCreateGuild, guildName, guildId, desc)

// Applies to an alliance; pushed to the player once admitted.
struct MsgJoinGuild {
    VELKOR_MESSAGE_HEAD("guild", "MsgJoinGuild")
    int guildId{};
    Text name;  // push: the alliance's name
};
VELKOR_MESSAGE(MsgJoinGuild, guildId, name)

// Joins any alliance that takes the player at once.
struct MsgFastJoinGuild {
    VELKOR_MESSAGE_HEAD("guild", "MsgFastJoinGuild")
    int guildId{};  // the alliance joined
};
VELKOR_MESSAGE(MsgFastJoinGuild, guildId)

// The player's alliance: its record, log, members and boss counters.
struct MsgGetGuildInfo {
    VELKOR_MESSAGE_HEAD("guild", "MsgGetGuildInfo")
    Text guildName;
    Ref<DBUser> user;
    Ref<DBGuild> guild;
    Refs<DBGuildRecord> records;     // the alliance log
    Refs<DBGuildMember> guildUsers;  // members and applicants
    bool signed_{};                  // signed in today
    int bossTotalCount{};
    int bossFightCount{};
    Ref<DBSetupGuild> setup;
};
VELKOR_MESSAGE(MsgGetGuildInfo, guildName, user, guild, records, guildUsers, signed_, bossTotalCount,
               bossFightCount, setup)

// Signs in to the alliance for the day.
struct MsgGuildSign {
    VELKOR_MESSAGE_HEAD("guild", "MsgGuildSign")
    Ref<DBUser> user;
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgGuildSign, user, items)

// Changes the alliance's settings.
struct MsgModifyGuild {
    VELKOR_MESSAGE_HEAD("guild", "MsgModifyGuild")
    Ref<DBGuild> guild;  // the alliance with the edited settings
};
VELKOR_MESSAGE(MsgModifyGuild, guild)

// Admits an applicant.
struct MsgAgreeGuild {
    VELKOR_MESSAGE_HEAD("guild", "MsgAgreeGuild")
    int targetId{};
    int guildId{};  // never set
};
VELKOR_MESSAGE(MsgAgreeGuild, targetId, guildId)

// Turns an applicant away.
struct MsgRefuseGuild {
    VELKOR_MESSAGE_HEAD("guild", "MsgRefuseGuild")
    int targetId{};
};
VELKOR_MESSAGE(MsgRefuseGuild, targetId)

// Removes a member; also pushed to the member removed.
struct MsgKickOutGuild {
    VELKOR_MESSAGE_HEAD("guild", "MsgKickOutGuild")
    int targetId{};
};
VELKOR_MESSAGE(MsgKickOutGuild, targetId)

// Gives a member another rank.
struct MsgChangeGuildJob {
    VELKOR_MESSAGE_HEAD("guild", "MsgChangeGuildJob")
    int targetId{};
    int job{};  // a GuildJob
};
VELKOR_MESSAGE(MsgChangeGuildJob, targetId, job)

// Hands the leadership to a member.
struct MsgTransferGuild {
    VELKOR_MESSAGE_HEAD("guild", "MsgTransferGuild")
    int targetId{};
};
VELKOR_MESSAGE(MsgTransferGuild, targetId)

// Leaves the alliance.
struct MsgQuitGuild {
    VELKOR_MESSAGE_HEAD("guild", "MsgQuitGuild")
};
VELKOR_MESSAGE(MsgQuitGuild)

// Dissolves the alliance; also pushed to its members.
struct MsgDeleteGuild {
    VELKOR_MESSAGE_HEAD("guild", "MsgDeleteGuild")
};
VELKOR_MESSAGE(MsgDeleteGuild)

// Pushed with a notice about the alliance.
struct MsgGuildMsg {
    VELKOR_MESSAGE_HEAD("guild", "MsgGuildMsg")
    Text content;
};
VELKOR_MESSAGE(MsgGuildMsg, content)

// Starts the alliance boss fight.
struct MsgStartGuildBossFight {
    VELKOR_MESSAGE_HEAD("guild", "MsgStartGuildBossFight")
    Refs<DBUserHero> heros;
    Ref<DBUserHero> monster;  // the boss
};
VELKOR_MESSAGE(MsgStartGuildBossFight, heros, monster)

// Reports the alliance boss fight.
struct MsgEndGuildBossFight {
    VELKOR_MESSAGE_HEAD("guild", "MsgEndGuildBossFight")
    int damage{};
    Ref<DBUser> user;
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgEndGuildBossFight, damage, user, items)

}  // namespace scripts
