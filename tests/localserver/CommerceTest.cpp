// Money and rewards of the activity, task, shop and pay controllers: an order is credited once and
// pushed once, refusals change nothing, limits and balances hold, and the day turns at midnight.

#include <limits>

#include "TestClient.h"
#include "records/CommerceMessages.h"
#include "records/SocialMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

// The clock of ServerTest starts at 2023-11-14 22:13:20 UTC; midnight is this far away.
constexpr std::int64_t kToMidnight = (24LL * 3600 - (22 * 3600 + 13 * 60 + 20)) * 1000;

// Plays a player who buys and claims on a running server, and reads the outcome from replies,
// pushes and the save. An order takes two steps: the reply confirms it, and a MsgPayed push,
// fetched by Buy after moving the clock, carries the credited user. States that would take long to
// play for are written with EditSave, after which the player enters again. Rules, tables and
// options are changed before Start.
class CommerceTest : public ServerTest {
protected:
    // Makes the role, then enters a second time, so that `entered` describes the login the test
    // goes on with. Callers that need no login data leave it null.
    std::unique_ptr<RawClient> Player(MsgEnter* entered = nullptr) {
        WithRole("player01", "甘兴霸");
        return Entered("player01", entered);
    }

    // Orders `goodsId` and reads the reply and the push that must follow it.
    struct Bought {
        SocketMessage reply;
        Ref<MsgPayed> payed;
    };
    Bought Buy(RawClient& client, int goodsId) {
        Bought b;
        b.reply = client.Ask(MsgPay{.goodsId = goodsId});
        // A refused order is followed by no push, so there is nothing to wait for and payed stays
        // null.
        if (b.reply.code != 0) return b;
        // Pushes to one connection are spaced out; let the server's clock move past that.
        server_->Advance(2000).wait();
        auto push = client.Envelope();
        // Expected rather than asserted, because ASSERT_ macros cannot be used in a function that
        // returns a value. When the push is missing, payed is null and the caller has to check it.
        EXPECT_TRUE(push && push->action == "MsgPayed");
        if (push) b.payed = FromJson<MsgPayed>(push->data);
        return b;
    }
};

TEST_F(CommerceTest, AnOrderIsCreditedOnceAndTheFirstPackIsDoubled) {
    Start();
    MsgEnter entered;
    auto client = Player(&entered);
    // The balance before buying. The sums below are counted from it, so the test does not depend
    // on how many ingots a new player gets.
    std::int64_t was = entered.user->diamond;

    Bought first = Buy(*client, 101);  // 6 yuan for 60 ingots
    ASSERT_EQ(first.reply.code, 0) << first.reply.msg.str();
    auto order = FromJson<MsgPay>(first.reply.data);
    ASSERT_TRUE(order && order->order);
    EXPECT_EQ(order->order->price, 6);
    EXPECT_GT(order->order->id, 0);
    ASSERT_TRUE(first.payed && first.payed->user && first.payed->goods);
    EXPECT_EQ(first.payed->goods->id, 101);
    // The first purchase of this pack pays double, 2 × 60 = 120 ingots, while the money counted
    // stays at the real price of 6.
    EXPECT_EQ(first.payed->user->diamond, was + 120);
    EXPECT_EQ(first.payed->user->payedMoney, 6);
    EXPECT_EQ(first.payed->user->vip, 1);

    Bought second = Buy(*client, 101);
    ASSERT_TRUE(second.payed && second.payed->user);
    // No doubling the second time: 120 + 60 = 180 ingots for 12 yuan in all.
    EXPECT_EQ(second.payed->user->diamond, was + 180);
    EXPECT_EQ(second.payed->user->payedMoney, 12);
    auto order2 = FromJson<MsgPay>(second.reply.data);
    EXPECT_NE(order2->order->id, order->order->id);
    // Nothing more arrives: each order was credited once.
    EXPECT_FALSE(client->Frame().has_value());

    // The credit was saved with the order: a restart keeps it and repeats nothing.
    Restart();
    MsgEnter after;
    Entered("player01", &after);
    EXPECT_EQ(after.user->diamond, was + 180);
    EXPECT_EQ(after.user->payedMoney, 12);
}

