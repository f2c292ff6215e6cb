/*
 * Keeps the player's commerce record current and answers questions about it: balances, spending,
 * purchase limits, crediting of orders, task progress and hints for claimable rewards. The record
 * is reached through Commerce, which creates it when needed and, on the first call of a new day,
 * runs Turn to mail the rewards of the days passed, clear the daily claims and take the snapshot
 * that DailyProgress subtracts. Spend and Credit add to totals and purchases that OrderRefusal and
 * the hints read later. StartDayTurn only announces the new day; each record turns when it is next
 * used.
 */
#include "localserver/controllers/CommerceRules.h"

#include <boost/describe/enumerators.hpp>
#include <boost/json.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>

#include "localserver/Handlers.h"
#include "localserver/Hub.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/Social.h"
#include "localserver/State.h"
#include "records/CommerceMessages.h"
#include "records/Enums.h"

namespace localserver {
namespace {

using namespace scripts;

constexpr int kMonthCardDays = 30;
constexpr int kSeasonCardDays = 90;
// Money kinds 2, 3 and 5 are held as bag props with these ids. Balance and Spend must use the same
// id for a kind, or the check and the deduction would concern different props.
constexpr int kHonourProp = 9;
constexpr int kMeritProp = 10;
constexpr int kSoulProp = 12;
// More missed days than this are not paid out one by one: a card never runs that long.
constexpr int kMostDaysPaid = 400;

// Goes through DayOf, so the calendar date changes at the same instant as the day number used for
// daily resets.
std::chrono::year_month_day Civil(std::int64_t millis) {
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{DayOf(millis)}}};
}

// Counters kept under a TaskType member name that DBUserTask spells with 联盟.
std::string RecordName(std::string_view member) {
    if (member == "军团boss") return "联盟boss";
    if (member == "加入军团") return "加入联盟";
    if (member == "军团签到次数") return "联盟签到次数";
    return std::string(member);
}

// Every TaskType's progress, by member name.
Dict<int> Snapshot(const SavedPlayer& me) {
    Dict<int> values;
    values.SetEmpty();
    // Boost.Describe supplies the enumerators at compile time, so a newly described TaskType
    // member is included without a change here. The keys are member names because DailyProgress
    // looks its baseline up by name.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<TaskType>>(
        [&](auto d) { values.Set(d.name, TaskProgress(me, static_cast<int>(d.value))); });
    return values;
}

// Does not check the amount; Spend compares it with Balance beforehand.
void TakeFromBag(SavedPlayer& me, int propId, std::int64_t amount) {
    for (auto it = me.props.begin(); it != me.props.end(); ++it) {
        if (*it && (*it)->propId == propId) {
            (*it)->count -= static_cast<int>(amount);
            // An entry with nothing left is removed. The return that follows is needed because
            // erase invalidates the iterator.
            if ((*it)->count <= 0) me.props.erase(it);
            return;
        }
    }
}

// The daily rewards of the running cards and hero gifts for one day that passed, each as a mail
// whose attachments the player takes in the mailbox.
void PayDay(Call& call, SavedCommerce& c) {
    State& state = call.state();
    const CommerceTable& t = state.tables().commerce;
    DBUserActivity& a = *c.activity;
    // Goods that are unknown or have no mailData send nothing, but the day is still taken off the
    // card by the code below.
    auto mail = [&](int goodsId) {
        auto goods = state.tables().PayGoods(goodsId);
        if (!goods || !goods->mailData) return;
        MailRow row;
        row.name = goods->mailData->name;
        row.content = goods->mailData->content;
        row.items = goods->mailData->itemList;
        auto letter = MakeMail(state, row, call.Now());
        letter->userId = call.user().id;
        auto& mails = Social(call.me()).mails;
        // The list may still be null for a player without mail, so it is made empty before its
        // vector is used.
        if (mails.IsNull()) mails.SetEmpty();
        // New mail goes to the front, so after several missed days the latest one stands first.
        mails.vector().insert(mails.vector().begin(), letter);
    };
    // The day counters are tested before each payment, so a card with 2 days left pays two mails
    // over a three-day absence and then stays at 0.
    if (a.月卡天数 > 0) {
        mail(t.cardGoodsIds[0]);
        --a.月卡天数;
    }
    if (a.季卡天数 > 0) {
        mail(t.cardGoodsIds[1]);
        --a.季卡天数;
    }
    // Has no counter to run down, so it pays for each day that passed.
    if (a.终身卡购买 > 0) mail(t.cardGoodsIds[2]);
    if (a.武将养成礼包1天数 > 0) {
        mail(t.heroGift1GoodsId);
        --a.武将养成礼包1天数;
    }
    if (a.武将养成礼包2天数 > 0) {
        mail(t.heroGift2GoodsId);
        --a.武将养成礼包2天数;
    }
}

