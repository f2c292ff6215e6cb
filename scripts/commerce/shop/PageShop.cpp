/*
 * Sells goods from five shops, one per tab, each with its own currency display. GetData stores the
 * reply's shops, purchase counts, props and points in members; ApplyTab and ShowGoods then draw
 * from these without asking again. A tap on a row sets buyGoods and opens the dialog, whose
 * buttons change buyCount within the limit given by GetMaxCount. A confirmed purchase updates the
 * user and loads the shop data anew, which redraws the tab in use.
 */
#include "commerce/shop/PageShop.h"

#include <fmt/format.h>

#include <algorithm>

#include "commerce/CommerceUi.h"
#include "shell/Config.h"
#include "shell/Manager.h"

namespace scripts {

namespace {

// Indexed by moneyKind, so the order must agree with the cases in Balance.
constexpr std::array<const char*, 6> moneyIcons = {"imgs/props/money",     "imgs/props/diamond",
                                                   "imgs/props/honor",     "imgs/props/merit",
                                                   "imgs/common/icon_rmb", "imgs/props/hero_soul"};

// A kind outside the table gives an empty name instead of reading past its end.
std::string MoneyIcon(int moneyKind) {
    return moneyKind >= 0 && moneyKind < static_cast<int>(moneyIcons.size()) ? moneyIcons[moneyKind] : "";
}

}  // namespace

// The smaller of what the balance pays for and what the limit leaves. With a balance of 1000, a
// price of 300, a limit of 5 and 3 already bought, that is min(3, 2) = 2. A price of 0 avoids the
// division and counts as 0 affordable, which ends up as 1.
int PageShop::MaxCount(const DBShopGoods& goods, std::int64_t balance, int bought) {
    std::int64_t affordable = goods.price > 0 ? balance / goods.price : 0;
    std::int64_t left = static_cast<std::int64_t>(goods.buyLimit) - bought;
    // Never less than 1, even when the player can afford none or the limit is used up, so the
    // count in the dialog always has a valid range. A result of 1 therefore does not prove that a
    // purchase is possible.
    return static_cast<int>(std::max<std::int64_t>(1, std::min(affordable, left)));
}

// A prop or a role lends its own quality when its data is present; anything else, equipment
// included, falls back to the quality on the item. Goods without an item give 0.
int PageShop::GetGoodsQuality(const DBShopGoods& goods) {
    const DBItem* item = goods.itemData.get();
    if (!item) return 0;
    if (item->propId > 0 && item->propData) return item->propData->quality;
    if (item->roleId > 0 && item->roleData) return item->roleData->quality;
    return item->quality;
}

// 0 is a real prop kind as well as the answer for goods that are no prop, so a caller has to check
// propId to tell the two apart.
int PageShop::GetGoodsKind(const DBShopGoods& goods) {
    const DBItem* item = goods.itemData.get();
    return item && item->propId > 0 && item->propData ? item->propData->kind : 0;
}

// The id picks the source, and missing data then gives an empty text instead of trying the next
// source.
std::string PageShop::GetGoodsDesc(const DBShopGoods& goods) {
    const DBItem* item = goods.itemData.get();
    if (!item) return "";
    if (item->propId > 0) return item->propData ? item->propData->des.str() : "";
    if (item->equipId > 0) return item->equipData ? item->equipData->des.str() : "";
    return item->roleData ? item->roleData->des.str() : "";
}

// Here kind is the shop, not the limit period. A weekly limit of 5 with 2 bought and a buyLevel of
// 3 reads "本周可购买3次 (限联盟3级)" in shop 2, and ends in "(限贵族3)" in the others.
std::string PageShop::LimitText(const DBShopGoods& goods, int kind, int bought) {
    std::string note;
    if (goods.buyLevel > 0)
        note = kind == 2 ? fmt::format("(限联盟{}级)", goods.buyLevel)
                         : fmt::format("(限贵族{})", goods.buyLevel);
    const char* period = goods.buyLimitKind == 0   ? "今日"
                         : goods.buyLimitKind == 1 ? "本周"
                         : goods.buyLimitKind == 2 ? "本月"
                                                   : "";
    return fmt::format("{}可购买{}次 {}", period, goods.buyLimit - bought, note);
}

void PageShop::Start() {
    UniTransform::ToCenter(_group_buy, false);
    Manager::AddHint(_group_money, TouchHint::银币);
    Manager::AddHint(_group_diamond, TouchHint::元宝);
    Manager::AddHint(_group_honor, TouchHint::荣誉);
    Manager::AddHint(_group_guild_point, TouchHint::功勋);
    Manager::AddHint(_group_soul, TouchHint::将魂);
    GetData();
}

void PageShop::GetData() {
    Request(MsgGetShopInfo{}, [this](const MsgGetShopInfo& reply) { DrawInfo(reply); });
}

void PageShop::DrawInfo(const MsgGetShopInfo& reply) {
    shops = reply.shops;
    userGoods = reply.userGoods;
    userProps = reply.props;
    honor = reply.pvpPoint;
    guildPoint = reply.guildPoint;
    soul = reply.heroSoul;
    EventUpdateMyInfo();
    UniTransform::SetText(_txt_honor, std::to_string(honor));
    UniTransform::SetText(_txt_guild_point, std::to_string(guildPoint));
    UniTransform::SetText(_txt_soul, std::to_string(soul));
    // Must follow the assignments above, as ShowGoods reads them. Passing the current shopKind
    // keeps the player on the same tab after a reload.
    ApplyTab(shopKind);
    GetNode().SetActive(true);
    Show();
}

void PageShop::ApplyTab(int kind) {
    // Clamped because it is also used to build the plate's image name and to find the shop.
    shopKind = std::clamp(kind, 0, 4);
    engine::Node tabs[] = {_tab0, _tab1, _tab2, _tab3, _tab4};
    for (int k = 0; k < 5; ++k) UniTransform::SetActive(tabs[k].FindChild("light"), k == shopKind);
    UniTransform::SetImage(_imgPlate, resPath() + std::to_string(shopKind));
    bool general = shopKind == 0 || shopKind == 3;
    UniTransform::SetActive(_group_money, general);
    UniTransform::SetActive(_group_diamond, general);
    UniTransform::SetActive(_group_honor, shopKind == 1);
    UniTransform::SetActive(_group_guild_point, shopKind == 2);
    UniTransform::SetActive(_group_soul, shopKind == 4);
    ShowGoods();
}

// Goods without a record have not been bought, so the count is 0.
int PageShop::Bought(int goodsId) const {
    for (const auto& g : userGoods)
        if (g && g->goodsId == goodsId) return g->count;
    return 0;
}

// Kinds 0 and 1 are read live from the user, while 2, 3 and 5 are as fresh as the last shop reply.
// Any other kind has a balance of 0, which MaxCount turns into a count of 1.
std::int64_t PageShop::Balance(int moneyKind) const {
    const Ref<DBUser>& me = Config::Get().me;
    switch (moneyKind) {
        case 0:
            return me ? me->money : 0;
        case 1:
            return me ? me->diamond : 0;
        case 2:
            return honor;
        case 3:
            return guildPoint;
        case 5:
            return soul;
        default:
            return 0;
    }
}

// Prop kinds 0 to 3 stand for amounts kept on the user, so they are read from there. Other kinds
// are looked up by propId in the reply's props, and a prop not found there counts as 0.
std::string PageShop::HaveText(const DBShopGoods& goods) const {
    const Ref<DBUser>& me = Config::Get().me;
    std::int64_t n = 0;
    switch (GetGoodsKind(goods)) {
        case 0:
            n = me ? me->exp : 0;
            break;
        case 1:
            n = me ? me->heroExp : 0;
            break;
        case 2:
            n = me ? me->money : 0;
            break;
        case 3:
            n = me ? me->diamond : 0;
            break;
        default:
            for (const auto& p : userProps)
                if (p && goods.itemData && p->propId == goods.itemData->propId) {
                    n = p->count;
                    break;
                }
    }
    return fmt::format("拥有：{}个", n);
}

void PageShop::ShowGoods() {
    Ref<DBShop> shop;
    for (const auto& s : shops)
        if (s && s->kind == shopKind) {
            shop = s;
            break;
        }
    // Cleared before the check below, so a tab whose shop is missing shows an empty list and not
    // the goods of the previous tab.
    UniTransform::ClearChildren(_list_goods);
    if (!shop) return;
    int i = 0;
    for (const auto& goods : shop->goodsList) {
        // Skipped goods do not advance i, so the left and right alternation of the visible rows
        // has no break.
        if (!goods || !goods->itemData) continue;
        engine::Node row = AddRow(_list_goods, _item_goods);
        int quality = GetGoodsQuality(*goods);
        engine::Node name = At(row, "bg/txt_name");
        UniTransform::SetText(name, goods->itemData->name.str());
        // Quality comes from the data, and the clamp keeps it within the colour indices 0 to 4.
        UniTransform::SetColor(name, std::string(Config::colors[std::clamp(quality, 0, 4)]));
        SetTextAt(row, "bg/txt_price", std::to_string(goods->price));
        SetImageAt(row, "bg/txt_price/icon", MoneyIcon(goods->moneyKind));
        SetTextAt(row, "bg/txt_limit", LimitText(*goods, shopKind, Bought(goods->id)));
        // Goods that are no prop get kind 0 from GetGoodsKind, for which HaveText would print the
        // user's exp, so the label is hidden for them.
        SetActiveAt(row, "bg/txt_have", goods->itemData->propId > 0);
        SetTextAt(row, "bg/txt_have", HaveText(*goods));
        ShowItem(At(row, "bg/item"), goods->itemData);
        UniTransform::SetData(row, goods);
        UniTransform::AddClick(
            row,
            [this, goods](const TouchEvent&) {
                // Set before ShowDialog, which reads it. It holds its own reference, so the dialog
                // keeps its goods when a reload replaces the shops.
                buyGoods = goods;
                ShowDialog();
            },
            false);
        bool even = i % 2 == 0;
        UniTransform::SetScaleX(At(row, "border"), even ? 1.f : -1.f);
        UniTransform::SetX(At(row, "bg"), even ? 40.f : 0.f);
        ++i;
    }
}

void PageShop::ShowDialog() {
    if (!buyGoods || !buyGoods->itemData) return;
    engine::Node dialog = _group_buy.FindChild("dialog");
    engine::Node name = At(dialog, "txt_name");
    UniTransform::SetText(name, buyGoods->itemData->name.str());
    UniTransform::SetColor(name, std::string(Config::colors[std::clamp(GetGoodsQuality(*buyGoods), 0, 4)]));
    SetTextAt(dialog, "txt_desc", GetGoodsDesc(*buyGoods));
    SetImageAt(dialog, "txt_price/icon", MoneyIcon(buyGoods->moneyKind));
    ShowItem(At(dialog, "item"), buyGoods->itemData);
    SetActiveAt(dialog, "txt_have", buyGoods->itemData->propId > 0);
    SetTextAt(dialog, "txt_have", HaveText(*buyGoods));
    // Each opening starts again from one piece, so a count chosen for other goods does not carry
    // over; WriteCount then prints it with the matching total.
    buyCount = 1;
    WriteCount();
    UniTransform::Show(_group_buy);
}

// Worked out on each call, so it follows the current balance and purchase records.
int PageShop::GetMaxCount() const {
    return buyGoods ? MaxCount(*buyGoods, Balance(buyGoods->moneyKind), Bought(buyGoods->id)) : 1;
}

void PageShop::WriteCount() {
    engine::Node dialog = _group_buy.FindChild("dialog");
    SetTextAt(dialog, "txt_count", std::to_string(buyCount));
    // Multiplied in 64 bits: 50000 pieces at 50000 come to 2500000000, more than a 32-bit int
    // holds.
    SetTextAt(dialog, "txt_price",
              std::to_string(static_cast<long long>(buyCount) * (buyGoods ? buyGoods->price : 0)));
}

void PageShop::ClickTab(const TouchEvent& e) {
    ApplyTab(e.Index());
}

void PageShop::ClickBtnAdd(const TouchEvent& e) {
    // The button's index is its step, with 1 as the least. From 8, a step of 10 against a maximum
    // of 12 stops at 12.
    buyCount = std::min(GetMaxCount(), buyCount + std::max(1, e.Index()));
    WriteCount();
}

void PageShop::ClickBtnSub(const TouchEvent& e) {
    // The same step downwards: 5 less 10 stops at 1.
    buyCount = std::max(1, buyCount - std::max(1, e.Index()));
    WriteCount();
}

void PageShop::ClickBtnMax() {
    buyCount = GetMaxCount();
    WriteCount();
}

void PageShop::ClickBtnMin() {
    buyCount = 1;
    WriteCount();
}

void PageShop::ClickBtnOK() {
    if (!buyGoods) return;
    Request(MsgBuyGoods{.amount = buyCount, .goodsId = buyGoods->id},
            [this](const MsgBuyGoods& reply) {
                ReplaceMe(reply.user, reply.buyedItems);
                UniTransform::Hide(_group_buy);
                // ReplaceMe covers the user only; purchase counts, honour, guild points and souls
                // come with the shop reply, so it is requested again.
                GetData();
            },
            {.lock = At(_group_buy, "dialog/btnOK@")});
}

void PageShop::ClickBtnCancel() {
    UniTransform::Hide(_group_buy);
}

void PageShop::ClickBtnClose() {
    UniTransform::Hide(_group_buy);
}

void PageShop::ClickBtnAddMoney() {
    ApplyTab(0);
}

void PageShop::ClickBtnAddDiamond() {
    UniPage::Show("PagePay", true);
}

void PageShop::ClickBtnBack() {
    Free(0.3f);
}

// Money and diamonds come from the shared user record, not from the shop reply, so this can run
// without a new request. Both read 0 when there is no user.
void PageShop::EventUpdateMyInfo() {
    const Ref<DBUser>& me = Config::Get().me;
    UniTransform::SetText(_txtMoney, std::to_string(me ? me->money : 0));
    UniTransform::SetText(_txtDiamond, std::to_string(me ? me->diamond : 0));
}

}  // namespace scripts
