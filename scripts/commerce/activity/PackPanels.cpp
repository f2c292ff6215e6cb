// The two panels of several goods: the day-pay gifts on a paged view with the five-day final
// reward ("DayPay"), and the limited gift packs on three tabs by limit kind ("Gift").

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commerce/activity/PageActivity.h"
#include "framework/UniHelper.h"
#include "framework/ui/PageView.h"
#include "shell/Manager.h"
#include "shell/connections/GameSocket.h"

namespace scripts {
namespace {

// How long the shown activity runs on, as the ladder panels write it; the page's tick keeps it.
std::string TimeLeft(const PageActivity& page) {
    // No current activity counts as no time left, so it reads as ended.
    const int less = page.currActivity ? page.currActivity->lessTime : 0;
    return less > 0 ? UniHelper::FormatTimeAfter(less) + "后结束" : "已结束";
}

// Counts the player's recorded actions whose value is this goods id, skipping null entries. The
// panels below use it as the number of times a pack was bought.
int Count(const Refs<DBUserAction>& actions, int goodsId) {
    return static_cast<int>(std::count_if(actions.begin(), actions.end(),
                                          [&](const auto& a) { return a && a->value == goodsId; }));
}

// Each goods entry becomes one page of the view. The five day nodes and the two arrows turn those
// pages, and each turn comes back through OnPageChanged to light the matching day.
class DayPayPanel final : public ActivityPanel {
public:
    void Open(PageActivity& page) override {
        page.Request(MsgGetActivityDayPayInfo{},
                     [&page](const MsgGetActivityDayPayInfo& reply) { Draw(page, reply); });
    }

private:
    // Pages count from 0 and day nodes from 1, so page 2 lights day3 and puts out the other four.
    static void Light(PageActivity& page, int current) {
        engine::Node panel = page.Panel("DayPay");
        for (int i = 1; i <= 5; ++i)
            SetImageAt(panel, fmt::format("days/day{}/light", i),
                       page.resPath() + (i == current + 1 ? "activity_cz_s" : "activity_cz_n"));
    }

    static void Draw(PageActivity& page, const MsgGetActivityDayPayInfo& reply) {
        engine::Node panel = page.Panel("DayPay");
        engine::Node viewNode = At(panel, "pageView");
        engine::Node pages = At(viewNode, "content");
        UniTransform::ClearChildren(pages);
        // The number of entries in the text list is taken as the number of days done. With 3
        // entries the text reads 3 / 5 and the bar stands at 0.6.
        int n = static_cast<int>(UniHelper::GetStringList(page.activityInfo->每日充值礼包信息.str()).size());
        SetTextAt(panel, "days/finalReward/Text", fmt::format("至尊豪礼:<color=#4bcfbd>{} / 5</color>", n));
        UniTransform::SetProgress(At(panel, "days/progress"), std::clamp(n / 5.f, 0.f, 1.f));
        SetTextAt(panel, "txtTime", TimeLeft(page));
        // The component stays on the node between draws, so a reload reuses it. The clicks below
        // keep this raw pointer and so rely on the component staying there.
        auto* view = viewNode.GetOrAdd<PageView>();
        // Set before the view is turned further down, so that those turns already light their day.
        view->OnPageChanged = [&page](int current) { Light(page, current); };
        for (const auto& g : reply.goods) {
            if (!g) continue;
            UniHelper::log(g->name.str());
            bool bought = Count(reply.actions, g->id) > 0;
            engine::Node item = AddRow(pages, At(panel, "itemReward"));
            ShowItems(At(item, "list"), g->itemList);
            SetTextAt(item, "name", g->name.str());
            engine::Node buy = At(item, "btnBuy");
            UniTransform::SetImage(buy, page.resPath() + (bought ? "btn_buy_day2" : "btn_buy_day1"));
            UniTransform::SetData(buy, std::any(g->id));
            // A bought pack needs no empty click to replace an old one, because its row was newly
            // added in this draw.
            if (!bought) {
                const int id = g->id;
                UniTransform::AddClick(buy, [id](const TouchEvent&) { GameSocket::Pay(id); });
            }
        }
        view->init();
        // Opens on the page after the days done: with 2 entries this is page 2, which belongs to
        // day3. With none, the view stays where it is unless the check below moves it.
        if (n > 0) view->PageTo(n, false);
        // A view that has never turned lights no day and its arrows have nowhere to start from.
        if (view->currentPageIndex < 0) view->PageTo(0, true);
        const int count = static_cast<int>(reply.goods.size());
        for (int i = 1; i <= 5; ++i) {
            engine::Node day = At(panel, fmt::format("days/day{}", i));
            UniTransform::SetData(day, std::any(i));
            UniTransform::AddClick(day, [view, i](const TouchEvent&) { view->PageTo(i - 1, false); });
        }
        UniTransform::AddClick(At(panel, "arrowLeft"), [view](const TouchEvent&) {
            // Stops at page 0, so the left arrow does not wrap round.
            view->PageTo(std::max(0, view->currentPageIndex - 1), false);
        });
        UniTransform::AddClick(At(panel, "arrowRight"), [view, count](const TouchEvent&) {
            // Stops at the last page: with 5 goods and page 4 showing, min(4, 5) gives 4 again.
            // The count is copied because the reply is not kept.
            view->PageTo(std::min(count - 1, view->currentPageIndex + 1), false);
        });
        // Copied so that the click can still show the text after this reply is gone.
        const std::string desc = reply.finalGoodsDesc.str();
        // One click does two things: it shows the description and then sends the claim, which goes
        // through the shared reward and reload path of the page.
        UniTransform::AddClick(At(panel, "days/finalReward"), [&page, desc](const TouchEvent& e) {
            Manager::ShowHintText(desc, e);
            page.Claim(MsgGetActivityDayPayReward{});
        });
        page.ShowActivityPanel(panel);
    }
};

// Unlike the other panels here it keeps its last reply, so that changing tabs redraws the list
// without a new request.
class GiftPanel final : public ActivityPanel {
public:
    void Open(PageActivity& page) override {
        page.Request(MsgGetActivityGiftInfo{}, [this, &page](const MsgGetActivityGiftInfo& reply) {
            // Has to come before ShowGoods, which reads the packs from last and not from the
            // reply.
            last = std::make_shared<MsgGetActivityGiftInfo>(reply);
            engine::Node panel = page.Panel("Gift");
            SetTextAt(panel, "txtTime", TimeLeft(page));
            // Opens the tab held by the page. It survives the reload after a purchase, so the
            // player stays on the same tab, while a click in the activity list sets it back to 0.
            ShowGoods(page, page.giftTabIndex);
            for (int k = 0; k < 3; ++k) {
                engine::Node tab = At(panel, fmt::format("tabs/tab{}", k + 1));
                UniTransform::AddClick(tab, [this, &page, k](const TouchEvent&) { ShowGoods(page, k); });
                Ref<DBPayGoods> free;
                // Finds the first pack of this tab that costs nothing. The tab's hint is lit while
                // the player has no recorded action for it; a tab without such a pack shows no
                // hint.
                for (const auto& g : reply.goods)
                    if (g && g->price == 0 && g->buyLimitKind == k) {
                        free = g;
                        break;
                    }
                SetActiveAt(tab, "hint", free && Count(reply.actions, free->id) == 0);
            }
            page.ShowActivityPanel(panel);
        });
    }

private:
    Ref<MsgGetActivityGiftInfo> last;

