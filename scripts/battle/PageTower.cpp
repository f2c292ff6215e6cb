/*
 * Draws the tower page from the server's answer and starts its fights and sweeps. GetData asks for
 * the floors, DrawFloors rebuilds both columns from the reply, and ShowTowerInfo fills the panel,
 * first for the floor above the player's level and later for a clicked tip. ShowTowerInfo also
 * stores selectedTower, which ClickBtnFight checks before it sends a start request. A won fight
 * leads back to GetData, so the columns are drawn afresh.
 */
#include "battle/PageTower.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "battle/FightRoutes.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/GameUi.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/connections/GameSocket.h"
#include "shell/popups/PageGetItems.h"

namespace scripts {
namespace {

engine::ScrollView* Scroll(engine::Node node) {
    return node.Get<engine::ScrollView>();
}

int TowerLevel() {
    // Without a user record the level is 0, so floor 1 counts as the next one to fight.
    return Config::Get().me ? Config::Get().me->towerLevel : 0;
}

}  // namespace

void PageTower::Start() {
    // Both items are templates: they stay hidden, and DrawFloors has to switch on the copies it
    // makes of them.
    _itemTip.SetActive(false);
    _itemTower.SetActive(false);
    if (auto* tips = Scroll(_groupTips)) tips->onValueChanged = [this](glm::vec2) { OnTipScroll(); };
    if (auto* tower = Scroll(_groupTower)) tower->onValueChanged = [this](glm::vec2) { OnTowerScroll(); };
    GetData();
}

void PageTower::GetData() {
    Request(MsgGetTowerInfo{}, [this](const MsgGetTowerInfo& reply) { DrawFloors(reply); });
}

void PageTower::ShowClearCount(int clearCount, int totalCount) {
    // Sweeps left over the total: 1 used of 3 gives 2/3. The subtraction runs in 64 bits, so
    // extreme counts cannot overflow an int.
    UniTransform::SetText(
        _btnClear.FindChild("txt"),
        fmt::format("{}/{}次", static_cast<std::int64_t>(totalCount) - clearCount, totalCount));
}

void PageTower::DrawFloors(const MsgGetTowerInfo& reply) {
    const int towerLevel = TowerLevel();
    ShowClearCount(reply.clearCount, reply.totalCount);
    UniTransform::ClearChildren(_listTips);
    UniTransform::ClearChildren(_listTower);
    // Row of the highest cleared floor and row of the floor above it, -1 while not found. Both
    // count positions in the reply, null entries included.
    int index = -1;
    int next = -1;
    for (std::size_t i = 0; i < reply.towers.size(); ++i) {
        const Ref<DBTower>& tower = reply.towers[i];
        if (!tower) continue;
        if (tower->level == towerLevel) index = static_cast<int>(i);
        if (tower->level == towerLevel + 1) next = static_cast<int>(i);

        engine::Node tip = UniTransform::Instantiate(_itemTip);
        UniTransform::AddChild(_listTips, tip);
        tip.SetActive(true);
        UniTransform::SetImage(tip, resPath() + (tower->level > towerLevel ? "tip2" : "tip1"));
        tip.FindChild("curr").SetActive(tower->level == towerLevel + 1);
        tip.FindChild("lock").SetActive(tower->level > towerLevel + 1);
        UniTransform::SetText(tip.FindChild("txt"), std::to_string(tower->level));
        UniTransform::SetData(tip, std::any(tower));
        // The handler holds its own reference to the record, so a tip can still be clicked once
        // the reply is gone.
        UniTransform::AddClick(
            tip, [this, tower](const TouchEvent&) { ShowTowerInfo(tower); }, false);
        if (tower->level == towerLevel + 1) ShowTowerInfo(tower);

        engine::Node segment = UniTransform::Instantiate(_itemTower);
        UniTransform::AddChild(_listTower, segment);
        segment.SetActive(true);
        // The order of the tests decides: level 1 gets tower1 even if it is also the top. In a
        // tower of ten, floor 10 gets tower4, 9 tower3 and 8 tower2.
        const char* image = tower->level == 1                       ? "tower1"
                            : tower->level == reply.towerTotalLevel ? "tower4"
                            : tower->level % 2 == 1                 ? "tower3"
                                                                    : "tower2";
        UniTransform::SetImage(segment, resPath() + image);
    }
    // A climber who has cleared nothing yet is shown the first floor, at the foot of the tower.
    if (index < 0) index = next;
    const float count = static_cast<float>(reply.towers.size());
    // 1 is the top and 0 the bottom: ten rows with the cleared floor in row 3 give 1 - 3/9, about
    // 0.67. A single row or none gives 1 without dividing by zero, and a row still at -1 gives
    // more than 1, which the clamp turns into the top.
    const float position = count > 1 ? 1.0f - static_cast<float>(index) / (count - 1) : 1.0f;
    if (auto* tips = Scroll(_groupTips)) tips->SetVerticalPosition(std::clamp(position, 0.0f, 1.0f));
    Show();
    // Once the new rows are laid out, both columns show the same floors.
    After(0.1f, [this, position] {
        auto* tips = Scroll(_groupTips);
        auto* tower = Scroll(_groupTower);
        if (tips) tips->SetVerticalPosition(std::clamp(position, 0.0f, 1.0f));
        if (tips && tower) tower->SetVerticalPosition(std::clamp(tips->VerticalPosition(), 0.0f, 1.0f));
    });
    GameUi::Call(FightRoutes::Get().towerGuide, "towerGuide");
}

void PageTower::ShowTowerInfo(const Ref<DBTower>& tower) {
    if (!tower) return;
    selectedTower = tower;
    const int towerLevel = TowerLevel();
    UniTransform::SetText(_txt_level, std::to_string(tower->level));
    // The five slots are reused, so those filled by a floor with more enemies must be hidden
    // first. A sixth enemy would have no slot and is left out.
    for (int i = 0; i < 5; ++i) _groupHeros.FindChild(fmt::format("itemHero{}", i)).SetActive(false);
    for (std::size_t i = 0; i < tower->monsterList.size() && i < 5; ++i) {
        engine::Node cell = _groupHeros.FindChild(fmt::format("itemHero{}", i));
        cell.SetActive(true);
        if (ItemHero* hero = ItemHero::Of(cell)) hero->Show(tower->monsterList[i]);
    }
    UniTransform::ClearChildren(_listItems);
    Manager::CreateSysItems(_listItems, tower->fristItemList, true);
    Manager::CreateSysItems(_listItems, tower->itemList, false);
    // With towerLevel 7, floor 8 is current and hides the badge, 7 shows "clear" and 9 shows
    // "lock".
    const bool current = tower->level == towerLevel + 1;
    _imgTowerInfo.SetActive(!current);
    UniTransform::SetImage(_imgTowerInfo, resPath() + (tower->level > towerLevel ? "lock" : "clear"));
    _mask.SetActive(!current);
    UniTransform::SetGray(_btnFight, !current);
}

void PageTower::ClickBtnFight() {
    if (!selectedTower || selectedTower->level != TowerLevel() + 1) return;
    // Locked until the request fails or the fight has been set up, so a second click cannot send a
    // second start.
    UniTransform::Lock(_btnFight);
    RequestOptions options;
    options.onFail = [this] { UniTransform::UnLock(_btnFight); };
    Request(
        MsgTowerStartFight{},
        [this](const MsgTowerStartFight& reply) {
            EnterFight(GetNode(), [this, reply] {
                GameUi::Call(FightRoutes::Get().initTower, "initTower", reply);
                UniTransform::UnLock(_btnFight);
                Hide();
            });
        },
        options);
}

void PageTower::EventEndFight(bool win) {
    UniTransform::SetOpacity(GetNode(), 1);
    if (win) GetData();
}

void PageTower::ClickBtnClear() {
    engine::Node node = GetNode();
    Manager::ShowConfirm("是否扫荡已通关层数获得奖励?\n建议通关更高层数可领取更丰厚回报", [this, node] {
        // The question may be answered after the page has gone; the captured node tells, and the
        // page is not touched then.
        if (!node) return;
        Request(MsgTowerClear{}, [this](const MsgTowerClear& reply) {
            Manager::UpdateMyInfo(reply.user);
            if (PageGetItems* items = PageGetItems::Open()) items->Init(reply.items);
            ShowClearCount(reply.clearCount, reply.totalCount);
        });
    });
}

void PageTower::ClickBtnTeam() {
    if (!UniPage::Show("PageTeam", true)) UniHelper::error("页面未注册", "PageTeam");
}

void PageTower::ClickBtnBack() {
    GameSocket::CheckHint(HintType::镇龙塔);
    Free(0.3f);
}

void PageTower::OnTipScroll() {
    auto* tips = Scroll(_groupTips);
    auto* tower = Scroll(_groupTower);
    if (tips && tower) tower->SetVerticalPosition(std::clamp(tips->VerticalPosition(), 0.0f, 1.0f));
}

void PageTower::OnTowerScroll() {
    if (!showed) return;
    auto* tips = Scroll(_groupTips);
    auto* tower = Scroll(_groupTower);
    if (tips && tower) tips->SetVerticalPosition(std::clamp(tower->VerticalPosition(), 0.0f, 1.0f));
}

}  // namespace scripts
