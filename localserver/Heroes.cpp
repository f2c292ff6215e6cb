/*
 * Computes what a hero is worth and hands heroes to players. Fight values are rebuilt from the
 * role template at every refresh: growth by level and star, then worn pieces, suit bonuses and
 * bonds, and last the power. Bonds depend on the roles a player has ever obtained, which AddHero
 * records in the player's action log and ObtainedRoles reads back. After a change to a level, a
 * slot or the obtained roles, RefreshHeroes must run so that the heroes' values and the player's
 * fightPower agree again.
 */
#include "localserver/Heroes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "records/Enums.h"

namespace localserver {
namespace {

using scripts::DBUserHero;

// AddHero writes this action code and ObtainedRoles searches for it, so both must use the same
// one.
constexpr int kObtained = static_cast<int>(scripts::UserAction::获得武将);

// Half-even rounding of a double into the int range.
int RoundEven(double value) {
    // NaN is the one value unequal to itself; it becomes 0, since it has no int to convert to.
    if (!(value == value)) return 0;
    double rounded = std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
    // Values beyond the int range stop at its ends, because casting such a double to int is
    // undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// The eight values by the suit and bond kinds' numbering.
struct Values {
    // Kept in double so that bonuses add up without rounding until RefreshHero writes them back.
    double att{}, def{}, hp{}, cirt{}, cirtDamage{}, speed{}, hit{}, dodge{};
};

using Stat = double Values::*;

// A suit bonus type: the value it raises, by a percent of the grown value or by points.
struct SuitBonus {
    Stat stat;
    bool percent;
};
// Type 0 attack, 1 defence, 2 hit points (percent of the grown values), 3 critical, 4 critical
// damage, 5 speed, 6 hit, 7 dodge (points).
constexpr SuitBonus kSuitBonuses[] = {
    {&Values::att, true},         {&Values::def, true},    {&Values::hp, true},   {&Values::cirt, false},
    {&Values::cirtDamage, false}, {&Values::speed, false}, {&Values::hit, false}, {&Values::dodge, false},
};

// Percentages are taken from `grown`, not from the running total, so bonuses add and never
// compound: with a grown attack of 200, two bonuses of 10 percent give 20 each, whatever the
// pieces added. An unknown type adds nothing.
void AddSuitBonus(Values& v, const Values& grown, int type, double value) {
    if (type < 0 || type >= static_cast<int>(std::size(kSuitBonuses))) return;
    const SuitBonus& bonus = kSuitBonuses[type];
    v.*bonus.stat += bonus.percent ? grown.*bonus.stat * value / 100 : value;
}

// The values a bond kind raises, each by a percent of its grown value: kind 0 attack, 1 defence,
// 2 hit points, 3 critical, 4 critical damage, 5 speed, 6 all three main values, 7 hit, 8 dodge.
constexpr std::array<Stat, 3> kBondStats[] = {
    {&Values::att},
    {&Values::def},
    {&Values::hp},
    {&Values::cirt},
    {&Values::cirtDamage},
    {&Values::speed},
    {&Values::att, &Values::def, &Values::hp},
    {&Values::hit},
    {&Values::dodge},
};

// Kinds that raise fewer than three values leave null member pointers in the rest of their row,
// which the loop must skip. An unknown kind adds nothing.
void AddBondBonus(Values& v, const Values& grown, int kind, double value) {
    if (kind < 0 || kind >= static_cast<int>(std::size(kBondStats))) return;
    double f = value / 100;
    for (Stat stat : kBondStats[kind])
        if (stat) v.*stat += grown.*stat * f;
}

}  // namespace

// The factor is single precision but the power is taken in double; changing either can shift a
// result that lies near a half. A value of 5 at 50 percent once is 7.5 and gives 8, while 3 gives
// 4.5 and so 4. A count of 0 returns the value unchanged.
int GetPercentAddValue(int value, float percent, int count) {
    const float factor = 1 + percent / 100;
    return RoundEven(static_cast<double>(value) * std::pow(static_cast<double>(factor), count));
}

// Strict where ListEntry is lenient: one bad entry rejects the whole text. "1, 2" gives 1 and 2,
// while "1,,2", "1," and "0" give nullopt. Empty text is a valid empty list, and duplicates are
// kept.
std::optional<std::vector<int>> ParseIds(std::string_view text) {
    std::vector<int> ids;
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view entry = text.substr(0, comma);
        while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
        int id = 0;
        auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), id);
        if (ec != std::errc() || end != entry.data() + entry.size() || id <= 0) return std::nullopt;
        ids.push_back(id);
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
        if (text.empty()) return std::nullopt;  // a trailing comma
    }
    return ids;
}

