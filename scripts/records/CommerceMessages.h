#pragma once
// Messages of the game-server controllers task, shop, activity, pay, hint and system.
//
// Each class is both the request and its reply. Reward replies carry the player record after the
// operation in `user` and the drops in `items`, a list, but for `MsgGetFundReward`, whose one drop
// travels as an object in `item`. The "system" classes are pushes only.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// ---- task -------------------------------------------------------------------------------------

// The daily tasks, the achievements and the player's counters, for the task page.
struct MsgGetTasks {
    VELKOR_MESSAGE_HEAD("task", "MsgGetTasks")
    Refs<DBTask> tasks;  // the daily tasks
    Refs<DBAchievement> achievements;
    Ref<DBUserTask> userAchievement;   // achievement counters
    Ref<DBUserTask> userTask;          // daily counters, one member per task type
    Refs<DBUserAction> taskActions;    // for the daily-task list
    Refs<DBUserAction> activeActions;  // for the row of activity chests
};
VELKOR_MESSAGE(MsgGetTasks, tasks, achievements, userAchievement, userTask, taskActions, activeActions)

// Claims the reward of a daily task.
struct MsgFinishTask {
    VELKOR_MESSAGE_HEAD("task", "MsgFinishTask")
    int taskId{};
    Ref<DBUser> user;
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgFinishTask, taskId, user, items)

// Claims the reward of an achievement.
struct MsgFinishAchievement {
    VELKOR_MESSAGE_HEAD("task", "MsgFinishAchievement")
    int achievementId{};
    Ref<DBUser> user;
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgFinishAchievement, achievementId, user, items)

// Claims every finished task of one tab.
struct MsgFinishAllTask {
    VELKOR_MESSAGE_HEAD("task", "MsgFinishAllTask")
    int kind{};  // 0 daily tasks, 1 achievements
    Ref<DBUser> user;
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgFinishAllTask, kind, user, items)

// Opens an activity chest.
struct MsgGetActiveReward {
    VELKOR_MESSAGE_HEAD("task", "MsgGetActiveReward")
    int id{};  // the chest, 1 to 5
    Ref<DBUser> user;
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgGetActiveReward, id, user, items)

// Claims the reward of the finished main task.
struct MsgFinishMainTask {
    VELKOR_MESSAGE_HEAD("task", "MsgFinishMainTask")
    Ref<DBUser> user;
    Refs<DropItem> items;
    Ref<DBTask> task;
    int progress{};
};
VELKOR_MESSAGE(MsgFinishMainTask, user, items, task, progress)

// The current main task and its progress.
struct MsgGetMainTask {
    VELKOR_MESSAGE_HEAD("task", "MsgGetMainTask")
    Ref<DBTask> task;
    int progress{};
};
VELKOR_MESSAGE(MsgGetMainTask, task, progress)

// ---- shop -------------------------------------------------------------------------------------

// The shops, the player's purchases and the currencies that the shops take.
struct MsgGetShopInfo {
    VELKOR_MESSAGE_HEAD("shop", "MsgGetShopInfo")
    Refs<DBUserGoods> userGoods;
    int pvpPoint{};    // arena points
    int heroSoul{};    // hero souls
    int guildPoint{};  // alliance points
    Refs<DBShop> shops;
    Refs<DBUserProp> props;
};
VELKOR_MESSAGE(MsgGetShopInfo, userGoods, pvpPoint, heroSoul, guildPoint, shops, props)

// Buys `amount` of one shop goods.
struct MsgBuyGoods {
    VELKOR_MESSAGE_HEAD("shop", "MsgBuyGoods")
    int amount{};
    Ref<DBUser> user;
    Refs<DBUserGoods> userGoodses;
    Refs<DBUserProp> props;
    int goodsId{};
    Refs<DropItem> buyedItems;  // what was bought
};
VELKOR_MESSAGE(MsgBuyGoods, amount, user, userGoodses, props, goodsId, buyedItems)

// ---- activity ---------------------------------------------------------------------------------

// The running activities and the player's activity state.
struct MsgGetActivityInfo {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityInfo")
    Refs<DBActivity> activitys;
    Ref<DBUserActivity> activityInfo;
};
VELKOR_MESSAGE(MsgGetActivityInfo, activitys, activityInfo)

// The daily sign-in rewards.
struct MsgGetSignInfo {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetSignInfo")
    Refs<DBRewardSign> signs;
    int today{};
    int maxDay{};
};
VELKOR_MESSAGE(MsgGetSignInfo, signs, today, maxDay)

// Signs in for today.
struct MsgSign {
    VELKOR_MESSAGE_HEAD("activity", "MsgSign")
    Ref<DBUser> user;
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgSign, user, items)

