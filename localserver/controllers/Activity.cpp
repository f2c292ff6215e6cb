// Controller "activity": the thirteen panels of the activities page. Every claim checks first that it
// is due and not taken; the purchases of the panels go through the "pay" controller.

#include <boost/json.hpp>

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

const CommerceTable& Table(Call& call) {
    return call.state().tables().commerce;
}

// The dates signed this month.
std::vector<std::int64_t> SignedDates(const DBUserActivity& a) {
    std::vector<std::int64_t> dates;
    std::string_view rest = a.签到信息;
    // Cuts the comma-separated text piece by piece. Pieces that do not parse as a time are
    // dropped, and an empty text gives no dates.
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        if (auto at = Clock::Parse(rest.substr(0, comma))) dates.push_back(*at);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return dates;
}

// The novice tasks' progress as the panel reads it: claimed tasks -1, others their counter.
Text NoviceMap(Call& call) {
    SavedCommerce& c = Commerce(call);
    // An empty text is read as an empty object, because the parser rejects input without a value.
    auto claimed =
        boost::json::parse(c.activity->新手任务信息.empty() ? "{}" : c.activity->新手任务信息.str());
    boost::json::object map;
    for (const auto& task : Table(call).noviceTasks) {
        std::string key = std::to_string(task->id);
        const auto* was = claimed.is_object() ? claimed.as_object().if_contains(key) : nullptr;
        // The type is tested first, since as_int64 throws on any other kind of value. A stored
        // {"3":-1,"4":2} with task 4's counter now at 5 becomes {"3":-1,"4":5}: claims survive and
        // the rest is counted afresh.
        bool taken = was && was->is_int64() && was->as_int64() == -1;
        map[key] = taken ? -1 : TaskProgress(call.me(), task->type);
    }
    return boost::json::serialize(map);
}

// Gives a bare pointer to a row that the table owns, or null for an unknown id, which each caller
// tests before use.
template <class T>
const T* ById(const Refs<T>& rows, int id) {
    return WithId(rows, id).get();
}

Answer GetActivityInfo(Call& call, MsgGetActivityInfo& m) {
    SavedCommerce& c = Commerce(call);
    // Written back before the record is handed to the message below, so the panel gets the current
    // counters.
    c.activity->新手任务信息 = NoviceMap(call);
    std::int64_t since = 0;
    if (auto created = Clock::Parse(call.user().createTime)) since = *created;
    std::int64_t elapsed = std::max<std::int64_t>(0, (call.Now() - since) / 1000);
    m.activitys.SetEmpty();
    for (const auto& row : Table(call).activities) {
        // A copy, because the time left and the hint differ from player to player while the row
        // belongs to the shared table.
        auto a = std::make_shared<DBActivity>(*row);
        // A running activity starts again when it ends, so its time left is always positive.
        a->lessTime = row->lessTime > 0 ? static_cast<int>(row->lessTime - elapsed % row->lessTime) : 0;
        a->hint = ModuleHint(call, a->module) ? 1 : 0;
        m.activitys.push_back(a);
    }
    m.activityInfo = c.activity;
    return Ok(m);
}

// ---- sign-in and seven days --------------------------------------------------------------------

Answer GetSignInfo(Call& call, MsgGetSignInfo& m) {
    // Called for its effect on the player's commerce state, not for the result; the other handlers
    // that drop the result do the same.
    Commerce(call);
    m.signs = Table(call).signs;
    m.today = DayOfMonth(call.Now());
    m.maxDay = DaysInMonth(call.Now());
    return Ok(m);
}