// Reads one entry without judging the others: in "3,5" index 1 gives 5 and index 2 gives
// `otherwise`, as does a negative index. Spaces are not trimmed, so an entry containing one also
// gives `otherwise`.
int ListEntry(std::string_view text, int index, int otherwise) {
    for (int i = 0; index >= 0; ++i) {
        std::size_t comma = text.find(',');
        if (i == index) {
            std::string_view entry = text.substr(0, comma);
            int value = 0;
            auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
            return ec == std::errc() && end == entry.data() + entry.size() ? value : otherwise;
        }
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    return otherwise;
}

// The level itself is the exponent, so level 1 already pays one step of the rate: a base of 100 at
// 10 percent costs 110 there and 121 at level 2.
int LevelUpMoney(const scripts::DBSetupHero& setup, int level) {
    return GetPercentAddValue(setup.heroLevelUpMoney, setup.heroLevelUpMoneyRate, level);
}

int LevelUpExp(const scripts::DBSetupHero& setup, int level) {
    return GetPercentAddValue(setup.heroLevelUpExp, setup.heroLevelUpExpRate, level);
}

int SkillMoney(const scripts::DBSetupHero& setup, int skillLevel) {
    return GetPercentAddValue(setup.heroSkillMoney, setup.heroSkillMoneyRate, skillLevel);
}

// The result has one level for each skill of the role, whatever the text holds: "3" for a role
// with three skills gives 3, 1, 1. Surplus entries are dropped and values below 1 become 1.
// Without roleData the result is empty.
std::vector<int> SkillLevels(const DBUserHero& hero) {
    std::size_t count = hero.roleData ? hero.roleData->skillList.size() : 0;
    std::vector<int> levels(count, 1);
    for (std::size_t i = 0; i < count; ++i)
        levels[i] = std::max(1, ListEntry(hero.skillLevels.str(), static_cast<int>(i), 1));
    return levels;
}

void SetSkillLevels(DBUserHero& hero, const std::vector<int>& levels) {
    std::string text;
    for (int level : levels) {
        if (!text.empty()) text += ',';
        text += std::to_string(level);
    }
    hero.skillLevels = text;
}

// Reads the hero's finished values, so they must be set first. Attack 100, critical 50, critical
// damage 200, speed 0 and hit 100 make a strike of 150; hit points 500, defence 20 and dodge 0
// make a stand of 140; the power is 150 × 2 + 140 = 440.
int HeroPower(const DBUserHero& hero) {
    // Attack counts most, then what keeps a hero standing; critical hits, speed and the odds of
    // landing or dodging a blow scale the attack share.
    double strike = hero.att * (1 + hero.cirt / 100 * std::max(0.0f, hero.cirtDamage - 100) / 100) *
                    (1 + std::max(0.0f, hero.speed) / 100) * std::max(0.0f, hero.hit) / 100;
    double stand = hero.hp / 5.0 + hero.def * 2.0;
    stand *= 1 + std::max(0.0f, hero.dodge) / 100;
    return RoundEven(strike * 2 + stand);
}

// Starts from the template rather than the hero's old values, so repeated calls do not pile
// bonuses up. The pieces in equipList must be valued already, and linked to their templates for
// suits to count.
void RefreshHero(const Tables& tables, DBUserHero& hero, const std::vector<int>& obtainedRoles) {
    if (auto role = tables.Role(hero.roleId)) hero.roleData = role;
    // A role missing from the tables leaves the linked template in use; with neither, the hero
    // stays untouched.
    if (!hero.roleData) return;
    const scripts::DBRole& role = *hero.roleData;
    const scripts::DBSetupHero& setup = *tables.setup.setupHero;
    hero.level = std::max(1, hero.level);
    hero.star = std::clamp(hero.star, 1, 6);
    auto grow = [&](float base) {
        // Level growth is rounded before star growth is applied, so the order matters. A base of
        // 100 at level 3 with 10 percent gives 121, and star 2 with 20 percent then gives 145.
        // Level 1 and star 1 add nothing.
        int v = GetPercentAddValue(RoundEven(base), setup.heroLevelAddRate, hero.level - 1);
        return static_cast<double>(GetPercentAddValue(v, setup.heroStarAddRate, hero.star - 1));
    };
    // Attack, defence and hit points grow; the other five come from the template as they are.
    Values grown{grow(role.att),  grow(role.def), grow(role.hp), role.cirt,
                 role.cirtDamage, role.speed,     role.hit,      role.dodge};
    Values v = grown;

    // Counts worn pieces by suit id. The raw suit pointers stay valid because the pieces in
    // equipList hold the suits during this call.
    std::map<int, std::pair<const scripts::DBEquipSuit*, int>> suits;
    for (const auto& piece : hero.equipList) {
        if (!piece) continue;
        v.att += piece->att;
        v.def += piece->def;
        v.hp += piece->hp;
        v.cirt += piece->cirt;
        v.cirtDamage += piece->cirtDamage;
        v.speed += piece->speed;
        v.hit += piece->hit;
        v.dodge += piece->dodge;
        if (piece->equipData && piece->equipData->suitId > 0 && piece->equipData->suitData) {
            auto& entry = suits[piece->equipData->suitId];
            entry.first = piece->equipData->suitData.get();
            ++entry.second;
        }
    }
    for (const auto& [id, entry] : suits) {
        const auto& [suit, count] = entry;
        // The tiers stack: four pieces of a suit earn both the two-piece and the four-piece bonus.
        if (count >= 2) AddSuitBonus(v, grown, suit->eff2Type, suit->eff2Value);
        if (count >= 4) AddSuitBonus(v, grown, suit->eff4Type, suit->eff4Value);
        if (count >= 6) AddSuitBonus(v, grown, suit->eff6Type, suit->eff6Value);
    }
    if (!obtainedRoles.empty()) {
        for (const auto& bond : tables.yokes.yokes) {
            if (!bond) continue;
            // A malformed list becomes an empty one. The membership test below then skips the
            // bond; without it, all_of over no members would call the bond complete.
            auto members = ParseIds(bond->roleIds.str()).value_or(std::vector<int>{});
            if (std::find(members.begin(), members.end(), role.id) == members.end()) continue;
            // Members count once obtained, even if the player no longer has such a hero. This
            // hero's own role must be among them too.
            bool complete = std::all_of(members.begin(), members.end(), [&](int id) {
                return std::find(obtainedRoles.begin(), obtainedRoles.end(), id) != obtainedRoles.end();
            });
            if (complete) AddBondBonus(v, grown, bond->kind, bond->value);
        }
    }
    hero.att = static_cast<float>(RoundEven(v.att));
    hero.def = static_cast<float>(RoundEven(v.def));
    hero.hp = static_cast<float>(std::max(1, RoundEven(v.hp)));
    hero.cirt = static_cast<float>(v.cirt);
    hero.cirtDamage = static_cast<float>(v.cirtDamage);
    hero.speed = static_cast<float>(std::min(v.speed, 90.0));  // 100 would leave no pause between casts
    hero.hit = static_cast<float>(v.hit);
    hero.dodge = static_cast<float>(v.dodge);
    std::string ids;
    for (const auto& piece : hero.equipList) {
        if (!piece) continue;
        if (!ids.empty()) ids += ',';
        ids += std::to_string(piece->id);
    }
    hero.equipIds = ids;
    // Writes the levels back in full form, one for each skill, so a short or faulty text is made
    // regular.
    SetSkillLevels(hero, SkillLevels(hero));
    // Must come last among the values, since HeroPower reads the members assigned above.
    hero.fightPower = HeroPower(hero);
}

// Scans the action log on each call; for many heroes, RefreshHeroes gathers the roles once.
void RefreshHero(const Tables& tables, const SavedPlayer& player, DBUserHero& hero) {
    RefreshHero(tables, hero, ObtainedRoles(player));
}

// The hero has no id or owner yet and is in no player's list; AddHero sees to that. An unknown
// role gives null.
Ref<DBUserHero> MakeHero(const Tables& tables, int roleId, int level, int star) {
    auto role = tables.Role(roleId);
    if (!role) return nullptr;
    auto hero = std::make_shared<DBUserHero>();
    hero->roleId = roleId;
    hero->roleData = role;
    hero->level = std::max(1, level);
    hero->star = std::clamp(star, 1, 6);
    hero->equipList.SetEmpty();
    hero->equipIds = "";
    hero->skillLevels = "";
    hero->state = 1;
    RefreshHero(tables, *hero);
    return hero;
}

// Distinct role ids in the order first obtained. They come from the action log, not from
// player.heroes, so a role still counts after its hero is gone.
std::vector<int> ObtainedRoles(const SavedPlayer& player) {
    std::vector<int> ids;
    for (const auto& action : player.actions)
        if (action && action->action == kObtained &&
            std::find(ids.begin(), ids.end(), action->value) == ids.end())
            ids.push_back(action->value);
    return ids;
}

Ref<DBUserHero> FindHero(const SavedPlayer& player, int heroId) {
    return WithId(player.heroes, heroId);
}

// Adds the stored powers of heroes in a slot, so those must be fresh. The sum is 64-bit and stops
// at the int maximum instead of wrapping.
int LineUpPower(const SavedPlayer& player) {
    long long sum = 0;
    for (const auto& hero : player.heroes)
        if (hero && hero->pos > 0) sum += hero->fightPower;
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

Ref<DBUserHero> AddHero(State& state, SavedPlayer& player, int roleId, int star) {
    // Made first, so that an unknown role uses up no hero number and leaves the player unchanged.
    auto hero = MakeHero(state.tables(), roleId, 1, star);
    if (!hero) return nullptr;
    if (!player.hero) player.hero = std::make_shared<SavedHeroes>();
    int number = ++player.hero->lastHeroId;
    // Player 7's third hero gets 700003.
    hero->id = player.user->id * 100000 + number;
    hero->userId = player.user->id;
    hero->createTime = state.clock().Now();
    auto obtained = ObtainedRoles(player);
    if (std::find(obtained.begin(), obtained.end(), roleId) == obtained.end()) {
        hero->isNew = 1;
        auto action = std::make_shared<scripts::DBUserAction>();
        action->id = static_cast<int>(player.actions.size()) + 1;
        action->userId = player.user->id;
        action->action = kObtained;
        action->value = roleId;
        action->time = state.clock().NowText();
        action->memo = "";
        player.actions.push_back(action);
    }
    player.heroes.push_back(hero);
    // Runs after the action is logged, so a bond that this role completes already counts for the
    // new hero. The other heroes and the player's fightPower wait for RefreshHeroes.
    RefreshHero(state.tables(), player, *hero);
    return hero;
}

// Does nothing for a player who already has a hero.
void GiveStartingHero(State& state, SavedPlayer& player) {
    if (!player.heroes.empty()) return;
    auto hero = AddHero(state, player, kStartingRole);
    if (!hero) return;
    hero->pos = 1;
    hero->isNew = 0;
    // The slot must be set before this, because heroes outside the line-up add nothing to the
    // player's power.
    RefreshHeroes(state.tables(), player);
    // Enough to try the training at once: a few levels' hero experience and skill stones.
    const scripts::DBSetupHero& setup = *state.tables().setup.setupHero;
    std::int64_t exp = 0;
    for (int level = 1; level <= 3; ++level) exp += LevelUpExp(setup, level);
    // Tops up rather than adds: if the three levels cost 364, a player with 50 gets 364 and one
    // with 500 keeps 500. The stones below work alike, so 2 of a kind become 5.
    player.user->heroExp = std::max(player.user->heroExp, exp);
    for (const auto& prop : state.tables().props.props)
        if (prop && prop->kind == static_cast<int>(scripts::ItemKind::技能石) &&
            BagCount(player, prop->id) < 5)
            GiveProp(state, player, *prop, 5 - BagCount(player, prop->id));
}

void GiveVeteranHeroes(State& state, SavedPlayer& player) {
    // The table keeps the section as a bare JSON array; wrapping it in an object lets it be read
    // as a record.
    auto list = scripts::FromJson<VeteranHeroes>("{\"heroes\":" + state.tables().veteran.heroes.str() + "}");
    if (list) {
        for (const auto& ref : list->heroes) {
            if (!ref) continue;
            const VeteranHero& entry = *ref;
            // A count of 0 or less still gives one hero.
            for (int i = 0; i < std::max(1, entry.count); ++i) {
                auto hero = AddHero(state, player, entry.roleId, entry.star);
                if (!hero) continue;
                hero->isNew = 0;
                // Level, slot and skill levels change after AddHero has valued the hero, so its
                // values are stale until the RefreshHeroes at the end.
                hero->level = std::max(1, entry.level);
                if (i == 0) hero->pos = entry.pos;
                if (!entry.skillLevels.empty()) hero->skillLevels = entry.skillLevels;
            }
        }
    }
    // Covers a list that cannot be read, is empty or names no known role, so the player is not
    // left without a hero.
    if (player.heroes.empty()) GiveStartingHero(state, player);
    RefreshHeroes(state.tables(), player);
}

// The power is summed after the loop because LineUpPower reads the fightPower each refresh has
// just stored.
void RefreshHeroes(const Tables& tables, SavedPlayer& player) {
    auto obtained = ObtainedRoles(player);
    for (const auto& hero : player.heroes)
        if (hero) RefreshHero(tables, *hero, obtained);
    if (player.user) player.user->fightPower = LineUpPower(player);
}

}  // namespace localserver
