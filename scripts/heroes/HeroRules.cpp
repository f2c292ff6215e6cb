/*
 * Holds the rules of the hero pages as functions without state: the order of the hero list,
 * upgrade costs, bonds, display texts and the tests for what is ready. Everything comes in as
 * arguments and nothing passed in is changed, except the list that SortHeros orders. The readiness
 * tests build on the cost functions and on StarCandidates, so a change to a cost also moves the
 * hints that depend on it. Lists such as skill levels and star needs are stored as text and parsed
 * anew on each call.
 */
#include "heroes/HeroRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "framework/UniHelper.h"

namespace scripts {

bool HeroBefore(const DBUserHero& a, const DBUserHero& b, int kind) {
    // The position decides before any chosen sort. Two placed heroes go by ascending position, 1
    // before 2; when one of them has position 0, the larger value wins, so placed heroes come
    // before the rest.
    if (a.pos != b.pos) {
        if (a.pos > 0 && b.pos > 0) return a.pos < b.pos;
        return a.pos > b.pos;
    }
    // A hero without role data counts as quality 0 instead of being read through a null pointer.
    auto quality = [](const DBUserHero& h) { return h.roleData ? h.roleData->quality : 0; };
    switch (static_cast<HeroSort>(kind)) {
        case HeroSort::等级:
            // Higher values come first, and equal ones are settled by the higher id, which keeps
            // the order the same from one sort to the next.
            if (a.level != b.level) return a.level > b.level;
            return a.id > b.id;
        case HeroSort::星级:
            if (a.star != b.star) return a.star > b.star;
            return a.id > b.id;
        case HeroSort::品质:
            if (quality(a) != quality(b)) return quality(a) > quality(b);
            return a.id > b.id;
        default:
            return a.fightPower > b.fightPower;
    }
}

void SortHeros(Refs<DBUserHero>& heros, int kind) {
    std::stable_sort(heros.begin(), heros.end(), [kind](const Ref<DBUserHero>& a, const Ref<DBUserHero>& b) {
        // Null entries go behind all heroes. Two nulls count as equal, as a strict ordering
        // demands. The stable sort also keeps heroes of equal fight power in their earlier order.
        if (!a || !b) return static_cast<bool>(a) && !b;
        return HeroBefore(*a, *b, kind);
    });
}

int LevelUpMoney(const DBSetupHero& setup, int level) {
    return UniHelper::GetPercentAddValue(setup.heroLevelUpMoney, setup.heroLevelUpMoneyRate, level);
}
int LevelUpExp(const DBSetupHero& setup, int level) {
    return UniHelper::GetPercentAddValue(setup.heroLevelUpExp, setup.heroLevelUpExpRate, level);
}
int SkillUpgradeMoney(const DBSetupHero& setup, int level) {
    return UniHelper::GetPercentAddValue(setup.heroSkillMoney, setup.heroSkillMoneyRate, level);
}
// The setup text lists the need per star, beginning with star 1: with "1,2,3" as its numbers, star
// 2 reads index 1 and needs 2. A star outside the list gives 0.
int StarNeed(const DBSetupHero& setup, int star) {
    std::vector<int> need = UniHelper::GetIntList(setup.heroStarNeedHeroCount.str());
    int index = star - 1;
    return index >= 0 && index < static_cast<int>(need.size()) ? need[index] : 0;
}

// Finds the heroes that can be used up to raise `hero`: the same role, not placed, and no higher
// star than its own. The hero itself is left out by address and also by id, in case the list holds
// another copy of it.
Refs<DBUserHero> StarCandidates(const Refs<DBUserHero>& heros, const DBUserHero& hero) {
    Refs<DBUserHero> found;
    found.SetEmpty();
    int role = hero.roleData ? hero.roleData->id : hero.roleId;
    // Walks from the back, so the result is in the reverse order of the list and the heroes sorted
    // last are offered first.
    for (auto it = heros.end(); it != heros.begin();) {
        const Ref<DBUserHero>& h = *--it;
        if (!h || h.get() == &hero || h->id == hero.id) continue;
        int other = h->roleData ? h->roleData->id : h->roleId;
        if (other == role && h->pos == 0 && h->star <= hero.star) found.push_back(h);
    }
    return found;
}

std::vector<int> SkillLevelList(const DBUserHero& hero) {
    return UniHelper::GetIntList(hero.skillLevels.str());
}

// Each role of the bond must appear as the value of some action, and the first one not found
// settles the answer. Null roles are passed over. BondHint uses the same test to colour the names.
bool BondActive(const DBRoleYoke& bond, const Refs<DBUserAction>& actions) {
    for (const auto& role : bond.roleList) {
        if (!role) continue;
        bool owned = std::any_of(actions.begin(), actions.end(),
                                 [&](const auto& a) { return a && a->value == role->id; });
        if (!owned) return false;
    }
    return true;
}

Refs<DBRoleYoke> BondsOf(const Refs<DBRoleYoke>& bonds, int roleId) {
    Refs<DBRoleYoke> mine;
    mine.SetEmpty();
    for (const auto& bond : bonds) {
        if (!bond) continue;
        std::vector<int> ids = UniHelper::GetIntList(bond->roleIds.str());
        if (std::find(ids.begin(), ids.end(), roleId) != ids.end()) mine.push_back(bond);
    }
    return mine;
}

namespace {
constexpr const char* kBondKinds[] = {"攻击", "防御",   "生命", "暴击", "暴伤",
                                      "攻速", "全属性", "命中", "闪避"};
}

std::string BondLine(const DBRoleYoke& bond) {
    // The bound 9 is the length of kBondKinds and must grow with it. A kind outside the table
    // gives an empty label, not a read past its end.
    std::string kind = bond.kind >= 0 && bond.kind < 9 ? kBondKinds[bond.kind] : "";
    return fmt::format("{}  {}<color=#3b8b80>+{}%</color>", bond.name.str(), kind, General(bond.value));
}

std::string BondHint(const DBRoleYoke& bond, const Refs<DBUserAction>& actions) {
    std::string members;
    for (const auto& role : bond.roleList) {
        if (!role) continue;
        bool owned = std::any_of(actions.begin(), actions.end(),
                                 [&](const auto& a) { return a && a->value == role->id; });
        if (!members.empty()) members += "、";
        members += fmt::format("<color=#{}>{}</color>", owned ? "ffffff" : "9a9a9a", role->name.str());
    }
    return fmt::format("{}\n获得 {}后自动激活", bond.name.str(), members);
}

// Seven significant digits without trailing zeros: 12.0 gives "12" and 0.5 gives "0.5". From ten
// million on the text turns to exponent form. Negative zero would print as "-0" and is mapped to
// "0".
std::string General(double value) {
    std::string text = fmt::format("{:.7g}", value);
    return text == "-0" ? "0" : text;
}

std::string QualityBadge(int quality) {
    // Clamped to the badges 0 to 4, so quality 7 shows badge 4 and -1 shows badge 0.
    return fmt::format("imgs/common/quality{}", std::clamp(quality, 0, 4));
}

std::string OneDecimal(double value) {
    return fmt::format("{:.1f}", value);
}

std::string SkillText(const DBSkill& skill, int level, float levelAddRate) {
    float att = skill.att;
    // Level 1 is the base, and each further level adds `levelAddRate` percent of it: att 100 at
    // level 3 with rate 10 gives 100 + 2 * 100 * 10 / 100 = 120. The text then shows the base plus
    // GetPercent(100, 20); without a gain it shows the base alone.
    float pct = att + static_cast<float>(level - 1) * att * levelAddRate / 100;
    std::string value =
        pct - att > 0 ? fmt::format("({}+{})", General(att), General(UniHelper::GetPercent(att, pct - att)))
                      : General(att);
    std::string des = skill.des.str();
    std::size_t at = des.find("{0}");
    // Only the first "{0}" is filled in, and its three characters are replaced. A description
    // without one stays as it is.
    if (at != std::string::npos) des.replace(at, 3, value);
    return fmt::format("<color=#604851>{}</color>  {}", skill.name.str(), des);
}

// The hero must be strictly below the player's level: at 10 against 10 it is not ready, however
// much money and experience there is. Both costs are taken at the hero's current level.
bool LevelUpReady(const DBSetupHero& setup, const Purse& purse, const DBUserHero& hero) {
    return hero.level < purse.playerLevel && purse.money >= LevelUpMoney(setup, hero.level) &&
           purse.heroExp >= LevelUpExp(setup, hero.level);
}

bool SkillReady(const DBSetupHero& setup, const Purse& purse, const DBUserHero& hero) {
    if (purse.stones <= 0) return false;
    std::vector<int> levels = SkillLevelList(hero);
    // Only the first two skills count. Each is tested by itself, with its own level and cost, so
    // one affordable skill below the hero's level is enough.
    for (std::size_t i = 0; i < levels.size() && i < 2; ++i)
        if (levels[i] < hero.level && purse.money >= SkillUpgradeMoney(setup, levels[i])) return true;
    return false;
}

bool StarReady(const DBSetupHero& setup, const Refs<DBUserHero>& heros, const DBUserHero& hero) {
    if (hero.star > 5) return false;
    return static_cast<int>(StarCandidates(heros, hero).size()) >= StarNeed(setup, hero.star);
}

bool HeroReady(const DBSetupHero& setup, const Purse& purse, const Refs<DBUserHero>& heros,
               const DBUserHero& hero) {
    return LevelUpReady(setup, purse, hero) || SkillReady(setup, purse, hero) ||
           StarReady(setup, heros, hero);
}

Refs<DBUserHero> QuickFill(const Refs<DBUserHero>& heros, const bool (&checked)[4]) {
    Refs<DBUserHero> picked;
    picked.SetEmpty();
    for (const auto& h : heros) {
        if (!h || h->pos != 0 || h->state != 1 || !h->roleData) continue;
        int q = h->roleData->quality;
        // The range test must come before the lookup, since `checked` has just four entries, for
        // qualities 0 to 3. Higher qualities are never picked.
        if (q >= 0 && q <= 3 && checked[q]) picked.push_back(h);
    }
    return picked;
}

CallLabels CallTexts(std::int64_t normalLessTime, std::int64_t richLessTime, int normalTodayCount,
                     int normalFreeCount) {
    CallLabels l;
    // A normal call is free only when the wait is over and free calls are left today. With no wait
    // but a count of 0, the labels stay "X1" and "x10".
    bool normalFree = normalLessTime == 0 && normalTodayCount > 0;
    l.normal1 = normalFree ? "免费" : "X1";
    l.rich1 = richLessTime != 0 ? "x1" : "免费";
    l.normal10 = normalFree ? "x9" : "x10";
    l.rich10 = richLessTime == 0 ? "x9" : "x10";
    // The countdown is shown only while a free call is still to come today. With a count of 0 the
    // line shows the count, such as 0/5, even if time is left.
    l.normalInfo = normalLessTime != 0 && normalTodayCount != 0
                       ? UniHelper::FormatTime(normalLessTime, true) + "后免费"
                       : fmt::format("免费次数{}/{}", normalTodayCount, normalFreeCount);
    l.richInfo = richLessTime != 0 ? UniHelper::FormatTime(richLessTime, true) + "后免费" : "免费次数1/1";
    l.normalHint = normalFree;
    l.richHint = richLessTime == 0;
    return l;
}

// A free call covers one of the `count`, so ten calls need 9 tickets when the wait is 0 and 10
// otherwise. It looks only at the time, not at a daily count.
int TicketsNeeded(int count, std::int64_t lessTime) {
    return lessTime == 0 ? count - 1 : count;
}

}  // namespace scripts
