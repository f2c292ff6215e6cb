// Controller "pay": the top-up page, orders, VIP rewards and the first-purchase reward.
//
// An order is answered with its record and then credited by this server itself, paid or free, since
// the desktop's payment side takes no money: MsgPayed follows the reply. The order and its credit
// are one change, saved before the reply, so a drop in between loses neither and repeats neither.

#include <algorithm>

#include "localserver/Handlers.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "localserver/controllers/CommerceRules.h"
#include "localserver/controllers/Controllers.h"
#include "records/CommerceMessages.h"
#include "records/Enums.h"

namespace localserver {
namespace {

using namespace scripts;

// Serves the top-up page, books orders and hands out the one-time rewards for VIP levels and the
// first purchase. The saved commerce record is the state they share: an order is appended there
// and then passed to Credit, and a claimed reward is noted there, so a second claim finds the note
// and is refused. Checks run before changes, so a refused request has booked no order and marked
// no claim.
bool OnPayPage(const DBPayGoods& goods) {
    if (goods.hideInShop != 0) return false;
    switch (static_cast<PayGoodsType>(goods.type)) {
        case PayGoodsType::元宝:
        case PayGoodsType::礼包:
        case PayGoodsType::月卡:
        case PayGoodsType::季卡:
        case PayGoodsType::终身卡:
            return true;
        // A type without a case above stays off the page even when hideInShop is 0, so a new goods
        // type needs its own case to be listed.
        default:
            return false;
    }
}

Answer GetPayInfo(Call& call, MsgGetPayInfo& m) {
    SavedCommerce& c = Commerce(call);
    const CommerceTable& t = call.state().tables().commerce;
    m.goods.SetEmpty();
    List<int> ids;
    ids.SetEmpty();
    for (const auto& goods : t.payGoods) {
        if (!OnPayPage(*goods)) continue;
        m.goods.push_back(goods);
        ids.push_back(goods->id);
    }
    m.vips = t.vips;
    // Purchase actions are asked for only the ids collected above, so they cover the same goods
    // the page lists.
    m.userActions = PurchaseActions(call, ids, true);
    m.info = c.activity;
    return Ok(m);
}

Answer Pay(Call& call, MsgPay& m) {
    SavedCommerce& c = Commerce(call);
    auto goods = call.state().tables().PayGoods(m.goodsId);
    if (!goods) return Refuse("没有这件商品。");
    // An empty text means the order may go ahead. This has to come before the order number is
    // drawn and the record appended.
    if (std::string why = OrderRefusal(call, *goods); !why.empty()) return Refuse(why);

    auto order = std::make_shared<SavedOrder>();
    // The counter is raised first and then used: with lastOrder at 7, this order becomes 8 and
    // lastOrder stays 8.
    order->id = ++c.lastOrder;
    order->goodsId = goods->id;
    order->price = goods->price;
    order->time = call.Now();
    c.orders.push_back(order);

    m.order = std::make_shared<DBUserPayRecord>();
    m.order->id = order->id;
    m.order->userId = call.user().id;
    m.order->nickName = call.user().nickName;
    m.order->channel = call.user().channel;
    m.order->goodsId = goods->id;
    m.order->goodsName = goods->name;
    m.order->price = goods->price;
    m.order->createTime = call.NowText();
    Credit(call, *order, *goods);
    return Ok(m);
}

Answer GetVipInfo(Call& call, MsgGetVipInfo& m) {
    SavedCommerce& c = Commerce(call);
    m.vips = call.state().tables().commerce.vips;
    m.userActions.SetEmpty();
    // Claims are saved as bare level numbers; each is wrapped here in an action record, built for
    // this answer and not stored.
    for (int level : c.vipRewards) {
        auto action = std::make_shared<DBUserAction>();
        action->userId = call.user().id;
        action->action = static_cast<int>(UserAction::VIP特权礼包);
        action->value = level;
        m.userActions.push_back(action);
    }
    return Ok(m);
}

Answer GetVipReward(Call& call, MsgGetVipReward& m) {
    SavedCommerce& c = Commerce(call);
    const auto& vips = call.state().tables().commerce.vips;
    // The requested level is also the index into vips, so the bounds check must precede the lookup
    // below. With 3 rows, levels 0 to 2 pass.
    if (m.vip < 0 || static_cast<std::size_t>(m.vip) >= vips.size()) return Refuse("没有这个贵族等级。");
    // Lower levels stay claimable in any order: a player at level 3 may take 0, 1, 2 and 3, each
    // once.
    if (call.user().vip < m.vip) return Refuse("贵族等级不足，无法领取。");
    if (std::find(c.vipRewards.begin(), c.vipRewards.end(), m.vip) != c.vipRewards.end())
        return Refuse("该贵族奖励已经领取。");
    c.vipRewards.push_back(m.vip);
    m.items = GiveItems(call.state(), call.me(), vips[m.vip]->itemList);
    m.user = call.MyUser();
    return Ok(m);
}

Answer GetFristPayInfo(Call& call, MsgGetFristPayInfo& m) {
    m.reward = call.state().tables().commerce.firstPay;
    return Ok(m);
}

Answer GetFristPayReward(Call& call, MsgGetFristPayReward& m) {
    SavedCommerce& c = Commerce(call);
    // Eligibility rests on the amount paid so far, while the claim has its own flag, so further
    // payments do not open the reward again.
    if (call.user().payedMoney <= 0) return Refuse("完成任意一笔充值后才能领取首充奖励。");
    if (c.firstPayClaimed != 0) return Refuse("首充奖励已经领取。");
    c.firstPayClaimed = 1;
    m.items = GiveItems(call.state(), call.me(), call.state().tables().commerce.firstPay->itemList);
    m.user = call.MyUser();
    return Ok(m);
}

}  // namespace

void AddPayHandlers(Handlers& handlers) {
    handlers.Add(GetPayInfo);
    handlers.Add(Pay);
    handlers.Add(GetVipInfo);
    handlers.Add(GetVipReward);
    handlers.Add(GetFristPayInfo);
    handlers.Add(GetFristPayReward);
}

}  // namespace localserver
