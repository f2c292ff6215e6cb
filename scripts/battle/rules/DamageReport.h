#pragma once
// The damage tally of one fight and the small reckonings of its outcome, without nodes: the fight
// page fills the tally from EventHeroDamage and counts the stars; the result page shows both.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/rules/FightTerms.h"
#include "records/Records.h"

namespace scripts {

struct DamageDetail {
    battle::RoleGroup group = battle::RoleGroup::友方;  // the dealer's side
    float damage = 0;                                   // absolute damage dealt so far
    Ref<DBUserHero> hero;                               // the dealer's record
};

struct DamageReport {
    float heroTotalDamage = 0;         // all damage dealt by the player's side
    float EnemyTotalDamage = 0;        // all damage dealt by the enemy side
    std::vector<DamageDetail> detail;  // one line per dealer, in order of first damage

    // Adds the absolute amount to the dealer's line, found by side, hero id and slot together,
    // or appends one; and to the side's total. An amount of 0 only makes sure the line exists.
    void Add(battle::RoleGroup group, const Ref<DBUserHero>& hero, float amount);
};

namespace battle {

// Stars of a won campaign round: 1, one more when at most `roundHeroDie` heroes fell, one more
// when the fight took at most `roundFinishTime` seconds.
int CountStars(int heroes, int alive, int roundHeroDie, int time, int roundFinishTime);

// The integer a reply reports for a float amount: nearest, halves to even, saturated.
int ReportedDamage(float amount);

// The integer shown for a float amount: nearest, halves to even, saturated; 0 for no number.
std::int64_t ShownAmount(double amount);

// The boss panel's text: the boss's HP and its full HP as integers (nearest, halves to even) and
// the share left with two decimals, as "812/1000(81.25%)". A full HP of 0 or less reads 0%.
std::string BossHpText(float hp, float full);

// The picture of the money trial's pile, 0 to 5, when a coin lands `time` seconds into a trial of
// `limit` seconds: six steps over the trial, the last one kept to its end. A trial without a
// length shows the full pile.
int MoneyPile(int time, int limit);

// The merchant's next goal in the money trial, in world units, from two rolls: r1 in
// [0, canvasWidth - 101), r2 in [0, 250). Both terms are in canvas units, so it stays on screen at
// any window size.
glm::vec2 MerchantTarget(float canvasWidth, int r1, int r2);

}  // namespace battle
}  // namespace scripts
