/*
 * Answers the equipment page's questions from one list of owned pieces: which piece is best for a
 * slot, what an upgrade costs and whether it can be paid for. The red-dot checks are built from
 * the same small lookups the page uses for its actions: the worn piece is found first, then
 * compared with the free ones, where a heroId of 0 means free. Results depend on list order, so
 * sorting the list can change which of several equal pieces is chosen. The free functions below
 * need no such state; they sort lists, build panel texts and judge bag entries from their
 * arguments alone.
 */
#include "heroes/equip/EquipRules.h"
#include "heroes/equip/EquipNodes.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/UniHelper.h"

namespace scripts {

Ref<DBUserEquip> EquipRules::WornAt(int heroId, int pos) const {
    for (const auto& piece : equips_)
        if (piece && piece->heroId == heroId && piece->pos == pos) return piece;
    return nullptr;
}

// Because the search starts from currEquip, a full tie keeps it. With 100/120
// (oriFightPower/fightPower) worn, a free 100/120 changes nothing, a free 100/130 replaces it, and
// a free 90/200 does not.
Ref<DBUserEquip> EquipRules::GetHightPowerEquip(int pos, const Ref<DBUserEquip>& currEquip) const {
    Ref<DBUserEquip> best = currEquip;
    for (const auto& piece : equips_) {
        if (!piece || piece->heroId != 0 || piece->pos != pos) continue;
        if (!best || piece->oriFightPower > best->oriFightPower ||
            (piece->oriFightPower == best->oriFightPower && piece->fightPower > best->fightPower))
            best = piece;
    }
    return best;
}

bool EquipRules::CheckHighPowerEquip(int pos, const Ref<DBUserEquip>& equip) const {
    if (equip) {
        Ref<DBUserEquip> best = GetHightPowerEquip(pos, equip);
        // Stricter than the search above: a free piece that wins only on fightPower is returned as
        // best but gives no dot.
        return best != equip && equip->oriFightPower < best->oriFightPower;
    }
    for (const auto& piece : equips_)
        if (piece && piece->heroId == 0 && piece->pos == pos) return true;
    return false;
}

int EquipRules::GetStrongMoney(int level) const {
    return setup_ ? UniHelper::GetPercentAddValue(setup_->equipStrongMoney, setup_->equipStrongMoneyAddRate,
                                                  level)
                  : 0;
}

int EquipRules::GetStrongStone(int level) const {
    return setup_ ? UniHelper::GetPercentAddValue(setup_->equipStrongStone, setup_->equipStrongStoneAddRate,
                                                  level)
                  : 0;
}

int EquipRules::StarNeed(int star) const {
    // Stars 1 to 5 map to entries 0 to 4. With the entries 2 and 3, star 2 needs 3 pieces and star
    // 3 gives -1.
    if (!setup_ || star < 1 || star > 5) return -1;
    std::vector<int> needs = UniHelper::GetIntList(setup_->equipStarNeedCount.str());
    if (static_cast<std::size_t>(star - 1) >= needs.size()) return -1;
    return needs[star - 1];
}

Refs<DBUserEquip> EquipRules::GetStarEquips(const Ref<DBUserEquip>& data) const {
    Refs<DBUserEquip> list;
    list.SetEmpty();
    if (!data || data->star > 5) return list;
    const int need = StarNeed(data->star);
    if (need < 1) return list;
    // The template record's id is preferred and equipId stands in when the record is absent;
    // candidates below are identified the same way.
    const int templateId = data->equipData ? data->equipData->id : data->equipId;
    // The iterator is decremented before it is read, so end() is never dereferenced and an empty
    // list ends at once. On a list sorted by SortEquips, walking backwards uses up the
    // lowest-ranked pieces first.
    for (auto it = equips_.end(); it != equips_.begin();) {
        const Ref<DBUserEquip>& piece = *--it;
        // The id is compared as well as the reference, since a reply can replace a record: an
        // older copy of the same piece must not become its own material.
        if (!piece || piece == data || piece->id == data->id || piece->heroId != 0) continue;
        const int id = piece->equipData ? piece->equipData->id : piece->equipId;
        if (id != templateId || piece->quality != data->quality || piece->star > data->star) continue;
        list.push_back(piece);
        if (static_cast<int>(list.size()) >= need) break;
    }
    return list;
}

bool EquipRules::CheckCanStrong(const Ref<DBUserEquip>& equip) const {
    if (!equip || !me_) return false;
    // The level test is strict: at player level 10 a piece at 9 may still go up, one at 10 may
    // not. The price is that of the piece's present level.
    return equip->strong < me_->level && me_->money >= GetStrongMoney(equip->strong) &&
           stoneCount_ >= GetStrongStone(equip->strong);
}

bool EquipRules::CheckCanStar(const Ref<DBUserEquip>& data) const {
    if (!data || data->star >= 6) return false;
    const int need = StarNeed(data->star);
    // The -1 must be turned away here, because an empty material list would pass the comparison
    // below (0 >= -1).
    if (need < 0) return false;
    return static_cast<int>(GetStarEquips(data).size()) >= need;
}

bool EquipRules::CheckHeroHint(const DBUserHero& hero) const {
    for (int s = 0; s < 6; ++s) {
        Ref<DBUserEquip> p = WornAt(hero.id, s);
        // p is null for an empty slot; only the first check can then be true, as the other two
        // return false on null.
        if (CheckHighPowerEquip(s, p) || CheckCanStrong(p) || CheckCanStar(p)) return true;
    }
    return false;
}

bool EquipRules::ListCellHint(const Ref<DBUserEquip>& piece, int heroId) const {
    if (!piece) return false;
    Ref<DBUserEquip> worn = WornAt(heroId, piece->pos);
    // For an empty slot the search starts from the piece itself, so of two equally strong best
    // pieces both get the dot. Against a worn piece, only the first of them in the list does.
    return GetHightPowerEquip(piece->pos, worn ? worn : piece) == piece;
}

void SortEquips(Refs<DBUserEquip>& equips, int kind) {
    auto key = [kind](const DBUserEquip& e) -> int {
        switch (kind) {
            case 0:
                return e.fightPower;
            case 1:
                return e.equipData ? e.equipData->level : 0;
            case 2:
                // Keys sort from high to low, so the slot is negated to put slot 0 ahead of slot
                // 5.
                return -e.pos;
            default:
                return e.quality;
        }
    };
    std::stable_sort(equips.begin(), equips.end(), [&](const Ref<DBUserEquip>& a, const Ref<DBUserEquip>& b) {
        // Null entries go last and two nulls count as equal, which keeps the ordering valid for
        // stable_sort.
        if (!a || !b) return static_cast<bool>(a) && !b;
        const int ka = key(*a), kb = key(*b);
        if (ka != kb) return ka > kb;
        return a->equipId > b->equipId;
    });
}

void SortEquipHeros(Refs<DBUserHero>& heros) {
    std::stable_sort(heros.begin(), heros.end(), [](const Ref<DBUserHero>& a, const Ref<DBUserHero>& b) {
        if (!a || !b) return static_cast<bool>(a) && !b;
        if (a->pos == b->pos) return a->level > b->level;
        if (a->pos >= 1 && b->pos >= 1) return a->pos < b->pos;
        // Reached when at most one of the two is in the line-up, so the greater pos wins:
        // positions 0, 2, 1 come out as 1, 2, 0.
        return a->pos > b->pos;
    });
}

std::string AttributeText(const DBUserEquip& d) {
    std::string text;
    const std::pair<const char*, float> flat[] = {{"攻击", d.att}, {"防御", d.def}, {"生命", d.hp}};
    const std::pair<const char*, float> percent[] = {
        {"暴击", d.cirt}, {"暴伤", d.cirtDamage}, {"攻速", d.speed}, {"命中", d.hit}, {"闪避", d.dodge}};
    for (auto [name, value] : flat)
        if (value > 0) text += fmt::format("{} {:.1f}\n", name, value);
    for (auto [name, value] : percent)
        if (value > 0) text += fmt::format("{} {:.1f}%\n", name, value);
    // Each line ends in a line break, the last one too. The test is on the unrounded value, so
    // 0.04 still prints as 0.0.
    return text;
}

std::string SuitAttributeName(int type) {
    static constexpr const char* kNames[] = {"攻击", "防御", "生命", "暴击", "暴伤", "攻速", "命中", "闪避"};
    if (type < 0 || type > 7) return fmt::format("属性{}", type);
    return kNames[type];
}

std::string GetSuitInfo(const DBUserEquip& data, const Refs<DBUserEquip>& bodyEquips) {
    const int suitId = data.equipData ? data.equipData->suitId : 0;
    int count = 0;
    for (const auto& piece : bodyEquips)
        if (piece && piece->equipData && piece->equipData->suitId == suitId) ++count;
    const DBEquipSuit* suit = data.equipData ? data.equipData->suitData.get() : nullptr;
    const std::pair<int, float> bonus[] = {{suit ? suit->eff2Type : 0, suit ? suit->eff2Value : 0},
                                           {suit ? suit->eff4Type : 0, suit ? suit->eff4Value : 0},
                                           {suit ? suit->eff6Type : 0, suit ? suit->eff6Value : 0}};
    std::string text;
    for (int i = 0; i < 3; ++i) {
        // The thresholds are 2, 4 and 6. With three pieces of the suit, the first line is plain
        // and the other two are grey.
        const int n = 2 * (i + 1);
        const bool grey = count < n;
        text += fmt::format("{}{}件加成：{}+{:.7g}{}", grey ? "<color=#aaaaaa>" : "", n,
                            SuitAttributeName(bonus[i].first), bonus[i].second, grey ? "</color>\n" : "\n");
    }
    return text;
}

int PieceNeed(std::string_view heroPieceCounts, int quality) {
    std::vector<int> counts = UniHelper::GetIntList(heroPieceCounts);
    if (quality < 0 || static_cast<std::size_t>(quality) >= counts.size()) return -1;
    return counts[quality];
}

bool PieceReady(const DBUserProp& entry, std::string_view heroPieceCounts) {
    if (!entry.propData || entry.propData->piece != 1) return false;
    const int need = PieceNeed(heroPieceCounts, entry.propData->quality);
    // Without the need >= 0 test, a missing entry (-1) would make any count look sufficient.
    return need >= 0 && entry.count >= need;
}

bool PropHint(const DBUserProp& entry, std::string_view heroPieceCounts) {
    if (!entry.propData) return false;
    if (entry.propData->piece == 1) return PieceReady(entry, heroPieceCounts);
    return entry.propData->piece == 0 && entry.propData->canUse == 1;
}

bool QualityTicked(int quality, std::string_view stored) {
    // Any text but "0" ticks these three, while quality 3 stays unticked for any text but "1".
    if (quality >= 0 && quality <= 2) return stored != "0";
    return stored == "1";
}

}  // namespace scripts
