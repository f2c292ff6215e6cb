// The one-goods purchase panels: the sale gift ("SellGift"), the two hero-growth gifts
// ("HeroGift1", "HeroGift2") and the three cards ("Card"). None claims anything: the goods arrive
// with MsgPayed, on which the page reloads.

#include <fmt/format.h>

#include "commerce/activity/PageActivity.h"
#include "framework/UniHelper.h"
#include "shell/connections/GameSocket.h"

namespace scripts {
namespace {

// Formats the current activity's lessTime and appends the suffix. With no current activity the
// time formatted is 0.
std::string TimeLeft(const PageActivity& page) {
    return UniHelper::FormatTimeAfter(page.currActivity ? page.currActivity->lessTime : 0) + "后结束";
}

// Gives the minCount of the first entry only. An empty list or a null first entry counts as 0, so
// a caller needs to check just the record that holds the list.
int FirstCount(const Refs<DBItem>& items) {
    return items.empty() || !items[0] ? 0 : items[0]->minCount;
}

// Keeps no state of its own: each Open asks again and redraws the whole panel from the reply.
// Without goods in the reply the list is empty, the price reads 0 and the button does nothing.
class SellGiftPanel final : public ActivityPanel {
public:
    void Open(PageActivity& page) override {
        page.Request(MsgGetActivitySellGiftInfo{}, [&page](const MsgGetActivitySellGiftInfo& reply) {
            engine::Node panel = page.Panel("SellGift");
            ShowItems(At(panel, "list"), reply.goods ? reply.goods->itemList : Refs<DBItem>{});
            engine::Node buy = At(panel, "btnBuy");
            UniTransform::SetGray(buy, reply.buyed);
            SetTextAt(buy, "txt", fmt::format("{}元", reply.goods ? reply.goods->price : 0));
            SetTextAt(panel, "txtTime", TimeLeft(page));
            if (!reply.buyed && reply.goods) {
                // The id is copied out so that the click, which runs long after this callback,
                // does not depend on the reply.
                const int id = reply.goods->id;
                // The purchase ends here for the panel. Its new look comes from the reload that
                // PageActivity::OnPayed starts.
                UniTransform::AddClick(buy, [id](const TouchEvent&) { GameSocket::Pay(id); });
            } else {
                // A click bound by an earlier reply would still buy.
                UniTransform::AddClick(buy, [](const TouchEvent&) {});
            }
            page.ShowActivityPanel(panel);
        });
    }
};

// Info is both the request sent and the reply received, and must offer goods and buyed. The two
// gifts differ only in that type, the module and the picture of the buy button.
template <class Info>
class HeroGiftPanel final : public ActivityPanel {
public:
    // Both pointers are kept without copying the text, so they must outlive the panel; the
    // factories below pass string literals, which do.
    HeroGiftPanel(const char* module, const char* buyImage) : module_(module), buyImage_(buyImage) {}

    void Open(PageActivity& page) override {
        page.Request(Info{}, [this, &page](const Info& reply) {
            engine::Node panel = page.Panel(module_);
            const Ref<DBPayGoods>& goods = reply.goods;
            ShowItems(At(panel, "list1"), goods ? goods->itemList : Refs<DBItem>{});
            // The second list comes from the record in mailData, which is checked separately
            // because goods can be present without it.
            ShowItems(At(panel, "list2"),
                      goods && goods->mailData ? goods->mailData->itemList : Refs<DBItem>{});
            engine::Node buy = At(panel, "btnBuy");
            UniTransform::SetGray(buy, reply.buyed);
            SetTextAt(panel, "txtTime", TimeLeft(page));
            UniTransform::SetImage(buy, page.resPath() + (reply.buyed ? "btn_hero_gift3" : buyImage_));
            const int id = goods ? goods->id : 0;
            UniTransform::AddClick(buy, [id](const TouchEvent&) { GameSocket::Pay(id); });
            page.ShowActivityPanel(panel);
        });
    }

private:
    const char* module_;
    const char* buyImage_;
};

// Draws three cards in one loop. The first two run for a number of days, while the third is bought
// once and has no day count.
class CardPanel final : public ActivityPanel {
public:
    void Open(PageActivity& page) override {
        page.Request(MsgGetActivityCardInfo{}, [&page](const MsgGetActivityCardInfo& reply) {
            engine::Node panel = page.Panel("Card");
            // Dereferenced without a check: PageActivity::DrawList puts a record here before it
            // opens a panel.
            const DBUserActivity& a = *page.activityInfo;
            const Ref<DBPayGoods> cards[] = {reply.card1, reply.card2, reply.card3};
            // The zeros for the third card only keep the arrays the same length; the n < 3 tests
            // keep them from being read.
            const int days[] = {a.月卡天数, a.季卡天数, 0};
            const int spans[] = {30, 90, 0};
            for (int n = 1; n <= 3; ++n) {
                const Ref<DBPayGoods>& card = cards[n - 1];
                engine::Node node = At(panel, fmt::format("card{}", n));
                int price = card ? card->price : 0;
                if (n < 3) {
                    int left = days[n - 1];
                    SetTextAt(node, "btnBuy/txt", fmt::format("￥{}{}", price, left > 0 ? "续费" : "购买"));
                    SetTextAt(node, "txtLessDay", left > 0 ? fmt::format("剩余{}天", left) : "未开通");
                } else {
                    bool owned = a.终身卡购买 > 0;
                    SetTextAt(node, "btnBuy/txt", owned ? "已购买" : fmt::format("￥{}购买", price));
                    SetTextAt(node, "txtLessDay", owned ? "已开通" : "未开通");
                }
                int now = card ? FirstCount(card->itemList) : 0;
                int daily = card && card->mailData ? FirstCount(card->mailData->itemList) : 0;
                SetTextAt(node, "item1/count", Times(now));
                SetTextAt(node, "item2/count", Times(daily));
                // The total is the amount at purchase plus the daily amount over the span. With
                // 300 at once and 100 a day, the first card shows 300 + 100 * 30 = 3300. The cast
                // makes the multiplication and the sum long long, so a large daily amount does not
                // overflow int.
                SetTextAt(node, "item3/count",
                          n < 3 ? Times(now + static_cast<long long>(daily) * spans[n - 1]) : "∞");
                const int id = card ? card->id : 0;
                UniTransform::AddClick(At(node, "btnBuy"), [id](const TouchEvent&) { GameSocket::Pay(id); });
            }
            page.ShowActivityPanel(panel);
        });
    }
};

}  // namespace

std::unique_ptr<ActivityPanel> MakeSellGiftPanel() {
    return std::make_unique<SellGiftPanel>();
}
// The template argument picks the message, and the module string names the node that Open fills.
std::unique_ptr<ActivityPanel> MakeHeroGift1Panel() {
    return std::make_unique<HeroGiftPanel<MsgGetActivityHeroGift1Info>>("HeroGift1", "btn_hero_gift1");
}
std::unique_ptr<ActivityPanel> MakeHeroGift2Panel() {
    return std::make_unique<HeroGiftPanel<MsgGetActivityHeroGift2Info>>("HeroGift2", "btn_hero_gift2");
}
std::unique_ptr<ActivityPanel> MakeCardPanel() {
    return std::make_unique<CardPanel>();
}

}  // namespace scripts