TEST_F(CommerceTest, RefusedOrdersAndClaimsChangeNothing) {
    Start();
    auto client = Player();
    // These two purchases use up the lifetime card and the daily pack, which is what makes the
    // first two cases below refusals.
    ASSERT_EQ(Buy(*client, 113).reply.code, 0);  // the lifetime card
    ASSERT_EQ(Buy(*client, 121).reply.code, 0);  // the free daily pack, limit 1
    // Taken after the purchases, which do change the save. From here on nothing may.
    std::string before = SaveText();

    struct Case {
        const char* what;
        // A function and not a finished reply, so that a request goes out when its row is reached
        // in the loop and not while the table is being built.
        std::function<SocketMessage()> ask;
    };
    std::vector<Case> cases = {
        {"a second lifetime card", [&] { return client->Ask(MsgPay{.goodsId = 113}); }},
        {"a pack past its limit", [&] { return client->Ask(MsgPay{.goodsId = 121}); }},
        {"goods that do not exist", [&] { return client->Ask(MsgPay{.goodsId = 9999}); }},
        {"a directed gift never offered", [&] { return client->Ask(MsgPay{.goodsId = 161}); }},
        {"a VIP level not reached", [&] { return client->Ask(MsgGetVipReward{.vip = 9}); }},
        {"a paid fund row without the fund", [&] { return client->Ask(MsgGetFundReward{.id = 2}); }},
        {"a chest without points", [&] { return client->Ask(MsgGetActiveReward{.id = 1}); }},
        {"an unfinished daily task", [&] { return client->Ask(MsgFinishTask{.taskId = 1}); }},
        {"a spending step not reached", [&] { return client->Ask(MsgGetActivityUseReward{.id = 4}); }},
        {"an online reward too early", [&] { return client->Ask(MsgGetActivityOnLineReward{.id = 4}); }},
        {"the day-pay reward before five days", [&] { return client->Ask(MsgGetActivityDayPayReward{}); }},
        {"the novice final reward too early", [&] { return client->Ask(MsgGetActivityTaskReward{}); }},
        {"shop goods past the balance", [&] { return client->Ask(MsgBuyGoods{.amount = 3, .goodsId = 13}); }},
        {"shop goods past the limit", [&] { return client->Ask(MsgBuyGoods{.amount = 21, .goodsId = 1}); }},
        {"shop goods above the alliance level",
         [&] { return client->Ask(MsgBuyGoods{.amount = 1, .goodsId = 23}); }},
    };
    for (const Case& c : cases) {
        SocketMessage reply = c.ask();
        EXPECT_EQ(reply.code, 1) << c.what;
        EXPECT_FALSE(reply.msg.empty()) << c.what;
        EXPECT_TRUE(reply.data.IsNull()) << c.what;
    }
    // One comparison after the whole table is enough: any refused request that left a mark would
    // show up here.
    EXPECT_EQ(SaveText(), before);
}

