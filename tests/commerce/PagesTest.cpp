// The commerce pages on their real templates against the local server: every page binds and shows
// itself, and the player claims and buys on each of them with the balances checked afterwards.
// With VELKOR_SHOTS set to a folder, every page and every activity panel is drawn there.

#include <fmt/format.h>
#include <initializer_list>
#include <string>
#include <vector>

#include "CommerceHarness.h"
#include "commerce/activity/PageActivity.h"
#include "commerce/gifts/PageDirectGift.h"
#include "commerce/gifts/PageFristPay.h"
#include "commerce/pay/PagePay.h"
#include "commerce/shop/PageShop.h"
#include "commerce/task/PageTask.h"
#include "commerce/vip/PageVip.h"
#include "engine/ui/Label.h"

namespace scripts::commerce_test {
namespace {

// VIP levels 0, 1, ... with the given numbers of privileges, one of each kind from the first.
MsgGetVipInfo VipLevels(std::initializer_list<int> privileges) {
    MsgGetVipInfo reply;
    for (int count : privileges) {
        auto level = std::make_shared<DBVip>();
        level->vip = static_cast<int>(reply.vips.size());
        for (int f = 0; f < count; ++f) {
            auto func = std::make_shared<DBVipFunc>();
            func->func = f;
            func->count = 1;
            level->funcList.push_back(func);
        }
        reply.vips.push_back(level);
    }
    return reply;
}

class PagesTest : public CommerceTest {
protected:
    template <class T>
    void Audited() {
        T* page = Open<T>();
        ASSERT_NE(page, nullptr);
        const auto faults = AuditPage(*page);
        EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
        Shot(T::StaticClass().name);
        page->Free(0);
        Frames(2);
    }
    // The menu row of an activity.
    engine::Node MenuRow(const std::string& name) {
        for (engine::Node row : Find<PageActivity>("dialog/menu/menuScroll/content/_listTitle").Children())
            if (UniTransform::GetText(row.FindChild("title")) == name) return row;
        ADD_FAILURE() << "no menu row " << name;
        return {};
    }
    engine::Node Panel(const std::string& module) {
        return Find<PageActivity>("dialog/_groupActivity/" + module);
    }
    // Taps a menu row and waits for its panel.
    engine::Node ShowPanel(const std::string& name, const std::string& module) {
        Tap(MenuRow(name));
        engine::Node panel = Panel(module);
        EXPECT_TRUE(Run([&] { return panel.ActiveSelf(); })) << module;
        Frames(3);
        return panel;
    }
};

// Lower-left and upper-right corners of a node in world space.
std::pair<glm::vec2, glm::vec2> Box(engine::Node node) {
    glm::vec2 c[4];
    node.WorldCorners(c);
    return {c[0], c[2]};
}

TEST_F(PagesTest, EveryPageBindsItsTemplateAndShowsItself) {
    Enter(true);
    Audited<PagePay>();
    Audited<PageVip>();
    Audited<PageShop>();
    Audited<PageTask>();
    Audited<PageFristPay>();
    Audited<PageActivity>();
    PageDirectGift* gift = UniPage::Show<PageDirectGift>(true);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(AuditPage(*gift).empty());
}

TEST_F(PagesTest, EveryActivityPanelShowsAndItsClaimsAndPurchasesPay) {
    Enter(true);
    Open<PageActivity>();
    struct Row {
        const char* name;
        const char* module;
    };
    const Row rows[] = {{"七日登录", "Seven"},
                        {"每日签到", "Sign"},
                        {"成长基金", "Fund"},
                        {"新手任务", "Task"},
                        {"在线奖励", "Online"},
                        {"每日充值", "DayPay"},
                        {"累计充值", "Pay"},
                        {"累计消费", "Use"},
                        {"特卖礼包", "SellGift"},
                        {"超值月卡", "Card"},
                        {"武将养成礼包I", "HeroGift1"},
                        {"武将养成礼包II", "HeroGift2"},
                        {"限购礼包", "Gift"}};
    for (const Row& row : rows) {
        engine::Node panel = ShowPanel(row.name, row.module);
        Shot(std::string("activity-") + row.module + "-before");
        // Exactly one panel shows.
        int shown = 0;
        for (engine::Node child : Find<PageActivity>("dialog/_groupActivity").Children())
            shown += child.ActiveSelf();
        EXPECT_EQ(shown, 1) << row.module;
        (void)panel;
    }

    // Sign in today: the row of today reads 已签到 after the reload, and the reward arrived.
    engine::Node sign = ShowPanel("每日签到", "Sign");
    std::int64_t money = config.me->money;
    engine::Node today;
    for (engine::Node r : At(sign, "scrollView/content/list").Children())
        if (UniTransform::GetText(At(r, "btn/row/text")) == "签到") today = r;
    ASSERT_TRUE(today);
    Tap(At(today, "btn"));
    ASSERT_TRUE(Run([&] {
        for (engine::Node r : At(Panel("Sign"), "scrollView/content/list").Children())
            if (UniTransform::GetText(At(r, "btn/row/text")) == "已签到") return true;
        return false;
    }));
    EXPECT_TRUE(config.me->money > money || config.me->diamond > 0);
    Shot("activity-Sign-after");

    // The veteran's 1000 yuan paid do not count towards the ladder, which counts the activity's
    // own top-ups: buying the 6-yuan pack reaches its first step.
    engine::Node pay = ShowPanel("累计充值", "Pay");
    engine::Node first = At(pay, "scrollview/content/list").Child(0);
    EXPECT_EQ(UniTransform::GetText(At(first, "txtProgress")), "0/6");
    GameSocket::Pay(101);
    ASSERT_TRUE(Run([&] {
        return UniTransform::GetText(
                   At(At(Panel("Pay"), "scrollview/content/list").Child(0), "txtProgress")) == "6/6";
    }));
    std::int64_t diamond = Diamond();
    Tap(At(At(Panel("Pay"), "scrollview/content/list").Child(0), "btnGet"));
    ASSERT_TRUE(Run([&] {
        return UniTransform::GetText(
                   At(At(Panel("Pay"), "scrollview/content/list").Child(0), "btnGet/txt")) == "已领取";
    }));
    EXPECT_EQ(Diamond(), diamond + 60);
    Shot("activity-Pay-after");

    // The fund: bought through the road, then a paid row of level 10 pays 300.
    engine::Node fund = ShowPanel("成长基金", "Fund");
    {
        // Every level below the top one shows at once: no row hides under the list's foot.
        const engine::Rect view = At(fund, "scrollview").WorldBox();
        engine::Node list = At(fund, "scrollview/content/list");
        ASSERT_EQ(list.ChildCount(), 4);
        for (int i = 0; i < list.ChildCount(); ++i) {
            const engine::Rect row = list.Child(i).WorldBox();
            EXPECT_GE(row.y, view.y - 0.5f) << "row " << i;
            EXPECT_LE(row.y + row.h, view.y + view.h + 0.5f) << "row " << i;
        }
    }
    Tap(At(fund, "info/btnBuy"));
    ASSERT_TRUE(Run([&] { return Saw("toast:购买的成长基金已领取。"); }));
    ASSERT_TRUE(Run([&] {
        return UniTransform::GetImageName(Find<PageActivity>(
                   "dialog/_groupActivity/Fund/info/_fund_reward")) == "pages/PageActivity/res/fund";
    }));
    diamond = Diamond();
    Tap(At(At(Panel("Fund"), "scrollview/content/list").Child(0), "itemPay"));
    ASSERT_TRUE(Run([&] { return Diamond() == diamond + 300; }));
    ASSERT_TRUE(Run([&] {
        return At(At(Panel("Fund"), "scrollview/content/list").Child(0), "itemPay/geted").ActiveSelf();
    }));
    Shot("activity-Fund-after");

    // The month card from the card panel.
    engine::Node card = ShowPanel("超值月卡", "Card");
    EXPECT_EQ(UniTransform::GetText(At(card, "card1/item3/count")), "X3300");
    EXPECT_EQ(UniTransform::GetText(At(card, "card3/item3/count")), "∞");
    // An unbought card still names its state on its tag, so no gap opens under the picture.
    for (const char* cardName : {"card1", "card2", "card3"}) {
        EXPECT_EQ(UniTransform::GetText(At(card, std::string(cardName) + "/txtLessDay")), "未开通")
            << cardName;
        EXPECT_TRUE(At(card, std::string(cardName) + "/bgLessDay").ActiveSelf()) << cardName;
    }
    Tap(At(card, "card1/btnBuy"));
    ASSERT_TRUE(Run([&] {
        return UniTransform::GetText(At(Panel("Card"), "card1/txtLessDay")) == "剩余30天" &&
               Panel("Card").ActiveSelf();
    }));
    Shot("activity-Card-after");

    // A free pack of the gift panel, then sold out.
    engine::Node gift = ShowPanel("限购礼包", "Gift");
    EXPECT_TRUE(At(gift, "tabs/tab1/hint").ActiveSelf());
    {
        // Two packs stand taller than the template's row and fill the list to its foot.
        std::vector<engine::Node> packRows = At(gift, "scrollView/content/list").Children();
        ASSERT_EQ(packRows.size(), 2u);
        const float listHeight = UniTransform::GetUIHeight(At(gift, "scrollView"));
        EXPECT_GT(UniTransform::GetUIHeight(packRows[0]), UniTransform::GetUIHeight(At(gift, "item")));
        EXPECT_FLOAT_EQ(UniTransform::GetUIHeight(packRows[0]) + 8 + UniTransform::GetUIHeight(packRows[1]),
                        listHeight);
    }
    Tap(At(At(gift, "scrollView/content/list").Child(0), "btnBuy"));
    ASSERT_TRUE(Run([&] { return Saw("toast:购买的每日免费礼包已领取。"); }));
    ASSERT_TRUE(Run([&] {
        return UniTransform::GetText(At(At(Panel("Gift"), "scrollView/content/list").Child(0), "limit")) ==
               "已售罄";
    }));
    EXPECT_FALSE(At(Panel("Gift"), "tabs/tab1/hint").ActiveSelf());
    Shot("activity-Gift-after");

    // The sale gift: bought once, then grey. A payment push while it shows brings the first activity.
    engine::Node sell = ShowPanel("特卖礼包", "SellGift");
    Tap(At(sell, "btnBuy"));
    ASSERT_TRUE(Run([&] { return Saw("toast:购买的特卖礼包已领取。"); }));
    ASSERT_TRUE(Run([&] { return Panel("Seven").ActiveSelf(); }));

    // The seven-day reward of day 1.
    engine::Node seven = Panel("Seven");
    diamond = Diamond();
    Tap(At(seven, "btnGetReward"));
    ASSERT_TRUE(
        Run([&] { return UniTransform::GetText(At(Panel("Seven"), "btnGetReward/txt")) == "已领取奖励"; }));
    Shot("activity-Seven-after");

    // A day-pay gift, the hero gifts, and an online reward once five minutes have passed.
    engine::Node day = ShowPanel("每日充值", "DayPay");
    Tap(At(At(day, "pageView/content").Child(0), "btnBuy"));
    ASSERT_TRUE(Run([&] { return Saw("toast:购买的第1天充值礼包已领取。"); }));
    ASSERT_TRUE(Run([&] {
        return UniTransform::GetImageName(At(At(Panel("DayPay"), "pageView/content").Child(0), "btnBuy")) ==
               "pages/PageActivity/res/btn_buy_day2";
    }));
    Shot("activity-DayPay-after");
    for (auto [name, module, goods] : {std::tuple{"武将养成礼包I", "HeroGift1", "武将养成礼包I"},
                                       std::tuple{"武将养成礼包II", "HeroGift2", "武将养成礼包II"}}) {
        engine::Node hero = ShowPanel(name, module);
        Tap(At(hero, "btnBuy"));
        ASSERT_TRUE(Run([&, g = std::string(goods)] { return Saw("toast:购买的" + g + "已领取。"); }));
        ASSERT_TRUE(Run([&, m = std::string(module)] {
            return UniTransform::GetImageName(At(Panel(m), "btnBuy")) ==
                   "pages/PageActivity/res/btn_hero_gift3";
        }));
        Shot(std::string("activity-") + module + "-after");
    }
}

TEST_F(PagesTest, TheShopSellsInEveryShopAndTakesTheCurrency) {
    Enter(true);
    Open<PageShop>();
    for (int kind = 0; kind < 5; ++kind) {
        Tap(Find<PageShop>(fmt::format("dialog/_group_tabs/_tab@{}", kind)));
        Frames(2);
        Shot(fmt::format("shop-{}", kind));
        engine::Node goods = Find<PageShop>("dialog/scrollView/content/_list_goods").Child(0);
        ASSERT_TRUE(goods) << kind;
        Tap(goods);
        Tap(Find<PageShop>("_group_buy/dialog/counter/_btnAdd@1"));
        EXPECT_EQ(UniTransform::GetText(Find<PageShop>("_group_buy/dialog/txt_count")), "2");
        std::int64_t money = config.me->money, diamond = config.me->diamond;
        Tap(Find<PageShop>("_group_buy/dialog/btnOK@"));
        ASSERT_TRUE(Run([&] { return !Find<PageShop>("_group_buy").ActiveSelf(); })) << kind;
        if (kind == 0) {
            EXPECT_EQ(config.me->money, money - 4000);
        } else if (kind == 3) {
            EXPECT_EQ(config.me->money, money - 6000);
        } else {
            EXPECT_EQ(config.me->diamond, diamond);
        }
    }
    Shot("shop-after");
}

TEST_F(PagesTest, AReachedAchievementPaysAndLeavesTheList) {
    Enter(true);
    // The veteran is level 40: the level achievements are reached.
    Open<PageTask>();
    Shot("task-daily");
    Tap(Find<PageTask>("_dialog/_title@1"));
    Frames(2);
    Shot("task-achievements");
    // Without the activity bar the list rises to the tabs' foot.
    const float gap =
        Box(Find<PageTask>("_dialog/_title@1")).first.y - Box(Find<PageTask>("_dialog/_scrollView")).second.y;
    EXPECT_GE(gap, 0.f);
    EXPECT_LT(gap, 12.f) << "between the tabs and the achievements";
    engine::Node row = Find<PageTask>("_dialog/_scrollView/content/_list_task").Child(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(UniTransform::GetText(At(row, "btn_finish/txt")), "领取");
    std::int64_t diamond = Diamond();
    Tap(At(row, "btn_finish"));
    ASSERT_TRUE(Run([&] { return Diamond() > diamond; }));
    // A claimed achievement leaves the list.
    ASSERT_TRUE(
        Run([&] { return Find<PageTask>("_dialog/_scrollView/content/_list_task").ChildCount() == 11; }));
}

TEST_F(PagesTest, VipInfoWithNullRowsAndPrivilegesDrawsTheRest) {
    Enter(true);
    Open<PageVip>();
    RunFor(1);
    auto* page = UniPage::GetPage<PageVip>().Get<PageVip>();
    ASSERT_NE(page, nullptr);
    MsgGetVipInfo reply;
    auto level = std::make_shared<DBVip>();
    level->vip = 1;
    level->needPay = std::numeric_limits<int>::min();
    level->funcList.push_back(nullptr);
    reply.vips.push_back(nullptr);
    reply.vips.push_back(level);
    page->DrawInfo(reply);
    for (int p : {0, 1}) page->OnPageChanged(p);
    EXPECT_TRUE(UniPage::GetPage<PageVip>());
    // The top of the range has no next level.
    config.me->vip = std::numeric_limits<int>::max();
    page->DrawInfo(reply);
    EXPECT_EQ(UniTransform::GetText(Find<PageVip>("_dialog/_txt_info")), "已经是最高等级贵族");
}

// A level with one privilege and a level with six: each level's rows stand in the middle of its
// panel, as far from its top as from its bottom.
TEST_F(PagesTest, VipPrivilegesStandInTheMiddleOfTheirPanel) {
    Enter(true);
    Open<PageVip>();
    RunFor(1);
    auto* page = UniPage::GetPage<PageVip>().Get<PageVip>();
    ASSERT_NE(page, nullptr);
    page->DrawInfo(VipLevels({1, 6}));
    Frames(3);
    engine::Node levels = Find<PageVip>("_dialog/levels/_page_view/content");
    ASSERT_EQ(levels.ChildCount(), 2u);
    for (engine::Node level : levels.Children()) {
        engine::Node list = At(level, "scroll_view/content/list");
        ASSERT_GT(list.ChildCount(), 0u);
        const auto [viewLow, viewHigh] = Box(At(level, "scroll_view"));
        const float top = Box(list.Child(0)).second.y;
        const float bottom = Box(list.Child(list.ChildCount() - 1)).first.y;
        EXPECT_NEAR(viewHigh.y - top, bottom - viewLow.y, 0.02f) << list.ChildCount() << " privileges";
    }
}

// The dialog fits the privileges of the level shown: no row is cut off and no empty band lies
// under the last one, the gift keeps its gap below the panel, and the arrows stay at the panel's
// middle height. The top-up page under it steps aside while it stands and comes back after.
TEST_F(PagesTest, TheVipDialogFitsThePrivilegesOfTheLevelShown) {
    Enter(true);
    Open<PagePay>();
    engine::Node payDialog = Find<PagePay>("dialog");
    Tap(Find<PagePay>("dialog/vipStrip/_btnVip@"));
    ASSERT_TRUE(Run([&] {
        return UniPage::GetPage<PageVip>() && UniTransform::GetOpacity(UniPage::GetPage<PageVip>()) >= 1.f;
    }));
    EXPECT_FALSE(payDialog.ActiveSelf()) << "the top-up page's dialog steps aside";
    auto* page = UniPage::GetPage<PageVip>().Get<PageVip>();
    ASSERT_NE(page, nullptr);
    page->DrawInfo(VipLevels({0, 3, 5, 1}));
    Frames(3);
    engine::Node dialog = Find<PageVip>("_dialog");
    engine::Node panel = Find<PageVip>("_dialog/levels");
    engine::Node gift = Find<PageVip>("_dialog/giftBack");
    engine::Node levels = Find<PageVip>("_dialog/levels/_page_view/content");
    struct Row {
        int page;
        int rows;
    } rows[] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {1, 2}};
    float heightOfOneRow = 0;
    for (const Row& row : rows) {
        page->OnPageChanged(row.page);
        Frames(2);
        engine::Node list = At(levels.Child(row.page), "scroll_view/content/list");
        const auto [viewLow, viewHigh] = Box(At(levels.Child(row.page), "scroll_view"));
        const float top = Box(list.Child(0)).second.y;
        const float bottom = Box(list.Child(list.ChildCount() - 1)).first.y;
        EXPECT_GE(top, viewLow.y) << row.page;
        EXPECT_LE(top, viewHigh.y + 0.5f) << row.page << ": the first row is inside the window";
        EXPECT_GE(bottom, viewLow.y - 0.5f) << row.page << ": the last row is inside the window";
        EXPECT_LT(bottom - viewLow.y, 20.f) << row.page << ": no empty band under the last row";
        EXPECT_NEAR(Box(panel).first.y - Box(gift).second.y, 20.f, 0.5f) << row.page;
        const float middle = (Box(panel).first.y + Box(panel).second.y) / 2;
        EXPECT_NEAR((Box(Find<PageVip>("_dialog/_arrow@left")).first.y +
                     Box(Find<PageVip>("_dialog/_arrow@left")).second.y) /
                        2,
                    middle, 0.5f)
            << row.page;
        const float height = UniTransform::GetUIHeight(dialog);
        if (row.rows == 1) {
            if (heightOfOneRow == 0) heightOfOneRow = height;
            EXPECT_FLOAT_EQ(height, heightOfOneRow) << row.page;
        } else {
            EXPECT_GT(height, heightOfOneRow + 40.f * (row.rows - 1)) << row.page << " grows by its rows";
        }
    }
    Tap(Find<PageVip>("_dialog/btnClose@"));
    RunFor(0.5);
    EXPECT_FALSE(UniPage::GetPage<PageVip>());
    EXPECT_TRUE(payDialog.ActiveSelf()) << "the top-up page is back";
}

// On the top-up page's gift tab, a free pack's button reads as free and a priced one as its price.
TEST_F(PagesTest, AFreePackOnTheTopUpPageReadsAsFree) {
    Enter();
    Open<PagePay>();
    Tap(Find<PagePay>("dialog/tabs/_btnTab@2"));
    engine::Node list = Find<PagePay>("dialog/scrollView/content/_list_goods");
    ASSERT_TRUE(Run([&] { return list.ChildCount() > 0; }));
    std::vector<std::string> free, priced;
    for (engine::Node row : list.Children()) {
        const std::string name = UniTransform::GetText(At(row, "txt_name"));
        const std::string price = UniTransform::GetText(At(row, "btn/txt"));
        (name.find("免费") != std::string::npos ? free : priced).push_back(price);
    }
    ASSERT_FALSE(free.empty());
    ASSERT_FALSE(priced.empty());
    for (const std::string& price : free) EXPECT_EQ(price, "免费");
    for (const std::string& price : priced) EXPECT_TRUE(price.starts_with("￥") && price != "￥0") << price;
}

// A reward still to wait for wears its lock by its time or day, clear of the reward's frame: on
// the online panel under the cell beside its time, on the sign-in panel on the day's plate, and
// under the text of a cumulative reward. A reward that can be had now shows no lock.
TEST_F(PagesTest, ALockedRewardWearsItsLockBesideItsTimeNotOnItsFrame) {
    Enter();
    Open<PageActivity>();
    auto clearOf = [](engine::Node lock, engine::Node frame) {
        const auto [lockLow, lockHigh] = Box(lock);
        const auto [low, high] = Box(frame);
        return lockHigh.x <= low.x || lockLow.x >= high.x || lockHigh.y <= low.y || lockLow.y >= high.y;
    };
    engine::Node online = ShowPanel("在线奖励", "Online");
    engine::Node rewards = At(online, "list");
    ASSERT_TRUE(Run([&] { return rewards.ChildCount() > 0; }));
    Frames(2);
    int locked = 0;
    for (engine::Node row : rewards.Children()) {
        engine::Node lock = At(row, "timeRow/locked");
        if (!lock.ActiveSelf()) continue;
        ++locked;
        EXPECT_TRUE(clearOf(lock, row)) << "the lock stays off the cell";
        EXPECT_TRUE(clearOf(lock, At(row, "timeRow/time"))) << "the lock stands before the time";
    }
    EXPECT_GT(locked, 0) << "a fresh player waits for the online rewards";

    engine::Node sign = ShowPanel("每日签到", "Sign");
    engine::Node days = At(sign, "scrollView/content/list");
    ASSERT_TRUE(Run([&] { return days.ChildCount() > 1; }));
    Frames(2);
    int future = 0;
    for (engine::Node row : days.Children()) {
        engine::Node lock = At(row, "btn/row/locked");
        const bool today = UniTransform::GetText(At(row, "btn/row/text")) == "签到";
        EXPECT_EQ(lock.ActiveSelf(), !today) << UniTransform::GetText(At(row, "btn/row/text"));
        if (!lock.ActiveSelf()) continue;
        ++future;
        EXPECT_TRUE(clearOf(lock, At(row, "item")));
        EXPECT_FALSE(clearOf(lock, At(row, "btn"))) << "the lock lies on the day's plate";
        EXPECT_TRUE(clearOf(lock, At(row, "btn/row/text")));
    }
    EXPECT_GT(future, 0);
    for (int a = 1; a <= 4; ++a) {
        engine::Node lock = At(sign, fmt::format("groupAddReward/lock{}", a));
        EXPECT_TRUE(lock.ActiveSelf()) << "nothing signed yet: cumulative reward " << a << " waits";
        EXPECT_TRUE(clearOf(lock, At(sign, fmt::format("groupAddReward/item{}", a))));
        EXPECT_TRUE(clearOf(lock, At(sign, fmt::format("groupAddReward/txt{}", a))));
    }
}

// The seven-day tray is narrower than the panel for the two rewards of a day, and holds them.
TEST_F(PagesTest, TheSevenDayTrayFitsTheRewardsOfTheDay) {
    Enter();
    Open<PageActivity>();
    engine::Node seven = ShowPanel("七日登录", "Seven");
    engine::Node row = At(seven, "listItems");
    ASSERT_TRUE(Run([&] { return row.ChildCount() == 2; }));
    Frames(2);
    const auto [trayLow, trayHigh] = Box(At(seven, "rewardBack"));
    const auto [rowLow, rowHigh] = Box(row);
    EXPECT_LT(trayHigh.x - trayLow.x, (rowHigh.x - rowLow.x) * 0.8f);
    EXPECT_LT(trayLow.x, Box(row.Child(0)).first.x);
    EXPECT_GT(trayHigh.x, Box(row.Child(1)).second.x);
}

// A player record at the ends of the range (as a faulty reply may leave it) draws the VIP strip of
// the top-up page without overflowing: the top level has no next one, and what is still to pay
// is counted wide.
TEST_F(PagesTest, TheTopUpStripCountsWideAtTheEndsOfTheRange) {
    Enter();
    config.me->vip = std::numeric_limits<int>::max();
    Open<PagePay>();
    EXPECT_EQ(UniTransform::GetText(Find<PagePay>("dialog/vipStrip/_txtInfo")), "已经是最高贵族等级");
    UniPage::GetPage<PagePay>().Destroy();
    RunFor(0.5);

    config.me->vip = 0;
    config.me->payedMoney = std::numeric_limits<int>::min();
    Open<PagePay>();
    std::string money = UniTransform::GetText(Find<PagePay>("dialog/vipStrip/_txtMoney"));
    ASSERT_TRUE(money.starts_with("￥")) << money;
    EXPECT_GT(std::stoll(money.substr(std::string_view("￥").size())), 2147483647LL) << money;
}

TEST_F(PagesTest, VipAndFirstPurchaseRewardsPayOnce) {
    Enter(true);
    Open<PageVip>();
    RunFor(1);
    Shot("vip-level5");
    EXPECT_EQ(UniTransform::GetText(Find<PageVip>("_dialog/_btnGetReward@/txt")), "领取");
    std::int64_t diamond = Diamond();
    Tap(Find<PageVip>("_dialog/_btnGetReward@"));
    ASSERT_TRUE(
        Run([&] { return UniTransform::GetText(Find<PageVip>("_dialog/_btnGetReward@/txt")) == "已领取"; }));
    EXPECT_EQ(Diamond(), diamond + 250);
    Shot("vip-claimed");

    Open<PageFristPay>();
    Shot("fristpay");
    EXPECT_EQ(UniTransform::GetImageName(Find<PageFristPay>("_image/_btnGetReward@")),
              "pages/PageFristPay/res/btn_get");
    diamond = Diamond();
    Tap(Find<PageFristPay>("_image/_btnGetReward@"));
    ASSERT_TRUE(Run([&] { return Diamond() == diamond + 200; }));
}

TEST_F(PagesTest, AFreshPlayerSeesLevelZeroAndDayOneAtOnceAndEveryActivityCountsDown) {
    Enter();
    // VIP 0: the view's first page change reports level 0, so its reward shows at once.
    Open<PageVip>();
    RunFor(0.5);
    EXPECT_EQ(UniTransform::GetText(Find<PageVip>("_dialog/_btnGetReward@/txt")), "领取");
    EXPECT_GT(Find<PageVip>("_dialog/_list_items").ChildCount(), 0);
    EXPECT_FALSE(Find<PageVip>("_dialog/_arrow@left/_hint_left").ActiveSelf());

    // The day-pay view lights day 1 and its arrows start from there.
    PageActivity* page = Open<PageActivity>();
    ShowPanel("每日充值", "DayPay");
    RunFor(1);
    EXPECT_EQ(UniTransform::GetImageName(Find<PageActivity>("dialog/_groupActivity/DayPay/days/day1/light")),
              "pages/PageActivity/res/activity_cz_s");
    Shot("activity-DayPay-fresh");

    // A shown panel without a time text stops no countdown: the activities after it still count.
    ShowPanel("七日登录", "Seven");
    Ref<DBActivity> pay;
    for (const auto& a : page->activitys)
        if (a->module == "Pay") pay = a;
    ASSERT_TRUE(pay);
    int before = pay->lessTime;
    page->OnTimer();
    EXPECT_EQ(pay->lessTime, before - 1);
}

// The day-pay and gift-pack activities end too: their panels say when, and the tick keeps it.
TEST_F(PagesTest, TheDayPayAndGiftPanelsTellWhenTheyEnd) {
    Enter();
    PageActivity* page = Open<PageActivity>();
    for (auto [name, module] : {std::pair{"每日充值", "DayPay"}, std::pair{"限购礼包", "Gift"}}) {
        engine::Node panel = ShowPanel(name, module);
        ASSERT_TRUE(page->currActivity) << module;
        ASSERT_GT(page->currActivity->lessTime, 1) << module;
        EXPECT_EQ(UniTransform::GetText(At(panel, "txtTime")),
                  UniHelper::FormatTimeAfter(page->currActivity->lessTime) + "后结束")
            << module;
        page->OnTimer();
        EXPECT_EQ(UniTransform::GetText(At(panel, "txtTime")),
                  UniHelper::FormatTimeAfter(page->currActivity->lessTime) + "后结束")
            << module;
    }
}

// The words that a panel writes at run time stay inside their plates at their longest: the
// cumulative sign-in days on the lacquer column, and each timed banner's countdown in the banner's
// right end, which its drawn title and subtitle leave bare.
TEST_F(PagesTest, CountdownsAndSignInDaysStayInsideTheirPlatesAtTheirLongest) {
    // The plates' rims and bronze corners take this much of each edge.
    constexpr float kRim = 16;
    Enter(true);
    Open<PageActivity>();
    // Where a centred label's text begins and ends.
    auto textEnds = [](engine::Node label) {
        const auto [low, high] = Box(label);
        const float width = label.Get<engine::Label>()->PreferredSize().x;
        const float middle = (low.x + high.x) / 2;
        return std::pair{middle - width / 2, middle + width / 2};
    };
    engine::Node sign = ShowPanel("每日签到", "Sign");
    engine::Node column = At(sign, "groupAddReward");
    for (int a = 1; a <= 4; ++a) {
        engine::Node label = At(sign, fmt::format("groupAddReward/txt{}", a));
        UniTransform::SetText(label, "累计签到30天");
        Frames(1);
        const float end = Box(label).first.x + label.Get<engine::Label>()->PreferredSize().x;
        EXPECT_LE(end, Box(column).second.x - kRim) << "cumulative reward " << a;
        EXPECT_LE(end, Box(label).second.x) << "cumulative reward " << a << " is cut";
    }
    for (auto [name, module] :
         {std::pair{"累计充值", "Pay"}, std::pair{"累计消费", "Use"}, std::pair{"特卖礼包", "SellGift"},
          std::pair{"武将养成礼包I", "HeroGift1"}, std::pair{"武将养成礼包II", "HeroGift2"}}) {
        engine::Node panel = ShowPanel(name, module);
        engine::Node time = At(panel, "txtTime"), banner = At(panel, "banner");
        UniTransform::SetText(time, "99天23小时59分59秒后结束");
        Frames(1);
        const auto [from, to] = textEnds(time);
        const auto [low, high] = Box(banner);
        EXPECT_LE(to, high.x - kRim) << module;
        // The drawn words take the banner's left 62 per cent.
        EXPECT_GE(from, low.x + (high.x - low.x) * 0.62f) << module;
        EXPECT_GE(Box(time).first.y, low.y) << module;
        EXPECT_LE(Box(time).second.y, high.y) << module;
    }
}

TEST_F(PagesTest, TheDirectedGiftCountsDownFoldsAndGoes) {
    Enter();
    MsgShowDirectGift offer;
    offer.gift = std::make_shared<DBDirectGift>();
    offer.gift->goodsId = 161;
    offer.gift->goodsData = std::make_shared<DBPayGoods>();
    offer.gift->goodsData->price = 12;
    offer.gift->goodsData->type = 7;
    offer.lessTime = 5;
    offer.showDialog = true;
    PageDirectGift* page = UniPage::Show<PageDirectGift>(true);
    page->Init(offer);
    Frames(30);
    Shot("directgift");
    EXPECT_EQ(UniTransform::GetText(Find<PageDirectGift>("_dialog/_btnBuy@/txt")), "￥12");
    Tap(Find<PageDirectGift>("_bg@"));
    EXPECT_FALSE(Find<PageDirectGift>("_dialog").ActiveSelf());
    Frames(30);
    EXPECT_TRUE(Find<PageDirectGift>("_btnLeft@").ActiveSelf());
    RunFor(5);
    EXPECT_TRUE(Run([] { return !UniPage::GetPage<PageDirectGift>(); }));
}

// A top-up tab with fewer goods than its window holds shows them in the middle of the window; a
// tab that fills it starts at its rim, as before.
TEST_F(PagesTest, AShortRowOfTopUpGoodsStandsInTheMiddleOfItsWindow) {
    Enter();
    Open<PagePay>();
    engine::Node window = Find<PagePay>("dialog/scrollView");
    engine::Node list = Find<PagePay>("dialog/scrollView/content/_list_goods");
    struct Gaps {
        float left, right;
    };
    auto gaps = [&] {
        glm::vec2 w[4], first[4], last[4];
        window.WorldCorners(w);
        list.Child(0).WorldCorners(first);
        list.Child(list.ChildCount() - 1).WorldCorners(last);
        return Gaps{first[0].x - w[0].x, w[2].x - last[2].x};
    };
    ASSERT_TRUE(Run([&] { return list.ChildCount() > 0; }));
    RunFor(0.2);
    const float inset = gaps().left;
    EXPECT_LT(inset, 20.f) << "a full row starts at the window's rim";

    Tap(Find<PagePay>("dialog/tabs/_btnTab@1"));
    ASSERT_TRUE(Run([&] { return list.ChildCount() == 3; })) << "the three cards";
    RunFor(0.2);
    Gaps cards = gaps();
    EXPECT_GT(cards.left, 100.f);
    EXPECT_NEAR(cards.left, cards.right, 2.f);

    Tap(Find<PagePay>("dialog/tabs/_btnTab@0"));
    ASSERT_TRUE(Run([&] { return list.ChildCount() > 3; }));
    RunFor(0.2);
    EXPECT_NEAR(gaps().left, inset, 1.f) << "back on a full tab, the row starts at the rim again";
}

}  // namespace
}  // namespace scripts::commerce_test
