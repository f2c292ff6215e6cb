#pragma once
// Plain rules about players, shared by the controllers.

#include <string>
#include <string_view>
#include <vector>

#include "localserver/ServerRecords.h"

namespace localserver {

class State;

// The player's record as the player receives it: whole, with the login token.
Ref<scripts::DBUser> OwnUser(const scripts::DBUser& user, std::string_view token);
// Another player's record as others see it: no token, phone, address or block list.
Ref<scripts::DBUser> PublicUser(const scripts::DBUser& user);
// The same, as every reply and push shows it: with the record of the player's alliance in
// guildData when the player is a member of one, the leader included (Social.cpp).
Ref<scripts::DBUser> Listed(State& state, const scripts::DBUser& user);
// The record of the alliance the player is a member of (applicants are not), or null.
Ref<scripts::DBGuild> GuildOf(State& state, const scripts::DBUser& user);

// The number of characters (not bytes) of a UTF-8 text.
std::size_t CharacterCount(std::string_view text);
// Digits, Latin letters and the CJK ideographs U+4E00 to U+9FA5, nothing else.
bool NickNameCharacters(std::string_view text);

// The progress of a task of TaskType `type` for the player: the lord's level, the tower, or the
// counter of that name that the controllers keep.
int TaskProgress(const SavedPlayer& player, int type);
// Adds to the player's counter of TaskType `type`.
void Count(SavedPlayer& player, int type, int amount = 1);

// The ids in the player's block list (DBUser.blacks, ids joined by ","), in the order blocked.
List<int> BlackIds(const scripts::DBUser& user);
void SetBlackIds(scripts::DBUser& user, const List<int>& ids);
bool Blocks(const scripts::DBUser& user, int otherId);

// The campaign progress as the profile shows it: the furthest normal round cleared.
std::string CampaignText(const SavedPlayer& player, const ServerRules& rules);
// The heroes in the player's line-up, by slot.
Refs<scripts::DBUserHero> LineUp(const SavedPlayer& player);
// How many achievements the player has claimed.
int AchievementCount(const SavedPlayer& player);

}  // namespace localserver
