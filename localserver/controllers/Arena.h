#pragma once
// What the "pvp" controller offers the rest of the server: the arena rank of a new role.

#include <string>

namespace localserver {

class State;
struct SavedPlayer;

// Gives a player with a role but no arena rank the rank below everybody's, seeding the arena's
// own players first, so that the rank is in the player's record from the start rather than from
// the first arena visit. Does nothing to a player that has a rank or no role yet.
void GiveArenaRank(State& state, SavedPlayer& player, const std::string& now);

}  // namespace localserver
