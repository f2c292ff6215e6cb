#pragma once
// Equipment as the server keeps it: the player's pieces, what one is worth, what strengthening
// costs, and the bag's strengthening stones. Shared by the equipment and prop controllers.
//
// A piece's eight values are its template's, grown by quality, star and strengthening level
// (DBSetupEquip's equipQualityAddRate per quality step, equipStarAddRate per star above 1 and
// equipStrongAddRate per level, each in percent); `oriFightPower` is the power before
// strengthening and `fightPower` the power with it. Costs grow as the client computes them:
// base × (1 + rate / 100) to the power of the level, the factor in single precision, rounded
// to the nearest integer with halves to even.

#include "localserver/ServerRecords.h"

namespace localserver {

class State;

// The prop template id of the strengthening stone (强化石).
inline constexpr int kStrongStonePropId = 8;

// Silver and stones that strengthening a piece from `level` to the next costs.
int StrongMoney(const scripts::DBSetupEquip& setup, int level);
int StrongStone(const scripts::DBSetupEquip& setup, int level);
// The pieces a star-up from `star` consumes; -1 for star 6 and for a star without an entry.
int StarNeed(const scripts::DBSetupEquip& setup, int star);

// The player's pieces, with the starting pieces given on first use (the veteran's under
// --veteran), and strengthening stones topped up to ten then. A piece whose wearer is no longer the player's
// (a hero consumed by a dismissal or a star-up) is free again.
Refs<scripts::DBUserEquip>& Equips(State& state, SavedPlayer& player);
// The player's piece with this id, or null.
Ref<scripts::DBUserEquip> FindEquip(State& state, SavedPlayer& player, int id);

// A new piece of a template, valued; not yet owned.
Ref<scripts::DBUserEquip> MakeEquip(State& state, const SavedPlayer& player, const scripts::DBEquip& equip,
                                    int quality, int star, int strong);
// Values the piece again from its template, quality, star and strengthening.
void Revalue(const State& state, scripts::DBUserEquip& piece);
// A copy with its template (and suit) linked, for a reply.
Ref<scripts::DBUserEquip> Linked(const State& state, const scripts::DBUserEquip& piece);
Refs<scripts::DBUserEquip> Linked(const State& state, const Refs<scripts::DBUserEquip>& pieces);

// Brings the hero's equipment members up to date (equipIds, equipList), then its fight values and
// power (Heroes.h) and the player's fightPower with them.
void RefreshHero(State& state, SavedPlayer& player, scripts::DBUserHero& hero);
// The hero as a reply carries it: refreshed, with its worn pieces linked.
Ref<scripts::DBUserHero> HeroReply(State& state, SavedPlayer& player, scripts::DBUserHero& hero);

// The bag's count of strengthening stones.
int StoneCount(const SavedPlayer& player);

// Ids joined by ","; false for anything but positive whole numbers. An empty text is no ids.
bool ParseIds(std::string_view text, List<int>& ids);

}  // namespace localserver