    // Draws one tab from the kept reply. It records the choice in the page first, so the next
    // reload opens the same tab.
    void ShowGoods(PageActivity& page, int limitKind) {
        page.giftTabIndex = limitKind;
        engine::Node panel = page.Panel("Gift");
        for (int j = 1; j <= 3; ++j) {
            engine::Node tab = At(panel, fmt::format("tabs/tab{}", j));
            // Tab nodes count from 1 and limit kinds from 0, hence the shift by one.
            bool chosen = j - 1 == limitKind;
            UniTransform::SetImage(tab, page.resPath() + (chosen ? "right_tab1" : "right_tab2"));
            UniTransform::SetColor(At(tab, "Text"), chosen ? "#604851" : "#F8EBB1");
        }
        engine::Node list = At(panel, "scrollView/content/list");
        UniTransform::ClearChildren(list);
        if (!last) return;
        for (const auto& g : last->goods) {
            if (!g || g->buyLimitKind != limitKind) continue;
            engine::Node row = AddRow(list, At(panel, "item"));
            SetTextAt(row, "name", g->name.str());
            int bought = Count(last->actions, g->id);
            // With a limit of 3, a pack bought twice is still offered and one bought three times
            // is sold out.
            bool available = bought < g->buyLimit;
            SetTextAt(row, "limit", available ? fmt::format("限购{}次", g->buyLimit) : "已售罄");
            engine::Node buy = At(row, "btnBuy");
            UniTransform::SetGray(buy, !available);
            // Sold out is tested before the price, so a used-up free pack reads as sold out and
            // not as free.
            SetTextAt(buy, "txt",
                      !available      ? "已售罄"
                      : g->price == 0 ? "免费"
                                      : fmt::format("{}元", g->price));
            SetImageAt(row, "img", page.resPath() + g->img.str());
            ShowItems(At(row, "items"), g->itemList);
            UniTransform::SetData(buy, g);
            const int id = g->id;
            UniTransform::AddClick(buy, [id](const TouchEvent&) { GameSocket::Pay(id); });
        }
        // The heights depend on the number of rows, so this runs after the last one is added.
        FillList(panel, list);
    }

    // Fewer packs than fill the list stand taller, so that the panel holds no empty foot; a row
    // never grows beyond what two packs need.
    static void FillList(engine::Node panel, engine::Node list) {
        const float rowHeight = UniTransform::GetUIHeight(At(panel, "item"));
        const float listHeight = UniTransform::GetUIHeight(At(panel, "scrollView"));
        const float spacing = 8;
        std::vector<engine::Node> rows;
        for (engine::Node row : list.Children())
            if (row.ActiveSelf()) rows.push_back(row);
        // An empty tab stops here; going on would divide by zero.
        if (rows.empty()) return;
        const float n = static_cast<float>(rows.size());
        // The height at which n rows and the n - 1 gaps between them exactly take up the list.
        const float fill = (listHeight - spacing * (n - 1)) / n;
        const float twoRows = (listHeight - spacing) / 2;
        // The template's height is the lower bound and twoRows the upper one. For a list of 500
        // and a template of 120, one row gets 246 instead of 500, three rows get (500 - 16) / 3,
        // about 161, and five rows would get 93.6, so they keep 120 and the list scrolls.
        const float height = std::max(rowHeight, std::min(fill, twoRows));
        for (engine::Node row : rows) UniTransform::SetUIHeight(row, height);
    }
};

}  // namespace

std::unique_ptr<ActivityPanel> MakeDayPayPanel() {
    return std::make_unique<DayPayPanel>();
}
std::unique_ptr<ActivityPanel> MakeGiftPanel() {
    return std::make_unique<GiftPanel>();
}

}  // namespace scripts