Answer Sign(Call& call, MsgSign& m) {
    SavedCommerce& c = Commerce(call);
    int today = DayOfMonth(call.Now());
    // Compares the day of the month alone, so it relies on the list holding no dates of another
    // month: a leftover 5th would block this month's 5th.
    for (std::int64_t date : SignedDates(*c.activity))
        if (DayOfMonth(date) == today) return Refuse("今天已经签到过了。");
    const DBRewardSign* row = nullptr;
    for (const auto& sign : Table(call).signs)
        if (sign->addSign == 0 && sign->day == today) row = sign.get();
    if (!row) return Refuse("今天没有签到奖励。");
    Refs<DBItem> items = row->itemList;
    // From the vip level in vipDouble upwards both bounds of each item are doubled, so 2 to 5
    // becomes 4 to 10. The items are copied first, as the originals are shared with the table. A
    // vipDouble of 0 means no doubling.
    if (row->vipDouble > 0 && call.user().vip >= row->vipDouble) {
        items.SetEmpty();
        for (const auto& item : row->itemList) {
            auto twice = std::make_shared<DBItem>(*item);
            twice->minCount *= 2;
            twice->maxCount *= 2;
            items.push_back(twice);
        }
    }
    // Everything that can refuse has been passed by now, so a refused call leaves no sign-in
    // behind.
    Append(c.activity->签到信息, call.NowText());
    Count(call.me(), static_cast<int>(TaskType::签到次数));
    m.items = GiveItems(call.state(), call.me(), items);
    m.user = call.MyUser();
    return Ok(m);
}

// Pays one row per call, the first in table order that is reached and not yet claimed. Here `day`
// is a number of signed days: with rows for 3 and 7 and 8 days signed, the first call pays 3, the
// second 7 and the third is refused.
Answer GetSignAddReward(Call& call, MsgGetSignAddReward& m) {
    SavedCommerce& c = Commerce(call);
    int signedDays = static_cast<int>(SignedDates(*c.activity).size());
    for (const auto& row : Table(call).signs) {
        if (row->addSign != 1 || row->day > signedDays || Contains(c.activity->累计签到信息, row->day))
            continue;
        Append(c.activity->累计签到信息, std::to_string(row->day));
        m.items = GiveItems(call.state(), call.me(), row->itemList);
        m.user = call.MyUser();
        return Ok(m);
    }
    return Refuse("累计签到天数不足，或奖励已经领取。");
}

Answer GetSevenInfo(Call& call, MsgGetSevenInfo& m) {
    SavedCommerce& c = Commerce(call);
    m.rewards = Table(call).sevenDays;
    m.todayGeted = c.sevenLastDay == c.day;
    // Shows the day just claimed, or else the next one to claim: a count of 2 gives 3 before
    // today's claim, and so does the count of 3 after it. The clamp holds it at 7 once all are
    // taken.
    m.currDay = std::clamp(c.sevenCount + (m.todayGeted ? 0 : 1), 1, 7);
    return Ok(m);
}

Answer GetSevenSignReward(Call& call, MsgGetSevenSignReward& m) {
    SavedCommerce& c = Commerce(call);
    // Tested before the day, so a finished player is told that all is claimed and not to come back
    // tomorrow.
    if (c.sevenCount >= 7) return Refuse("七日登录奖励已经全部领取。");
    if (c.sevenLastDay == c.day) return Refuse("今天的奖励已经领取，明天再来吧。");
    const DBReward* reward = nullptr;
    // Rewards follow the number of claims made so far, so a missed day is not skipped: the next
    // claim still gets the next reward.
    for (const auto& r : Table(call).sevenDays)
        if (r->value == c.sevenCount + 1) reward = r.get();
    if (!reward) return Refuse("没有这一天的奖励。");
    ++c.sevenCount;
    c.sevenLastDay = c.day;
    m.items = GiveItems(call.state(), call.me(), reward->itemList);
    m.user = call.MyUser();
    return Ok(m);
}

// ---- fund and the two ladders ------------------------------------------------------------------

Answer GetFundInfo(Call& call, MsgGetFundInfo& m) {
    Commerce(call);
    m.goods = call.state().tables().PayGoods(Table(call).fundGoodsId);
    m.fundRewards = Table(call).fundRewards;
    return Ok(m);
}

