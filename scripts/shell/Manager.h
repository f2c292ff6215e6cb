#pragma once
// Manager: how every page and connection reaches the player with short messages and keeps the
// current player record up to date.
//
// - Toast: a line that pops in, rises after 1 s and fades; each call makes its own, so several
//   can be on screen at once.
// - ShowDialog: a message box that only closes (its close button, or a tap beside it).
// - ShowConfirm: the confirm dialog; OK closes it and then runs the callback, while Cancel, the
//   close button and the background close it without. With canClose false only OK is left, it
//   runs the callback and the dialog stays until something else removes it (a scene change).
// - UpdateMyInfo: the one road by which a reply's player record becomes current. The level-up and
//   fight-power pop-ups are decided against the old record; then Config.me is the received record
//   itself, and EventUpdateMyInfo is posted, so that its receivers already see the new one.
// - Logout, ChangeScene (through the loading scene), and the two skill-damage formulas.
//
// Every pop-up is a fresh instance of a shared template ("components/" + name + "/" + name) under
// the root node "Canvas", and frees itself. The pages that Manager opens but that live elsewhere
// (the level-up pop-up, the loading scene's target) are reached through the hooks below; a hook
// left empty is logged as missing and the rest goes on.
//
// The state (the preferences that hold the stored account, the hooks) lives in the one Manager
// that the composition root makes; the static members act on it. Without one, the pop-ups still
// work and Logout clears what it can reach. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "records/Forward.h"
#include "records/Types.h"

namespace engine {
class Preferences;
}

namespace scripts {

struct GameUi;
struct TouchEvent;

// The resource tooltips that AddHint binds: each shows the resource's name, its use and where it
// comes from.
enum class TouchHint : int {
    银币 = 0,
    元宝 = 1,
    将魂 = 2,
    武将经验 = 3,
    扫荡令 = 4,
    挑战令 = 5,
    主公经验 = 6,
    强化石 = 7,
    技能石 = 8,
    荣誉 = 9,
    功勋 = 10,
    世界体力 = 11,
};

class Manager {
public:
    struct Hooks {
        // Opens the level-up pop-up (a fresh one when the open one is being freed) with the old
        // and the new level.
        std::function<void(int oldLevel, int level)> levelUp;
        // Tells the loading scene which scene to load. Without it ChangeScene loads the scene
        // directly.
        std::function<void(const std::string& scene)> loadingTarget;
        // Fills an equipment box of the tooltip page with the equipment-info panel: the piece,
        // whether it carries the equipment page's buttons, and the worn pieces its suit counts.
        std::function<void(engine::Node group, const Ref<DBUserEquip>& equip, bool showButton,
                           const Refs<DBUserEquip>& bodyEquips)>
            equipInfo;
        // Opens the hero-obtained pop-up over the reward pop-up with a hero drop.
        std::function<void(const Ref<DropItem>& drop)> getHero;
        // Switches the open campaign page to its elite (1) or hell (2) tab.
        std::function<void(int hard)> roundSetHard;
        // The guide index at which the basic tutorial counts as finished (none: finished).
        std::function<int()> maxGuide;
    };

    // `preferences` keeps the stored account ("account"); it must outlive this object.
    explicit Manager(engine::Preferences& preferences, Hooks hooks = {});
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    static Manager* Current();
    // The hooks of the current Manager; empty ones without one.
    static Hooks& GetHooks();
    // The player's small settings of the current Manager (page sort kinds, ticked boxes); null
    // without one.
    static engine::Preferences* GetPreferences();

    // ----- Messages ---------------------------------------------------------------------------
    static void Toast(const std::string& text);
    static void ShowDialog(const std::string& text);
    static void ShowConfirm(const std::string& text, std::function<void()> cb);
    static void ShowConfirm(const std::string& text, std::function<void()> cb, bool canClose);

