#pragma once
// The rules of the hero pages, without nodes: the order of hero lists, the quoted training costs,
// the star-up materials, bonds, the red dots and the skill text. The pages call these and draw
// the result; the server decides every value and checks every cost again.

#include <string>
#include <vector>

#include "records/Records.h"

namespace scripts {

// The four orders of hero lists, shared by the hero page, its dismissal tab and the hero list
// panel through the preference "hero_sort_kind".
enum class HeroSort : int { 战力 = 0, 等级 = 1, 星级 = 2, 品质 = 3 };
inline constexpr const char* kHeroSortLabels[4] = {"战力", "等级", "星级", "品质"};
inline constexpr const char* kHeroSortKey = "hero_sort_kind";

// Line-up members first, by slot; then by the kind's key descending, ties by id descending
// (power has no tie-break). A strict weak order, for the sorts below.
bool HeroBefore(const DBUserHero& a, const DBUserHero& b, int kind);
// Sorts the list in place by that order; equal heroes keep their places.
void SortHeros(Refs<DBUserHero>& heros, int kind);

// The quoted costs of one step up from `level`.
int LevelUpMoney(const DBSetupHero& setup, int level);
int LevelUpExp(const DBSetupHero& setup, int level);
int SkillUpgradeMoney(const DBSetupHero& setup, int level);
// Copies of `star` − 1's entry of heroStarNeedHeroCount; 0 past the list.
int StarNeed(const DBSetupHero& setup, int star);

// The star-up materials of `hero` in `heros`: other heroes of the same role, outside the line-up,
// not above its star, scanned from the list's end to its start.
Refs<DBUserHero> StarCandidates(const Refs<DBUserHero>& heros, const DBUserHero& hero);

// The skill levels as numbers (an empty text gives none).
std::vector<int> SkillLevelList(const DBUserHero& hero);

// Whether every member of the bond is among the obtained roles (`value` of the actions).
bool BondActive(const DBRoleYoke& bond, const Refs<DBUserAction>& actions);
// The bonds whose members include the role, in table order.
Refs<DBRoleYoke> BondsOf(const Refs<DBRoleYoke>& bonds, int roleId);
// "name  kind<color=#3b8b80>+value%</color>" and the hint "name\n获得 a、b后自动激活".
std::string BondLine(const DBRoleYoke& bond);
std::string BondHint(const DBRoleYoke& bond, const Refs<DBUserAction>& actions);

// The one badge of a hero's quality (0..4), shared by every page that shows it; a quality
// outside that range shows the nearest badge rather than a missing picture.
std::string QualityBadge(int quality);

// Numbers as the pages write them: up to seven significant digits, no trailing zeros.
std::string General(double value);
// One decimal, as the value lines do.
std::string OneDecimal(double value);

// The skill's description with its value in place of {0}: "(att+gain)" once levels add to it,
// the gain being att × (pct − att) / 100.
std::string SkillText(const DBSkill& skill, int level, float levelAddRate);

// What the player holds for the red dots.
struct Purse {
    std::int64_t money{};
    std::int64_t heroExp{};
    int playerLevel{};
    int stones{};
};
bool LevelUpReady(const DBSetupHero& setup, const Purse& purse, const DBUserHero& hero);
bool SkillReady(const DBSetupHero& setup, const Purse& purse, const DBUserHero& hero);
bool StarReady(const DBSetupHero& setup, const Refs<DBUserHero>& heros, const DBUserHero& hero);
bool HeroReady(const DBSetupHero& setup, const Purse& purse, const Refs<DBUserHero>& heros,
               const DBUserHero& hero);

// The dismissal quick fill: the heroes outside the line-up, not queued, of a checked quality
// (boxes for qualities 0 to 3; quality 4 never), in list order.
Refs<DBUserHero> QuickFill(const Refs<DBUserHero>& heros, const bool (&checked)[4]);

// The summon page's countdown labels and ticket needs.
struct CallLabels {
    std::string normal1, normal10, rich1, rich10, normalInfo, richInfo;
    bool normalHint{}, richHint{};
};
CallLabels CallTexts(std::int64_t normalLessTime, std::int64_t richLessTime, int normalTodayCount,
                     int normalFreeCount);
// Tickets a summon of `count` needs when a free draw is due (`lessTime` 0).
int TicketsNeeded(int count, std::int64_t lessTime);

}  // namespace scripts
