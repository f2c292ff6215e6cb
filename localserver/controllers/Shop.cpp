// Controller "shop": the five shops of the game's own currencies, with their period limits. Goods
// are props, equipment pieces or heroes, as the tables offer them.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "localserver/Handlers.h"
#include "localserver/Heroes.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/Social.h"
#include "localserver/State.h"
#include "localserver/controllers/CommerceRules.h"
#include "localserver/controllers/Controllers.h"
#include "records/CommerceMessages.h"
#include "records/Enums.h"

namespace localserver {
namespace {

using namespace scripts;

// The shop kind whose goods check buyLevel against the alliance level; in every other shop
// BuyGoods checks it against the player's vip.
constexpr int kGuildShop = 2;

// Summed wide: saved purchases never wrap the count.
std::int64_t ShopBought(const SavedCommerce& c, const DBShopGoods& goods, std::int64_t now) {
    // A purchase counts only when its own time falls in the same period as now, so a limit renews
    // by itself when the period changes and old entries may stay in the list.
    int period = PeriodOf(goods.buyLimitKind, now);
    std::int64_t count = 0;
    for (const auto& buy : c.shopBuys)
        if (buy && buy->goodsId == goods.id && PeriodOf(goods.buyLimitKind, buy->time) == period)
            count += buy->count;
    return count;
}

// Goods with nothing bought in the current period are left out, so a missing entry means a count
// of zero.
Refs<DBUserGoods> UserGoods(Call& call) {
    SavedCommerce& c = Commerce(call);
    Refs<DBUserGoods> out;
    out.SetEmpty();
    for (const auto& shop : call.state().tables().commerce.shops) {
        for (const auto& goods : shop->goodsList) {
            const std::int64_t count = ShopBought(c, *goods, call.Now());
            if (count == 0) continue;
            auto entry = std::make_shared<DBUserGoods>();
            entry->userId = call.user().id;
            entry->goodsId = goods->id;
            entry->count = static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
            entry->goodsLimitKind = goods->buyLimitKind;
            out.push_back(entry);
        }
    }
    return out;
}

// Works on copies, so attaching the table's prop data for the reply never changes the saved bag. A
// prop without a table row is still listed, with whatever propData it was saved with.
Refs<DBUserProp> Bag(Call& call) {
    Refs<DBUserProp> props;
    props.SetEmpty();
    for (const auto& p : call.me().props) {
        if (!p) continue;
        auto copy = std::make_shared<DBUserProp>(*p);
        for (const auto& t : call.state().tables().props.props)
            if (t->id == p->propId) copy->propData = t;
        props.push_back(copy);
    }
    return props;
}

Answer GetShopInfo(Call& call, MsgGetShopInfo& m) {
    Commerce(call);
    m.shops = call.state().tables().commerce.shops;
    m.userGoods = UserGoods(call);
    m.props = Bag(call);
    m.pvpPoint = static_cast<int>(Balance(call, 2));
    m.guildPoint = static_cast<int>(Balance(call, 3));
    m.heroSoul = static_cast<int>(Balance(call, 5));
    return Ok(m);
}

// The alliance level of the player's own alliance, 0 outside one.
int GuildLevel(Call& call) {
    // The guildId on the user is not enough: the alliance must exist and hold the player with a
    // job of at least 1, otherwise the level is 0.
    const DBUser& user = call.user();
    SavedGuild* g = GuildById(call.state(), user.guildId);
    return g && g->guild && JobIn(*g, user.id) >= 1 ? g->guild->level : 0;
}

// Pays `count` of the goods' entry: a prop, that many pieces of equipment or that many heroes.
// Null when the entry is of no kind that can be paid.
std::optional<Refs<DropItem>> Pay(Call& call, const DBItem& item, int count) {
    // The kinds are tried in a fixed order, equipment, hero, then prop, and the first id that is
    // set decides.
    Refs<DropItem> drops;
    drops.SetEmpty();
    if (item.equipId > 0) {
        if (!item.equipData) return std::nullopt;
        // The table's entry is shared by every buyer, so the bought amount goes into a copy.
        auto pieces = std::make_shared<DBItem>(item);
        pieces->minCount = count;
        pieces->maxCount = 0;
        Refs<DBItem> one;
        one.push_back(pieces);
        if (!PayableEquip(*pieces)) return std::nullopt;
        return GiveItems(call.state(), call.me(), one);
    }
    if (item.roleId > 0) {
        // Heroes are given one at a time, each with its own drop; RefreshHeroes then runs once for
        // the whole batch.
        for (int i = 0; i < count; ++i) {
            auto drop = GiveHero(call.state(), call.me(), item.roleId);
            if (!drop) return std::nullopt;
            drops.push_back(drop);
        }
        RefreshHeroes(call.state().tables(), call.me());
        return drops;
    }
    if (!item.propData || !Payable(*item.propData)) return std::nullopt;
    drops.push_back(std::make_shared<DropItem>(GiveProp(call.state(), call.me(), *item.propData, count)));
    return drops;
}

// The checks run first, then the price is taken, the purchase is recorded and the goods are paid
// out. The reply is built last, so its counts and bag already include this purchase.
Answer BuyGoods(Call& call, MsgBuyGoods& m) {
    SavedCommerce& c = Commerce(call);
    const DBShop* shop = nullptr;
    const DBShopGoods* goods = nullptr;
    for (const auto& s : call.state().tables().commerce.shops)
        for (const auto& g : s->goodsList)
            if (g->id == m.goodsId) {
                // The shop is kept along with the goods because its kind decides what buyLevel
                // means.
                shop = s.get();
                goods = g.get();
            }
    if (!goods || !goods->itemData) return Refuse("没有这件商品。");
    if (m.amount < 1) return Refuse("购买数量有误。");
    // With a limit of 5 and 3 already bought, an amount of 2 passes and 3 is refused. A limit of 0
    // refuses every purchase.
    if (ShopBought(c, *goods, call.Now()) + m.amount > goods->buyLimit) return Refuse("已超过购买次数限制。");
    if (goods->buyLevel > 0) {
        if (shop->kind == kGuildShop) {
            if (GuildLevel(call) < goods->buyLevel) return Refuse("联盟等级不足，无法购买。");
        } else if (call.user().vip < goods->buyLevel) {
            return Refuse("贵族等级不足，无法购买。");
        }
    }
    if (goods->moneyKind == 4) return Refuse("该商品请前往充值页面购买。");
    // The amount counts purchases, not pieces: 3 purchases of an entry with minCount 10 pay 30.
    // The product is taken in 64 bits and must fit an int, since Pay takes one.
    const std::int64_t count = static_cast<std::int64_t>(goods->itemData->minCount) * m.amount;
    if (count < 1 || count > std::numeric_limits<int>::max()) return Refuse("购买数量有误。");
    std::int64_t cost = static_cast<std::int64_t>(goods->price) * m.amount;
    if (!Spend(call, goods->moneyKind, cost)) return Refuse("货币不足，无法购买。");

    auto buy = std::make_shared<SavedShopBuy>();
    buy->goodsId = goods->id;
    // Stores the purchases, not the pieces, because ShopBought compares this sum with buyLimit.
    buy->count = m.amount;
    buy->time = call.Now();
    c.shopBuys.push_back(buy);
    Count(call.me(), static_cast<int>(TaskType::购买商品), m.amount);

    auto drops = Pay(call, *goods->itemData, static_cast<int>(count));
    if (!drops) return Refuse("该商品暂时无法购买。");
    m.buyedItems = *drops;
    m.user = call.MyUser();
    m.userGoodses = UserGoods(call);
    m.props = Bag(call);
    return Ok(m);
}

}  // namespace

void AddShopHandlers(Handlers& handlers) {
    handlers.Add(GetShopInfo);
    handlers.Add(BuyGoods);
}

}  // namespace localserver
