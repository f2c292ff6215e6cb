/*
 * Runs the activities page as a loop of requests and redraws. GetData fetches the list, DrawList
 * rebuilds the menu and picks an activity, and ShowActivity opens the panel registered for its
 * module, which sends its own request and ends in ShowActivityPanel. Claims, payments and a
 * finished online countdown lead back to GetData, so the page does not patch its state piecemeal.
 * The menu rows, currActivity and the timer share the same activity objects, so each reload has to
 * replace currActivity along with the list.
 */
#include "commerce/activity/PageActivity.h"

#include <fmt/format.h>

#include "engine/core/ChildAt.h"
#include "framework/UniHelper.h"
#include "records/Enums.h"
#include "shell/connections/GameSocket.h"

namespace scripts {

// The keys must equal the module text of the activities, because ShowActivity looks panels up by
// it.
std::map<std::string, std::unique_ptr<ActivityPanel>, std::less<>> MakePanels() {
    std::map<std::string, std::unique_ptr<ActivityPanel>, std::less<>> p;
    p["Seven"] = MakeSevenPanel();
    p["Sign"] = MakeSignPanel();
    p["Fund"] = MakeFundPanel();
    p["Pay"] = MakePayLadder();
    p["Use"] = MakeUseLadder();
    p["Online"] = MakeOnlinePanel();
    p["SellGift"] = MakeSellGiftPanel();
    p["DayPay"] = MakeDayPayPanel();
    p["Card"] = MakeCardPanel();
    p["HeroGift1"] = MakeHeroGift1Panel();
    p["HeroGift2"] = MakeHeroGift2Panel();
    p["Task"] = MakeTaskPanel();
    p["Gift"] = MakeGiftPanel();
    return p;
}

PageActivity::PageActivity() : panels(MakePanels()) {}
PageActivity::~PageActivity() = default;

// Ticks that come before the first reply find an empty list and a zero countdown, so they start no
// reload.
void PageActivity::Start() {
    GetData();
    Every(1.0f, [this] { OnTimer(); });
}

void PageActivity::GetData() {
    Request(MsgGetActivityInfo{}, [this](const MsgGetActivityInfo& reply) { DrawList(reply); });
}

void PageActivity::AddHeader(const char* title, int kind) {
    engine::Node header = AddRow(_listTitle, _itemTitle);
    SetTextAt(header, "title", title);
    SetActiveAt(header, "hint", false);
    SetActiveAt(header, "selected", false);
    // A header stores a bool, true while its group is unfolded, and an activity row stores its
    // record. ShowMenu and ShowActivity tell the two apart by that type.
    UniTransform::SetData(header, std::any(true));
    UniTransform::AddClick(header, [this, kind](const TouchEvent& e) { ShowMenu(e, kind); });
}

void PageActivity::DrawList(const MsgGetActivityInfo& reply) {
    activitys = reply.activitys;
    // Panels dereference this without a check, so a reply without a record gets an empty one.
    activityInfo = reply.activityInfo ? reply.activityInfo : std::make_shared<DBUserActivity>();
    UniTransform::ClearChildren(_listTitle);
    AddHeader("新服助力", 0);
    for (const auto& a : activitys)
        if (a && a->kind == 0) CreateMenu(a);
    AddHeader("福利活动", 1);
    for (const auto& a : activitys)
        if (a && a->kind == 1) CreateMenu(a);

    // A reload brings new objects, so the open activity is found again by id. Keeping the old
    // object would break the pointer comparisons in ShowActivity and OnTimer: no row would be
    // marked and the time text would stop.
    Ref<DBActivity> chosen;
    if (currActivity)
        for (const auto& a : activitys)
            if (a && a->id == currActivity->id) chosen = a;
    // An activity that left the list gives way to the first one.
    if (!chosen && !activitys.empty()) chosen = activitys[0];
    // Opening the activity again also makes its panel ask for fresh info, which is how a claim
    // shows up in the panel.
    if (chosen) ShowActivity(chosen);
    Show(GetNode().FindChild("dialog"));
}

void PageActivity::CreateMenu(const Ref<DBActivity>& data) {
    engine::Node row = AddRow(_listTitle, _itemTitle);
    UniTransform::SetImage(row, resPath() + "tab2");
    SetActiveAt(row, "arrow", false);
    engine::Node title = At(row, "title");
    UniTransform::SetText(title, data->name.str());
    UniTransform::SetColor(title, "#fff9e4");
    SetActiveAt(row, "hint", data->hint == 1);
    UniTransform::SetData(row, data);
    UniTransform::AddClick(row, [this, data](const TouchEvent&) {
        // Only a click in the menu resets the inner tabs and days. A reload calls ShowActivity
        // directly and keeps them.
        giftTabIndex = 0;
        taskDay = 0;
        sevenDay = 0;
        ShowActivity(data);
    });
}

// Folds or unfolds one group by hiding its rows, which stay in the list. The header's stored flag
// is the state before the click and is flipped at the end.
void PageActivity::ShowMenu(const TouchEvent& e, int kind) {
    const bool* open = UniTransform::GetData<bool>(e.sender);
    bool unfolded = open ? *open : true;
    for (engine::Node row : _listTitle.Children()) {
        const Ref<DBActivity>* a = UniTransform::GetData<Ref<DBActivity>>(row);
        if (a && *a && (*a)->kind == kind) row.SetActive(!unfolded);
    }
    UniTransform::SetImage(e.sender.FindChild("arrow"), resPath() + (unfolded ? "arrow2" : "arrow1"));
    UniTransform::SetData(e.sender, std::any(!unfolded));
}

void PageActivity::ShowActivity(const Ref<DBActivity>& data) {
    currActivity = data;
    for (engine::Node row : _listTitle.Children()) {
        const Ref<DBActivity>* a = UniTransform::GetData<Ref<DBActivity>>(row);
        // Compares pointers, not ids, so data must be an object from the list the rows were built
        // from.
        SetActiveAt(row, "selected", a && *a == data);
    }
    // A module without a registered panel still gets its row marked, but no panel is opened for
    // it.
    auto panel = panels.find(data->module.str());
    if (panel != panels.end()) panel->second->Open(*this);
}

void PageActivity::ShowActivityPanel(engine::Node panel) {
    for (engine::Node child : _groupActivity.Children()) {
        if (child == panel) {
            child.SetPosition({0, 0, 0});
            child.SetActive(true);
        } else {
            child.SetActive(false);
        }
    }
}

// Runs once a second and also when the online panel has been drawn.
void PageActivity::OnTimer() {
    engine::Node online = At(_groupActivity, "Online/txtTime");
    if (haveOnlineReward) {
        UniTransform::SetText(online, onlineLessTime == 0
                                          ? "可领取"
                                          : "下档奖励:" + UniHelper::FormatTime(onlineLessTime, true));
    } else {
        UniTransform::SetText(online, "今日奖励已领取完毕");
    }
    // The first test keeps a countdown at 0 from going negative. The step from 1 to 0 happens
    // once, and the reload it starts lets the reached reward become claimable.
    if (onlineLessTime > 0 && --onlineLessTime == 0) GetData();

    for (const auto& a : activitys) {
        if (!a || a->lessTime <= 0) continue;
        // Each running activity counts down, shown or not, so the time is right when another one
        // is opened. Only the current one has its text rewritten.
        --a->lessTime;
        if (a != currActivity) continue;
        // A panel without a time text only skips the text; the others still count down.
        engine::Node text = engine::ChildAt(_groupActivity, a->module.str() + "/txtTime");
        if (!text) continue;
        UniTransform::SetText(
            text, a->lessTime == 0 ? "活动已结束" : UniHelper::FormatTimeAfter(a->lessTime) + "后结束");
    }
}

void PageActivity::ClickBtnBack() {
    GameSocket::CheckHint(HintType::活动);
    Free(0.3f);
}

void PageActivity::OnPayed(const MsgPayed&) {
    // Forgetting this activity before the reload makes DrawList choose the first in the list.
    // After any other purchase the same activity stays open.
    if (currActivity && currActivity->name == "特卖礼包") currActivity = nullptr;
    GetData();
}

}  // namespace scripts
