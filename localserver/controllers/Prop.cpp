// Controller "prop": the bag, and using what lies in it.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

#include "localserver/Equips.h"
#include "localserver/Handlers.h"
#include "localserver/Heroes.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "localserver/controllers/Controllers.h"
#include "records/Enums.h"
#include "records/UserMessages.h"

namespace localserver {
namespace {

using namespace scripts;

// Lists the bag and uses what is in it: packs are opened, food becomes world stamina and hero
// pieces become heroes. UseProp finds the bag entry and its template, works out how many to use,
// takes them from the bag and only then grants the result. What was gained is gathered as drops,
// which are merged by prop for the answer.
Ref<DBUserProp> BagEntry(SavedPlayer& me, int propId) {
    for (auto& entry : me.props)
        if (entry && entry->propId == propId && entry->count > 0) return entry;
    return nullptr;
}

// Sums are made in 64 bits and cut to the int range here: 2,000,000,000 + 2,000,000,000 gives
// 2,147,483,647 instead of overflowing, and a negative value gives 0.
int Saturated(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

// Drops of the same prop added together, in the order they first came.
Refs<DropItem> Merged(const Refs<DropItem>& drops) {
    Refs<DropItem> out;
    out.SetEmpty();
    std::map<int, Ref<DropItem>> byProp;
    for (const auto& drop : drops) {
        if (drop->kind == 0 && drop->prop) {
            // The map and the output list point to the same drop, so rewriting it through the map
            // updates the listed one in place. Drops of A×2, B×1, A×3 come out as A×5, B×1.
            auto [at, fresh] = byProp.try_emplace(drop->prop->id, drop);
            if (!fresh) {
                *at->second = MakeDrop(*drop->prop,
                                       Saturated(static_cast<std::int64_t>(at->second->count) + drop->count));
                continue;
            }
        }
        // Drops that are not plain props, such as heroes, are never merged and keep their own
        // entries.
        out.push_back(drop);
    }
    return out;
}

Answer GetBagProp(Call& call, MsgGetBagProp& m) {
    const Tables& tables = call.state().tables();
    m.props.SetEmpty();
    for (const auto& entry : call.me().props) {
        if (!entry || entry->count <= 0) continue;
        // The template is attached to a copy, so the saved bag entry is not changed by listing it.
        auto copy = std::make_shared<DBUserProp>(*entry);
        for (const auto& prop : tables.props.props)
            if (prop->id == entry->propId) copy->propData = prop;
        // An entry whose prop id matches no template is left out of the answer but stays in the
        // bag.
        if (copy->propData) m.props.push_back(copy);
    }
    return Ok(m);
}

// `propId` names the template. A pack opens into its entries, once or for the whole stack.
Answer UseProp(Call& call, MsgUseProp& m) {
    State& state = call.state();
    SavedPlayer& me = call.me();
    Ref<DBUserProp> entry = BagEntry(me, m.propId);
    const DBProp* prop = state.tables().Prop(m.propId);
    if (!entry || !prop) return Refuse("背包中没有这个道具。");
    // Fixed before anything is taken, because taking lowers the entry's count. BagEntry returns
    // only entries with a positive count, so a single use is covered.
    int uses = m.useAll ? entry->count : 1;
    Refs<DropItem> drops;
    drops.SetEmpty();
    switch (static_cast<ItemKind>(prop->kind)) {
        case ItemKind::礼包: {
            if (prop->canUse != 1) return Refuse("这个道具不能直接使用。");
            TakeProp(me, prop->id, uses);
            for (int i = 0; i < uses; ++i)
                for (auto& drop : GiveItems(state, me, prop->packItemsList)) drops.push_back(drop);
            break;
        }
        case ItemKind::食物: {
            // Food fills world stamina, which exists from the first visit to the world map on.
            if (prop->canUse != 1) return Refuse("这个道具不能直接使用。");
            if (!me.world || !me.world->entered) return Refuse("进入世界地图后才能使用干粮。");
            TakeProp(me, prop->id, uses);
            // The cast widens value before the multiplication, so a large stack cannot overflow
            // before Saturated limits the total.
            me.world->power = Saturated(me.world->power + static_cast<std::int64_t>(prop->value) * uses);
            break;
        }
        case ItemKind::武将碎片: {
            // Pieces make heroes of their role, at the count of their quality.
            int need = ListEntry(state.tables().setup.setupHero->heroPieceCounts.str(), prop->quality, 0);
            // The need must be above 0 because it divides the piece count below.
            if (need <= 0 || prop->roleId <= 0) return Refuse("这种碎片无法合成武将。");
            if (entry->count < need) return Refuse("碎片数量不足，无法合成武将。");
            // With 95 pieces and a need of 30, useAll makes 3 heroes, takes 90 pieces and leaves
            // 5; otherwise one hero is made.
            int heroes = m.useAll ? entry->count / need : 1;
            TakeProp(me, prop->id, need * heroes);
            for (int i = 0; i < heroes; ++i) {
                Ref<DBUserHero> hero = AddHero(state, me, prop->roleId);
                // The pieces are already taken at this point, so this refusal relies on the state
                // putting back what a handler touched.
                if (!hero) return Refuse("这种碎片无法合成武将。");
                drops.push_back(std::make_shared<DropItem>(MakeDrop(*hero, 1)));
            }
            break;
        }
        default:
            return Refuse("这个道具不能直接使用。");
    }
    m.items = Merged(drops);
    m.user = call.MyUser();
    return Ok(m);
}

}  // namespace

void AddPropHandlers(Handlers& handlers) {
    handlers.Add(GetBagProp);
    handlers.Add(UseProp);
}

}  // namespace localserver
