#pragma once
// Rules shared by the friend, mail and alliance controllers and by the residents (SocialRecords.h):
// where the sections live, the one-time seeding, friend links, alliances and mails.
//
// Every handler of those controllers calls Prepare first: the residents and their alliances are
// made the first time any player touches them, and each player's first mails (a veteran's friends
// and alliance too) the first time that player does. Seeding inside a request is undone with a
// refusal like any other change, and simply happens again on the next request.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "localserver/ServerRecords.h"

namespace localserver {

class State;
class Call;

// The length of a UTF-8 text in UTF-16 units, as the client counts it.
std::size_t Utf16Length(std::string_view text);

// The sections, made when missing.
SharedSocial& Shared(State& state);
SavedSocial& Social(SavedPlayer& player);

void Prepare(Call& call);
void SeedServer(State& state);
void SeedPlayer(State& state, SavedPlayer& player);

bool IsResident(State& state, int userId);

// ----- friends -------------------------------------------------------------------------------

// The link in `player`'s list naming `otherId`, or null.
scripts::DBUserFriend* LinkTo(SavedPlayer& player, int otherId);
int FriendCount(const SavedPlayer& player);
// Every link of the player as the friend page reads it: requests (0), friends (1) and the blocked (2),
// each with the other player's record.
Refs<scripts::DBUserFriend> FriendList(State& state, SavedPlayer& player);
// A request from `from` waiting in `to`'s list (none when one is there or they are friends).
void AddRequest(State& state, SavedPlayer& from, SavedPlayer& to);
// Both become friends; any request between them is used up.
void MakeFriends(State& state, SavedPlayer& a, SavedPlayer& b);
// Removes every link between the two, both ways.
void DropLinks(SavedPlayer& a, SavedPlayer& b);

// ----- alliances -----------------------------------------------------------------------------

SavedGuild* GuildById(State& state, int guildId);
SavedGuild* GuildByName(State& state, std::string_view name);
// The entry of `userId` (applicants included), or null.
scripts::DBGuildMember* MemberOf(SavedGuild& guild, int userId);
// The player's job in the alliance: 0 an applicant, 1 to 4 a member, -1 neither.
int JobIn(SavedGuild& guild, int userId);
int MemberCount(const SavedGuild& guild);
// Capacity and next level's experience from the level (a full seeded alliance keeps its capacity).
void Refresh(State& state, SavedGuild& guild);
void AddRecord(State& state, SavedGuild& guild, std::string content);
void AddGuildExp(State& state, SavedGuild& guild, std::int64_t amount);
// Makes the player a member with `job` (an applicant entry becomes the member) and the alliance theirs;
// drops the player's applications elsewhere.
void Admit(State& state, SavedGuild& guild, SavedPlayer& player, int job);
// Takes the player out of the alliance (member or applicant).
void Remove(State& state, SavedGuild& guild, int userId);
// A new alliance led by `leader`.
SavedGuild& Found(State& state, SavedPlayer& leader, std::string name, std::string des);
// Whether the player meets the alliance's conditions; `why` says which does not.
bool MeetsConditions(const SavedGuild& guild, const scripts::DBUser& user, std::string* why);
// The hours of the quit wait still running for the player, rounded up; 0 when none.
int QuitWaitHours(State& state, const scripts::DBUser& user, std::int64_t now);

// ----- mail ----------------------------------------------------------------------------------

// A mail of a table row: its attachments become the itemInfo text ("" for none).
Ref<scripts::DBUserMail> MakeMail(State& state, const MailRow& row, std::int64_t now);
// The reward entries of a mail's itemInfo; empty for none or unreadable text.
Refs<scripts::DBItem> MailItems(const scripts::DBUserMail& mail);

// ----- red dots ------------------------------------------------------------------------------

// A friend request or an unread mail waits.
bool SocialHint(Call& call);
// The alliance's sign-in or a boss attempt is left, or (for officers) an applicant waits.
bool GuildHint(Call& call);

}  // namespace localserver
