#pragma once
// Plain rules about players, shared by the controllers.

#include <string>
#include <string_view>

#include "localserver/ServerRecords.h"

namespace localserver {

// The player's record as the player receives it: whole, with the login token.
Ref<scripts::DBUser> OwnUser(const scripts::DBUser& user, std::string_view token);
// Another player's record as others see it: no token, phone or address.
Ref<scripts::DBUser> PublicUser(const scripts::DBUser& user);

// The number of characters (not bytes) of a UTF-8 text.
std::size_t CharacterCount(std::string_view text);
// Digits, Latin letters and the CJK ideographs U+4E00 to U+9FA5, nothing else.
bool NickNameCharacters(std::string_view text);

// The progress of a task of TaskType `type` for the player: the lord's level, the tower, or the
// counter of that name that the controllers keep.
int TaskProgress(const SavedPlayer& player, int type);
// Adds to the player's counter of TaskType `type`.
void Count(SavedPlayer& player, int type, int amount = 1);

}  // namespace localserver
