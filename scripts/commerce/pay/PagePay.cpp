/*
 * Draws the top-up page from one reply and redraws the goods locally. Start and each payment push
 * go through GetData to DrawInfo, which fills the VIP progress, stores the goods and purchase
 * records, and calls ShowGoods. A tap on a tab only changes tabIndex and calls ShowGoods again on
 * the stored lists. A buy button just starts the payment; the page changes when the push leads to
 * a new reply.
 */
#include "commerce/pay/PagePay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "commerce/CommerceUi.h"
#include "engine/ui/Layout.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/connections/GameSocket.h"

namespace scripts {

namespace {
// The goods row's own left padding, kept when the row fills its window.
constexpr float kGoodsInset = 8.f;
}  // namespace

int PagePay::TabOf(int type) {
    switch (type) {
        case 0:
            return 0;
        case 3:
        case 4:
        case 5:
            return 1;
        case 2:
            return 2;
        default:
            // tabIndex stays within 0 to 2, so goods of an unlisted type match no tab and are not
            // drawn.
            return -1;
    }
}

void PagePay::Start() {
    Manager::AddHint(_group_diamond, TouchHint::元宝);
    GetData();
}

void PagePay::GetData() {
    Request(MsgGetPayInfo{}, [this](const MsgGetPayInfo& reply) { DrawInfo(reply); });
}

void PagePay::DrawInfo(const MsgGetPayInfo& reply) {
    // An empty record stands in when the reply has none, so a null info means only that no reply
    // has arrived yet.
    info = reply.info ? reply.info : std::make_shared<DBUserActivity>();
    const Ref<DBUser>& me = Config::Get().me;
    int vip = me ? me->vip : 0;
    int payed = me ? me->payedMoney : 0;
    UniTransform::SetText(_txtDiamond, std::to_string(me ? me->diamond : 0));
    // Looks for the row one level above the player's; at level 3 that is the row of level 4. The
    // sum is made in 64 bits so that the addition cannot overflow. Finding no such row is taken as
    // being at the top level.
    Ref<DBVip> next;
    for (const auto& row : reply.vips)
        if (row && static_cast<std::int64_t>(row->vip) == static_cast<std::int64_t>(vip) + 1) next = row;
    if (next) {
        // With 300 paid towards 1000 this reads 700 still to pay, and the bar below stands at 0.3.
        UniTransform::SetText(_txtMoney,
                              fmt::format("￥{}", static_cast<std::int64_t>(next->needPay) - payed));
        UniTransform::SetText(_txtVip, fmt::format("贵族{}", next->vip));
        UniTransform::SetProgress(_progress,
                                  next->needPay > 0 ? static_cast<float>(payed) / next->needPay : 1.f);
        UniTransform::SetText(_txtProgress, fmt::format("{}/{}", payed, static_cast<float>(next->needPay)));
        ShowItems(_listRewards, next->itemList);
    } else {
        UniTransform::SetProgress(_progress, 1.f);
        UniTransform::SetText(_txtInfo, "已经是最高贵族等级");
        UniTransform::SetActive(_txtMoney, false);
        UniTransform::SetActive(_txtVip, false);
    }
    // Kept in members because switching tabs redraws from them without a request.
    goods = reply.goods;
    userActions = reply.userActions;
    ShowGoods();
    Show();
}

void PagePay::ShowGoods() {
    UniTransform::ClearChildren(_list_goods);
    if (!info) return;  // a tab tapped before the page's reply has arrived: nothing to show yet
    const DBUserActivity& a = *info;
    for (const auto& g : goods) {
        if (!g || TabOf(g->type) != tabIndex) continue;
        engine::Node row = AddRow(_list_goods, _item_goods);
        SetTextAt(row, "txt_name", g->name.str());
        // A free pack reads as free, as the activities' packs do, rather than as a price of nothing.
        SetTextAt(row, "btn/txt", g->price == 0 ? std::string("免费") : fmt::format("￥{}", g->price));
        SetImageAt(row, "img", resPath() + g->img.str());
        // A purchase record names the goods by id in its value; one match is enough, and it takes
        // the double mark off a type 0 pack.
        bool bought = std::any_of(userActions.begin(), userActions.end(),
                                  [&](const auto& act) { return act && act->value == g->id; });
        SetActiveAt(row, "img_double", g->type == 0 && !bought);
        SetActiveAt(row, "img_recommon", g->recommon == 1);
        std::string days;
        bool shown = false;
        // Only the three card types have a status line; for other goods the text stays empty and
        // both it and its background are hidden. A month or season card with 0 days left is hidden
        // too.
        if (g->type == 3) {
            days = fmt::format("剩余{}天", a.月卡天数);
            shown = a.月卡天数 > 0;
        } else if (g->type == 4) {
            days = fmt::format("剩余{}天", a.季卡天数);
            shown = a.季卡天数 > 0;
        } else if (g->type == 5) {
            days = a.终身卡购买 == 1 ? "已开通" : "未开通";
            shown = a.终身卡购买 > 0;
        }
        SetTextAt(row, "txtLessDay", days);
        SetActiveAt(row, "txtLessDay", shown);
        SetActiveAt(row, "bgLessDay", shown);
        UniTransform::SetData(row, g);
        engine::Node btn = At(row, "btn");
        UniTransform::SetData(btn, g);
        // The row explains the goods and its button buys them. Both handlers hold their own
        // reference to the goods, so a reload that replaces the list does not pull it from under
        // them.
        UniTransform::AddClick(row, [g](const TouchEvent& e) { Manager::ShowHintText(g->des.str(), e); });
        UniTransform::AddClick(btn, [this, g](const TouchEvent&) { BuyGoods(g); });
    }
    // Comes after the loop because the centring counts the rows just added.
    CenterGoods();
}

void PagePay::CenterGoods() {
    // A tab with fewer goods than the window holds stands in its middle, not against its left rim.
    auto* box = _list_goods.Get<engine::BoxLayout>();
    if (!box) return;
    // The window is two levels above the list, and its width does not depend on how many goods
    // there are.
    const float window = _list_goods.Parent().Parent().Size().x;
    const float card = _item_goods.Size().x;
    const int count = static_cast<int>(_list_goods.ChildCount());
    // Three cards of 200 with a spacing of 20 take 640; in a window of 1000 that leaves a left
    // padding of 180. Five take 1080, the half difference turns negative, and the inset of 8
    // applies.
    const float row = count * card + std::max(0, count - 1) * box->spacing;
    box->padding.left = std::max(kGoodsInset, (window - row) / 2.f);
    // The padding was written straight into its field, so the layout has to be told to run again.
    box->SetDirty();
}

void PagePay::BuyGoods(const Ref<DBPayGoods>& g) {
    GameSocket::Pay(g->id);
}

void PagePay::ClickBtnTab(const TouchEvent& e) {
    // Clamped because the index comes from the touched node and selects among exactly three tabs.
    tabIndex = std::clamp(e.Index(), 0, 2);
    engine::Node tabs[] = {_btnTab0, _btnTab1, _btnTab2};
    for (int n = 0; n < 3; ++n) {
        bool chosen = n == tabIndex;
        UniTransform::SetImage(tabs[n], resPath() + (chosen ? "tab1" : "tab2"));
        // The picture names count tabs from 1 and end in 1 for chosen, 2 for not: the first tab is
        // tab_txt_1_1 when chosen and tab_txt_1_2 otherwise.
        UniTransform::SetImage(tabs[n].FindChild("Text"),
                               fmt::format("{}tab_txt_{}_{}", resPath(), n + 1, chosen ? 1 : 2));
    }
    ShowGoods();
}

void PagePay::ClickBtnVip() {
    UniPage::Show("PageVip", true);
}

void PagePay::ClickBtnBack() {
    GameSocket::CheckHint(HintType::首充提醒);
    Free(0.3f);
}

void PagePay::OnPayed(const MsgPayed&) {
    // Asks for everything again, as the bought marks, card days and VIP rewards all come with the
    // reply. tabIndex is untouched, so the player stays on the same tab.
    GetData();
}

}  // namespace scripts