// The fund is one of the pay goods: it is bought through an order and credited with MsgPayed.
Answer BuyFund(Call&, MsgBuyFund&) {
    return Refuse("成长基金请在基金页面通过充值购买。");
}

Answer GetFundReward(Call& call, MsgGetFundReward& m) {
    SavedCommerce& c = Commerce(call);
    const DBRewardFund* reward = ById(Table(call).fundRewards, m.id);
    if (!reward) return Refuse("没有这项基金奖励。");
    if (Contains(c.activity->成长基金信息, reward->id)) return Refuse("该奖励已经领取。");
    if (call.user().level < reward->level) return Refuse("主公等级不足，无法领取。");
    // Rows of kind 1 need the bought fund; for the others the lord's level is enough.
    if (reward->kind == 1 && c.activity->成长基金 != 1) return Refuse("购买成长基金后才能领取。");
    const DBProp* diamond = call.state().tables().Prop(4);
    // Refused before the claim is noted, so a missing prop or an amount of 0 does not use up the
    // reward.
    if (!diamond || reward->diamond <= 0) return Refuse("该奖励暂时无法领取。");
    Append(c.activity->成长基金信息, std::to_string(reward->id));
    m.item = std::make_shared<DropItem>(GiveProp(call.state(), call.me(), *diamond, reward->diamond));
    m.user = call.MyUser();
    return Ok(m);
}

// The two reward ladders: what differs between the top-up and the spending one.
struct Ladder {
    // These are pointers to members: they say where the table keeps the steps and where the
    // player's record keeps the running total and the claimed ids, so that ClaimStep and ShowSteps
    // serve both ladders.
    Refs<DBReward> CommerceTable::*rewards;
    int DBUserActivity::*amount;
    Text DBUserActivity::*claimed;
};
constexpr Ladder kPayLadder{&CommerceTable::payRewards, &DBUserActivity::累计充值,
                            &DBUserActivity::累计充值奖励信息};
constexpr Ladder kUseLadder{&CommerceTable::useRewards, &DBUserActivity::消费元宝,
                            &DBUserActivity::消费元宝奖励信息};

// T is a message with id, items and user. The total is compared and not spent, so one total opens
// each step at or below it: with 1000 reached, steps of 500 and 1000 can both be claimed, once
// each.
template <class T>
Answer ClaimStep(Call& call, T& m, const Ladder& ladder) {
    SavedCommerce& c = Commerce(call);
    const DBReward* step = ById(Table(call).*ladder.rewards, m.id);
    if (!step) return Refuse("没有这项奖励。");
    if (Contains((*c.activity).*ladder.claimed, step->id)) return Refuse("该奖励已经领取。");
    if ((*c.activity).*ladder.amount < step->value) return Refuse("尚未达成领取条件。");
    // The id is noted in the same text that Contains reads above, which is what turns a second
    // claim away.
    Append((*c.activity).*ladder.claimed, std::to_string(step->id));
    m.items = GiveItems(call.state(), call.me(), step->itemList);
    m.user = call.MyUser();
    return Ok(m);
}

// Lists a ladder's steps, the player's commerce state first brought to the day.
template <class T>
Answer ShowSteps(Call& call, T& m, const Ladder& ladder) {
    Commerce(call);
    m.rewards = Table(call).*ladder.rewards;
    return Ok(m);
}

Answer GetActivityPayInfo(Call& call, MsgGetActivityPayInfo& m) {
    return ShowSteps(call, m, kPayLadder);
}
Answer GetActivityPayReward(Call& call, MsgGetActivityPayReward& m) {
    return ClaimStep(call, m, kPayLadder);
}
Answer GetActivityUseInfo(Call& call, MsgGetActivityUseInfo& m) {
    return ShowSteps(call, m, kUseLadder);
}
Answer GetActivityUseReward(Call& call, MsgGetActivityUseReward& m) {
    return ClaimStep(call, m, kUseLadder);
}

// ---- online time ------------------------------------------------------------------------------

