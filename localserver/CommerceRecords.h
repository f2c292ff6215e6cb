#pragma once
// What the activity, task, shop and pay controllers keep: `SavedCommerce` per player (SavedPlayer::commerce),
// `SharedCommerce` for the whole server (SaveFile::commerce), and the form of their data table
// data/Commerce.json. A save written before a member existed still reads, the member starting empty.
//
// Days are counted from the server's clock in UTC: day N is the N-th whole day since 1970. The daily
// state (task claims, chests, the day's counters, daily shop limits) belongs to the day
// in `day`; the first request of a later day resets it before anything else reads it.

#include <cstdint>

#include "localserver/RecordNames.h"

namespace localserver {

// One order of a pay goods. An order is credited exactly once: `state` 0 open, 1 credited.
struct SavedOrder {
    int id{};
    int goodsId{};
    int price{};
    int state{};
    std::int64_t time{};  // milliseconds since 1970 when it was opened
};
VELKOR_RECORD(SavedOrder, id, goodsId, price, state, time)

// One purchase of a shop goods, for the period limits.
struct SavedShopBuy {
    int goodsId{};
    int count{};
    std::int64_t time{};
};
VELKOR_RECORD(SavedShopBuy, goodsId, count, time)

// One purchase of a pay goods: the purchase actions of the gift and day-pay panels and the
// first-purchase doubling read these.
struct SavedPurchase {
    int goodsId{};
    std::int64_t time{};
};
VELKOR_RECORD(SavedPurchase, goodsId, time)

struct SavedCommerce {
    int version{};  // the form of this section, for reading older saves
    // The activity page's record, as sent; its counts and claimed lists are kept in it.
    Ref<scripts::DBUserActivity> activity;
    int day{};               // the day the daily state belongs to
    Dict<int> dayStart;      // the task counters as they stood when that day began
    List<int> taskClaims;    // daily task ids claimed that day
    List<int> chests;        // chest thresholds (20 to 100) opened that day
    List<int> achievements;  // achievement ids claimed, for ever
    List<int> vipRewards;    // VIP levels whose reward was claimed
    int firstPayClaimed{};   // 1 once the first-purchase reward is taken
    int noviceFinal{};       // 1 once the novice tasks' final reward is taken
    int sevenCount{};        // seven-day rewards taken
    int sevenLastDay{};      // the day the last one was taken
    int offerFights{};       // the fight count when the last directed gift was offered
    int lastOrder{};         // the player's last order number; numbers are never reused
    Refs<SavedOrder> orders;
    Refs<SavedPurchase> purchases;
    Refs<SavedShopBuy> shopBuys;
};
VELKOR_RECORD(SavedCommerce, version, activity, day, dayStart, taskClaims, chests, achievements, vipRewards,
              firstPayClaimed, noviceFinal, sevenCount, sevenLastDay, offerFights, lastOrder, orders,
              purchases, shopBuys)

struct SharedCommerce {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SharedCommerce, version)

// data/Commerce.json. Every reward entry is a prop entry, linked at load like the other tables'.
// Pay goods are named by id from the panels that sell them; the top-up page lists the goods of
// types 0, 2, 3, 4 and 5 that are not `hideInShop`.
struct CommerceTable {
    Refs<scripts::DBActivity> activities;  // the menu, in order
    Refs<scripts::DBRewardSign> signs;     // 31 daily rows, then the cumulative rows
    Refs<scripts::DBReward> sevenDays;     // value 1 to 7
    int fundGoodsId{};
    Refs<scripts::DBRewardFund> fundRewards;      // a free and a paid row per level
    Refs<scripts::DBReward> payRewards;           // thresholds in yuan topped up
    Refs<scripts::DBReward> useRewards;           // thresholds in ingots spent
    Refs<scripts::DBRewardOnLine> onlineRewards;  // by rising time
    int sellGiftGoodsId{};
    int sellGiftSeconds{};  // how long the sale runs from a player's first look
    int heroGift1GoodsId{};
    int heroGift2GoodsId{};
    int heroGiftMailDays{};  // days that a hero gift's mail arrives
    List<int> cardGoodsIds;  // month, season, lifetime
    List<int> dayPayGoodsIds;
    Refs<scripts::DBItem> dayPayFinalItems;
    Text dayPayFinalDesc;
    List<int> giftGoodsIds;  // the gift-pack panel
    Refs<scripts::DBActivityTask> noviceTasks;
    Refs<scripts::DBItem> noviceFinalItems;
    Refs<scripts::DBPayGoods> payGoods;
    Refs<scripts::DBTask> dailyTasks;
    Refs<scripts::DBAchievement> achievements;
    Refs<scripts::DBReward> chests;  // value 20, 40, 60, 80, 100
    Refs<scripts::DBShop> shops;     // kinds 0 to 4
    Refs<scripts::DBVip> vips;       // level 0 upward, without gaps
    Ref<scripts::DBReward> firstPay;
    Refs<scripts::DBDirectGift> directGifts;
    int directGiftFights{};   // fights between two offers
    int directGiftSeconds{};  // how long an offer runs
    int directGiftGuide{};    // the tutorial step from which offers come: the basic tutorial is then over
};
VELKOR_RECORD(CommerceTable, activities, signs, sevenDays, fundGoodsId, fundRewards, payRewards, useRewards,
              onlineRewards, sellGiftGoodsId, sellGiftSeconds, heroGift1GoodsId, heroGift2GoodsId,
              heroGiftMailDays, cardGoodsIds, dayPayGoodsIds, dayPayFinalItems, dayPayFinalDesc, giftGoodsIds,
              noviceTasks, noviceFinalItems, payGoods, dailyTasks, achievements, chests, shops, vips,
              firstPay, directGifts, directGiftFights, directGiftSeconds, directGiftGuide)

}  // namespace localserver