TEST_F(CommerceTest, ClaimsPayOnceAndTheFirstPurchaseButtonStaysUntilItsReward) {
    Start();
    auto client = Player();
    // Reads the hint that hides the first-purchase button. A missing reply or a missing key counts
    // as not hidden.
    auto hidden = [&] {
        auto hint = AskOk(*client, MsgCheckHint{});
        const bool* v = hint ? hint->hintInfo.Find("首充隐藏") : nullptr;
        return v && *v;
    };
    // Nothing is paid yet, so the reward is refused; the same claim succeeds below, after the
    // purchase.
    EXPECT_EQ(client->Ask(MsgGetFristPayReward{}).code, 1);
    ASSERT_EQ(Buy(*client, 101).reply.code, 0);
    // Paying alone does not hide the button, because the reward is still to be fetched.
    EXPECT_FALSE(hidden());

    using Claim = std::function<SocketMessage()>;
    // The one purchase of 6 yuan makes three of these claims due: the first purchase, VIP 1 and
    // the first top-up step. The two sign-in claims are open on the first day. Each claim is sent
    // twice, and the second must be refused.
    for (const auto& [what, claim] : std::vector<std::pair<const char*, Claim>>{
             {"first purchase", [&] { return client->Ask(MsgGetFristPayReward{}); }},
             {"VIP 1", [&] { return client->Ask(MsgGetVipReward{.vip = 1}); }},
             {"sign-in", [&] { return client->Ask(MsgSign{}); }},
             {"seven days", [&] { return client->Ask(MsgGetSevenSignReward{}); }},
             {"top-up step", [&] { return client->Ask(MsgGetActivityPayReward{.id = 1}); }},
         }) {
        SocketMessage first = claim();
        EXPECT_EQ(first.code, 0) << what << ": " << first.msg.str();
        EXPECT_EQ(claim().code, 1) << what << " twice";
    }
    EXPECT_TRUE(hidden());
}

TEST_F(CommerceTest, ShopPurchasesTakeTheCurrencyAndCountAgainstTheLimit) {
    Start();
    MsgEnter entered;
    auto client = Player(&entered);
    // Two skill-stone bundles at 30 ingots, against a limit of 10 a day.
    EditSave([](SaveFile& save) { PlayerIn(save, "甘兴霸").user->diamond = 1000; });
    // The edit restarts the server, so the player needs a new connection.
    client = Entered("player01");
    auto bought = AskOk(*client, MsgBuyGoods{.amount = 2, .goodsId = 3});
    ASSERT_TRUE(bought && bought->user);
    // 1000 − 2 × 30 = 940.
    EXPECT_EQ(bought->user->diamond, 940);
    ASSERT_EQ(bought->buyedItems.size(), 1u);
    // Two bundles of ten stones come back as a single drop with the sum as its count.
    EXPECT_EQ(bought->buyedItems[0]->count, 20);
    auto info = AskOk(*client, MsgGetShopInfo{});
    ASSERT_TRUE(info);
    ASSERT_EQ(info->userGoods.size(), 1u);
    // The limit counts bundles and not orders: one order of two makes 2.
    EXPECT_EQ(info->userGoods[0]->count, 2);
    // 2 + 9 = 11 goes over the limit of 10 and is refused without being counted, so the 8 that
    // follow bring the count to exactly 10.
    EXPECT_EQ(client->Ask(MsgBuyGoods{.amount = 9, .goodsId = 3}).code, 1);
    EXPECT_EQ(client->Ask(MsgBuyGoods{.amount = 8, .goodsId = 3}).code, 0);
    // Spent ingots count towards the spending ladder.
    auto activity = AskOk(*client, MsgGetActivityInfo{});
    ASSERT_TRUE(activity && activity->activityInfo);
    // Ten bundles at 30 ingots, over both orders.
    EXPECT_EQ(activity->activityInfo->消费元宝, 300);
    EXPECT_EQ(activity->activitys.size(), 13u);
}