    // ----- The player record ------------------------------------------------------------------
    // A null record changes nothing (logged).
    static void UpdateMyInfo(const Ref<DBUser>& user);
    // Shows the change from Config.me.fightPower to `fightPower` for 1 s: green with an up arrow
    // for a rise, red with a down arrow for a fall, nothing when equal. Stores nothing.
    static void ShowFightPowerChanged(int fightPower);

    // ----- Leaving ----------------------------------------------------------------------------
    // Clears the token and the stored account and password, closes both connections and, unless
    // the login scene is on, empties the bus and loads the login scene directly.
    static void Logout();
    // Kills every tween and loads `scene` through the loading scene.
    static void ChangeScene(const std::string& scene);

    // ----- Skill damage -----------------------------------------------------------------------
    // The percent at `level` of a skill whose level-1 percent is `damage`: each level above 1 adds
    // Config.setupHero.heroSkillLevelAddRate percent of the level-1 value.
    static float GetSkillDamagePercent(float damage, int level);
    // hero.att times the skill's percent at the hero's level of that skill (its entry in
    // skillLevels at the skill's place in roleData.skillList; 1 when there is none), over 100.
    static float GetSkillDamage(const DBUserHero& hero, const DBSkill& skill);

    // ----- Cell factories: each loads a cell template as the last child of the list node --------
    // An item cell of a bag prop; the prop becomes its data.
    static engine::Node CreateUserProp(engine::Node list, const Ref<DBUserProp>& prop);
    // An item cell of a prop and a count; the prop becomes its data.
    static void CreateSysItem(engine::Node list, const Ref<DBProp>& item, int count);
    // One item cell per reward entry, in order, with the first-clear mark when `fristItems`.
    static void CreateSysItems(engine::Node list, const Refs<DBItem>& items, bool fristItems);
    // An equipment cell whose tap shows the piece's tooltip (no buttons, no comparison).
    static engine::Node CreateUserEquip(engine::Node list, const Ref<DBUserEquip>& equip);
    static void CreateUserEquips(engine::Node list, const Refs<DBUserEquip>& equips);
    // A hero cell without a tap of its own (the page binds one); the hero becomes its data.
    static engine::Node CreateUserHero(engine::Node parent, const Ref<DBUserHero>& hero);
    static void CreateUserHeros(engine::Node parent, const Refs<DBUserHero>& heros);
    // A drop by its kind: a prop with its count, an equipment piece or a hero, each with its
    // tooltip tap; any other kind adds nothing.
    static void CreateDropItem(engine::Node list, const Ref<DropItem>& dropItem);
    static void CreateDropItems(engine::Node list, const Refs<DropItem>& items);

    // ----- Page jumps and tooltips -------------------------------------------------------------
    // Takes the player from a task of that TaskType to the page where it is done, behind the
    // function-unlock gates of the tower, the arena, the trials ("活动"), the alliance and the world
    // (the last two let the debug mode through after the toast). Pages open by class name: a page
    // the program does not hold yet is logged and nothing opens. Other types do nothing.
    static void GoPage(int type);
    // A tap on `node` shows the resource's tooltip; a value outside TouchHint binds nothing.
    static void AddHint(engine::Node node, TouchHint touchHint);
    // The tooltip text of a resource; "" for a value outside TouchHint.
    static std::string_view HintText(TouchHint touchHint);
    // Opens the tooltip page with `text` above the tap.
    static void ShowHintText(const std::string& text, const TouchEvent& e);

    // ----- For the composition root -----------------------------------------------------------
    // Points the connections' and the native bridge's hooks at the operations above.
    static void Wire(GameUi& ui);

    // The root node "Canvas" of the scene; empty when there is none.
    static engine::Node Canvas();
    // Loads "components/" + name + "/" + name under "Canvas".
    static engine::Node LoadComponent(std::string_view name);

private:
    engine::Preferences& preferences_;
    Hooks hooks_;
    Manager* previous_ = nullptr;
};

}  // namespace scripts
