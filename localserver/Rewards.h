#pragma once
// Paying rewards. Reward entries (DBItem) and props (DBProp) come from the tables, already linked
// to their templates. The four currencies go onto the player's record, lord experience with its
// level-ups; every other prop goes into the bag; equipment pieces and heroes become owned records.
// Tables checks that every entry a table offers can be paid here.
//
// Every function here changes the player in place and gives the drops that the reward pop-up
// shows; a handler that refuses afterwards has the change undone by the state.

#include <cstdint>

#include "localserver/ServerRecords.h"

namespace localserver {

class State;

// True for the props this server can give: the currencies and the bag's kinds.
bool Payable(const scripts::DBProp& prop);
// True for an entry of a payable prop with a sound count range.
bool Payable(const scripts::DBItem& item);
// True for an entry of an equipment template (linked in equipData) with a sound count range; each
// one counted is a new piece of the entry's quality.
bool PayableEquip(const scripts::DBItem& item);

// Gives `count` (at least 1) of a payable `prop` and returns the drop.
scripts::DropItem GiveProp(State& state, SavedPlayer& player, const scripts::DBProp& prop, int count);

// Gives every entry, each with a count drawn from minCount to maxCount (minCount alone when
// maxCount is not above it). An equipment entry gives that many pieces, one drop each.
Refs<scripts::DropItem> GiveItems(State& state, SavedPlayer& player, const Refs<scripts::DBItem>& items);

// Gives a new hero of the role, outside the line-up, counted for the tasks of gaining heroes; null,
// changing nothing, when the tables have no such role.
Ref<scripts::DropItem> GiveHero(State& state, SavedPlayer& player, int roleId);

// Adds lord experience, raising the level while the experience covers it, up to
// ServerRules.lordMaxLevel.
void AddLordExp(State& state, scripts::DBUser& user, std::int64_t amount);

// The bag's count of one prop template.
int BagCount(const SavedPlayer& player, int propId);
// Takes `count` of a bag prop; false, taking nothing, when the bag holds fewer. An entry that
// reaches 0 leaves the bag.
bool TakeProp(SavedPlayer& player, int propId, int count);

}  // namespace localserver