TEST_F(CommerceTest, ShopGoodsOfEquipmentOrHeroesArePaidAsPiecesAndHeroes) {
    // Done before Start, so that the server loads the changed table. The first two goods of the
    // first shop become a piece of equipment and a hero; their ids, 1 and 2, and their prices stay
    // as they were.
    EditTable("Commerce.json", [](boost::json::value& table) {
        auto& goods = table.as_object()["shops"].as_array()[0].as_object()["goodsList"].as_array();
        goods[0].as_object()["itemData"] = {{"id", 1}, {"equipId", 101}, {"minCount", 1}, {"quality", 2}};
        goods[1].as_object()["itemData"] = {{"id", 2}, {"roleId", 7}, {"minCount", 1}};
    });
    Start();
    Player();
    EditSave([](SaveFile& save) { PlayerIn(save, "甘兴霸").user->money = 1'000'000; });
    auto client = Entered("player01");

    auto info = AskOk(*client, MsgGetShopInfo{});
    ASSERT_TRUE(info && !info->shops.empty());
    const auto& shown = info->shops[0]->goodsList;
    ASSERT_GE(shown.size(), 2u);
    // The edited table names equipment and hero by id alone, so the name and the full records seen
    // here were filled in by the server.
    ASSERT_TRUE(shown[0]->itemData->equipData);
    EXPECT_EQ(shown[0]->itemData->name, "铁剑");
    ASSERT_TRUE(shown[1]->itemData->roleData);
    EXPECT_EQ(shown[1]->itemData->roleData->id, 7);

    auto pieces = AskOk(*client, MsgBuyGoods{.amount = 2, .goodsId = 1});
    ASSERT_TRUE(pieces);
    // Each piece of equipment is a drop of its own, unlike props, which are summed up in one.
    ASSERT_EQ(pieces->buyedItems.size(), 2u);
    for (const auto& drop : pieces->buyedItems) {
        ASSERT_EQ(drop->kind, 1);
        ASSERT_TRUE(drop->equip);
        EXPECT_EQ(drop->equip->equipId, 101);
        EXPECT_EQ(drop->equip->quality, 2);
    }
    auto heroes = AskOk(*client, MsgGetHeros{});
    ASSERT_TRUE(heroes);
    // Counted after the equipment was bought and before the hero is, so the difference of one at
    // the end is due to the hero.
    const std::size_t before = heroes->heros.size();
    auto hero = AskOk(*client, MsgBuyGoods{.amount = 1, .goodsId = 2});
    ASSERT_TRUE(hero && hero->user);
    ASSERT_EQ(hero->buyedItems.size(), 1u);
    EXPECT_EQ(hero->buyedItems[0]->kind, 2);
    ASSERT_TRUE(hero->buyedItems[0]->hero);
    EXPECT_EQ(hero->buyedItems[0]->hero->roleId, 7);
    // Two pieces at 2000 and one hero at 5000 leave 991,000.
    EXPECT_EQ(hero->user->money, 1'000'000 - 2 * 2000 - 5000);
    heroes = AskOk(*client, MsgGetHeros{});
    ASSERT_TRUE(heroes);
    EXPECT_EQ(heroes->heros.size(), before + 1);
}

TEST_F(CommerceTest, ShopCountsSaturateInsteadOfWrapping) {
    Start();
    Player();
    constexpr int kMost = std::numeric_limits<int>::max();
    EditSave([](SaveFile& save) {
        SavedPlayer& p = PlayerIn(save, "甘兴霸");
        p.user->diamond = 1000;
        // The starting hero came with a few skill stones.
        for (auto& entry : p.props)
            if (entry->propId == 7) entry->count = kMost - 5;
    });
    auto client = Entered("player01");
    // A bundle brings ten stones and there is room for five: 2147483642 + 10 does not fit an int,
    // so the count must stop at 2147483647.
    auto bought = AskOk(*client, MsgBuyGoods{.amount = 1, .goodsId = 3});
    ASSERT_TRUE(bought);
    auto info = AskOk(*client, MsgGetShopInfo{});
    ASSERT_TRUE(info);
    // Gathers all entries of this prop, so the comparison also fails if the stones that did not
    // fit were put into a second entry.
    std::vector<int> stones;
    for (const auto& p : info->props)
        if (p->propId == 7) stones.push_back(p->count);
    EXPECT_EQ(stones, std::vector<int>{kMost});

    // One bought already: the largest amount must not wrap the limit's sum past the check.
    std::string before = SaveText();
    SocketMessage huge = client->Ask(MsgBuyGoods{.amount = kMost, .goodsId = 3});
    EXPECT_EQ(huge.code, 1);
    // The text is the one for the limit, although the 970 ingots left could not pay for this
    // amount either.
    EXPECT_EQ(huge.msg, "已超过购买次数限制。");
    EXPECT_EQ(SaveText(), before);
}