// Claims the cumulative sign-in reward.
struct MsgGetSignAddReward {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetSignAddReward")
    Ref<DBUser> user;
    Refs<DropItem> items;
};
VELKOR_MESSAGE(MsgGetSignAddReward, user, items)

// The seven-day sign-in rewards.
struct MsgGetSevenInfo {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetSevenInfo")
    Refs<DBReward> rewards;
    int currDay{};
    bool todayGeted{};  // today's reward has been taken
};
VELKOR_MESSAGE(MsgGetSevenInfo, rewards, currDay, todayGeted)

// Claims today's seven-day sign-in reward.
struct MsgGetSevenSignReward {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetSevenSignReward")
    Refs<DropItem> items;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgGetSevenSignReward, items, user)

// The online-time rewards and the player's online time today.
struct MsgGetActivityOnLineInfo {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityOnLineInfo")
    Refs<DBRewardOnLine> rewards;
    int onlineTime{};
};
VELKOR_MESSAGE(MsgGetActivityOnLineInfo, rewards, onlineTime)

// Claims one online-time reward.
struct MsgGetActivityOnLineReward {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityOnLineReward")
    int id{};  // the reward row
    Refs<DropItem> items;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgGetActivityOnLineReward, id, items, user)

// The cumulative-payment rewards.
struct MsgGetActivityPayInfo {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityPayInfo")
    Refs<DBReward> rewards;
};
VELKOR_MESSAGE(MsgGetActivityPayInfo, rewards)

// Claims one cumulative-payment reward.
struct MsgGetActivityPayReward {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityPayReward")
    int id{};
    Refs<DropItem> items;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgGetActivityPayReward, id, items, user)

// The cumulative-spending rewards.
struct MsgGetActivityUseInfo {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityUseInfo")
    Refs<DBReward> rewards;
};
VELKOR_MESSAGE(MsgGetActivityUseInfo, rewards)

// Claims one cumulative-spending reward.
struct MsgGetActivityUseReward {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityUseReward")
    int id{};
    Refs<DropItem> items;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgGetActivityUseReward, id, items, user)

// The task activity's tasks, one set for each day.
struct MsgGetActivityTaskInfo {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityTaskInfo")
    Refs<DBActivityTask> tasks;
    int currDay{};
};
VELKOR_MESSAGE(MsgGetActivityTaskInfo, tasks, currDay)

// Claims the reward of one activity task.
struct MsgGetActivityTaskReward {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityTaskReward")
    int taskId{};  // 0 for the final reward
    Refs<DropItem> items;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgGetActivityTaskReward, taskId, items, user)

// The daily top-up packs.
struct MsgGetActivityDayPayInfo {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityDayPayInfo")
    Refs<DBPayGoods> goods;
    int currDay{};
    Refs<DBUserAction> actions;
    Text finalGoodsDesc;
};
VELKOR_MESSAGE(MsgGetActivityDayPayInfo, goods, currDay, actions, finalGoodsDesc)

// Claims the daily top-up reward.
struct MsgGetActivityDayPayReward {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityDayPayReward")
    Refs<DropItem> items;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgGetActivityDayPayReward, items, user)

// The gift packs on sale.
struct MsgGetActivityGiftInfo {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityGiftInfo")
    Refs<DBPayGoods> goods;
    Refs<DBUserAction> actions;
};
VELKOR_MESSAGE(MsgGetActivityGiftInfo, goods, actions)

// The three cards on sale.
struct MsgGetActivityCardInfo {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityCardInfo")
    Ref<DBPayGoods> card1;
    Ref<DBPayGoods> card2;
    Ref<DBPayGoods> card3;
};
VELKOR_MESSAGE(MsgGetActivityCardInfo, card1, card2, card3)

// The first hero-training pack and whether the player has bought it.
struct MsgGetActivityHeroGift1Info {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityHeroGift1Info")
    Ref<DBPayGoods> goods;
    bool buyed{};
};
VELKOR_MESSAGE(MsgGetActivityHeroGift1Info, goods, buyed)

// The second hero-training pack and whether the player has bought it.
struct MsgGetActivityHeroGift2Info {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivityHeroGift2Info")
    Ref<DBPayGoods> goods;
    bool buyed{};
};
VELKOR_MESSAGE(MsgGetActivityHeroGift2Info, goods, buyed)

// The sale pack and whether the player has bought it.
struct MsgGetActivitySellGiftInfo {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetActivitySellGiftInfo")
    Ref<DBPayGoods> goods;
    bool buyed{};
};
VELKOR_MESSAGE(MsgGetActivitySellGiftInfo, goods, buyed)

// The growth fund on sale and its rewards.
struct MsgGetFundInfo {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetFundInfo")
    int fundBuyCount{};
    Ref<DBPayGoods> goods;
    Refs<DBRewardFund> fundRewards;
};
VELKOR_MESSAGE(MsgGetFundInfo, fundBuyCount, goods, fundRewards)

