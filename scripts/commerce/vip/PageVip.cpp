#include "commerce/vip/PageVip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "commerce/CommerceUi.h"
#include "engine/core/World.h"
#include "engine/ui/Layout.h"
#include "framework/ui/PageView.h"
#include "records/Enums.h"
#include "shell/Config.h"
#include "shell/connections/GameSocket.h"

namespace scripts {

namespace {

// Room kept under a level's last privilege row, inside its panel.
constexpr float kRowsBreath = 14.f;

int MyVip() {
    const Ref<DBUser>& me = Config::Get().me;
    return me ? me->vip : 0;
}

// A level with few privileges holds them in the middle of its panel, not under its title.
void CenterRows(engine::Node list, float window) {
    auto* grid = list.Get<engine::GridLayout>();
    if (!grid) return;
    const int columns = std::max(1, grid->columns);
    const int count = static_cast<int>(list.ChildCount());
    const int rows = (count + columns - 1) / columns;
    const float height = rows * grid->cellSize.y + std::max(0, rows - 1) * grid->spacing.y;
    grid->padding.top = std::max(0.f, (window - height) / 2.f);
    grid->SetDirty();
}

// The height of a level's privilege rows, with the breath they keep below the last one.
float RowsHeight(engine::Node list) {
    auto* grid = list.Get<engine::GridLayout>();
    if (!grid) return 0.f;
    const int columns = std::max(1, grid->columns);
    const int rows = std::max(1, (static_cast<int>(list.ChildCount()) + columns - 1) / columns);
    return rows * grid->cellSize.y + (rows - 1) * grid->spacing.y + kRowsBreath;
}

}  // namespace

void PageVip::Start() {
    _list_vip = _page_view.FindChild("content");
    _page_view.GetOrAdd<PageView>()->OnPageChanged = [this](int p) { OnPageChanged(p); };
    GetData();
}

void PageVip::GetData() {
    Request(MsgGetVipInfo{}, [this](const MsgGetVipInfo& reply) { DrawInfo(reply); });
}

bool PageVip::Claimed(int vip) const {
    return std::any_of(userActions.begin(), userActions.end(),
                       [&](const auto& a) { return a && a->value == vip; });
}

void PageVip::DrawInfo(const MsgGetVipInfo& reply) {
    // The levels are pages by their index: a null one from the server is left out whole.
    vips = {};
    for (const auto& row : reply.vips)
        if (row) vips.push_back(row);
    userActions = reply.userActions;
    const Ref<DBUser>& me = Config::Get().me;
    int vip = MyVip();
    int payed = me ? me->payedMoney : 0;
    Ref<DBVip> next;
    for (const auto& row : vips)
        if (row && static_cast<long long>(row->vip) == static_cast<long long>(vip) + 1) next = row;
    if (next) {
        UniTransform::SetText(
            _txt_info, fmt::format("当前<color=#398676>贵族{0}</color>再充值<color=#398676>￥{1}</color>"
                                   "升级为<color=#398676>贵族{2}</color>",
                                   vip, static_cast<long long>(next->needPay) - payed, next->vip));
        UniTransform::SetProgress(_progress,
                                  next->needPay > 0 ? static_cast<float>(payed) / next->needPay : 1.f);
    } else {
        UniTransform::SetProgress(_progress, 1.f);
        UniTransform::SetText(_txt_info, "已经是最高等级贵族");
    }
    UniTransform::ClearChildren(_list_vip);
    for (const auto& row : vips) {
        engine::Node level = AddRow(_list_vip, _item_vip);
        SetTextAt(level, "txt_vip", fmt::format("贵族{}特权", row->vip));
        engine::Node list = At(level, "scroll_view/content/list");
        if (row->funcList.empty()) {
            UniTransform::SetText(AddRow(list, _item_func), "无特权");
            // A lone line stands in the middle of the panel, not in its left column.
            if (auto* grid = list.Get<engine::GridLayout>()) grid->centerLastRow = true;
        }
        for (const auto& func : row->funcList)
            if (func)
                UniTransform::SetText(AddRow(list, _item_func),
                                      fmt::format("{}+{}", EnumLabel<VIPFunc>(func->func), func->count));
    }
    if (engine::World* world = engine::World::Current()) world->RunLayout();
    for (engine::Node level : _list_vip.Children())
        CenterRows(At(level, "scroll_view/content/list"), At(level, "scroll_view").RectSize().y);
    page = vip;
    FitLevel(std::clamp(vip, 0, static_cast<int>(vips.size()) - 1));
    auto* view = _page_view.Get<PageView>();
    if (view) view->init();
    After(0.1f, [this, vip] {
        if (auto* v = _page_view.Get<PageView>()) v->PageTo(vip, true);
    });
    // The top-up page under this one steps aside while it stands, so that its frame and ribbon do
    // not show around a shorter dialog.
    if (engine::Node pay = UniPage::GetPage("PagePay")) {
        payDialog = pay.FindChild("dialog");
        UniTransform::SetActive(payDialog, false);
    }
    Show(_dialog);
}

void PageVip::Destroyed() {
    UniTransform::SetActive(payDialog, true);
}

void PageVip::FitLevel(int p) {
    engine::Node levels = _page_view.Parent();
    if (p < 0 || p >= _list_vip.ChildCount() || !levels) return;
    engine::Node shown = _list_vip.Child(p);
    const float delta =
        RowsHeight(At(shown, "scroll_view/content/list")) - At(shown, "scroll_view").RectSize().y;
    if (std::abs(delta) < 0.5f) return;
    // The panel, every level in it and the dialog around them change by the same height, so the
    // gift below keeps its place against the dialog's foot and the header against its top.
    UniTransform::SetUIHeight(levels, UniTransform::GetUIHeight(levels) + delta);
    UniTransform::SetUIHeight(_dialog, UniTransform::GetUIHeight(_dialog) + delta);
    for (engine::Node level : _list_vip.Children())
        UniTransform::SetUIHeight(level, UniTransform::GetUIHeight(level) + delta);
    // The arrows stand at the panel's middle height.
    const float middle = UniTransform::GetY(levels) - UniTransform::GetUIHeight(levels) / 2;
    UniTransform::SetY(_arrowleft, middle);
    UniTransform::SetY(_arrowright, middle);
    if (engine::World* world = engine::World::Current()) world->RunLayout();
    for (engine::Node level : _list_vip.Children())
        CenterRows(At(level, "scroll_view/content/list"), At(level, "scroll_view").RectSize().y);
}

void PageVip::OnPageChanged(int p) {
    page = p;
    FitLevel(p);
    ShowVipReward(p);
    UniTransform::SetActive(_hint_left, false);
    UniTransform::SetActive(_hint_right, false);
    int vip = MyVip();
    for (const auto& row : vips) {
        if (row->vip > vip || Claimed(row->vip)) continue;
        if (row->vip < p) UniTransform::SetActive(_hint_left, true);
        if (row->vip > p) UniTransform::SetActive(_hint_right, true);
    }
}

void PageVip::ShowVipReward(int p) {
    if (p < 0 || static_cast<std::size_t>(p) >= vips.size()) return;
    const DBVip& row = *vips[p];
    int vip = MyVip();
    bool claimed = Claimed(row.vip);
    UniTransform::SetButtonGray(_btnGetReward, !(vip >= row.vip && !claimed));
    SetTextAt(_btnGetReward, "txt", vip < row.vip ? "未达成" : claimed ? "已领取" : "领取");
    ShowItems(_list_items, row.itemList);
}

void PageVip::ClickArrow(const TouchEvent& e) {
    if (vips.empty()) return;
    // Counted wide: the page may sit at the end of the range.
    const long long step = e.Data() == "left" ? -1 : 1;
    const int to = static_cast<int>(std::clamp<long long>(static_cast<long long>(page) + step, 0,
                                                          static_cast<long long>(vips.size()) - 1));
    if (auto* view = _page_view.Get<PageView>()) view->PageTo(to, false);
}

void PageVip::ClickBtnGetReward() {
    if (page < 0 || static_cast<std::size_t>(page) >= vips.size()) return;
    const DBVip& row = *vips[page];
    if (MyVip() < row.vip || Claimed(row.vip)) return;
    const int level = page;
    Request(MsgGetVipReward{.vip = level}, [this, level](const MsgGetVipReward& reply) {
        ReplaceMe(reply.user, reply.items);
        auto action = std::make_shared<DBUserAction>();
        action->value = level;
        userActions.push_back(action);
        ShowVipReward(page);
    });
}

void PageVip::ClickBtnPay() {
    UniPage::Show("PagePay", true);
    GameSocket::CheckHint(HintType::VIP);
    Free(0.3f);
}

void PageVip::ClickBtnClose() {
    GameSocket::CheckHint(HintType::VIP);
    Free(0.3f);
}

}  // namespace scripts
