// Controller "shop": the five shops of the game's own currencies, with their period limits.

#include <algorithm>

#include "localserver/Handlers.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "localserver/controllers/CommerceRules.h"
#include "localserver/controllers/Controllers.h"
#include "records/CommerceMessages.h"
#include "records/Enums.h"

namespace localserver {
namespace {

using namespace scripts;

constexpr int kGuildShop = 2;

int ShopBought(const SavedCommerce& c, const DBShopGoods& goods, std::int64_t now) {
    int period = PeriodOf(goods.buyLimitKind, now);
    int count = 0;
    for (const auto& buy : c.shopBuys)
        if (buy && buy->goodsId == goods.id && PeriodOf(goods.buyLimitKind, buy->time) == period)
            count += buy->count;
    return count;
}

Refs<DBUserGoods> UserGoods(Call& call) {
    SavedCommerce& c = Commerce(call);
    Refs<DBUserGoods> out;
    out.SetEmpty();
    for (const auto& shop : call.state().tables().commerce.shops) {
        for (const auto& goods : shop->goodsList) {
            int count = ShopBought(c, *goods, call.Now());
            if (count == 0) continue;
            auto entry = std::make_shared<DBUserGoods>();
            entry->userId = call.user().id;
            entry->goodsId = goods->id;
            entry->count = count;
            entry->goodsLimitKind = goods->buyLimitKind;
            out.push_back(entry);
        }
    }
    return out;
}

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

Answer BuyGoods(Call& call, MsgBuyGoods& m) {
    SavedCommerce& c = Commerce(call);
    const DBShop* shop = nullptr;
    const DBShopGoods* goods = nullptr;
    for (const auto& s : call.state().tables().commerce.shops)
        for (const auto& g : s->goodsList)
            if (g->id == m.goodsId) {
                shop = s.get();
                goods = g.get();
            }
    if (!goods) return Refuse("没有这件商品。");
    if (m.amount < 1) return Refuse("购买数量有误。");
    if (ShopBought(c, *goods, call.Now()) + m.amount > goods->buyLimit) return Refuse("已超过购买次数限制。");
    if (goods->buyLevel > 0) {
        const DBUser& user = call.user();
        if (shop->kind == kGuildShop) {
            int guildLevel = user.guildId > 0 && user.guildData ? user.guildData->level : 0;
            if (guildLevel < goods->buyLevel) return Refuse("联盟等级不足，无法购买。");
        } else if (user.vip < goods->buyLevel) {
            return Refuse("贵族等级不足，无法购买。");
        }
    }
    if (goods->moneyKind == 4) return Refuse("该商品请前往充值页面购买。");
    std::int64_t cost = static_cast<std::int64_t>(goods->price) * m.amount;
    if (!Spend(call, goods->moneyKind, cost)) return Refuse("货币不足，无法购买。");

    auto buy = std::make_shared<SavedShopBuy>();
    buy->goodsId = goods->id;
    buy->count = m.amount;
    buy->time = call.Now();
    c.shopBuys.push_back(buy);
    Count(call.me(), static_cast<int>(TaskType::购买商品), m.amount);

    const DBProp& prop = *goods->itemData->propData;
    int count = goods->itemData->minCount * m.amount;
    m.buyedItems.SetEmpty();
    m.buyedItems.push_back(std::make_shared<DropItem>(GiveProp(call.state(), call.me(), prop, count)));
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