// Claims one growth-fund reward; the one drop comes as an object, not a list.
struct MsgGetFundReward {
    VELKOR_MESSAGE_HEAD("activity", "MsgGetFundReward")
    int id{};
    Ref<DropItem> item;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgGetFundReward, id, item, user)

// Buys the growth fund.
struct MsgBuyFund {
    VELKOR_MESSAGE_HEAD("activity", "MsgBuyFund")
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgBuyFund, user)

// ---- pay --------------------------------------------------------------------------------------

// The top-up goods, the VIP levels and the player's purchases, for the payment page.
struct MsgGetPayInfo {
    VELKOR_MESSAGE_HEAD("pay", "MsgGetPayInfo")
    Refs<DBPayGoods> goods;
    Refs<DBVip> vips;
    Refs<DBUserAction> userActions;
    Ref<DBUserActivity> info;
};
VELKOR_MESSAGE(MsgGetPayInfo, goods, vips, userActions, info)

// The VIP levels and the VIP rewards already claimed.
struct MsgGetVipInfo {
    VELKOR_MESSAGE_HEAD("pay", "MsgGetVipInfo")
    Refs<DBUserAction> userActions;
    Refs<DBVip> vips;
};
VELKOR_MESSAGE(MsgGetVipInfo, userActions, vips)

// Claims the reward of one VIP level.
struct MsgGetVipReward {
    VELKOR_MESSAGE_HEAD("pay", "MsgGetVipReward")
    Refs<DropItem> items;
    Ref<DBUser> user;
    int vip{};  // the VIP level whose reward is claimed
};
VELKOR_MESSAGE(MsgGetVipReward, items, user, vip)

// The first-payment reward.
struct MsgGetFristPayInfo {
    VELKOR_MESSAGE_HEAD("pay", "MsgGetFristPayInfo")
    Ref<DBReward> reward;
};
VELKOR_MESSAGE(MsgGetFristPayInfo, reward)

// Claims the first-payment reward.
struct MsgGetFristPayReward {
    VELKOR_MESSAGE_HEAD("pay", "MsgGetFristPayReward")
    Refs<DropItem> items;
    Ref<DBUser> user;
};
VELKOR_MESSAGE(MsgGetFristPayReward, items, user)

// Opens an order for one pay goods.
struct MsgPay {
    VELKOR_MESSAGE_HEAD("pay", "MsgPay")
    int goodsId{};
    Ref<DBUserPayRecord> order;  // a price of 0 needs no payment
};
VELKOR_MESSAGE(MsgPay, goodsId, order)

// Push: a payment has been credited.
struct MsgPayed {
    VELKOR_MESSAGE_HEAD("pay", "MsgPayed")
    int goodsId{};
    Ref<DBPayGoods> goods;
    Ref<DBUser> user;
    Refs<DropItem> items;  // null when the goods delivers nothing at once
};
VELKOR_MESSAGE(MsgPayed, goodsId, goods, user, items)

// ---- hint -------------------------------------------------------------------------------------

// The red dots, and the current main task for the city's task bar.
struct MsgCheckHint {
    VELKOR_MESSAGE_HEAD("hint", "MsgCheckHint")
    int type{};  // the HintType asked about; 0 asks for all
    // Keyed by HintType member name ("酒馆", "联盟" ...); an absent key leaves that dot as it is.
    Dict<bool> hintInfo;
    Ref<DBTask> mainTask;  // null when there is none
    int progress{};        // of the main task
};
VELKOR_MESSAGE(MsgCheckHint, type, hintInfo, mainTask, progress)

// ---- system -----------------------------------------------------------------------------------

// Push: the account has been black-listed.
struct MsgAccountBlack {
    VELKOR_MESSAGE_HEAD("system", "MsgAccountBlack")
    Text text;
};
VELKOR_MESSAGE(MsgAccountBlack, text)

// Push: the daily data has been reset.
struct MsgReset {
    VELKOR_MESSAGE_HEAD("system", "MsgReset")
};
VELKOR_MESSAGE(MsgReset)

// Push: a timed offer for the player.
struct MsgShowDirectGift {
    VELKOR_MESSAGE_HEAD("system", "MsgShowDirectGift")
    Ref<DBDirectGift> gift;
    int lessTime{};     // seconds left
    bool showDialog{};  // true: shown as a dialog; false: shown as a side button
};
VELKOR_MESSAGE(MsgShowDirectGift, gift, lessTime, showDialog)

// Push: the server is going down for an upgrade.
struct MsgSysUpgrade {
    VELKOR_MESSAGE_HEAD("system", "MsgSysUpgrade")
    Text text;
};
VELKOR_MESSAGE(MsgSysUpgrade, text)

}  // namespace scripts
