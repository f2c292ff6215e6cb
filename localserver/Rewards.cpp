/*
 * Turns rewards into changes on the player and into the drops the client shows. GiveItems checks
 * each entry, draws its count, then either makes equipment pieces or passes the prop to GiveProp,
 * which raises a field of the user record for a currency and falls back to the bag for the rest.
 * Gains that tasks follow are reported through Count along the way. BagCount and TakeProp work on
 * the same bag and rely on PutInBag keeping a single entry per prop.
 */
#include "localserver/Rewards.h"

#include <algorithm>
#include <limits>
#include <random>
#include <stdexcept>

#include "localserver/Equips.h"
#include "localserver/Heroes.h"
#include "localserver/Players.h"
#include "localserver/State.h"
#include "records/Enums.h"

namespace localserver {
namespace {

using scripts::ItemKind;

bool IsCurrency(int kind) {
    return kind == static_cast<int>(ItemKind::主公经验) || kind == static_cast<int>(ItemKind::武将经验) ||
           kind == static_cast<int>(ItemKind::银币) || kind == static_cast<int>(ItemKind::元宝);
}

// Equipment pieces and heroes are owned records, not bag counts.
bool IsBagKind(int kind) {
    // 至尊召唤券 is the upper bound of the kinds accepted, so a kind numbered above it is not payable
    // until this test is widened.
    return kind >= 0 && kind <= static_cast<int>(ItemKind::至尊召唤券) && !IsCurrency(kind) &&
           kind != static_cast<int>(ItemKind::普通装备) && kind != static_cast<int>(ItemKind::稀有装备) &&
           kind != static_cast<int>(ItemKind::武将);
}

int SaturatedAdd(int a, int b) {
    // Added in 64 bits and then clamped: 2147483647 + 5 stays 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A bag entry stops at the int range rather than wrapping.
void PutInBag(State& state, SavedPlayer& player, const scripts::DBProp& prop, int count) {
    for (auto& entry : player.props) {
        if (entry && entry->propId == prop.id) {
            entry->count = SaturatedAdd(entry->count, count);
            // Holds only the latest gain, not a running total.
            entry->addCount = count;
            return;
        }
    }
    // The template is not kept in the save; replies link it again.
    auto entry = std::make_shared<scripts::DBUserProp>();
    entry->id = state.NextPropId();
    entry->userId = player.user->id;
    entry->kind = prop.kind;
    entry->propId = prop.id;
    entry->count = count;
    entry->addCount = count;
    entry->createTime = state.clock().Now();
    player.props.push_back(entry);
}

}  // namespace

bool Payable(const scripts::DBProp& prop) {
    return prop.id > 0 && (IsCurrency(prop.kind) || IsBagKind(prop.kind));
}

bool Payable(const scripts::DBItem& item) {
    // The linked template must match propId. A maxCount of 0 passes, because GiveItems then gives
    // exactly minCount.
    return item.equipId == 0 && item.roleId == 0 && item.propData && item.propData->id == item.propId &&
           Payable(*item.propData) && item.minCount >= 1 && item.maxCount >= 0;
}

bool PayableEquip(const scripts::DBItem& item) {
    return item.equipId > 0 && item.propId == 0 && item.roleId == 0 && item.equipData &&
           item.equipData->id == item.equipId && item.minCount >= 1 && item.maxCount >= 0;
}

scripts::DropItem GiveProp(State& state, SavedPlayer& player, const scripts::DBProp& prop, int count) {
    // Checked before anything changes, so a bad prop or count leaves the player untouched.
    if (!Payable(prop) || count < 1) throw std::logic_error("a prop that cannot be paid: " + prop.name.str());
    scripts::DBUser& user = *player.user;
    switch (static_cast<ItemKind>(prop.kind)) {
        case ItemKind::主公经验:
            AddLordExp(state, user, count);
            break;
        case ItemKind::武将经验:
            user.heroExp += count;
            break;
        case ItemKind::银币:
            user.money += count;
            // The task counter records the gain separately from the balance in money.
            Count(player, static_cast<int>(scripts::TaskType::银币获取), count);
            break;
        case ItemKind::元宝:
            user.diamond += count;
            Count(player, static_cast<int>(scripts::TaskType::元宝获取), count);
            break;
        default:
            PutInBag(state, player, prop, count);
            break;
    }
    return scripts::MakeDrop(prop, count);
}

Refs<scripts::DropItem> GiveItems(State& state, SavedPlayer& player, const Refs<scripts::DBItem>& items) {
    Refs<scripts::DropItem> drops;
    drops.SetEmpty();
    for (const auto& item : items) {
        if (!item) continue;
        const bool equip = PayableEquip(*item);
        if (!equip && !Payable(*item))
            throw std::logic_error("a reward entry that cannot be paid: " + item->name.str());
        int count = item->minCount;
        // Both ends are included: 2 to 5 draws 2, 3, 4 or 5, while a minCount of 2 with a maxCount
        // of 0 stays 2.
        if (item->maxCount > item->minCount) {
            std::uniform_int_distribution<int> draw(item->minCount, item->maxCount);
            count = draw(state.random());
        }
        if (equip) {
            // Pieces do not stack, so a count of 3 makes three records and three drops, yet the
            // task counter is raised once, by 3.
            for (int i = 0; i < count; ++i) {
                auto piece = MakeEquip(state, player, *item->equipData, item->quality, 1, 0);
                Equips(state, player).push_back(piece);
                drops.push_back(
                    std::make_shared<scripts::DropItem>(scripts::MakeDrop(*Linked(state, *piece), 1)));
            }
            Count(player, static_cast<int>(scripts::TaskType::获得装备), count);
            continue;
        }
        drops.push_back(std::make_shared<scripts::DropItem>(GiveProp(state, player, *item->propData, count)));
    }
    return drops;
}

Ref<scripts::DropItem> GiveHero(State& state, SavedPlayer& player, int roleId) {
    auto hero = AddHero(state, player, roleId);
    // Returning before the first Count keeps an unknown role from advancing any task.
    if (!hero) return nullptr;
    Count(player, static_cast<int>(scripts::TaskType::获得武将));
    if (hero->roleData && hero->roleData->quality == 3)
        Count(player, static_cast<int>(scripts::TaskType::获得名将));
    if (hero->roleData && hero->roleData->quality == 4)
        Count(player, static_cast<int>(scripts::TaskType::获得神将));
    return std::make_shared<scripts::DropItem>(scripts::MakeDrop(*hero, 1));
}

void AddLordExp(State& state, scripts::DBUser& user, std::int64_t amount) {
    int maxLevel = state.tables().rules.lordMaxLevel;
    // A negative amount counts as 0.
    user.exp += std::max<std::int64_t>(amount, 0);
    // Worked out afresh, so the loop does not depend on the stored value.
    user.nextLevelExp = state.NextLevelExp(user.level);
    // One gain can raise several levels, each paid for out of exp. With 100, 150 and 200 needed in
    // turn and a high enough lordMaxLevel, 270 exp at level 1 ends at level 3 with 20 left.
    while (user.level < maxLevel && user.exp >= user.nextLevelExp) {
        user.exp -= user.nextLevelExp;
        ++user.level;
        user.nextLevelExp = state.NextLevelExp(user.level);
    }
    if (user.level >= maxLevel) user.exp = std::min<std::int64_t>(user.exp, user.nextLevelExp);
}

int BagCount(const SavedPlayer& player, int propId) {
    for (const auto& entry : player.props)
        if (entry && entry->propId == propId) return entry->count;
    return 0;
}

bool TakeProp(SavedPlayer& player, int propId, int count) {
    for (auto it = player.props.begin(); it != player.props.end(); ++it) {
        if (!*it || (*it)->propId != propId) continue;
        if ((*it)->count < count) return false;
        (*it)->count -= count;
        // Erasing invalidates the iterator, which is why the function returns straight after.
        if ((*it)->count == 0) player.props.erase(it);
        return true;
    }
    // With no entry in the bag, only a request for nothing succeeds.
    return count <= 0;
}

}  // namespace localserver
