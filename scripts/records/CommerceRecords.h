#pragma once
// Activities, pay goods, shops, VIP levels and the player's purchases.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// One entry of the activities page's menu.
struct DBActivity {
    int id{};
    int kind{};  // the menu group: 0 "新服助力", 1 "福利活动"
    int orderId{};
    Text name;
    Text startTime;
    Text endTime;
    int newServerDay{};
    int newUserDay{};
    // The panel that shows it: "Seven", "Sign", "Fund", "Pay", "Use", "Online", "SellGift", "DayPay",
    // "Card", "HeroGift1", "HeroGift2", "Task" or "Gift"
    Text module;
    Text createTime;
    int lessTime{};  // seconds until the activity ends
    int hint{};      // 1: the entry shows a red dot
    int state{};
};
VELKOR_RECORD(DBActivity, id, kind, orderId, name, startTime, endTime, newServerDay, newUserDay, module,
              createTime, lessTime, hint, state)

// A task of the seven-day novice activity.
struct DBActivityTask {
    int id{};  // the key of its progress in DBUserActivity.新手任务信息
    Text name;
    int orderId{};
    int type{};  // a TaskType
    int targetId{};
    int count{};  // the target
    Text itemIds;
    Refs<DBItem> itemList;  // rewards
    int day{};              // the day tab, 1 to 5
};
VELKOR_RECORD(DBActivityTask, id, name, orderId, type, targetId, count, itemIds, itemList, day)

// A directed gift offered after certain fights.
struct DBDirectGift {
    int id{};
    Text name;
    int roundId{};
    Ref<DBRound> roundData;
    int lose{};
    int level{};
    int goodsId{};  // the DBPayGoods that the offer sells
    Ref<DBPayGoods> goodsData;
    int time{};
};
VELKOR_RECORD(DBDirectGift, id, name, roundId, roundData, lose, level, goodsId, goodsData, time)

// Goods bought with real money, and the free gifts of the gift panel.
struct DBPayGoods {
    int id{};
    int orderId{};
    int type{};  // a PayGoodsType
    Text name;
    Text img;
    int buyLimitKind{};  // the purchase-limit period, 0 to 2; the gift panel has a tab for each
    int buyLimit{};      // purchases allowed per period
    int price{};         // yuan; 0 marks a free gift
    Text itemIds;
    Refs<DBItem> itemList;  // what the goods give at once
    Text des;
    int recommon{};  // 1: shown as recommended
    int hideInShop{};
    int mailId{};
    Ref<DBMail> mailData;  // hero-training gifts: the mail that brings the daily rewards after purchase
};
VELKOR_RECORD(DBPayGoods, id, orderId, type, name, img, buyLimitKind, buyLimit, price, itemIds, itemList, des,
              recommon, hideInShop, mailId, mailData)

// A shop and its goods.
struct DBShop {
    int id{};
    int kind{};  // 2 the alliance shop; 1, 2 and 4 are opened from the bag for honour, merit and hero souls
    Text goodsIds;
    Refs<DBShopGoods> goodsList;
    int state{};
};
VELKOR_RECORD(DBShop, id, kind, goodsIds, goodsList, state)

// Goods of a shop.
struct DBShopGoods {
    int id{};
    int orderId{};
    Text name;
    int itemId{};
    Ref<DBItem> itemData;  // what one purchase gives
    int buyLimitKind{};    // the limit's period: 0 day, 1 week, 2 month
    int buyLimit{};        // purchases allowed per period
    int price{};           // per purchase, in the currency of moneyKind
    int moneyKind{};       // 0 silver, 1 ingots, 2 honour, 3 alliance merit, 4 real money, 5 hero souls
    int buyLevel{};        // above 0: the alliance level (alliance shop) or VIP level (elsewhere) needed
    Text memo;
};
VELKOR_RECORD(DBShopGoods, id, orderId, name, itemId, itemData, buyLimitKind, buyLimit, price, moneyKind,
              buyLevel, memo)

// The player's state in the activities.
struct DBUserActivity {
    int id{};
    int userId{};
    int 消费元宝{};         // ingots spent during the spending activity
    Text 消费元宝奖励信息;  // DBReward ids of the spending rewards claimed, joined by ","
    int 累计充值{};         // amount topped up during the top-up activity
    Text 累计充值奖励信息;  // DBReward ids of the top-up rewards claimed, joined by ","
    Text 签到信息;          // the dates signed this month, time texts joined by ","
    Text 累计签到信息;      // day values of the cumulative sign-in rewards claimed, joined by ","
    Text 七日签到信息;
    int 成长基金{};     // 1 when the growth fund has been bought
    Text 成长基金信息;  // DBRewardFund ids claimed, joined by ","
    int 在线时间{};
    Text 在线奖励信息;      // DBRewardOnLine ids claimed, joined by ","
    Text 每日充值礼包信息;  // one entry per daily top-up pack taken, joined by ","
    int 每日充值至尊礼包{};
    int 月卡天数{};    // days left on the month card
    int 季卡天数{};    // days left on the season card
    int 终身卡购买{};  // 1 when the lifetime card is owned
    int 武将养成礼包1天数{};
    int 武将养成礼包2天数{};
    int 定向礼包id{};
    Text 定向礼包时间;
    // A JSON object from DBActivityTask ids, in decimal, to the progress, or -1 once the reward is
    // claimed; a task without a member has progress 0
    Text 新手任务信息;
};
VELKOR_RECORD(DBUserActivity, id, userId, 消费元宝, 消费元宝奖励信息, 累计充值, 累计充值奖励信息, 签到信息,
              累计签到信息, 七日签到信息, 成长基金, 成长基金信息, 在线时间, 在线奖励信息, 每日充值礼包信息,
              每日充值至尊礼包, 月卡天数, 季卡天数, 终身卡购买, 武将养成礼包1天数, 武将养成礼包2天数,
              定向礼包id, 定向礼包时间, 新手任务信息)

// How often the player bought shop goods in the current period.
struct DBUserGoods {
    int id{};
    int userId{};
    int goodsId{};  // the DBShopGoods
    int count{};    // purchases made
    int goodsLimitKind{};
};
VELKOR_RECORD(DBUserGoods, id, userId, goodsId, count, goodsLimitKind)

// A payment order.
struct DBUserPayRecord {
    int id{};  // the order number handed to the native payment
    Text channel;
    int userId{};
    Ref<DBUser> userData;
    Text nickName;
    int diamond{};
    int goodsId{};
    Text goodsName;
    int price{};  // yuan; only an order above 0 starts the native payment
    Text createTime;
    Text payTime;
    Text paykind;
    Text memo;
    int state{};
};
VELKOR_RECORD(DBUserPayRecord, id, channel, userId, userData, nickName, diamond, goodsId, goodsName, price,
              createTime, payTime, paykind, memo, state)

// A VIP level.
struct DBVip {
    int id{};
    int vip{};      // the level
    int needPay{};  // total payment the level needs, in the unit of DBUser.payedMoney
    Text itemIds;
    Refs<DBItem> itemList;  // the level's reward
    Text funcIds;
    Refs<DBVipFunc> funcList;  // the level's privileges
};
VELKOR_RECORD(DBVip, id, vip, needPay, itemIds, itemList, funcIds, funcList)

// One privilege of a VIP level.
struct DBVipFunc {
    int id{};
    Text name;
    int func{};   // a VIPFunc
    int count{};  // the privilege's amount, such as extra attempts
    int vipId{};
};
VELKOR_RECORD(DBVipFunc, id, name, func, count, vipId)

}  // namespace scripts