// Must finish before Commerce is called again for this player: `day` is updated only near the end,
// so a call from inside would start the turn a second time. The old day is needed until then for
// counting the days passed and for comparing months.
void Turn(Call& call, SavedCommerce& c, int today) {
    DBUserActivity& a = *c.activity;
    if (c.day > 0) {
        // Last seen on day 100 and back on day 103 gives three payments. If the clock went
        // backwards the number is negative and the loop does not run.
        int passed = std::min(today - c.day, kMostDaysPaid);
        for (int i = 0; i < passed; ++i) PayDay(call, c);
        std::int64_t was = static_cast<std::int64_t>(c.day) * kDayMillis;
        // Sign-in records belong to a calendar month, so they are cleared only when the old day
        // and today lie in different months.
        if (PeriodOf(2, was) != PeriodOf(2, call.Now())) {
            a.签到信息 = "";
            a.累计签到信息 = "";
        }
    }
    // A new section's first day counts from nothing, so that the play before it counts today.
    if (c.day > 0) {
        // This becomes the baseline for the new day; it has to be taken afresh at each turn or
        // yesterday's progress would count again.
        c.dayStart = Snapshot(call.me());
    } else {
        c.dayStart.SetEmpty();
    }
    c.day = today;
    // Claims and chests are daily, so the same task ids and chest values can be claimed again from
    // here on.
    c.taskClaims.SetEmpty();
    c.chests.SetEmpty();
    a.在线奖励信息 = "";
    a.在线时间 = 0;
}

// Counts from the later of the day's start and the login, so a session running past midnight
// starts again from 0. A login time that cannot be parsed leaves the start of the day as the
// beginning.
int OnlineSeconds(Call& call) {
    std::int64_t now = call.Now();
    std::int64_t from = static_cast<std::int64_t>(DayOf(now)) * kDayMillis;
    if (auto login = Clock::Parse(call.user().loginTime)) from = std::max(from, *login);
    return static_cast<int>(std::max<std::int64_t>(0, now - from) / 1000);
}

}  // namespace

int DayOf(std::int64_t millis) {
    // Integer division rounds towards zero, so negative times are shifted first to round down: -1
    // gives -kDayMillis / kDayMillis = -1, not 0.
    return static_cast<int>((millis >= 0 ? millis : millis - kDayMillis + 1) / kDayMillis);
}

// Two moments fall in the same limit period exactly when this gives the same number for both.
// Numbers of different limit kinds are not comparable.
int PeriodOf(int limitKind, std::int64_t millis) {
    int day = DayOf(millis);
    switch (limitKind) {
        case 0:
            return day;
        case 1:
            // Adding 3 makes weeks begin on Monday: days 0 to 3, Thursday to Sunday, give 0, and
            // day 4 gives 7 / 7 = 1.
            return (day + 3) / 7;  // 1970-01-01 was a Thursday
        case 2: {
            auto d = Civil(millis);
            // Stays consecutive across years: December 2024 gives 2024 * 12 + 12 = 24300 and
            // January 2025 gives 24301.
            return static_cast<int>(d.year()) * 12 + static_cast<int>(static_cast<unsigned>(d.month()));
        }
        default:
            // Other kinds have one endless period, so a purchase limit of that kind holds for
            // good.
            return 0;
    }
}

