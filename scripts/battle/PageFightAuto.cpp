/*
 * Runs the idle battle and its reward dialog, which work almost independently within one page. The
 * opening reply supplies the map, the player's heroes and the monster pool; after that the waves
 * feed themselves, since the death of the last enemy schedules the next CreateMonsters. The dialog
 * side rests on a clock per player held outside the page, which a one-second timer advances and
 * the reward replies seed or reset. The battle callbacks share mapFight and test it before use,
 * because leaving sets it to null while delayed steps may still be pending.
 */
#include "battle/PageFightAuto.h"

#include <algorithm>

#include <fmt/format.h>

#include <limits>
#include <map>

#include "battle/MapFight.h"
#include "engine/core/Camera.h"
#include "framework/UniHelper.h"
#include "framework/assets/UniAudio.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/UniTransform.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/connections/GameSocket.h"
#include "shell/popups/Cloud.h"
#include "shell/popups/PageGetItems.h"

namespace scripts {

using battle::RoleGroup;
using battle::RoleMode;
using battle::RoleState;

namespace {

// The local static is built on first use, and returning a reference lets SetAutoTime write into
// that one map.
std::map<int, std::int64_t>& AutoTimes() {
    static std::map<int, std::int64_t> times;
    return times;
}

// Returns a reference in both cases, so the fallback has to be static to outlive the call.
const DBSetupFight& SetupFight() {
    static const DBSetupFight none{};
    return Config::Get().setupFight ? *Config::Get().setupFight : none;
}

}  // namespace

// Uses find rather than operator[], so asking about an unknown player adds no entry.
std::int64_t AutoTime(int userId) {
    const auto it = AutoTimes().find(userId);
    return it == AutoTimes().end() ? 0 : it->second;
}

void SetAutoTime(int userId, std::int64_t seconds) {
    AutoTimes()[userId] = seconds;
}

// The hours come from integer division, so 120 minutes reads as 2.
std::string FastInfoText(int fastAutoMinutes, int count) {
    return fmt::format("可领取快速挂机收益{}小时，今日剩余<color=#3B8B80>{}</color>次", fastAutoMinutes / 60,
                       count);
}

// Without a player the id is 0, and the clock calls then use that key.
int PageFightAuto::Me() const {
    return Config::Get().me ? Config::Get().me->id : 0;
}

// Show and the timer stand outside the reply handler, so the page's own handlers must cope with
// mapFight still being null.
void PageFightAuto::Start() {
    Manager::AddHint(_groupMoney, TouchHint::银币);
    Manager::AddHint(_groupExp, TouchHint::主公经验);
    Manager::AddHint(_groupHeroExp, TouchHint::武将经验);
    _dialogReward.SetActive(false);
    GameSocket::CheckHint(HintType::探险);
    RequestOptions options;
    // A refusal would leave the curtain closed over a page with no battle: back to the city.
    options.onFail = [this] {
        Cloud::Free();
        Free(0.3f);
    };
    Request(
        MsgGetAutoFightInfo{},
        [this](const MsgGetAutoFightInfo& reply) {
            map = reply.map;
            monsters = reply.monsters;
            heros = reply.userHeros;
            mapFight = MapFight::Create(
                static_cast<std::uint64_t>(UniHelper::Random(std::numeric_limits<int>::max(), 0)));
            if (mapFight) mapFight->ChangeMap(map ? map->imgName.str() : "bg");
            UniTransform::SetText(_roundName, reply.roundName.str());
            UniTransform::SetText(_groupHeroExp.FindChild("txt"), fmt::format("+{}/分", reply.heroExp));
            UniTransform::SetText(_groupExp.FindChild("txt"), fmt::format("+{}/分", reply.exp));
            UniTransform::SetText(_groupMoney.FindChild("txt"), fmt::format("+{}/分", reply.money));
            if (mapFight) {
                // Heroes go in before the first wave. The delayed start in CreateMonsters goes
                // through every id in the simulation, so it sets both sides fighting.
                for (const auto& hero : heros)
                    if (hero) mapFight->CreateRole(hero, RoleGroup::友方, RoleMode::无敌模式);
            }
            // The team's size sets the wave's size: five entries in heros ask for five monsters,
            // null entries counted.
            CreateMonsters(static_cast<int>(heros.size()));
            Cloud::Free();
            const auto& maxGuide = Manager::GetHooks().maxGuide;
            if (maxGuide && Config::Get().me && Config::Get().me->guideIndex < maxGuide())
                UniBus::Post<BusEventType::EventShowGuide>();
        },
        options);
    UniTransform::SubZIndex(GetNode());
    Show();
    Every(1.0f, [this] { OnTimer(); });
}

// ClickBtnBack may already have torn the battle down and set the pointer to null; the test keeps
// that from happening twice.
void PageFightAuto::Destroyed() {
    if (mapFight) {
        mapFight->Sim().Clear();
        mapFight->GetNode().Destroy();
        mapFight = nullptr;
    }
}

// Fills places 1 to length with random picks from the pool, where one monster may be drawn several
// times. A null pick leaves its place empty. Fighting begins 1.5 s later for everyone on the
// field.
void PageFightAuto::CreateMonsters(int length) {
    // An empty pool brings no wave: the team stands and waits.
    if (!mapFight || monsters.empty()) return;
    for (int i = 1; i <= length; ++i) {
        Ref<DBUserHero> pick = UniHelper::RandomList(monsters);
        if (!pick) continue;
        // Each monster gets its own copy because pos is written next; two picks of the same pool
        // record would otherwise share one place.
        auto monster = std::make_shared<DBUserHero>(*pick);
        monster->pos = i;
        mapFight->CreateRole(monster, RoleGroup::敌方, RoleMode::正常模式);
    }
    After(1.5f, [this] {
        if (!mapFight) return;
        // Loops over a copy of the ids, so the loop does not depend on the list staying unchanged
        // while fighters are started.
        for (int uid : std::vector<int>(mapFight->Sim().roles())) mapFight->Sim().StartFight(uid);
    });
}

// Drives the wave cycle. An enemy's death may drop loot, and once no other enemy has health left
// the next wave is scheduled: 1 s until the map moves and monsters appear, then 1.5 s in
// CreateMonsters, so fighting resumes about 2.5 s after the last death.
void PageFightAuto::EventRoleDie(Role* role) {
    if (!mapFight || !role || leaving) return;
    if (role->group() == RoleGroup::敌方) ShowDropItem(role);
    // The role that just died is left out of the check, whatever health it reports.
    for (const Role* r : mapFight->Roles())
        if (r != role && r->group() == RoleGroup::敌方 && r->lessHp() > 0) return;
    After(1.0f, [this] {
        // Tested again because the player may have pressed back during the second of waiting.
        if (!mapFight || leaving) return;
        // Only the player's own side is put back to the ready state; ids with no fighter behind
        // them are skipped.
        for (int uid : std::vector<int>(mapFight->Sim().roles()))
            if (const battle::Fighter* f = mapFight->Sim().Get(uid); f && f->group == RoleGroup::友方)
                mapFight->Sim().ChangeState(uid, RoleState::准备);
        mapFight->MoveMap(0.7f);
        CreateMonsters(static_cast<int>(heros.size()));
    });
}

namespace {
// The middle of a node's rectangle on screen, wherever its pivot lies.
glm::vec2 WorldCentre(engine::Node node) {
    glm::vec2 c[4];
    node.WorldCorners(c);
    return (c[0] + c[1] + c[2] + c[3]) / 4.0f;
}
}  // namespace

void PageFightAuto::ShowDropItem(Role* role) {
    // Goes on only when the draw is 2. The same call indexes the three icons below, so it yields 0
    // to 2 and about one death in three drops loot.
    if (UniHelper::Random(3, 0) - 1 != 1) return;
    // The icon starts one unit above the role as drawn; a role without a fighter falls back to the
    // world origin.
    const glm::vec2 from =
        engine::Camera::WorldToCanvas(role->F() ? role->DrawnPos() + glm::vec2(0, 1) : glm::vec2(0));
    engine::Node icon = engine::Node::CreateUI("loot", _groupUI.FindChild("lootLayer"));
    static constexpr const char* kIcons[] = {"imgs/props/money", "imgs/props/hero_exp", "imgs/item/item_box"};
    UniTransform::SetImage(icon, kIcons[UniHelper::Random(3, 0)]);
    icon.SetSize({64, 64});
    icon.SetPosition({from, 0});
    UniAudio::PlaySound("dianjin");
    // The hop is 50 to 99 high and 50 to 149 long, to either side. It takes 1 s, then the icon
    // rests 0.5 s before flying to the chest.
    const float height = static_cast<float>(UniHelper::Random(50, 0) + 50);
    const float length =
        static_cast<float>(UniHelper::Random(100, 0) + 50) * (UniHelper::Random(2, 0) == 1 ? 1 : -1);
    UniTransform::CreateTween(icon)->Jump3(height, length, 1.0f, [this, icon] {
        UniTransform::SetTimeout(
            icon,
            [this, icon] {
                // The chest and the icon hang from different anchors, so the flight is aimed by
                // the gap between them on screen rather than by the chest's own offset.
                const glm::vec2 gap = WorldCentre(_btnReward) - WorldCentre(icon);
                const glm::vec3 target = icon.Position() + glm::vec3(gap, 0);
                UniTransform::CreateTween(icon)->Move(target, 0.7f).Start(true);
            },
            0.5f);
    });
}

// Advances the clock by a second per tick. At the limit it returns early, which also ends the
// refreshing of an open dialog.
void PageFightAuto::OnTimer() {
    const std::int64_t most = static_cast<std::int64_t>(SetupFight().autoFightMaxHour) * 3600;
    std::int64_t time = AutoTime(Me());
    if (time >= most) return;
    // Zero means unset, so it is left alone until ShowReward seeds it; counting from zero here
    // would keep the server's figure out.
    if (time > 0) SetAutoTime(Me(), ++time);
    UniTransform::SetText(_txtTime, UniHelper::FormatTime(time, true));
    if (_dialogReward.ActiveSelf()) ShowReward(false);
}

// Fetches the waiting rewards and redraws the dialog. OnTimer passes false to refresh a dialog
// that is already open, the reward button passes true to open it.
void PageFightAuto::ShowReward(bool showDialog) {
    Request(MsgShowFightReward{}, [this, showDialog](const MsgShowFightReward& reply) {
        UniHelper::log(reply.time);
        // Only an unset clock takes the server's time; a running one keeps its own count.
        if (AutoTime(Me()) == 0) {
            SetAutoTime(Me(), reply.time);
            UniTransform::SetText(_txtTime, UniHelper::FormatTime(reply.time, true));
        }
        _dialogReward.FindChild("dialog").FindChild("txtEmpty").SetActive(reply.userItems.empty());
        UniTransform::SetGray(_btnGetReward, reply.userItems.empty());
        UniTransform::ClearChildren(_listItems);
        for (const auto& item : reply.userItems)
            if (item) Manager::CreateSysItem(_listItems, item->data, item->count);
        FitTray(static_cast<int>(reply.userItems.size()));
        UniTransform::SetText(_txtFastInfo, FastInfoText(SetupFight().fastAutoTime, reply.fastRewardCount));
        _hintFastGet.SetActive(reply.fastRewardCount > 0);
        // Lights only past a full hour: 3600 s leaves it dark, 3601 s lights it.
        _hintGet.SetActive(reply.time > 3600);
        if (showDialog) UniTransform::Show(_dialogReward);
    });
}

// Up to 6 rewards give one row, 7 or more give two, and so does an empty tray.
int TrayRows(int itemCount) {
    return itemCount > 0 && itemCount <= kTrayWellsPerRow ? 1 : 2;
}

// Four rewards show 4 wells, 8 show 8, and both 0 and 15 show the full 12.
int TrayWells(int itemCount) {
    return itemCount > 0 ? std::min(itemCount, 2 * kTrayWellsPerRow) : 2 * kTrayWellsPerRow;
}

void PageFightAuto::FitTray(int itemCount) {
    // Every reward lies in a well of its own and no well stands empty beside it: a few rewards
    // get a tray of one row just as wide as they need, centred; more fill a second row. The
    // dialog loses the unused row at its head and keeps its foot level with the collect button.
    constexpr float kRowHeight = 112;    // a well and the gap under it
    constexpr float kColumnWidth = 114;  // a well and the gap beside it
    // Four rewards lose one row and two columns: the dialog is 112 shorter, the tray 112 shorter
    // and 228 narrower. Eight lose nothing.
    const float lost = kRowHeight * static_cast<float>(2 - TrayRows(itemCount));
    const int columns = itemCount > 0 ? std::min(itemCount, kTrayWellsPerRow) : kTrayWellsPerRow;
    const float narrower = kColumnWidth * static_cast<float>(kTrayWellsPerRow - columns);
    engine::Node dialog = _dialogReward.FindChild("dialog");
    engine::Node tray = dialog.FindChild("tray");
    engine::Node wells = dialog.FindChild("wells");
    engine::Node scroll = dialog.FindChild("scroll");
    // The full sizes are read once, before the first change. Measuring again on a later call would
    // take an already shrunken tray as the base and shrink it further.
    if (!trayFitted) {
        dialogSize = UniTransform::GetUISize(dialog);
        dialogAt = dialog.Position();
        traySize = UniTransform::GetUISize(tray);
        wellsSize = UniTransform::GetUISize(wells);
        trayFitted = true;
    }
    UniTransform::SetUISize(dialog, dialogSize.x, dialogSize.y - lost);
    // Losing 112 in height around the centre would lift the foot by 56, so the dialog moves down
    // by 56.
    dialog.SetPosition(dialogAt - glm::vec3(0, lost / 2, 0));
    UniTransform::SetUISize(tray, traySize.x - narrower, traySize.y - lost);
    UniTransform::SetUISize(wells, wellsSize.x - narrower, wellsSize.y - lost);
    UniTransform::SetUISize(scroll, wellsSize.x - narrower, wellsSize.y - lost);
    UniTransform::SetUIWidth(_listItems, wellsSize.x - narrower);
    const int shown = TrayWells(itemCount);
    int i = 0;
    for (engine::Node well : wells.Children()) well.SetActive(i++ < shown);
}

// The mark on the outer button sums up the two inside the dialog, so it is worked out after those
// have been set.
void PageFightAuto::ShowHint() {
    _hintReward.SetActive(_hintFastGet.ActiveSelf() || _hintGet.ActiveSelf());
}

void PageFightAuto::ClickBtnReward() {
    ShowReward(true);
}

void PageFightAuto::ClickBtnGetReward() {
    Request(MsgGetFightReward{}, [this](const MsgGetFightReward& reply) {
        // Back to unset: OnTimer then leaves the clock at zero until the next ShowReward seeds it.
        SetAutoTime(Me(), 0);
        Manager::UpdateMyInfo(reply.user);
        _hintGet.SetActive(false);
        UniTransform::Hide(_dialogReward);
        if (PageGetItems* items = PageGetItems::Open()) items->Init(reply.items);
        ShowHint();
    });
}

// Leaves the idle clock and the open dialog as they are; only the remaining count and its mark
// change.
void PageFightAuto::ClickBtnGetFastReward() {
    Request(MsgGetFastFightReward{}, [this](const MsgGetFastFightReward& reply) {
        Manager::UpdateMyInfo(reply.user);
        if (PageGetItems* items = PageGetItems::Open()) items->Init(reply.items);
        UniTransform::SetText(_txtFastInfo, FastInfoText(SetupFight().fastAutoTime, reply.rewardCount));
        _hintFastGet.SetActive(reply.rewardCount > 0);
    });
}

void PageFightAuto::ClickBtnClose() {
    ShowHint();
    UniTransform::Hide(_dialogReward);
}

// A message that does not mention this hint leaves the mark unchanged.
void PageFightAuto::EventFuncHint(const MsgCheckHint& msg) {
    if (const bool* lit = msg.hintInfo.Find("探险")) _hintReward.SetActive(*lit);
}

// Leaves in two steps: the simulation stops at once, while the battlefield stays in view until the
// curtain's callback runs. The leaving flag is never reset, so a second press does nothing and no
// new wave is scheduled.
void PageFightAuto::ClickBtnBack() {
    if (leaving) return;
    leaving = true;
    if (mapFight) mapFight->Sim().Clear();
    engine::Node self = GetNode();
    Cloud::Show([this, self] {
        // The page may be gone by the time the curtain calls back. The node handle is captured by
        // value so that this can be checked before any member is touched.
        if (!self.Alive()) {
            Cloud::Free();
            return;
        }
        if (mapFight) {
            mapFight->GetNode().Destroy();
            // Set to null so that Destroyed does not destroy the battlefield again.
            mapFight = nullptr;
        }
        UniAudio::PlayMusic(Config::musicCity, true);
        Free(0.3f);
        Cloud::Free();
    });
}

}  // namespace scripts