TEST_F(CommerceTest, AMemberBuysAllianceGoodsUpToHisAlliancesLevel) {
    // Set before Start. The veteran's save already has player01 with a role and an alliance, so no
    // role is made here.
    options_.veteran = true;
    Start();
    auto client = Entered("player01");
    // Goods 23 needs an alliance of level 2; the veteran's is of level 4.
    auto bought = AskOk(*client, MsgBuyGoods{.amount = 1, .goodsId = 23});
    // The same goods are refused in the table of refusals above, where the player belongs to no
    // alliance.
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->buyedItems.size(), 1u);
}

TEST_F(CommerceTest, MidnightPushesTheResetAndANewDayOpensTheDailyClaims) {
    UseRules({{"tickerIntervalSeconds", 0}});
    Start();
    auto client = Player();
    ASSERT_EQ(Buy(*client, 111).reply.code, 0);  // the month card: 100 ingots each day
    ASSERT_EQ(client->Ask(MsgSign{}).code, 0);
    EXPECT_EQ(client->Ask(MsgSign{}).code, 1);
    auto before = AskOk(*client, MsgGetTasks{});
    ASSERT_TRUE(before);

    // 24:00:00 − 22:13:20 is 6400 seconds. Buy has already moved the clock by two, so this lands
    // just after midnight. The further second gives pushes, which are spaced out, time to leave.
    server_->Advance(kToMidnight).wait();
    server_->Advance(1000).wait();
    std::optional<SocketMessage> push;
    // Other pushes may come before the reset, so they are read and passed over. The loop ends
    // without a push if none is left, and the assertion then reports it.
    do push = client->Envelope();
    while (push && push->action != "MsgReset");
    ASSERT_TRUE(push) << "no MsgReset";

    // Refused a moment before as a second sign-in, and accepted now because the day has changed.
    auto sign = AskOk(*client, MsgSign{});
    ASSERT_TRUE(sign && sign->user);
    auto activity = AskOk(*client, MsgGetActivityInfo{});
    ASSERT_TRUE(activity && activity->activityInfo);
    EXPECT_EQ(activity->activityInfo->月卡天数, 29);
    // The card's day arrives by mail, with its 100 ingots attached.
    auto mails = AskOk(*client, MsgGetMails{});
    ASSERT_TRUE(mails);
    ASSERT_FALSE(mails->mails.empty());
    EXPECT_EQ(mails->mails[0]->name, "月卡奖励");
    EXPECT_NE(mails->mails[0]->itemInfo.str().find("100"), std::string::npos)
        << mails->mails[0]->itemInfo.str();
}