int DayOfMonth(std::int64_t millis) {
    return static_cast<int>(static_cast<unsigned>(Civil(millis).day()));
}

int DaysInMonth(std::int64_t millis) {
    auto d = Civil(millis);
    // `last` resolves to the real end of the month, leap years included: February 2024 gives 29.
    std::chrono::year_month_day_last last{d.year() / d.month() / std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

// Needs me.user to be set, since a new activity takes both its ids from there. The returned
// reference points into the player's record, and its `day` is today's, which the hints rely on.
SavedCommerce& Commerce(Call& call) {
    SavedPlayer& me = call.me();
    if (!me.commerce) me.commerce = std::make_shared<SavedCommerce>();
    SavedCommerce& c = *me.commerce;
    if (!c.activity) {
        c.activity = std::make_shared<DBUserActivity>();
        c.activity->userId = me.user->id;
        c.activity->id = me.user->id;
    }
    int today = DayOf(call.Now());
    if (c.day != today) Turn(call, c, today);
    // Set after Turn, which zeroes it, and recomputed on each call rather than accumulated.
    c.activity->在线时间 = OnlineSeconds(call);
    return c;
}

List<int> IntList(const Text& text) {
    List<int> out;
    out.SetEmpty();
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        int value = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // A piece counts only if all of it is a number, so "3,x,12a,,7" gives 3 and 7; empty and
        // malformed pieces are skipped without an error.
        if (ec == std::errc() && end == piece.data() + piece.size()) out.push_back(value);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return out;
}

// Compares whole entries, so 1 is not found in "11,21" as a plain text search would.
bool Contains(const Text& text, int value) {
    List<int> list = IntList(text);
    return std::find(list.begin(), list.end(), value) != list.end();
}

void Append(Text& text, const std::string& entry) {
    text = text.empty() ? entry : text.str() + "," + entry;
}

// The creation day is day 1: created on day 100, day 102 gives 3. The result stays at 5
// afterwards, and an unreadable creation time counts as day 1.
int NoviceDay(Call& call) {
    auto created = Clock::Parse(call.user().createTime);
    if (!created) return 1;
    return std::clamp(DayOf(call.Now()) - DayOf(*created) + 1, 1, 5);
}

// The text is a JSON object from task id to a number, where -1 marks a claimed task. Empty or
// malformed text, a missing id or another value all read as not claimed.
bool NoviceClaimed(const Text& map, int id) {
    boost::system::error_code ec;
    auto value = boost::json::parse(map.empty() ? "{}" : map.str(), ec);
    const auto* v = !ec && value.is_object() ? value.as_object().if_contains(std::to_string(id)) : nullptr;
    return v && v->is_int64() && v->as_int64() == -1;
}

// Progress counters run on for good, so today's share is the difference from the snapshot: 12 at
// the turn and 15 now give 3. A name missing from the snapshot counts from 0, as on the first day
// of a record.
int DailyProgress(Call& call, int type) {
    SavedCommerce& c = Commerce(call);
    std::string name = EnumLabel<TaskType>(type);
    const int* start = c.dayStart.Find(name);
    return std::max(0, TaskProgress(call.me(), type) - (start ? *start : 0));
}

// Fills the record by way of JSON, because the TaskType names are known only as text here and the
// JSON reader matches them to fields.
Ref<DBUserTask> TaskRecord(Call& call, bool daily) {
    boost::json::object values;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<TaskType>>([&](auto d) {
        int type = static_cast<int>(d.value);
        values[RecordName(d.name)] = daily ? DailyProgress(call, type) : TaskProgress(call.me(), type);
    });
    values["userId"] = call.user().id;
    values["kind"] = daily ? 0 : 1;
    auto record = FromJson<DBUserTask>(boost::json::serialize(values));
    return record ? record : std::make_shared<DBUserTask>();
}

int ActivePoints(Call& call) {
    int points = 0;
    for (const auto& task : call.state().tables().commerce.dailyTasks)
        if (task->activeValue > 0)
            points += std::min(DailyProgress(call, task->type), task->count) * task->activeValue;
    return points;
}

// Kinds without a case report 0, so Spend refuses any positive amount of them.
std::int64_t Balance(Call& call, int moneyKind) {
    switch (moneyKind) {
        case 0:
            return call.user().money;
        case 1:
            return call.user().diamond;
        case 2:
            return BagCount(call.me(), kHonourProp);
        case 3:
            return BagCount(call.me(), kMeritProp);
        case 5:
            return BagCount(call.me(), kSoulProp);
        default:
            return 0;
    }
}

bool Spend(Call& call, int moneyKind, std::int64_t amount) {
    // Nothing has been changed when this refuses. The sign test comes first because a negative
    // amount would pass the balance test and add money.
    if (amount < 0 || Balance(call, moneyKind) < amount) return false;
    DBUser& user = call.user();
    switch (moneyKind) {
        case 0:
            user.money -= amount;
            // The task counter takes an int, so a single amount is capped at 1 << 30 there; the
            // full amount has already left the balance.
            Count(call.me(), static_cast<int>(TaskType::银币消耗),
                  static_cast<int>(std::min<std::int64_t>(amount, 1 << 30)));
            return true;
        case 1:
            user.diamond -= amount;
            // This total feeds the "Use" reward ladder in ModuleHint, so ingots deducted without
            // Spend would not count towards it.
            Commerce(call).activity->消费元宝 += static_cast<int>(std::min<std::int64_t>(amount, 1 << 30));
            Count(call.me(), static_cast<int>(TaskType::元宝消耗),
                  static_cast<int>(std::min<std::int64_t>(amount, 1 << 30)));
            return true;
        case 2:
            TakeFromBag(call.me(), kHonourProp, amount);
            return true;
        case 3:
            TakeFromBag(call.me(), kMeritProp, amount);
            return true;
        case 5:
            TakeFromBag(call.me(), kSoulProp, amount);
            return true;
        default:
            return false;
    }
}

// Counts purchases in the period that contains `now`. With `ever` set the whole history counts and
// limitKind makes no difference.
int Bought(const SavedCommerce& c, int goodsId, int limitKind, std::int64_t now, bool ever) {
    int period = PeriodOf(limitKind, now);
    return static_cast<int>(std::count_if(c.purchases.begin(), c.purchases.end(), [&](const auto& p) {
        return p && p->goodsId == goodsId && (ever || PeriodOf(limitKind, p->time) == period);
    }));
}

Refs<DBUserAction> PurchaseActions(Call& call, const List<int>& goodsIds, bool ever) {
    SavedCommerce& c = Commerce(call);
    Refs<DBUserAction> actions;
    actions.SetEmpty();
    for (const auto& p : c.purchases) {
        if (!p || std::find(goodsIds.begin(), goodsIds.end(), p->goodsId) == goodsIds.end()) continue;
        auto goods = call.state().tables().PayGoods(p->goodsId);
        // Without `ever`, purchases from an earlier limit period are left out. Goods no longer in
        // the tables have no period to compare and stay in.
        if (!ever && goods &&
            PeriodOf(goods->buyLimitKind, p->time) != PeriodOf(goods->buyLimitKind, call.Now()))
            continue;
        auto action = std::make_shared<DBUserAction>();
        action->userId = call.user().id;
        action->action = static_cast<int>(UserAction::购买充值商品);
        action->value = p->goodsId;
        action->time = Clock::Format(p->time);
        actions.push_back(action);
    }
    return actions;
}

// An empty result means the order may go ahead. The first switch checks rules tied to the goods
// type, and the lists after it check rules tied to particular ids, so one item can be subject to
// both.
std::string OrderRefusal(Call& call, const DBPayGoods& goods) {
    SavedCommerce& c = Commerce(call);
    const CommerceTable& t = call.state().tables().commerce;
    const DBUserActivity& a = *c.activity;
    std::int64_t now = call.Now();
    auto listed = [](const List<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    switch (static_cast<PayGoodsType>(goods.type)) {
        case PayGoodsType::成长基金:
            if (a.成长基金 == 1) return "您已经购买了成长基金。";
            break;
        case PayGoodsType::终身卡:
            if (a.终身卡购买 > 0) return "您已经拥有终身卡。";
            break;
        case PayGoodsType::每日充值礼包:
            // Two limits apply: each of these packs can be bought once ever, and any pack listed
            // in dayPayGoodsIds blocks the others for the rest of the day.
            if (Bought(c, goods.id, 0, now, true) > 0) return "该礼包已经购买过了。";
            for (int id : t.dayPayGoodsIds)
                if (Bought(c, id, 0, now, false) > 0) return "今日已购买每日充值礼包，请明日再来。";
            break;
        case PayGoodsType::定向礼包:
            if (a.定向礼包id != goods.id) return "该礼包已经消失了。";
            // A time that cannot be parsed counts as expired, and the offer already ends at the
            // exact moment `until`.
            if (auto until = Clock::Parse(a.定向礼包时间); !until || now >= *until)
                return "该礼包已经消失了。";
            break;
        default:
            break;
    }
    if (listed(t.giftGoodsIds, goods.id)) {
        // The limit holds per period: with buyLimit 2 and a weekly kind, a third order is refused
        // until Monday.
        if (Bought(c, goods.id, goods.buyLimitKind, now, false) >= goods.buyLimit) return "该礼包已售罄。";
    } else if (goods.id == t.sellGiftGoodsId || goods.id == t.heroGift1GoodsId ||
               goods.id == t.heroGift2GoodsId) {
        if (Bought(c, goods.id, 0, now, true) > 0) return "该礼包已经购买过了。";
    }
    return "";
}

void Credit(Call& call, SavedOrder& order, const DBPayGoods& goods) {
    // Marking the order before anything is granted makes a second call for the same order do
    // nothing.
    if (order.state != 0) return;
    order.state = 1;
    State& state = call.state();
    SavedCommerce& c = Commerce(call);
    DBUserActivity& a = *c.activity;
    DBUser& user = call.user();
    const CommerceTable& t = state.tables().commerce;

    // Has to be asked before this purchase is added to the list below, otherwise no purchase would
    // be the first.
    bool first = Bought(c, goods.id, 0, call.Now(), true) == 0;
    user.payedMoney += goods.price;
    if (goods.price > 0) ++user.payedCount;
    for (const auto& vip : t.vips)
        if (vip->needPay <= user.payedMoney) user.vip = std::max(user.vip, vip->vip);
    a.累计充值 += goods.price;

    Refs<DBItem> items = goods.itemList;
    switch (static_cast<PayGoodsType>(goods.type)) {
        case PayGoodsType::元宝:
            if (first) {
                // The first purchase of a pack gives twice its contents.
                Refs<DBItem> doubled;
                for (const auto& item : goods.itemList) {
                    // Copies the item because goods.itemList belongs to the shared tables;
                    // doubling it in place would change the pack for everyone.
                    auto twice = std::make_shared<DBItem>(*item);
                    twice->minCount *= 2;
                    twice->maxCount *= 2;
                    doubled.push_back(twice);
                }
                items = doubled;
            }
            break;
        case PayGoodsType::成长基金:
            a.成长基金 = 1;
            break;
        case PayGoodsType::月卡:
            // Card days are added to what is left, so buying with 5 days remaining gives 35.
            a.月卡天数 += kMonthCardDays;
            break;
        case PayGoodsType::季卡:
            a.季卡天数 += kSeasonCardDays;
            break;
        case PayGoodsType::终身卡:
            a.终身卡购买 = 1;
            break;
        case PayGoodsType::每日充值礼包:
            Append(a.每日充值礼包信息, call.NowText().substr(0, 10));
            break;
        case PayGoodsType::武将养成礼包I:
            a.武将养成礼包1天数 = t.heroGiftMailDays;
            break;
        case PayGoodsType::武将养成礼包II:
            a.武将养成礼包2天数 = t.heroGiftMailDays;
            break;
        case PayGoodsType::定向礼包:
            // Ending the offer makes OrderRefusal turn down another order for it and lets
            // OfferDirectGift start a new one.
            a.定向礼包id = 0;
            a.定向礼包时间 = "";
            break;
        default:
            break;
    }
    auto purchase = std::make_shared<SavedPurchase>();
    purchase->goodsId = goods.id;
    purchase->time = call.Now();
    // This entry is what Bought counts, so the limits in OrderRefusal and the first-purchase bonus
    // depend on it.
    c.purchases.push_back(purchase);

    MsgPayed payed;
    payed.goodsId = goods.id;
    payed.goods = state.tables().PayGoods(goods.id);
    payed.items = GiveItems(state, call.me(), items);
    if (payed.items.empty()) payed.items.SetNull();
    payed.user = call.MyUser();
    call.Push(user.id, payed);
}

// Tells whether the named module has something to claim now. A known module with nothing open, and
// a name not handled here, both end in false.
bool ModuleHint(Call& call, std::string_view module) {
    SavedCommerce& c = Commerce(call);
    const DBUserActivity& a = *c.activity;
    if (module == "Sign") {
        int today = DayOfMonth(call.Now());
        int signedDays = 0;
        bool signedToday = false;
        std::string_view rest = a.签到信息;
        while (!rest.empty()) {
            std::size_t comma = rest.find(',');
            if (auto at = Clock::Parse(rest.substr(0, comma))) {
                ++signedDays;
                // Comparing the day of the month is enough because Turn clears these entries when
                // the month changes.
                signedToday = signedToday || DayOfMonth(*at) == today;
            }
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        if (!signedToday) return true;
        // A cumulative row that the days signed have reached and that is still unclaimed.
        for (const auto& row : call.state().tables().commerce.signs)
            if (row && row->addSign == 1 && row->day <= signedDays && !Contains(a.累计签到信息, row->day))
                return true;
        return false;
    }
    const CommerceTable& t = call.state().tables().commerce;
    // Open until seven claims are made, at most one a day; c.day is today because Commerce has
    // just brought it up to date.
    if (module == "Seven") return c.sevenCount < 7 && c.sevenLastDay != c.day;
    if (module == "Online") {
        for (const auto& r : t.onlineRewards)
            if (r->time <= a.在线时间 && !Contains(a.在线奖励信息, r->id)) return true;
    }
    if (module == "Fund") {
        for (const auto& r : t.fundRewards)
            if (r->level <= call.user().level && (r->kind == 0 || a.成长基金 == 1) &&
                !Contains(a.成长基金信息, r->id))
                return true;
    }
    // True when a step's value has been reached and its id is not among the claimed ones.
    auto ladder = [](const Refs<DBReward>& steps, int amount, const Text& claimed) {
        return std::any_of(steps.begin(), steps.end(), [&](const auto& s) {
            return s && s->value <= amount && !Contains(claimed, s->id);
        });
    };
    if (module == "Pay") return ladder(t.payRewards, a.累计充值, a.累计充值奖励信息);
    if (module == "Use") return ladder(t.useRewards, a.消费元宝, a.消费元宝奖励信息);
    if (module == "DayPay") return a.每日充值至尊礼包 == 0 && IntList(a.每日充值礼包信息).size() >= 5;
    if (module == "Task") {
        const int day = NoviceDay(call);
        bool allClaimed = true;
        for (const auto& task : t.noviceTasks) {
            if (!task) continue;
            // Claimed tasks are passed over, while any other one clears allClaimed even if its day
            // has not come yet.
            if (NoviceClaimed(a.新手任务信息, task->id)) continue;
            allClaimed = false;
            if (task->day <= day && TaskProgress(call.me(), task->type) >= task->count) return true;
        }
        // The closing reward is open once every task is claimed. The test for an empty table is
        // needed because the loop would then leave allClaimed true.
        return allClaimed && !t.noviceTasks.empty() && c.noviceFinal == 0;
    }
    return false;
}

bool ActivityHint(Call& call) {
    for (const auto& activity : call.state().tables().commerce.activities)
        if (activity && (activity->kind == 0 || activity->kind == 1) &&
            ModuleHint(call, activity->module.str()))
            return true;
    return false;
}

// Looks at daily tasks, achievements and activity chests in turn. Daily tasks use today's progress
// and achievements the running total, so the two must not be swapped.
bool TaskHint(Call& call) {
    SavedCommerce& c = Commerce(call);
    const CommerceTable& t = call.state().tables().commerce;
    for (const auto& task : t.dailyTasks)
        if (DailyProgress(call, task->type) >= task->count &&
            std::find(c.taskClaims.begin(), c.taskClaims.end(), task->id) == c.taskClaims.end())
            return true;
    for (const auto& a : t.achievements)
        if (TaskProgress(call.me(), a->type) >= a->count &&
            std::find(c.achievements.begin(), c.achievements.end(), a->id) == c.achievements.end())
            return true;
    int points = ActivePoints(call);
    // Chests stand at 20, 40, 60, 80 and 100 points and are remembered by that value: 47 points
    // open the first two.
    for (int value = 20; value <= 100; value += 20)
        if (points >= value && std::find(c.chests.begin(), c.chests.end(), value) == c.chests.end())
            return true;
    return false;
}

bool VipHint(Call& call) {
    SavedCommerce& c = Commerce(call);
    // Each level up to the player's own has its own reward, so a player who jumps several levels
    // is reminded until all of them are taken.
    for (const auto& vip : call.state().tables().commerce.vips)
        if (vip->vip <= call.user().vip &&
            std::find(c.vipRewards.begin(), c.vipRewards.end(), vip->vip) == c.vipRewards.end())
            return true;
    return false;
}

bool FirstPayRemind(Call& call) {
    return call.user().payedMoney > 0 && Commerce(call).firstPayClaimed == 0;
}

bool FirstPayHidden(Call& call) {
    return Commerce(call).firstPayClaimed != 0;
}

// Starts a limited-time offer after every directGiftFights cleared fights. An empty gift list or a
// fight number of 0 or less switches offers off, and players short of the guide step get none.
void OfferDirectGift(Call& call) {
    const CommerceTable& t = call.state().tables().commerce;
    if (t.directGifts.empty() || t.directGiftFights <= 0) return;
    if (call.user().guideIndex < t.directGiftGuide) return;
    SavedCommerce& c = Commerce(call);
    DBUserActivity& a = *c.activity;
    if (a.定向礼包id != 0) {
        auto until = Clock::Parse(a.定向礼包时间);
        // A running offer is left alone. One that has expired, or whose end cannot be read, may be
        // replaced.
        if (until && call.Now() < *until) return;
    }
    int fights = TaskProgress(call.me(), static_cast<int>(TaskType::通关次数));
    if (fights - c.offerFights < t.directGiftFights) return;
    // The fight total picks the gift: with 3 gifts and 10 fights, 10 % 3 = 1 is the second one.
    const auto& gift = t.directGifts[static_cast<std::size_t>(fights) % t.directGifts.size()];
    // Fights for the next offer are counted from this one, not from when it ends.
    c.offerFights = fights;
    a.定向礼包id = gift->goodsId;
    a.定向礼包时间 = Clock::Format(call.Now() + static_cast<std::int64_t>(t.directGiftSeconds) * 1000);
    MsgShowDirectGift offer;
    offer.gift = gift;
    offer.lessTime = t.directGiftSeconds;
    offer.showDialog = true;
    call.Push(call.user().id, offer);
}

// Arms a single timer for the next day boundary and arms it again each time it fires. The callback
// holds the hub by reference, so the hub must outlive its clock's pending timers.
void StartDayTurn(Hub& hub) {
    std::int64_t next = (static_cast<std::int64_t>(DayOf(hub.clock().Now())) + 1) * kDayMillis;
    hub.clock().At(next, [&hub] {
        hub.PushAll(Door::Game, PushFrame(MsgReset{}));
        StartDayTurn(hub);
    });
}

}  // namespace localserver
