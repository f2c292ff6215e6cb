// The purchase road from the pages to the local server and back: a purchase is ordered once and
// delivered once, and is shown as done only when MsgPayed arrives; a double tap, a refused order, a
// cancelled payment, a page closed in mid-purchase and a drop between order and delivery each end
// with the right balance and a buy button that works again.

#include "CommerceHarness.h"
#include "commerce/pay/PagePay.h"

namespace scripts::commerce_test {
namespace {

class PurchaseTest : public CommerceTest {
protected:
    // The buy button of the goods row named `name` on the open top-up page.
    engine::Node BuyButton(const std::string& name) {
        engine::Node list = UniPage::GetPage<PagePay>().Find("dialog/scrollView/content/_list_goods");
        for (engine::Node row : list.Children())
            if (UniTransform::GetText(row.FindChild("txt_name")) == name) return row.FindChild("btn");
        ADD_FAILURE() << "no goods " << name;
        return {};
    }
    int Toasts(std::string_view text) { return rec.Count(std::string("toast:") + std::string(text)); }
    std::string Guard() { return prefs.GetString("lastPayTime", "0"); }
};

constexpr std::string_view kBusy = "有订单进行中,请等待上一个订单完成";
constexpr std::string_view kPaid60 = "购买的60元宝已领取。";

TEST_F(PurchaseTest, ADoubleTapOrdersOnceAndTheFirstPackIsDoubledOnlyOnce) {
    Enter();
    Open<PagePay>();
    std::int64_t before = Diamond();
    engine::Node buy = BuyButton("60元宝");
    ASSERT_TRUE(
        Find<PagePay>("dialog/scrollView/content/_list_goods").Child(0).FindChild("img_double").ActiveSelf());
    Tap(buy);
    Tap(buy);
    EXPECT_EQ(Toasts(kBusy), 1) << "the second tap is held by the guard";
    // Nothing is shown as bought before the push.
    EXPECT_EQ(Diamond(), before);
    ASSERT_TRUE(Run([&] { return Toasts(kPaid60) == 1; }));
    EXPECT_EQ(Diamond(), before + 120);
    EXPECT_EQ(config.me->payedMoney, 6);
    EXPECT_EQ(Guard(), "0");
    // The reloaded page hides the double mark of the bought pack, and a new tap buys again at 60.
    ASSERT_TRUE(Run([&] {
        engine::Node row = Find<PagePay>("dialog/scrollView/content/_list_goods").Child(0);
        return row && !row.FindChild("img_double").ActiveSelf();
    }));
    Tap(BuyButton("60元宝"));
    ASSERT_TRUE(Run([&] { return Toasts(kPaid60) == 2; }));
    EXPECT_EQ(Diamond(), before + 180);
    EXPECT_EQ(std::count(nativeCalls.begin(), nativeCalls.end(), "Pay"), 2);
}

TEST_F(PurchaseTest, ARefusedOrderAndACancelledPaymentLeaveTheButtonUsable) {
    Enter();
    Open<PagePay>();
    Tap(Find<PagePay>("dialog/tabs/_btnTab@1"));
    Tap(BuyButton("终身卡"));
    ASSERT_TRUE(Run([&] { return Toasts("购买的终身卡已领取。") == 1; }));
    std::int64_t after = Diamond();
    // A second lifetime card is refused by the server: the guard clears at once.
    Tap(BuyButton("终身卡"));
    ASSERT_TRUE(Run([&] { return Toasts("您已经拥有终身卡。") == 1; }));
    EXPECT_EQ(Guard(), "0");
    EXPECT_EQ(Diamond(), after);
    // A payment that the player cancels clears the guard too; the next order goes through.
    NativeSDK::OnPayCancel();
    EXPECT_EQ(Guard(), "0");
    Tap(BuyButton("月卡"));
    ASSERT_TRUE(Run([&] { return Toasts("购买的月卡已领取。") == 1; }));
    EXPECT_EQ(Diamond(), after + 300);
    EXPECT_EQ(Toasts(kBusy), 0);
}

TEST_F(PurchaseTest, APageClosedInMidPurchaseStillGetsItsGoods) {
    Enter();
    PagePay* page = Open<PagePay>();
    std::int64_t before = Diamond();
    Tap(BuyButton("60元宝"));
    page->Free(0);
    ASSERT_TRUE(Run([&] { return Toasts(kPaid60) == 1; }));
    EXPECT_EQ(Diamond(), before + 120);
    EXPECT_TRUE(SawPrefix("items:"));
    EXPECT_EQ(Guard(), "0");
}

TEST_F(PurchaseTest, ADropBetweenOrderAndDeliveryLosesNothingAndRepeatsNothing) {
    Enter();
    Open<PagePay>();
    std::int64_t before = Diamond();
    // The order is answered; the connection drops before the push is read.
    dropOnPay = true;
    Tap(BuyButton("60元宝"));
    ASSERT_TRUE(Run([&] { return std::count(nativeCalls.begin(), nativeCalls.end(), "Pay") == 1; }));
    dropOnPay = false;
    config.me = nullptr;
    GameSocket::Connect("127.0.0.1", server->GamePort());
    ASSERT_TRUE(Run([&] { return config.me != nullptr; }));
    GameSocket::StartWorking();
    EXPECT_EQ(Diamond(), before + 120) << "credited once, with the order";
    EXPECT_EQ(Toasts(kPaid60), 0);
    EXPECT_NE(Guard(), "0") << "no push, cancel or refusal cleared the guard";
    // The guard holds new orders for its wait, then lets them through.
    PagePay* page = Open<PagePay>();
    ASSERT_NE(page, nullptr);
    Tap(BuyButton("60元宝"));
    EXPECT_EQ(Toasts(kBusy), 1);
    RunFor(31);
    Tap(BuyButton("60元宝"));
    ASSERT_TRUE(Run([&] { return Toasts(kPaid60) == 1; }));
    EXPECT_EQ(Diamond(), before + 180);
}

}  // namespace
}  // namespace scripts::commerce_test