Answer GetOnLineInfo(Call& call, MsgGetActivityOnLineInfo& m) {
    SavedCommerce& c = Commerce(call);
    m.rewards = Table(call).onlineRewards;
    m.onlineTime = c.activity->在线时间;
    return Ok(m);
}

Answer GetOnLineReward(Call& call, MsgGetActivityOnLineReward& m) {
    SavedCommerce& c = Commerce(call);
    const DBRewardOnLine* reward = ById(Table(call).onlineRewards, m.id);
    if (!reward) return Refuse("没有这项在线奖励。");
    if (Contains(c.activity->在线奖励信息, reward->id)) return Refuse("该奖励已经领取。");
    // Reaching the time exactly is enough. The online time is not used up, so several rewards can
    // be claimed from the same total.
    if (reward->time > c.activity->在线时间) return Refuse("在线时间不足，请稍后再来。");
    Append(c.activity->在线奖励信息, std::to_string(reward->id));
    m.items = GiveItems(call.state(), call.me(), reward->itemList);
    m.user = call.MyUser();
    return Ok(m);
}

// ---- goods of the purchase panels --------------------------------------------------------------

template <class T>
Answer OneGoods(Call& call, T& m, int goodsId) {
    SavedCommerce& c = Commerce(call);
    m.goods = call.state().tables().PayGoods(goodsId);
    m.buyed = Bought(c, goodsId, 0, call.Now(), true) > 0;
    return Ok(m);
}
Answer GetSellGiftInfo(Call& call, MsgGetActivitySellGiftInfo& m) {
    return OneGoods(call, m, Table(call).sellGiftGoodsId);
}
Answer GetHeroGift1Info(Call& call, MsgGetActivityHeroGift1Info& m) {
    return OneGoods(call, m, Table(call).heroGift1GoodsId);
}
Answer GetHeroGift2Info(Call& call, MsgGetActivityHeroGift2Info& m) {
    return OneGoods(call, m, Table(call).heroGift2GoodsId);
}

Answer GetCardInfo(Call& call, MsgGetActivityCardInfo& m) {
    Commerce(call);
    const auto& ids = Table(call).cardGoodsIds;
    // The panel has three fixed places, so the table must list at least three card ids, in the
    // order they are shown.
    m.card1 = call.state().tables().PayGoods(ids[0]);
    m.card2 = call.state().tables().PayGoods(ids[1]);
    m.card3 = call.state().tables().PayGoods(ids[2]);
    return Ok(m);
}

Answer GetDayPayInfo(Call& call, MsgGetActivityDayPayInfo& m) {
    SavedCommerce& c = Commerce(call);
    m.goods.SetEmpty();
    for (int id : Table(call).dayPayGoodsIds) m.goods.push_back(call.state().tables().PayGoods(id));
    m.actions = PurchaseActions(call, Table(call).dayPayGoodsIds, true);
    // The day now due is one more than the days recorded: two entries give day 3. From four
    // entries on it stays at 5.
    m.currDay = std::min(5, static_cast<int>(IntList(c.activity->每日充值礼包信息).size()) + 1);
    m.finalGoodsDesc = Table(call).dayPayFinalDesc;
    return Ok(m);
}

