/*
 * Draws the arena page from server replies. GetData fetches the state and DrawInfo rebuilds the
 * whole view from it; opening the page, the end of a fight, a team change and the reload button
 * all take that path. Two overlays, the fight records and the rank rewards, send requests of their
 * own and hide the back button while they are open. Records are paged through page and loading.
 * Challenges from an opponent row or from a record meet in StartPVPFight, where locked admits one
 * at a time.
 */
#include "world/PagePVP.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "commerce/shop/PageShop.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/ui/UniTransform.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/connections/GameSocket.h"
#include "shell/popups/Cloud.h"
#include "world/PageTops.h"
#include "world/WorldRoutes.h"

namespace scripts {

namespace {

// Gives an empty user while Config has none, so the drawing code can read fields without checking.
// The static object keeps the returned reference valid after the call.
const DBUser& Me() {
    static const DBUser none;
    const Config& c = Config::Get();
    return c.me ? *c.me : none;
}

}  // namespace

// The result is stored from the attacker's side: userId attacked targetId, and 1 means the
// attacker won. If 7 attacks 9 and the result is 0, this is true for 9 and false for 7. It is
// false for anyone who took no part.
bool PagePVP::RecordWon(const DBUserPVPRecord& record, int myId) {
    return (record.userId == myId && record.result == 1) || (record.targetId == myId && record.result == 0);
}

void PagePVP::Start() {
    UniTransform::ToCenter(_groupRecord, false);
    UniTransform::ToCenter(groupReward(), false);
    // The row templates leave their lists, which are emptied on every redraw.
    for (engine::Node row : {_itemEnemy, _itemRecord}) {
        row.SetParent(GetNode());
        row.SetActive(false);
    }
    // This template may stay where it is: the reward rows go into the scroll content, and only
    // that is cleared in DrawRewards.
    groupReward().FindChild("itemReward").SetActive(false);
    Manager::AddHint(_groupHonor, TouchHint::荣誉);
    if (auto* scroll = _scrollViewRecord.Get<engine::ScrollView>())
        scroll->onValueChanged = [this](glm::vec2 p) { OnScrollChanged(p); };
    GetData();
    UniTransform::AddClick(btnReward(), [this](const TouchEvent&) { ClickBtnReward(); });
    UniTransform::AddClick(groupReward().Find("dialog/btnClose"), [this](const TouchEvent&) {
        UniTransform::Hide(groupReward());
        ShowPageClose(true);
    });
}

void PagePVP::GetData() {
    Request(MsgGetPVPInfo{}, [this](const MsgGetPVPInfo& info) { DrawInfo(info); });
}

// Power, rank and name come from the user in Config, while honor, tokens, heroes and opponents
// come from the reply. It runs again on every refresh, so both lists are emptied before they are
// filled.
void PagePVP::DrawInfo(const MsgGetPVPInfo& info) {
    const DBUser& me = Me();
    UniTransform::SetText(_txtPower, std::to_string(me.fightPower));
    UniTransform::SetText(_txtRank, std::to_string(me.pvpRank));
    UniTransform::SetText(_txtHonor, std::to_string(info.honor));
    UniTransform::SetText(_txtToken, fmt::format("持有挑战令     {}个", info.tokenCount));
    const Config& config = Config::Get();
    UniTransform::SetText(_txtTime, "竞技场排名奖励将在每日" +
                                        (config.setup ? config.setup->resetTime.str() : "") +
                                        "以邮件附件方式发放");
    UniTransform::SetText(txtName(), me.nickName.str());
    // The cell is given the shared record itself, so the empty fallback of Me() cannot stand in
    // here.
    if (config.me)
        if (auto* cell = ItemUser::Of(itemUser())) cell->Show(config.me);
    UniTransform::ClearChildren(_listHeros);
    Manager::CreateUserHeros(_listHeros, info.heros);
    UniTransform::ClearChildren(_groupEnemy);
    for (const auto& enemy : info.pvpUsers) {
        if (!enemy) continue;
        engine::Node row = UniTransform::Instantiate(_itemEnemy);
        row.SetParent(_groupEnemy);
        // The template was switched off in Start, so each copy has to be switched on.
        row.SetActive(true);
        if (auto* cell = ItemUser::Of(row.FindChild("itemUser"))) cell->Show(enemy);
        UniTransform::SetText(row.FindChild("txtName"), enemy->nickName.str());
        UniTransform::SetText(row.FindChild("txtRank"), std::to_string(enemy->pvpRank));
        UniTransform::SetText(row.FindChild("txtPower"), std::to_string(enemy->fightPower));
        // The handlers capture the plain id and do not depend on the reply's record. The button
        // starts a fight, while a click on the row itself asks for that player's details.
        const int id = enemy->id;
        UniTransform::SetData(row, id);
        UniTransform::SetData(row.FindChild("btnFight"), id);
        UniTransform::AddClick(row.FindChild("btnFight"),
                               [this, id](const TouchEvent&) { StartPVPFight(id); });
        UniTransform::AddClick(row, [id](const TouchEvent&) { GameSocket::GetUserInfo(id); });
    }
    Show();
}

void PagePVP::ClickBtnRecord() {
    // AddRecords only appends, so the rows of an earlier opening have to go before page 0 is
    // requested again.
    UniTransform::ClearChildren(_listRecord);
    page = 0;
    // The list opens at its top, so that the first page does not read as a drag to the bottom.
    if (auto* scroll = _scrollViewRecord.Get<engine::ScrollView>()) {
        // Movement left over from an earlier drag would carry the list away from the position set
        // next.
        scroll->StopMovement();
        scroll->SetNormalizedPosition({scroll->NormalizedPosition().x, 1});
    }
    UniTransform::Show(_groupRecord);
    UniTransform::ShowScale(_groupRecord.FindChild("dialog"), 0.3f);
    ShowPageClose(false);
    GetRecord();
}

void PagePVP::ClickBtnCloseRecord() {
    UniTransform::Hide(_groupRecord);
    ShowPageClose(true);
}

void PagePVP::GetRecord() {
    // Blocks OnScrollChanged until AddRecords has taken the reply.
    loading = true;
    MsgGetPVPRecord ask;
    ask.page = page;
    Request(
        ask, [this](const MsgGetPVPRecord& reply) { AddRecords(reply); }, RequestOptions{.latest = true});
}

void PagePVP::AddRecords(const MsgGetPVPRecord& reply) {
    const int myId = Me().id;
    for (const auto& rec : reply.records) {
        if (!rec) continue;
        const bool won = RecordWon(*rec, myId);
        const bool attacker = rec->userId == myId;
        // The row shows the other side of the fight: the target if the player attacked, otherwise
        // the attacker.
        const Ref<DBUser>& other = attacker ? rec->targetData : rec->userData;
        engine::Node row = UniTransform::Instantiate(_itemRecord);
        row.SetParent(_listRecord);
        row.SetActive(true);
        UniTransform::SetImage(row, resPath() + (won ? "bg_win" : "bg_lose"));
        if (other) {
            if (auto* cell = ItemUser::Of(row.FindChild("itemUser"))) cell->Show(other);
            UniTransform::SetText(row.FindChild("txtName"), other->nickName.str());
            UniTransform::SetText(row.FindChild("txtPower"), std::to_string(other->fightPower));
        }
        UniTransform::SetText(row.FindChild("txtTime"), UniHelper::FormatTimeAgo(rec->createTime.str()));
        engine::Node rank = row.FindChild("txtRank");
        // The rank is the player's own in that fight, not the opponent's: userRank as attacker,
        // targetRank as defender.
        UniTransform::SetText(rank, fmt::format("排名：{}", attacker ? rec->userRank : rec->targetRank));
        UniTransform::SetColor(rank, won ? "#379487" : "#d45151");
        UniTransform::SetImage(rank.FindChild("Image"), resPath() + (won ? "arrow_up" : "arrow_down"));
        // Taken from the record's ids because the opponent's data may be null; the button works in
        // either case.
        const int otherId = attacker ? rec->targetId : rec->userId;
        UniTransform::SetData(row.FindChild("btnFight"), otherId);
        UniTransform::AddClick(row.FindChild("btnFight"),
                               [this, otherId](const TouchEvent&) { StartPVPFight(otherId); });
    }
    // Counts all rows loaded so far, so an empty later page does not bring up the empty text.
    _groupRecord.FindChild("dialog").FindChild("txtEmpty").SetActive(_listRecord.ChildCount() == 0);
    // Cleared last, so a scroll event raised while rows are being added cannot request the next
    // page.
    loading = false;
}

void PagePVP::OnScrollChanged(glm::vec2 position) {
    // The vertical position runs from 1 at the top to 0 at the bottom and can go below 0 when the
    // list is pulled past its end. The loading test keeps one drag from raising the page several
    // times.
    if (position.y <= 0 && !loading) {
        ++page;
        GetRecord();
    }
}

void PagePVP::ClickBtnReward() {
    Request(MsgGetPVPReward{}, [this](const MsgGetPVPReward& reply) { DrawRewards(reply); });
}

namespace {

// The bands draw their reward cells smaller than the cells' own size; their counts are set large
// enough to stay legible once scaled, as far as each still fits inside its cell, and then all at
// the drawn size of the smallest, so that the list reads evenly.
void KeepCountsLegible(const std::vector<engine::Node>& rows) {
    constexpr float kLeastText = 21;
    std::vector<std::pair<Item*, float>> cells;
    float even = std::numeric_limits<float>::max();
    for (engine::Node items : rows) {
        const float scale = items.Scale().y;
        // Cells at full size or larger need no correction, and a scale of 0 would break the
        // division below.
        if (scale <= 0 || scale >= 1) continue;
        // The label's size before scaling: at scale 0.5 a count needs 42 to be drawn at 21.
        const int least = static_cast<int>(std::ceil(kLeastText / scale));
        for (engine::Node cell : items.Children()) {
            engine::Node count = cell.FindChild("count");
            auto* label = count.Get<engine::Label>();
            if (!label || !count.ActiveSelf()) continue;
            Item* item = Item::Of(cell);
            // The first pass never asks for less than the current size. FitCount may settle on a
            // smaller one to stay inside the cell, so the size is read back from the label
            // afterwards.
            item->FitCount(std::max(item->CountSize(), least));
            cells.emplace_back(item, scale);
            even = std::min(even, static_cast<float>(label->FontSize()) * scale);
        }
    }
    // The second pass converts the smallest drawn size back into each row's own scale. If one
    // count fitted only 36 at scale 0.5, even is 18, and a row at scale 0.6 gets 30. The small
    // addition keeps a quotient just under a whole number from losing a point to floor.
    for (auto [item, scale] : cells) item->FitCount(static_cast<int>(std::floor(even / scale + 1e-3f)));
}

}  // namespace

void PagePVP::DrawRewards(const MsgGetPVPReward& reply) {
    engine::Node group = groupReward();
    engine::Node content = group.Find("dialog/scrollView/Viewport/content");
    UniTransform::ClearChildren(content);
    const int rank = Me().pvpRank;
    Ref<DBRewardTop> mine;
    // Counts the bands actually drawn, as null entries are skipped before it rises. The first
    // three get medal_1 to medal_3, all later ones medal_4.
    int tier = 0;
    std::vector<engine::Node> rows;  // the cells of each band and of the own rank
    for (const auto& band : reply.rewards) {
        if (!band) continue;
        engine::Node row = UniTransform::Instantiate(group.FindChild("itemReward"));
        row.SetParent(content);
        row.SetActive(true);
        UniTransform::SetImage(row.FindChild("medal"),
                               resPath() + fmt::format("medal_{}", std::min(++tier, 4)));
        // A band of a single rank reads 第1名, a wider one 第4~10名.
        UniTransform::SetText(row.FindChild("txtRank"),
                              band->start == band->end ? fmt::format("第{}名", band->start)
                                                       : fmt::format("第{}~{}名", band->start, band->end));
        Manager::CreateSysItems(row.FindChild("items"), band->rewardItemList, false);
        rows.push_back(row.FindChild("items"));
        UniHelper::log(fmt::format("排名奖励:{}", band->start));
        // Both ends belong to the band. If no band holds the rank, mine stays null and the
        // player's own line shows its empty text.
        if (band->start <= rank && rank <= band->end) mine = band;
    }
    engine::Node my = group.Find("dialog/myReward");
    UniTransform::SetText(my.FindChild("txtRank"), fmt::format("第{}名", rank));
    my.FindChild("txtEmpty").SetActive(!mine);
    UniTransform::ClearChildren(my.FindChild("items"));
    if (mine) {
        Manager::CreateSysItems(my.FindChild("items"), mine->rewardItemList, false);
        rows.push_back(my.FindChild("items"));
    }
    // Has to wait until every cell exists, the player's own included, because the common size is
    // the smallest over all rows.
    KeepCountsLegible(rows);
    UniTransform::Show(group);
    ShowPageClose(false);
}

void PagePVP::StartPVPFight(int id) {
    // The lock holds from the first tap until the fight has been handed over or the request has
    // failed, so a double tap sends one challenge.
    if (locked) return;
    locked = true;
    MsgStartPVPFight ask;
    ask.targetId = id;
    Request(
        ask,
        [this](const MsgStartPVPFight& reply) {
            // The reply is copied into the callback, which may run after the reference passed to
            // this handler has ended.
            Cloud::Show([this, result = reply] {
                // The fight is opened through a registered route. If none is set the error is
                // logged, and the page still hides and unlocks.
                if (WorldRoutes::Get().initPVP)
                    WorldRoutes::Get().initPVP(result);
                else
                    UniHelper::error("战斗页面未注册", "initPVP");
                Hide();
                locked = false;
            });
        },
        RequestOptions{.onFail = [this] { locked = false; }});
}

void PagePVP::EventEndFight(bool) {
    // StartPVPFight hid the page rather than freeing it, so it is made opaque again here. Won or
    // lost, the data is fetched anew, since rank, tokens and opponents may have changed.
    if (auto* group = GetNode().Get<engine::CanvasGroup>()) group->SetAlpha(1);
    GetData();
}

void PagePVP::EventTeamChanged() {
    // The heroes shown come from the server's reply, so a changed team needs a new request.
    GetData();
}

void PagePVP::ClickBtnTeam() {
    // Opened by its name, so a page that is not registered shows up only at run time, as a false
    // result.
    if (!UniPage::Show("PageTeam", true)) UniHelper::error("页面未注册", "PageTeam");
}

void PagePVP::ClickBtnTop() {
    if (PageTops* tops = UniPage::Show<PageTops>(true)) tops->ShowPVP();
}

void PagePVP::ClickBtnShop() {
    if (PageShop* shop = UniPage::Show<PageShop>(true)) shop->ShowKind(1);
}

void PagePVP::ClickBtnReload() {
    GetData();
}

// While an overlay is open it must be closed by its own button; the back button would free the
// whole page beneath it.
void PagePVP::ShowPageClose(bool shown) {
    GetNode().FindChild("btnBack@").SetActive(shown);
}

void PagePVP::ClickBtnBack() {
    GameSocket::CheckHint(HintType::竞技场);
    Free(0.3f);
}

}  // namespace scripts