TEST_F(CommerceTest, DailyTasksCountTodaysPlayAndChestsOpenOnTheirPoints) {
    Start();
    auto client = Player();
    // Five campaign fights and one summon today: 5 × 4 + 1 × 20 points.
    EditSave([](SaveFile& save) {
        SavedPlayer& p = PlayerIn(save, "甘兴霸");
        p.counters.Set("通关次数", 5);
        p.counters.Set("普通召唤", 1);
    });
    // The counters were written into the save, so the player enters again to play on with them.
    client = Entered("player01");
    auto tasks = AskOk(*client, MsgGetTasks{});
    ASSERT_TRUE(tasks && tasks->userTask);
    EXPECT_EQ(tasks->userTask->通关次数, 5);
    // What all daily tasks together can bring if each is done as often as it counts. It must reach
    // at least 100 points.
    int total = 0;
    for (const auto& t : tasks->tasks) total += t->count * t->activeValue;
    EXPECT_GE(total, 100);
    // With 40 points the third chest is out of reach and the second is not. The third is tried
    // first, to show that a refused claim does not get in the way of the next.
    EXPECT_EQ(client->Ask(MsgGetActiveReward{.id = 3}).code, 1);
    EXPECT_EQ(client->Ask(MsgGetActiveReward{.id = 2}).code, 0);
    EXPECT_EQ(client->Ask(MsgGetActiveReward{.id = 2}).code, 1);
    EXPECT_EQ(client->Ask(MsgFinishTask{.taskId = 1}).code, 0);
    auto after = AskOk(*client, MsgGetTasks{});
    ASSERT_TRUE(after);
    // The refused claims, of chest 3 and of chest 2 for the second time, add no entry.
    ASSERT_EQ(after->activeActions.size(), 1u);
    EXPECT_EQ(after->activeActions[0]->value, 40);
    ASSERT_EQ(after->taskActions.size(), 1u);
    EXPECT_EQ(after->taskActions[0]->value, 1);
}

}  // namespace
}  // namespace localserver::test