Answer GetDayPayReward(Call& call, MsgGetActivityDayPayReward& m) {
    SavedCommerce& c = Commerce(call);
    std::size_t days = 0;
    std::string_view rest = c.activity->每日充值礼包信息;
    // Counts the entries without reading them: "a,b,c" makes 3 and an empty text 0.
    while (!rest.empty()) {
        ++days;
        std::size_t comma = rest.find(',');
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (c.activity->每日充值至尊礼包 != 0) return Refuse("至尊豪礼已经领取。");
    if (days < 5) return Refuse("完成5天每日充值后才能领取至尊豪礼。");
    // Set before the items are given, and tested above, so the final gift is paid once.
    c.activity->每日充值至尊礼包 = 1;
    m.items = GiveItems(call.state(), call.me(), Table(call).dayPayFinalItems);
    m.user = call.MyUser();
    return Ok(m);
}

Answer GetGiftInfo(Call& call, MsgGetActivityGiftInfo& m) {
    Commerce(call);
    m.goods.SetEmpty();
    for (int id : Table(call).giftGoodsIds) m.goods.push_back(call.state().tables().PayGoods(id));
    m.actions = PurchaseActions(call, Table(call).giftGoodsIds, false);
    return Ok(m);
}

// ---- novice tasks -------------------------------------------------------------------------------

Answer GetTaskInfo(Call& call, MsgGetActivityTaskInfo& m) {
    Commerce(call);
    m.tasks = Table(call).noviceTasks;
    m.currDay = NoviceDay(call);
    return Ok(m);
}

Answer GetTaskReward(Call& call, MsgGetActivityTaskReward& m) {
    SavedCommerce& c = Commerce(call);
    // Brought up to date here, as both the checks and the text saved below work on this map.
    Text map = NoviceMap(call);
    // Task id 0 asks for the final prize, which needs the reward of every novice task claimed, not
    // merely the task completed. Its own claim is kept in noviceFinal, outside the map.
    if (m.taskId == 0) {
        if (c.noviceFinal != 0) return Refuse("最终奖励已经领取。");
        for (const auto& task : Table(call).noviceTasks)
            if (!NoviceClaimed(map, task->id)) return Refuse("完成并领取全部新手任务后才能领取最终奖励。");
        c.noviceFinal = 1;
        m.items = GiveItems(call.state(), call.me(), Table(call).noviceFinalItems);
        m.user = call.MyUser();
        return Ok(m);
    }
    const DBActivityTask* task = ById(Table(call).noviceTasks, m.taskId);
    if (!task) return Refuse("没有这个任务。");
    if (task->day > NoviceDay(call)) return Refuse("该任务尚未开放。");
    if (NoviceClaimed(map, task->id)) return Refuse("该任务奖励已经领取。");
    if (TaskProgress(call.me(), task->type) < task->count) return Refuse("任务尚未完成。");
    auto value = boost::json::parse(map.str());
    // NoviceMap writes an object in every case, so as_object cannot fail here. The -1 is the mark
    // that NoviceMap carries over on later calls; without it the task would show its counter again
    // and could be claimed twice.
    value.as_object()[std::to_string(task->id)] = -1;
    c.activity->新手任务信息 = boost::json::serialize(value);
    m.items = GiveItems(call.state(), call.me(), task->itemList);
    m.user = call.MyUser();
    return Ok(m);
}

}  // namespace

// The handlers above are local to this source file, so registering them here is what makes them
// reachable; a new one has to be added to this list.
void AddActivityHandlers(Handlers& handlers) {
    handlers.Add(GetActivityInfo);
    handlers.Add(GetSignInfo);
    handlers.Add(Sign);
    handlers.Add(GetSignAddReward);
    handlers.Add(GetSevenInfo);
    handlers.Add(GetSevenSignReward);
    handlers.Add(GetFundInfo);
    handlers.Add(BuyFund);
    handlers.Add(GetFundReward);
    handlers.Add(GetActivityPayInfo);
    handlers.Add(GetActivityPayReward);
    handlers.Add(GetActivityUseInfo);
    handlers.Add(GetActivityUseReward);
    handlers.Add(GetOnLineInfo);
    handlers.Add(GetOnLineReward);
    handlers.Add(GetSellGiftInfo);
    handlers.Add(GetHeroGift1Info);
    handlers.Add(GetHeroGift2Info);
    handlers.Add(GetCardInfo);
    handlers.Add(GetDayPayInfo);
    handlers.Add(GetDayPayReward);
    handlers.Add(GetGiftInfo);
    handlers.Add(GetTaskInfo);
    handlers.Add(GetTaskReward);
}

}  // namespace localserver
