/*
 * Runs the world scene: connects to the world server, shows the map with its panels, and turns
 * taps on monsters, events and players into dialogs and fights. An info reply fills a dialog and
 * records its target in selectElement or selectPlayer, which the dialog's buttons then act on.
 * Fights and event rewards share the pending flag, so one such request is out at a time. A granted
 * fight hides the map and panels under the cloud and hands the result to a WorldRoutes callback;
 * EventEndFight brings them back. Timers started by Init drive the countdowns and the auto search.
 */
#include "world/SceneWorld.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/ui/Graphics.h"
#include "framework/UniHelper.h"
#include "framework/assets/UniAudio.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/UniSpine.h"
#include "framework/ui/UniTransform.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/connections/GameSocket.h"
#include "shell/connections/WorldSocket.h"
#include "shell/guide/PageGuide.h"
#include "shell/login/LoginServices.h"
#include "shell/popups/Cloud.h"
#include "shell/popups/PageGetItems.h"
#include "world/MapWorld.h"
#include "world/WorldPlayer.h"
#include "world/WorldRoutes.h"
#include "world/WorldScene.h"
#include "world/grid/MapManager.h"

namespace scripts {

namespace {

// The three parts of an event's options text: line 1 "get/granted/refused", line 2 the cancel
// caption. Missing parts read as empty.
struct Options {
    std::string get, granted, refused, cancel;
};

// Cuts the first line at its slashes. "Open/Found it/Nothing\nLeave" gives get "Open", granted
// "Found it", refused "Nothing" and cancel "Leave". With "Open" alone the loop stops after one
// part and the rest stay empty; a fourth part on the line is dropped.
Options ReadOptions(std::string_view text) {
    Options o;
    const auto lf = text.find('\n');
    std::string_view first = text.substr(0, lf);
    // Everything after the first line feed belongs to the caption, further line feeds included.
    if (lf != std::string_view::npos) o.cancel = std::string(text.substr(lf + 1));
    std::string* parts[] = {&o.get, &o.granted, &o.refused};
    for (int i = 0; i < 3; ++i) {
        const auto slash = first.find('/');
        *parts[i] = std::string(first.substr(0, slash));
        if (slash == std::string_view::npos) break;
        first.remove_prefix(slash + 1);
    }
    return o;
}

// The first fighter of a line-up that has a role, or null.
const DBUserHero* LeadOf(const Refs<DBUserHero>& line) {
    // The returned pointer is borrowed from the line-up and is good only while the line-up holds
    // that hero.
    for (const Ref<DBUserHero>& hero : line)
        if (hero && hero->roleData) return hero.get();
    return nullptr;
}

// Stands the lead fighter of a line-up in a dialog's niche; an empty line-up leaves it empty.
void ShowLeadFigure(engine::Node model, const Refs<DBUserHero>& line) {
    // The niche is cleared before any early return, so a dialog used again does not keep the
    // figure of the foe shown before.
    UniTransform::ClearChildren(model);
    const DBUserHero* lead = LeadOf(line);
    // The file name comes with the reply and picks the asset to load, so a name that SafeName
    // turns down also leaves the niche empty.
    if (!lead || !MapWorld::SafeName(lead->roleData->fileName.str())) return;
    if (UniSpine* spine = model.GetOrAdd<UniSpine>()->LoadGui(AnimationKind::角色,
                                                              lead->roleData->fileName.str(), 0.9f, false))
        spine->Play(SpineAction::待机, true);
}

// The width of the hero list of the enemy's card: the whole tray, or one card at its left.
constexpr float kLineUpWidth = 520, kLoneCardWidth = 120;

// A line-up of one (a boss) leaves its tray wide: its card moves to the tray's left and the
// foe's name, calling and description fill the rest. A larger line-up keeps the tray to its cards.
void ShowLoneFoe(engine::Node dialog, const Refs<DBUserHero>& line) {
    engine::Node heros = dialog.FindChild("listHeros");
    engine::Node lone = dialog.FindChild("loneFoe");
    // Both tests count: a single entry without role data gives null here and is laid out like a
    // larger line-up.
    const DBUserHero* foe = line.size() == 1 ? LeadOf(line) : nullptr;
    lone.SetActive(foe != nullptr);
    // Set on each call, also for larger line-ups, because the dialog is reused and may still have
    // the narrow width of a lone foe.
    heros.SetSize({foe ? kLoneCardWidth : kLineUpWidth, heros.Size().y});
    if (!foe) return;
    const DBRole& role = *foe->roleData;
    UniTransform::SetText(lone.FindChild("txtName"), role.name.str());
    // job indexes heroJobs, so a value outside the table hides the calling instead of reading past
    // its end.
    const bool known = role.job >= 0 && role.job < static_cast<int>(Config::heroJobs.size());
    lone.FindChild("job").SetActive(known);
    if (known)
        UniTransform::SetText(lone.Find("job/txt"),
                              std::string(Config::heroJobs[static_cast<std::size_t>(role.job)]));
    UniTransform::SetText(lone.FindChild("txtDes"), role.des.str());
}

// Returns a pointer to the reference stored on the node. It is null when the node holds no
// element, and the reference itself can be null too, so callers test both and then copy the
// reference to keep the element alive across a request.
const Ref<Element>* ElementOf(engine::Node node) {
    return UniTransform::GetData<Ref<Element>>(node);
}

// The map and everything on it step aside while the fight page draws its field at the origin.
void ShowMap(bool visible) {
    MapManager::Root().SetActive(visible);
    // The fight page frames its field for the standard view; the map looks from further away.
    if (engine::Camera* cam = engine::Camera::Main()) cam->halfHeight = visible ? kMapHalfHeight : 3.6f;
    // The layer is switched off in both directions, so marks left from before a fight do not come
    // back with the map.
    if (engine::Node layer = MapManager::Root().FindChild("标记层")) layer.SetActive(false);
}

void ParkCamera(glm::vec2 at) {
    if (engine::Camera* cam = engine::Camera::Main()) cam->GetNode().SetPosition({at.x, at.y, -1});
}

}  // namespace

// Builds the line under the foe's figure, such as "LV.30 name", from the lead fighter. For a boss
// element the boss list is searched by element id and the boss's own name replaces the role name;
// a boss without an element cannot match. With no lead the caption is empty.
std::string FoeCaption(const Element& element, const Refs<Boss>& bosses, const Refs<DBUserHero>& line) {
    const DBUserHero* lead = LeadOf(line);
    if (!lead) return {};
    std::string name = lead->roleData->name.str();
    if (element.kind == static_cast<int>(ElementKind::boss))
        for (const Ref<Boss>& boss : bosses)
            if (boss && boss->element && boss->element->id == element.id) name = boss->name.str();
    return fmt::format("LV.{} {}", lead->level, name);
}

WorldRoutes& WorldRoutes::Get() {
    // One instance for the whole program, made on first use. The fight callbacks in it may be
    // unset, so each is tested before it is called.
    static WorldRoutes routes;
    return routes;
}

void SceneWorld::Start() {
    UniTransform::ToCenter(_groupLoading, true);
    instance = this;
    for (engine::Node dialog : {_groupMonsterInfo, _groupUserInfo, _groupEventInfo})
        UniTransform::ToCenter(dialog, false);
    Manager::AddHint(_groupUI.Find("groupPower"), TouchHint::世界体力);
    UniAudio::PlayMusic(Config::musicWorld, true);
    // The row template leaves the list, which every boss push rebuilds.
    _itemBossInfo.SetParent(GetNode());
    _itemBossInfo.SetActive(false);
    _groupUI.Find("bg").SetActive(false);
    // Connecting comes last, when the dialogs, the instance pointer and the boss row template are
    // ready for what the server sends.
    WorldSocket::ConnectToChosenServer();
}

void SceneWorld::Destroyed() {
    WorldSocket::Disconnect();
    // Another SceneWorld may have set instance in its own Start by now; the test keeps this one
    // from clearing that pointer.
    if (instance == this) instance = nullptr;
}

// Collects the world boxes of the panels and dialogs on view at the moment of the call. Hidden
// ones are left out, so the result goes stale as soon as a dialog opens or closes.
std::vector<engine::Rect> SceneWorld::CoveredRects() const {
    std::vector<engine::Rect> rects;
    auto add = [&rects](engine::Node node) {
        if (node.ActiveInHierarchy()) rects.push_back(node.WorldBox());
    };
    for (const char* panel : {"btnBack@", "groupPower", "groupPos", "groupBoss", "groupButtons"})
        add(_groupUI.Find(panel));
    for (engine::Node node : {_btnAuto, _groupButtomButtonsBG, _btnMenu, _groupMonsterInfo, _groupUserInfo,
                              _groupEventInfo, _groupLoading})
        add(node);
    return rects;
}

// Reads 0 until the map, the player and the player's data all exist.
int SceneWorld::MyPower() const {
    return map && map->me && map->me->data ? map->me->data->power : 0;
}

// Handles the server's entry message. The map view, the timers and the guide are set up once,
// while the player, the boss list and the power text are renewed on each entry.
void SceneWorld::Init(const MsgWorldUserEnter& msg) {
    // A reconnect brings a second entry: the existing view is entered again.
    if (!map) {
        engine::Node view = engine::Node::Create("MapWorld");
        map = view.Add<MapWorld>();
    }
    map->Enter(msg);
    bossInfos = msg.bossInfos;
    ShowBossInfo();
    Show();
    _txtPower.SetActive(true);
    UniTransform::SetText(_txtPower, fmt::format("{}/100", msg.user ? msg.user->power : 0));
    // The world's own introduction plays once per player on this device.
    const std::string guideKey =
        "worldGuidePlayed" + std::to_string(Config::Get().me ? Config::Get().me->id : 0);
    // No stored value and "0" both count as not played. The mark is written as soon as the guide
    // is shown, so leaving halfway does not bring it back.
    if (const std::string played = LoginServices::GetString(guideKey); played.empty() || played == "0") {
        PageGuide::Show(GuideKind::世界引导);
        LoginServices::SetString(guideKey, "1");
    }
    // A second entry finds the timers running and leaves them alone; a second timer would take two
    // seconds off the countdowns each second.
    if (!secondTimer.Active()) secondTimer = Every(1.0f, [this] { OnTimer(); });
    if (!autoTimer.Active()) autoTimer = Every(2.0f, [this] { AutoSearch(); });
    After(0.3f, [this] { UniTransform::Free(_groupLoading, 0.3f); });
}

void SceneWorld::ShowBossInfo() {
    UniTransform::ClearChildren(_listBoss);
    for (const auto& boss : bossInfos) {
        if (!boss) continue;
        engine::Node row = UniTransform::Instantiate(_itemBossInfo);
        row.SetParent(_listBoss);
        row.SetActive(true);
        // A boss that has an element stands on the map and its row gives the direction. Without
        // one it is waiting to return, and the row is grey with the seconds left.
        if (boss->element) {
            UniTransform::SetText(
                row, boss->name.str() + "(boss):" +
                         MapManager::GetMapDirection(
                             {static_cast<float>(boss->element->x), static_cast<float>(boss->element->y)}));
        } else {
            UniTransform::SetText(row,
                                  fmt::format("{}(boss):{}秒后重生", boss->name.str(), boss->rebronTime));
            UniTransform::SetColor(row, "#aaaaaa");
        }
    }
}

// Runs once a second and counts down locally between server messages, so the server need not send
// each step. Neither countdown goes below 0.
void SceneWorld::OnTimer() {
    playerPVPProtectTime = std::max(0, playerPVPProtectTime - 1);
    UniTransform::SetText(
        _groupUserInfo.FindChild("dialog").FindChild("txtProtect"),
        playerPVPProtectTime > 0 ? fmt::format("PVP保护中  {}秒", playerPVPProtectTime) : "可挑战");
    for (std::size_t i = 0; i < bossInfos.size(); ++i) {
        Boss& boss = *bossInfos[i];
        // A finished countdown is left alone: its row keeps the 0 seconds text until the next boss
        // message rebuilds the list.
        if (boss.rebronTime <= 0) continue;
        boss.rebronTime = std::max(0, boss.rebronTime - 1);
        if (static_cast<int>(i) < _listBoss.ChildCount())
            UniTransform::SetText(_listBoss.Child(static_cast<int>(i)),
                                  fmt::format("{}(boss):{}秒后重生", boss.name.str(), boss.rebronTime));
    }
}

void SceneWorld::OnPowerChanged(const MsgWorldPowerChanged& msg) {
    UniHelper::log(fmt::format("体力变更{}", msg.power));
    // The player on the map holds the power that MyPower reads, so it is changed along with the
    // text.
    if (map && map->me) map->me->ChangePower(msg.power);
    UniTransform::SetText(_txtPower, fmt::format("{}/100", msg.power));
}

void SceneWorld::ShowMyPos() {
    if (!map || !map->me) return;
    const Cell c = MapManager::GetMapPos(map->me->GetNode().WorldPosition());
    UniTransform::SetText(_txtPos, fmt::format("坐标 {},{}", c.x, c.y));
}

void SceneWorld::ShowDialog(engine::Node group) {
    // The whole group appears at once and only its inner dialog grows, so the backdrop does not
    // scale with it.
    UniTransform::Show(group);
    UniTransform::ShowScale(group.FindChild("dialog"), 0.3f);
}

// Asks for the monster's line-up and opens the dialog when the reply comes. The element is copied
// into the callback, since the tapped node may lose its data while the request is out.
void SceneWorld::GetMonsterInfo(engine::Node target) {
    const Ref<Element>* el = ElementOf(target);
    if (!el || !*el) return;
    MsgWorldGetMonsterInfo ask;
    ask.id = (*el)->id;
    Ref<Element> element = *el;
    WorldSocket::Send(ask, GetNode(), [this, target, element](const MsgWorldGetMonsterInfo& reply) {
        // Set on the reply, not on the tap, so the fight button acts on the monster the dialog
        // shows even if another was tapped in the meantime.
        selectElement = target;
        engine::Node dialog = _groupMonsterInfo.FindChild("dialog");
        ShowLeadFigure(dialog.Find("niche/model"), reply.monsters);
        UniTransform::SetText(dialog.Find("foePlate/txtFoe"),
                              FoeCaption(*element, bossInfos, reply.monsters));
        UniTransform::SetText(dialog.FindChild("txtPower"), std::to_string(reply.fightPower));
        UniTransform::SetText(dialog.FindChild("txtNeedPower"), std::to_string(reply.needPower));
        engine::Node heros = dialog.FindChild("listHeros");
        UniTransform::ClearChildren(heros);
        Manager::CreateUserHeros(heros, reply.monsters);
        ShowLoneFoe(dialog, reply.monsters);
        engine::Node items = dialog.Find("listItems/Viewport/Content");
        UniTransform::ClearChildren(items);
        Manager::CreateSysItems(items, reply.items, false);
        ShowDialog(_groupMonsterInfo);
    });
}

void SceneWorld::ClickBtnCloseMonsterDialog() {
    UniTransform::Hide(_groupMonsterInfo);
}

void SceneWorld::ClickMonsterBG() {
    ClickBtnCloseMonsterDialog();
}

void SceneWorld::ClickBtnFightMonster(const TouchEvent& e) {
    FightMonster(e.sender);
}

// Starts the fight with selectElement. The button may be an empty node; then nothing is greyed and
// only pending holds back a second start.
void SceneWorld::FightMonster(engine::Node button) {
    const Ref<Element>* el = ElementOf(selectElement);
    if (!el || !*el || pending) return;
    const Ref<Element> element = *el;
    if (button) {
        // Grey shows the lock, and switching off raycastTarget is what stops further taps. unlock
        // below must undo both.
        UniTransform::SetGray(button, true);
        if (auto* img = button.Get<engine::Image>()) img->raycastTarget = false;
    }
    pending = true;
    MsgWorldStartFight ask;
    ask.elementId = element->id;
    auto unlock = [button] {
        if (!button) return;
        UniTransform::SetGray(button, false);
        if (auto* img = button.Get<engine::Image>()) img->raycastTarget = true;
    };
    WorldSocket::SendCallBackError(
        ask, GetNode(), [this, element, unlock](const MsgWorldStartFight* reply, bool error) {
            // Cleared before the error test, since a refusal that left it set would block later
            // fights and events.
            pending = false;
            if (error || !reply) {
                unlock();
                return;
            }
            fighting = true;
            // The cloud's callback can run after this one has returned, so it captures a copy and
            // not the reply pointer.
            MsgWorldStartFight result = *reply;
            // The swap happens in the cloud's callback: panels and map go away and the camera
            // moves to the origin, where the fight field is drawn, before the fight page is
            // started.
            Cloud::Show([this, result, element, unlock] {
                UniTransform::Hide(_groupMonsterInfo);
                _groupUI.SetActive(false);
                ShowMap(false);
                ParkCamera({0, 0});
                const bool boss = element->kind == static_cast<int>(ElementKind::boss);
                if (WorldRoutes::Get().initWorldFight)
                    WorldRoutes::Get().initWorldFight(result, boss, element->id);
                else
                    UniHelper::error("战斗页面未注册", "initWorldFight");
                unlock();
            });
        });
}

void SceneWorld::GetEventInfo(engine::Node target) {
    const Ref<Element>* el = ElementOf(target);
    if (!el || !*el) return;
    MsgWorldGetEventInfo ask;
    ask.id = (*el)->id;
    Ref<Element> element = *el;
    WorldSocket::Send(ask, GetNode(), [this, target, element](const MsgWorldGetEventInfo& reply) {
        selectElement = target;
        // Kept on the element because TakeEvent reads the reward rate and the result texts from
        // it, and does nothing without them.
        element->data = reply.data;
        if (!reply.data) return;
        const DBWorldElement& data = *reply.data;
        engine::Node dialog = _groupEventInfo.FindChild("dialog");
        UniTransform::SetText(dialog.Find("title/Text"), data.name.str());
        if (MapWorld::SafeName(data.fileName.str()))
            UniTransform::SetImage(dialog.FindChild("Image"), "pages/MapWorld/res/" + data.fileName.str());
        UniTransform::SetText(dialog.FindChild("txtContent"), data.content.str());
        UniTransform::SetText(dialog.FindChild("txtNeedPower"), std::to_string(data.needPower));
        engine::Node items = dialog.Find("listItems/Viewport/Content");
        UniTransform::ClearChildren(items);
        Manager::CreateSysItems(items, data.itemList, false);
        // Only the two button captions are used here; the granted and refused texts wait for the
        // toast in TakeEvent.
        const Options options = ReadOptions(data.options.str());
        UniTransform::SetText(dialog.Find("btnEventGet@/txt"), options.get);
        UniTransform::SetText(dialog.Find("btnEventCancel@/txt"), options.cancel);
        ShowDialog(_groupEventInfo);
    });
}

void SceneWorld::ClickBtnEventCancel() {
    UniTransform::Hide(_groupEventInfo);
}

void SceneWorld::ClickBtnEventGet(const TouchEvent&) {
    TakeEvent();
}

void SceneWorld::TakeEvent() {
    const Ref<Element>* el = ElementOf(selectElement);
    if (!el || !*el || !(*el)->data || pending) return;
    const Ref<Element> element = *el;
    const int roll = UniHelper::Random(10000, 0);
    // rewardRate is in percent and the roll in hundredths of a percent. A rate of 30 gives 3000,
    // so a roll of 2999 grants the reward and 3001 refuses it.
    const bool getReward = element->data->rewardRate * 100 >= roll;
    MsgWorldGetEventReward ask;
    ask.id = element->id;
    ask.getReward = getReward;
    pending = true;
    WorldSocket::SendCallBackError(
        ask, GetNode(), [this, element, getReward](const MsgWorldGetEventReward* reply, bool error) {
            pending = false;
            // A refusal has been told by its toast; the event stays.
            if (error || !reply) return;
            UniTransform::Hide(_groupEventInfo);
            const Options options = ReadOptions(element->data->options.str());
            // The toast follows the outcome rolled before the request, which the callback
            // captured; a new roll here could contradict what was sent.
            Manager::Toast(getReward ? options.granted : options.refused);
            After(1.0f, [this] { ResetAutoMode(); });
        });
}

void SceneWorld::GetUserInfo(engine::Node target) {
    // During auto mode a tap on a player opens no dialog, and ClickBtnFightPVP is held back by the
    // same flag.
    if (autoMode) return;
    const Ref<DBUserWorld>* user = UniTransform::GetData<Ref<DBUserWorld>>(target);
    if (!user || !*user) return;
    const Ref<DBUserWorld> asked = *user;
    MsgWorldGetUserInfo ask;
    ask.targetId = asked->id;
    WorldSocket::Send(ask, GetNode(), [this, asked](const MsgWorldGetUserInfo& reply) {
        // The dialog's player is the one it shows.
        selectPlayer = asked;
        // The server's time is 64 bits wide and the countdown is an int. A negative time becomes 0
        // and one beyond the int range becomes INT32_MAX, instead of changing value in the cast.
        playerPVPProtectTime = static_cast<int>(std::clamp<std::int64_t>(reply.pvpProtectTime, 0, INT32_MAX));
        UniHelper::log(fmt::format("{}/{}", reply.pvpProtectTime, playerPVPProtectTime));
        engine::Node dialog = _groupUserInfo.FindChild("dialog");
        // The reply's user is fresher; if it is null, the dialog falls back to the data held by
        // the tapped node.
        const DBUserWorld& u = reply.user ? *reply.user : *asked;
        engine::Node cell = dialog.FindChild("itemUser");
        cell.FindChild("vip").SetActive(u.vip > 0);
        UniTransform::SetText(cell.FindChild("vip").FindChild("text"), std::to_string(u.vip));
        UniTransform::SetImage(cell, fmt::format("imgs/face/face{}", u.face));
        UniTransform::SetText(cell.FindChild("level"), fmt::format("lv.{}", u.level));
        UniTransform::SetText(dialog.FindChild("txtName"), u.nickName.str());
        ShowLeadFigure(dialog.Find("niche/model"), reply.heros);
        UniTransform::SetText(dialog.FindChild("txtPower"), std::to_string(u.fightPower));
        UniTransform::SetText(dialog.FindChild("txtNeedPower"), std::to_string(reply.needPower));
        // Written here as well as in OnTimer, or the dialog could open with the previous player's
        // protection text for up to a second.
        UniTransform::SetText(
            dialog.FindChild("txtProtect"),
            playerPVPProtectTime > 0 ? fmt::format("PVP保护中  {}秒", playerPVPProtectTime) : "可挑战");
        engine::Node heros = dialog.FindChild("listHeros");
        UniTransform::ClearChildren(heros);
        Manager::CreateUserHeros(heros, reply.heros);
        engine::Node items = dialog.Find("listItems/Viewport/Content");
        UniTransform::ClearChildren(items);
        Manager::CreateSysItems(items, reply.items, false);
        ShowDialog(_groupUserInfo);
    });
}

void SceneWorld::ClickBtnCloseUserDialog() {
    UniTransform::Hide(_groupUserInfo);
}

void SceneWorld::ClickUserBG() {
    ClickBtnCloseUserDialog();
}

void SceneWorld::ClickBtnAddFriend() {
    // A friend request takes the player's userId, while the world requests take id; the two must
    // not be swapped.
    if (selectPlayer) GameSocket::AddFriend(selectPlayer->userId);
}

void SceneWorld::ClickBtnFightPVP(const TouchEvent& e) {
    if (autoMode || !selectPlayer || pending) return;
    engine::Node button = e.sender;
    auto setLocked = [button](bool locked) {
        UniTransform::SetGray(button, locked);
        if (auto* img = button.Get<engine::Image>()) img->raycastTarget = !locked;
    };
    setLocked(true);
    pending = true;
    // Another reply may change selectPlayer before this one arrives, so the fight keeps its own
    // reference to the player it was asked for.
    const Ref<DBUserWorld> target = selectPlayer;
    MsgWorldStartPVP ask;
    ask.targetId = target->id;
    WorldSocket::SendCallBackError(ask, GetNode(),
                                   [this, target, setLocked](const MsgWorldStartPVP* reply, bool error) {
                                       pending = false;
                                       if (error || !reply) {
                                           setLocked(false);
                                           return;
                                       }
                                       MsgWorldStartPVP result = *reply;
                                       Cloud::Show([this, result, target, setLocked] {
                                           fighting = true;
                                           UniTransform::Hide(_groupUserInfo);
                                           _groupUI.SetActive(false);
                                           ShowMap(false);
                                           ParkCamera({0, 0});
                                           if (WorldRoutes::Get().initWorldPVPFight)
                                               WorldRoutes::Get().initWorldPVPFight(result, target->id);
                                           else
                                               UniHelper::error("战斗页面未注册", "initWorldPVPFight");
                                           // The button is released only after its dialog is
                                           // hidden, so it cannot be tapped again during the swap,
                                           // yet works when the dialog next opens.
                                           setLocked(false);
                                       });
                                   });
}

// Undoes the steps that led into the fight: the map and its wider view return, the camera goes
// back to the player, and the panels reappear.
void SceneWorld::EventEndFight(bool win) {
    UniHelper::log(fmt::format("战斗结束:{}", win ? "True" : "False"));
    // Only a lost fight with an autoTarget set adds to the list; a win, or a loss without a
    // target, leaves it as it was.
    if (!win && autoTarget) loseEnemys.push_back(autoTarget);
    ShowMap(true);
    if (map && map->me) ParkCamera(map->me->GetNode().WorldPosition());
    fighting = false;
    _groupUI.SetActive(true);
    if (autoMode) ChangeAutoMode(true);
    ResetAutoMode();
}

void SceneWorld::OnBossInfo(const MsgWorldBossInfo& msg) {
    // The server's list replaces the local one along with its counted-down times, which corrects
    // any drift of the timer.
    bossInfos = msg.infos;
    ShowBossInfo();
}

void SceneWorld::OnGetItems(const MsgWorldGetItems& msg) {
    if (PageGetItems* page = PageGetItems::Open()) page->Init(msg.items);
    // Runs whether or not the items page opened, so the player's data is updated in both cases.
    Manager::UpdateMyInfo(msg.user);
}

void SceneWorld::OnNotify(const MsgWorldNotify& msg) {
    Manager::Toast(msg.msg.str());
}

void SceneWorld::EventFuncHint(const MsgCheckHint& msg) {
    // Find gives null for a key the message lacks, and that hint then keeps its state; a message
    // may carry just one of the two.
    if (const bool* bag = msg.hintInfo.Find("装备")) _hintBag.SetActive(*bag);
    if (const bool* hero = msg.hintInfo.Find("武将")) _hintHero.SetActive(*hero);
}

void SceneWorld::ClickBtnMenu() {
    buttomMenuOpen = !buttomMenuOpen;
    // The timer of the previous toggle may still be running, so it is stopped before a new one
    // starts.
    menuTimer.Dispose();
    menuTimer = Every(0.01f, [this] {
        _groupButtomButtonsBG.SetSize({buttomMenuOpen ? 770.f : 340.f, _groupButtomButtonsBG.Size().y});
        // Closing sets the width of 340 once and stops. While the menu is open the timer goes on
        // and holds the width at 770 until the next toggle.
        if (!buttomMenuOpen) menuTimer.Dispose();
    });
    UniTransform::CreateTween(_btnMenu)->RotateZ(buttomMenuOpen ? 0.f : -180.f, 0.3f).Start();
    _btnHero.SetActive(buttomMenuOpen);
    _btnBag.SetActive(buttomMenuOpen);
}

void SceneWorld::ClickBtnHero() {
    // Show returning false is taken as the page not being registered, and is logged instead of
    // passing silently.
    if (!UniPage::Show("PageHero", true)) UniHelper::error("页面未注册", "PageHero");
}

void SceneWorld::ClickBtnBag() {
    if (!UniPage::Show("PageEquip", true)) UniHelper::error("页面未注册", "PageEquip");
}

void SceneWorld::ClickBtnBack() {
    Quit();
}

void SceneWorld::Quit() {
    // The connection is closed before the scene changes, so no world message arrives for a scene
    // on its way out. Destroyed disconnects too, which covers the scene being torn down without
    // Quit.
    WorldSocket::Disconnect();
    UniHelper::log("退出世界");
    UniSpine::Unload(true);
    Manager::ChangeScene("city");
}

}  // namespace scripts