namespace localserver::test {
namespace {

using namespace scripts;

// Looks for the gift offer that the server pushes after a hint request. Fought writes the number
// of fights and the tutorial step into the save, and Offer asks, moves the clock and reads one
// frame. Null stands for no offer.
class DirectGiftTest : public ServerTest {
protected:
    // A player with `fights` campaign fights behind them at tutorial step `guide`, entered again.
    std::unique_ptr<RawClient> Fought(int fights, int guide) {
        // The role has to exist first, as the edit looks the player up by name.
        WithRole("player01", "甘兴霸");
        EditSave([&](SaveFile& save) {
            SavedPlayer& p = PlayerIn(save, "甘兴霸");
            p.counters.Set("通关次数", fights);
            p.user->guideIndex = guide;
        });
        return Entered("player01");
    }
    // Asks for the red dots and reads what follows: the offer, if any.
    Ref<MsgShowDirectGift> Offer(RawClient& client) {
        // The offer is not part of this answer but follows it as a push, so the clock is moved on
        // to let it out. A push of another kind also counts as no offer.
        EXPECT_EQ(client.Ask(MsgCheckHint{}).code, 0);
        server_->Advance(2000).wait();
        auto push = client.Envelope();
        return push && push->action == "MsgShowDirectGift" ? FromJson<MsgShowDirectGift>(push->data)
                                                           : nullptr;
    }
};

TEST_F(DirectGiftTest, AnOfferFollowsFightsOnceTheTutorialIsOverAndSellsOnce) {
    UseRules({{"tickerIntervalSeconds", 0}});
    Start();
    // Three fights at step 33 are enough for an offer. The test below falls short on one side at a
    // time: ten fights at step 5, then two fights at step 33.
    auto client = Fought(3, 33);
    auto offer = Offer(*client);
    ASSERT_TRUE(offer && offer->gift && offer->gift->goodsData);
    EXPECT_EQ(offer->gift->goodsData->type, 7);
    EXPECT_GT(offer->lessTime, 0);
    // One offer at a time.
    EXPECT_FALSE(Offer(*client));
    // The first order uses the offer up, so the second for the same goods is refused, as is a gift
    // that was never offered.
    EXPECT_EQ(client->Ask(MsgPay{.goodsId = offer->gift->goodsId}).code, 0);
    EXPECT_EQ(client->Ask(MsgPay{.goodsId = offer->gift->goodsId}).code, 1);
}

TEST_F(DirectGiftTest, NoOfferWhileTheTutorialRunsOrBeforeEnoughFights) {
    UseRules({{"tickerIntervalSeconds", 0}});
    Start();
    EXPECT_FALSE(Offer(*Fought(10, 5)));
    // The server is stopped before its data is deleted, and the fresh start lets Fought make the
    // same player again from nothing.
    server_->Stop();
    std::filesystem::remove_all(options_.dataDir);
    Start();
    EXPECT_FALSE(Offer(*Fought(2, 33)));
}

TEST_F(CommerceTest, CumulativeSignRowsAndNoviceTasksPayOnlyWhenReached) {
    Start();
    auto client = Player();
    // Nothing signed yet: the three-day row is not due.
    EXPECT_EQ(client->Ask(MsgGetSignAddReward{}).code, 1);
    // Asked ahead of the edit, which requires the save to hold an activity record for this player.
    ASSERT_TRUE(AskOk(*client, MsgGetActivityInfo{}));
    // Three signed dates this month reach it, once.
    EditSave([](SaveFile& save) {
        auto& c = PlayerIn(save, "甘兴霸").commerce;
        ASSERT_TRUE(c && c->activity);
        // Three dates in the month the test clock stands in, separated by commas, so they count
        // towards this month's row of three days.
        c->activity->签到信息 = "2023-11-01 08:00:00,2023-11-02 08:00:00,2023-11-03 08:00:00";
        PlayerIn(save, "甘兴霸").counters.Set("通关次数", 3);
    });
    client = Entered("player01");
    EXPECT_EQ(client->Ask(MsgGetSignAddReward{}).code, 0);
    EXPECT_EQ(client->Ask(MsgGetSignAddReward{}).code, 1);
    auto info = AskOk(*client, MsgGetActivityInfo{});
    ASSERT_TRUE(info && info->activityInfo);
    // The claimed row is noted by its number of days; the refused second claim does not add it
    // again.
    EXPECT_EQ(info->activityInfo->累计签到信息, "3");
    // The first novice task (three fights) pays once and is marked -1; a day-2 task is not open yet.
    EXPECT_EQ(client->Ask(MsgGetActivityTaskReward{.taskId = 1}).code, 0);
    EXPECT_EQ(client->Ask(MsgGetActivityTaskReward{.taskId = 1}).code, 1);
    EXPECT_EQ(client->Ask(MsgGetActivityTaskReward{.taskId = 4}).code, 1);
    info = AskOk(*client, MsgGetActivityInfo{});
    // The text is a JSON object keyed by task id, in which -1 marks a task as paid. A key of 0
    // must not appear; the claims here were for tasks 1 and 4.
    EXPECT_NE(info->activityInfo->新手任务信息.str().find("\"1\":-1"), std::string::npos)
        << info->activityInfo->新手任务信息.str();
    EXPECT_EQ(info->activityInfo->新手任务信息.str().find("\"0\""), std::string::npos);
}

}  // namespace
}  // namespace localserver::test

namespace localserver::test {
namespace {

TEST_F(CommerceTest, AnOnlineRewardIsClaimableOnceItsTimeIsReached) {
    Start();
    auto client = Player();
    // The first reward needs five minutes online.
    EXPECT_EQ(client->Ask(scripts::MsgGetActivityOnLineReward{.id = 1}).code, 1);
    server_->Advance(300'000).wait();
    auto info = AskOk(*client, scripts::MsgGetActivityOnLineInfo{});
    ASSERT_TRUE(info);
    // Time online runs on the server's clock: moving it by 300,000 ms counts as exactly 300
    // seconds.
    EXPECT_EQ(info->onlineTime, 300);
    EXPECT_EQ(client->Ask(scripts::MsgGetActivityOnLineReward{.id = 1}).code, 0);
    EXPECT_EQ(client->Ask(scripts::MsgGetActivityOnLineReward{.id = 1}).code, 1);
    // The second reward needs longer than these five minutes, so having fetched the first does not
    // open it.
    EXPECT_EQ(client->Ask(scripts::MsgGetActivityOnLineReward{.id = 2}).code, 1);
}

}  // namespace
}  // namespace localserver::test
