#pragma once
// Heroes as fights and the hero pages use them: made from a role template, grown by level and star,
// and dressed by the pieces they wear. Every fighter the server sends, the player's or an enemy, is
// made here, so that its fight values follow one rule.
//
// Values: attack, defence and hit points grow from the role's own by the hero tuning's
// heroLevelAddRate per level above 1 and heroStarAddRate per star above 1, each compounded and
// rounded like the client's costs (GetPercentAddValue). Critical chance and damage, speed, hit and
// dodge are the role's. Then every worn piece adds its values, a suit adds its bonuses for 2, 4 and
// 6 worn pieces (percent of the grown value for attack, defence and hit points, points for the
// rest) and each complete bond of the hero's adds its percent.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localserver/ServerRecords.h"
#include "localserver/Tables.h"

namespace localserver {

class State;

// `value` × (1 + `percent` / 100) to the power `count`, the factor in single precision, the rest in
// double, rounded to the nearest integer with halves to even; saturates at the int range.
int GetPercentAddValue(int value, float percent, int count);
// The comma list as numbers, or nothing when an entry is not a number above 0. Empty text is an
// empty list.
std::optional<std::vector<int>> ParseIds(std::string_view text);
// The entry `index` of a comma list of numbers, or `otherwise` when there is none.
int ListEntry(std::string_view text, int index, int otherwise = 0);

// Silver and hero experience for one level up from `level`, silver for one skill level up from
// `skillLevel`: the client's quotes.
int LevelUpMoney(const scripts::DBSetupHero& setup, int level);
int LevelUpExp(const scripts::DBSetupHero& setup, int level);
int SkillMoney(const scripts::DBSetupHero& setup, int skillLevel);

// A complete hero of the role, or null when there is no such role: state 1, no id, owner or slot,
// skill levels all 1, no pieces, values and power computed. `level` and `star` are clamped to
// 1 and above, `star` to 6 at most.
Ref<scripts::DBUserHero> MakeHero(const Tables& tables, int roleId, int level, int star);

// Recomputes the hero's fight values and power from its role, level, star and `equipList`, with the
// bonds whose members are all among `obtainedRoles` (pass none for no bonds).
void RefreshHero(const Tables& tables, scripts::DBUserHero& hero, const std::vector<int>& obtainedRoles = {});
// The same, with the bonds the player has completed.
void RefreshHero(const Tables& tables, const SavedPlayer& player, scripts::DBUserHero& hero);
// The power of one hero from its current values.
int HeroPower(const scripts::DBUserHero& hero);

// The skill levels as numbers, one per skill of the role (missing entries read as 1).
std::vector<int> SkillLevels(const scripts::DBUserHero& hero);
void SetSkillLevels(scripts::DBUserHero& hero, const std::vector<int>& levels);

// The role ids the player has obtained (UserAction 获得武将), in the order obtained.
std::vector<int> ObtainedRoles(const SavedPlayer& player);
// The player's hero with this id, or null.
Ref<scripts::DBUserHero> FindHero(const SavedPlayer& player, int heroId);
// The sum of the line-up's powers; also stored as the player's fightPower by AddHero and Refresh.
int LineUpPower(const SavedPlayer& player);

// Gives the player a new hero of the role, at level 1 and star `star`, outside the line-up:
// a fresh id, `isNew` 1 when the role was not obtained before (and records it as obtained).
// Null when there is no such role.
Ref<scripts::DBUserHero> AddHero(State& state, SavedPlayer& player, int roleId, int star = 1);
// The one hero a new role starts with, in slot 1; does nothing when the player has heroes.
void GiveStartingHero(State& state, SavedPlayer& player);
// The heroes of Veteran.json, for a veteran's new role; then the starting hero when it gave none.
void GiveVeteranHeroes(State& state, SavedPlayer& player);
// Recomputes every hero of the player and the player's fightPower.
void RefreshHeroes(const Tables& tables, SavedPlayer& player);

// The role a new player starts with.
inline constexpr int kStartingRole = 11;
// The hero that the first premium summon gives.
inline constexpr int kFirstCallRole = 7;

}  // namespace localserver
