/*
 * Puts up messages, applies new player records, changes scenes, builds list cells and turns tasks
 * into page jumps, through static methods that find the live Manager in `current`. A Manager
 * supplies the stored preferences and the Hooks that lead to other pages; the methods also cope
 * with having none. Interface pieces start from a template, and one that does not load yields an
 * empty node, which the builders test before use. The player, the token and the tuning records are
 * shared through Config::Get(). Wire hands a part of these methods to GameUi for the connections.
 */
#include "shell/Manager.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/tween/Tween.h"
#include "framework/UniHelper.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/NodeAt.h"
#include "framework/ui/PageRegistry.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/TouchWidgets.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/GameUi.h"
#include "shell/NativeSDK.h"
#include "shell/cells/Cells.h"
#include "shell/connections/GameSocket.h"
#include "shell/connections/WorldSocket.h"
#include "shell/popups/PageGetItems.h"
#include "shell/popups/PageHint.h"

namespace scripts {

namespace {

// The newest Manager, linked to the one before it by previous_. Null is a valid state.
Manager* current = nullptr;

constexpr float kFade = 0.3f;

// A child by a path of names, active or not.
engine::Node Child(engine::Node node, std::string_view path) {
    return NodeAt(node, path);
}

// The confirm template, faded in, with its text and with its three show/hide widgets aimed at it.
engine::Node LoadConfirm(const std::string& text) {
    engine::Node node = Manager::LoadComponent("confirm");
    if (!node) return {};
    UniTransform::Show(node);
    UniTransform::SetText(Child(node, "dialog/text"), text);
    for (const char* path : {"dialogBG", "dialog/btnCancel", "dialog/btnClose"})
        if (auto* widget = Child(node, path).Get<ShowHideDialog>()) widget->dialog = node;
    return node;
}

}  // namespace

Manager::Manager(engine::Preferences& preferences, Hooks hooks)
    : preferences_(preferences), hooks_(std::move(hooks)), previous_(current) {
    current = this;
}

Manager::~Manager() {
    if (current == this) current = previous_;
}

Manager* Manager::Current() {
    return current;
}

engine::Preferences* Manager::GetPreferences() {
    return current ? &current->preferences_ : nullptr;
}

Manager::Hooks& Manager::GetHooks() {
    static Hooks none;
    if (current) return current->hooks_;
    // Emptied on every call, so a hook that someone sets on the fallback does not live on into the
    // next call.
    none = {};
    return none;
}

engine::Node Manager::Canvas() {
    engine::World* world = engine::World::Current();
    if (!world) return {};
    for (engine::NodeData* top : world->SceneRoot().children) {
        engine::Node node = world->Handle(top);
        if (node.Name() == "Canvas" && node.ActiveSelf()) return node;
    }
    return {};
}

engine::Node Manager::LoadComponent(std::string_view name) {
    const std::string path = "components/" + std::string(name) + "/" + std::string(name);
    return PageServices::LoadTemplate(path, Canvas());
}

// ----- Messages -------------------------------------------------------------------------------

void Manager::Toast(const std::string& text) {
    engine::Node node = LoadComponent("toast");
    if (!node) {
        engine::Log::Warn("提示无法显示：{}", text);
        return;
    }
    UniTransform::Show(node);
    engine::Node bg = Child(node, "bg");
    UniTransform::SetText(Child(bg, "txt"), text);
    UniTransform::ShowScale(bg, 0.3f);
    // The toast stands for a timeout of 1.0, then its box moves by 100 over 0.5. The fade-out
    // starts from OnComplete, so that it does not cut the move short.
    UniHelper::SetTimeout(
        [node, bg] {
            // A scene change may destroy both nodes during the wait; the captured handles tell.
            if (!node.Alive() || !bg.Alive()) return;
            UniTransform::CreateTween(bg)->MoveBy({0, 100, 0}, 0.5f).OnComplete([node] {
                UniTransform::Free(node, kFade, 0);
            });
        },
        1.0f);
}

void Manager::ShowDialog(const std::string& text) {
    engine::Node node = LoadConfirm(text);
    if (!node) return;
    // With OK and Cancel gone, the close button and a tap on the root node remain, both through
    // the same handler.
    UniTransform::SetActive(Child(node, "dialog/btnOK"), false);
    UniTransform::SetActive(Child(node, "dialog/btnCancel"), false);
    auto close = [node](const TouchEvent&) { UniTransform::Free(node, kFade, 0); };
    UniTransform::AddClick(Child(node, "dialog/btnClose"), close, true);
    UniTransform::AddClick(node, close, true);
    UniTransform::ShowScale(Child(node, "dialog"), 0.3f);
}

void Manager::ShowConfirm(const std::string& text, std::function<void()> cb) {
    engine::Node node = LoadConfirm(text);
    if (!node) return;
    engine::Node ok = Child(node, "dialog/btnOK");
    // No callback means nothing to confirm, so OK and Cancel go and the dialog becomes a notice to
    // be closed. The test has to come before cb is moved into the handler.
    if (!cb) {
        UniTransform::SetActive(ok, false);
        UniTransform::SetActive(Child(node, "dialog/btnCancel"), false);
    }
    UniTransform::AddClick(
        ok,
        [node, cb = std::move(cb)](const TouchEvent&) {
            // The fade-out is started first, so cb is free to open another dialog or change the
            // scene; after a scene change this node might no longer exist.
            UniTransform::Free(node, kFade, 0);
            if (cb) cb();
        },
        true);
    UniTransform::ShowScale(Child(node, "dialog"), 0.3f);
}

void Manager::ShowConfirm(const std::string& text, std::function<void()> cb, bool canClose) {
    if (canClose) {
        ShowConfirm(text, std::move(cb));
        return;
    }
    engine::Node node = LoadConfirm(text);
    if (!node) return;
    // Shuts the three ways out that LoadConfirm has aimed at the dialog: the Cancel button, the
    // Close button and the backdrop, whose widget has to be switched off as well.
    UniTransform::SetActive(Child(node, "dialog/btnCancel"), false);
    UniTransform::SetActive(Child(node, "dialog/btnClose"), false);
    if (auto* widget = Child(node, "dialogBG").Get<ShowHideDialog>()) widget->SetEnabled(false);
    engine::Node ok = Child(node, "dialog/btnOK");
    UniTransform::SetX(ok, 0);
    UniTransform::AddClick(
        ok,
        [cb](const TouchEvent&) {
            if (cb) cb();
        },
        true);
    UniTransform::ShowScale(Child(node, "dialog"), 0.3f);
}

// ----- The player record ----------------------------------------------------------------------

void Manager::UpdateMyInfo(const Ref<DBUser>& user) {
    if (!user) {
        engine::Log::Error("UpdateMyInfo收到空的玩家信息，未更新");
        return;
    }
    Config& config = Config::Get();
    // Null for the first record, which is then stored without pop-ups.
    const Ref<DBUser> old = config.me;
    if (old) {
        if (user->level > old->level) {
            if (Hooks& hooks = GetHooks(); hooks.levelUp)
                hooks.levelUp(old->level, user->level);
            else
                engine::Log::Warn("升级页面尚未接上：{}级到{}级", old->level, user->level);
        }
        engine::Log::Info("{}/{}", user->fightPower, old->fightPower);
        // Must run before config.me is replaced: it measures against the stored power, and
        // afterwards the two would be equal and nothing would show.
        ShowFightPowerChanged(user->fightPower);
    }
    config.me = user;
    // Posted after the store, so listeners that read Config::Get().me see the new record.
    UniBus::Post<BusEventType::EventUpdateMyInfo>();
}

// Shows the difference between `fightPower` and the current player's, taken as 0 without a player.
// From 1200 to 900 it shows 300 in red with the down arrow; an equal value shows nothing.
void Manager::ShowFightPowerChanged(int fightPower) {
    const Ref<DBUser>& me = Config::Get().me;
    const int stored = me ? me->fightPower : 0;
    if (fightPower == stored) return;
    engine::Node node = LoadComponent("powerChanged");
    if (!node) return;
    engine::Node txt = Child(node, "bg/txt");
    // Widened to 64 bits, since the difference of two ints can overflow an int.
    UniTransform::SetText(
        txt, std::string(18, ' ') + std::to_string(std::abs(static_cast<std::int64_t>(fightPower) - stored)));
    const bool up = fightPower > stored;
    UniTransform::SetColor(txt, up ? "#87C629" : "#c3283d");
    UniTransform::SetImage(Child(txt, "arrow"), std::string("imgs/common/arrow_") + (up ? "up" : "down"));
    UniTransform::SetY(node, 100);
    UniHelper::SetTimeout([node] { UniTransform::Free(node, kFade, 0); }, 1.0f);
}

// ----- Leaving --------------------------------------------------------------------------------

void Manager::Logout() {
    Config::Get().token = "";
    if (current) {
        current->preferences_.SetString("account", "");
        current->preferences_.Save();
    }
    NativeSDK::SetPasswd("");
    GameSocket::Disconnect();
    WorldSocket::Disconnect();
    std::string scene = engine::Engine::Current() ? engine::Engine::Current()->SceneName() : std::string();
    // Lower-cased so that "Login" matches too. The unsigned char parameter matters: tolower is
    // undefined for most negative values.
    std::transform(scene.begin(), scene.end(), scene.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Already at the login: the credentials are cleared and the connections closed, but the scene
    // and its bus listeners stay as they are.
    if (scene == "login") return;
    // Listeners of the scene being left go first, before the login scene can register its own.
    UniBus::Clear();
    UniAsset::LoadScene("login");
}

void Manager::ChangeScene(const std::string& scene) {
    Hooks& hooks = GetHooks();
    engine::KillAllTweens();
    if (!hooks.loadingTarget) {
        engine::Log::Warn("加载场景尚未接上，直接进入{}", scene);
        UniAsset::LoadScene(scene);
        return;
    }
    // The target is handed over before "loading" is loaded, because that scene has to know where
    // to go on to.
    hooks.loadingTarget(scene);
    UniAsset::LoadScene("loading");
}

// ----- Skill damage ---------------------------------------------------------------------------

float Manager::GetSkillDamagePercent(float damage, int level) {
    // Linear growth from level 1, which adds nothing. With damage 120, a rate of 10 and level 3 it
    // is 120 + 2 * 120 * 10 / 100 = 144. Without the hero setup record the rate is 0 and the level
    // has no effect.
    const Ref<DBSetupHero>& setup = Config::Get().setupHero;
    const float rate = setup ? setup->heroSkillLevelAddRate : 0.0f;
    return damage + static_cast<float>(level - 1) * damage * rate / 100.0f;
}

// The hero's attack times the skill's percentage at its level: an attack of 500 with 144 percent
// gives 720.
float Manager::GetSkillDamage(const DBUserHero& hero, const DBSkill& skill) {
    int index = -1;
    if (hero.roleData) {
        const auto& list = hero.roleData->skillList;
        // Compared by address, so `skill` must be the very object in the role's list. An equal
        // copy leaves the index at -1 and counts as level 1.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == &skill) {
                index = static_cast<int>(i);
                break;
            }
    }
    int level = 1;
    if (!hero.skillLevels.empty()) {
        // The levels run parallel to skillList: with levels 4 and 2, the skill at index 1 has
        // level 2. A list that is too short leaves level 1.
        const std::vector<int> levels = UniHelper::GetIntList(hero.skillLevels);
        if (index >= 0 && index < static_cast<int>(levels.size()))
            level = levels[static_cast<std::size_t>(index)];
    }
    return hero.att * GetSkillDamagePercent(skill.att, level) / 100.0f;
}

// ----- Cell factories -------------------------------------------------------------------------

namespace {
engine::Node LoadCell(engine::Node list, std::string_view name) {
    const std::string path = "components/" + std::string(name) + "/" + std::string(name);
    return PageServices::LoadTemplate(path, list);
}

// A tap on an equipment or hero cell opens its tooltip beside the cell.
void HintOnTap(engine::Node cell, const Ref<DBUserEquip>& equip) {
    // The handler keeps its own Ref, because the parameter refers to one that the caller may drop
    // before the tap comes.
    UniTransform::AddClick(
        cell,
        [equip](const TouchEvent& e) {
            if (PageHint* hint = PageHint::Open())
                hint->Beside(e.sender)->ShowEquip(equip, e.position, false, nullptr, {});
        },
        true);
}

void HintOnTap(engine::Node cell, const Ref<DBUserHero>& hero) {
    UniTransform::AddClick(
        cell,
        [hero](const TouchEvent& e) {
            if (PageHint* hint = PageHint::Open()) hint->Beside(e.sender)->ShowHero(hero, e.position);
        },
        true);
}
}  // namespace

engine::Node Manager::CreateUserProp(engine::Node list, const Ref<DBUserProp>& prop) {
    engine::Node cell = LoadCell(list, "item");
    if (!cell) return {};
    Item::Of(cell)->Show(prop);
    UniTransform::SetData(cell, prop);
    return cell;
}

void Manager::CreateSysItem(engine::Node list, const Ref<DBProp>& item, int count) {
    engine::Node cell = LoadCell(list, "item");
    if (!cell) return;
    Item::Of(cell)->Show(item, count);
    UniTransform::SetData(cell, item);
}

void Manager::CreateSysItems(engine::Node list, const Refs<DBItem>& items, bool fristItems) {
    for (const Ref<DBItem>& entry : items) {
        engine::Node cell = LoadCell(list, "item");
        if (!cell) continue;
        Item::Of(cell)->Show(entry, fristItems);
        UniTransform::SetData(cell, entry);
    }
}

engine::Node Manager::CreateUserEquip(engine::Node list, const Ref<DBUserEquip>& equip) {
    engine::Node cell = LoadCell(list, "itemEquip");
    if (!cell) return {};
    ItemEquip::Of(cell)->Show(equip);
    UniTransform::SetData(cell, equip);
    // The tooltip is part of this cell; CreateUserHero attaches none and leaves the tap to its
    // caller.
    HintOnTap(cell, equip);
    return cell;
}

void Manager::CreateUserEquips(engine::Node list, const Refs<DBUserEquip>& equips) {
    for (const Ref<DBUserEquip>& equip : equips) CreateUserEquip(list, equip);
}

engine::Node Manager::CreateUserHero(engine::Node parent, const Ref<DBUserHero>& hero) {
    engine::Node cell = LoadCell(parent, "itemHero");
    if (!cell) return {};
    ItemHero::Of(cell)->Show(hero);
    UniTransform::SetData(cell, hero);
    return cell;
}

void Manager::CreateUserHeros(engine::Node parent, const Refs<DBUserHero>& heros) {
    for (const Ref<DBUserHero>& hero : heros) CreateUserHero(parent, hero);
}

void Manager::CreateDropItem(engine::Node list, const Ref<DropItem>& dropItem) {
    if (!dropItem) return;
    // `kind` decides which member is read: 0 the prop with its count, 1 the equipment, 2 the hero.
    // The hero cell gets its tooltip here, unlike one from CreateUserHero, and no data is set on
    // these cells.
    switch (dropItem->kind) {
        case 0: {
            engine::Node cell = LoadCell(list, "item");
            if (cell) Item::Of(cell)->Show(dropItem->prop, dropItem->count);
            break;
        }
        case 1: {
            engine::Node cell = LoadCell(list, "itemEquip");
            if (!cell) break;
            Ref<DBUserEquip> equip = dropItem->equip;
            ItemEquip::Of(cell)->Show(equip);
            HintOnTap(cell, equip);
            break;
        }
        case 2: {
            engine::Node cell = LoadCell(list, "itemHero");
            if (!cell) break;
            Ref<DBUserHero> hero = dropItem->hero;
            ItemHero::Of(cell)->Show(hero);
            HintOnTap(cell, hero);
            break;
        }
        default:
            engine::Log::Warn("未知的掉落类型{}", dropItem->kind);
    }
}

void Manager::CreateDropItems(engine::Node list, const Refs<DropItem>& items) {
    for (const Ref<DropItem>& drop : items) CreateDropItem(list, drop);
}

// ----- Page jumps and tooltips ---------------------------------------------------------------

namespace {

// The open page of that class, or a new one opened transparent; nothing, logged, for a class the
// program does not hold.
void OpenPage(std::string_view page) {
    if (!FindBehaviourClass(page)) {
        engine::Log::Warn("页面{}尚不存在，无法打开", page);
        return;
    }
    // An open page is left as it is, so a repeated jump does not stack a second one.
    if (UniPage::GetPage(page)) return;
    UniPage::Show(page, true);
}

// Whether the player's level reaches the function's row; below it, the toast with the row's level.
// `bypass`: the debug mode goes on after the toast.
bool Gate(std::string_view func, std::string_view text, bool bypass) {
    const NewFunc* row = Config::FindFunc(func);
    const Config& config = Config::Get();
    // Without a player the level counts as 0, below every row of the table.
    const int level = config.me ? config.me->level : 0;
    if (!row || level >= row->level) return true;
    std::string toast(text);
    // The row for 镇龙塔 says 12, so its toast reads 达到12后开放. A text without the mark is shown
    // unchanged.
    if (auto at = toast.find("{0}"); at != std::string::npos)
        toast.replace(at, 3, std::to_string(row->level));
    Manager::Toast(toast);
    return bypass && config.debugMode;
}

}  // namespace

// A gate's first argument names a row of Config::funcInfos, whose word can differ from the task's:
// the boss, silver and experience tasks all hang on 活动, level 5. The guild and world jumps alone
// go on in debug mode. An unlisted type does nothing.
void Manager::GoPage(int type) {
    using T = TaskType;
    switch (static_cast<T>(type)) {
        case T::通关次数:
        case T::普通关卡进度:
        case T::获得装备:
            OpenPage("PageRound");
            break;
        case T::镇龙塔次数:
        case T::镇龙塔进度:
            if (Gate("镇龙塔", "镇龙塔将在主公等级达到{0}后开放。", false)) OpenPage("PageTower");
            break;
        case T::竞技场:
            if (Gate("竞技场", "竞技场功能将在主公等级达到{0}后开放。", false)) OpenPage("PagePVP");
            break;
        case T::挂机奖励:
        case T::快速挂机:
            OpenPage("PageFightAuto");
            break;
        case T::强化装备:
            OpenPage("PageEquip");
            break;
        case T::升级武将:
        case T::升级技能:
            OpenPage("PageHero");
            break;
        case T::普通召唤:
        case T::至尊召唤:
        case T::获得武将:
            OpenPage("PageCall");
            break;
        case T::boss活动:
        case T::银币活动:
        case T::经验活动:
            if (Gate("活动", "活动功能将在主公等级达到{0}后开放。", false)) OpenPage("PageTrial");
            break;
        case T::加入军团:
            if (Gate("联盟", "联盟功能将在主公等级达到{0}后开放。", true)) OpenPage("PageGuildList");
            break;
        case T::添加好友:
            OpenPage("PageFriend");
            break;
        case T::世界宝箱:
        case T::世界怪物:
        case T::世界boss:
        case T::世界pvp:
            if (Gate("世界", "世界功能将在主公等级达到{0}后开放。", true)) ChangeScene("world");
            break;
        case T::精英关卡进度:
        case T::地狱关卡进度: {
            OpenPage("PageRound");
            // The page is opened first, since the hook switches its difficulty: 1 for the elite
            // stages, 2 for the hell stages. The normal stages above do not call the hook.
            const int hard = static_cast<T>(type) == T::精英关卡进度 ? 1 : 2;
            if (auto& setHard = GetHooks().roundSetHard)
                setHard(hard);
            else
                engine::Log::Warn("关卡页面的难度切换尚未接上");
            break;
        }
        default:
            break;
    }
}

std::string_view Manager::HintText(TouchHint touchHint) {
    // Indexed by the value of TouchHint, so the order of the texts must follow the enum. They are
    // static, which keeps the returned view valid.
    static constexpr std::string_view texts[] = {
        "银币\n游戏内流通货币\n来源:探险、征战及各种活动。",
        "元宝\n游戏内贵重的货币\n来源:充值、探险及各种活动。",
        "将魂\n可在将魂商城中购买武将\n来源:武将遣返。",
        "武将经验\n用于升级武将等级\n来源:探险、征战及各种活动。",
        "扫荡令\n用于快速扫荡关卡\n来源:探险及各种活动。",
        "挑战令\n用于竞技场挑战玩家\n来源:探险、日常任务及各种活动。",
        "主公经验\n用于升级主公等级\n来源:探险、征战、日常任务及各种活动。",
        "强化石\n用于提升装备等级\n来源:探险及各种活动。",
        "技能石\n用于提升武将技能\n来源:武将遣返、探险及各种活动。",
        "荣誉\n可在市集中购买竞技商品\n来源:竞技场、世界PVP。",
        "功勋\n可在市集中购买联盟商品\n来源:联盟签到、联盟活动。",
        "体力\n用于在世界中探索消耗\n来源:自动恢复、使用食物。",
    };
    const int i = static_cast<int>(touchHint);
    // A value outside the table gives an empty view, which AddHint logs as unknown without adding
    // a tap.
    return i >= 0 && i < static_cast<int>(std::size(texts)) ? texts[i] : std::string_view();
}

void Manager::AddHint(engine::Node node, TouchHint touchHint) {
    const std::string_view text = HintText(touchHint);
    if (text.empty()) {
        engine::Log::Warn("未知的资源提示{}", static_cast<int>(touchHint));
        return;
    }
    UniTransform::AddClick(
        node, [text = std::string(text)](const TouchEvent& e) { ShowHintText(text, e); }, true);
}

void Manager::ShowHintText(const std::string& text, const TouchEvent& e) {
    if (PageHint* hint = PageHint::Open()) hint->Beside(e.sender)->ShowHintText(text, e.position);
}

// ----- Wiring ---------------------------------------------------------------------------------

void Manager::Wire(GameUi& ui) {
    // The lambdas capture nothing and call static methods, so they work with whichever Manager is
    // current at the time of the call. Hooks not set here keep what they hold.
    ui.toast = [](const std::string& text) { Toast(text); };
    ui.showDialog = [](const std::string& text) { ShowDialog(text); };
    ui.showConfirm = [](const std::string& text, std::function<void()> ok) {
        ShowConfirm(text, std::move(ok));
    };
    ui.changeScene = [](const std::string& scene) { ChangeScene(scene); };
    ui.updateMyInfo = [](const Ref<DBUser>& user) { UpdateMyInfo(user); };
    ui.logout = [] { Logout(); };
    ui.openGetItems = [](const Refs<DropItem>& items) {
        if (PageGetItems* page = PageGetItems::Open()) page->Init(items);
    };
}

}  // namespace scripts
