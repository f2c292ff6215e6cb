#pragma once
// Battle: the whole simulation of one fight, without nodes. Fighters run in, choose targets, cast
// skills on their own clocks, take damage and heals, gain rage, carry buffs and die; every roll
// comes from the battle's own seeded generator, so the same seed, line-ups and steps give the same
// fight. The host steps it once a frame with the scaled and the real frame time and draws what it
// reports through a BattleListener; the battle never asks the drawing anything.
//
// What a caller may rely on:
// - Fighters are known by a uid that is never reused within a battle. `roles()` lists the living
//   ones in creation order; a fighter leaves it the moment it dies, right after OnRoleDie.
// - Every timer belongs to a fighter or a buff and ends with it: a fighter's timers end when its
//   death animation is over (it is then "destroyed") or when the battle is cleared.
// - Time is the battle's own game time, advanced only by Step; nothing moves at time scale 0.
// - The figure of each fighter is modelled here (action, loop, progress) from the action lengths
//   the host supplies, so completions (end of a hit reaction, of a death) are decided here; the
//   host plays the same actions on the real figure.
// - `fightOver` freezes hit points: no hit, heal or tick changes any while it is set.
// - Clear() ends every fighter, buff, effect and timer; afterwards PendingTimers(), the live
//   effects and buffs are all zero.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/rules/FightTerms.h"
#include "records/Records.h"

namespace scripts::battle {

// The tuning the rules read (from the fight and hero settings).
struct FightSetup {
    int attAddPower = 0;              // rage per normal attack cast
    int behitAddPower = 0;            // rage per damaging skill, divided by its hits
    float heroBaseSpeed = 2;          // seconds between casts at speed 0
    float heroSkillLevelAddRate = 0;  // percent of a skill's power added per level above 1
    float halfScreenWidth = 6.4f;     // world units from the screen centre to its edge
    float cameraX = 0;                // world x of the screen centre
};

// Length in seconds of an action of a figure ("roles", "skills" or "buffs" folder, file name,
// action); nothing when the figure lacks it. Without one, DefaultActionLength is used.
using ActionLengths = std::function<std::optional<float>(std::string_view folder, std::string_view file,
                                                         std::string_view action)>;
std::optional<float> DefaultActionLength(std::string_view folder, std::string_view file,
                                         std::string_view action);

// The modelled figure of a fighter or an effect.
struct Figure {
    std::string file;
    std::string folder;
    std::string action;
    bool loop = false;
    bool over = false;     // dead: no further action is taken
    bool stopped = false;  // track cleared: the pose is frozen, `action` keeps its name
    bool done = false;     // a single pass has ended and holds its last pose
    double t = 0;
    double length = 0;
    std::function<void()> complete;
};

struct BuffState {
    std::uint64_t uid = 0;
    Ref<DBSkillBuff> data;
    int sender = 0;  // fighter uid of the first application
    int target = 0;
    Ref<DBSkill> skill;
    std::uint64_t expiry = 0;  // timer id
    bool hasEffect = false;
};

struct Fighter {
    int uid = 0;
    RoleGroup group = RoleGroup::友方;
    RoleMode mode = RoleMode::正常模式;
    Ref<DBUserHero> hero;
    float lessHp = 0;
    int power = 50;
    RoleState state = RoleState::准备;
    glm::vec2 pos{0};
    float moveSpeed = 0.1f;  // world units per frame at 60 frames a second
    std::vector<BuffState> buffs;
    double lastAttTime = 0;
    bool attacked = false;    // no cast yet: the first idle frame in 战斗 acts
    bool facingLeft = false;  // the last SetLeft
    bool dying = false;       // entered 死亡
    bool destroyed = false;   // its death fade began, or the battle was cleared
    bool hpBarShown = true;
    Figure figure;

    // Whether the figure is unmirrored-right, as UniSpine::GetLeft answers: true while facing right.
    bool Mirrored() const { return !facingLeft; }
    const BuffState* GetBuff(BuffKind kind) const;
    bool ExistsBuff(BuffKind kind) const { return GetBuff(kind) != nullptr; }
    const DBSkill* FirstSkill(SkillTigger tigger) const;
    const std::string& Name() const;
};

struct Effect {
    std::uint64_t uid = 0;
    SkillEffectKind kind = SkillEffectKind::无;
    int sender = 0;
    int target = 0;  // 0 for kinds 全屏显示 and 前方推进
    Ref<DBSkill> skill;
    glm::vec2 pos{0};  // local: in the fighter plane, or relative to its holder
    bool facingLeft = false;
    bool arrived = false;  // a homing effect ran its arrival once
    bool gone = false;
    Figure figure;
    std::function<void()> onMoved;
};

// What the drawing and the fight page hear. All calls come from inside Step or from a call the
// host made; a receiver may call back into the battle.
class BattleListener {
public:
    virtual ~BattleListener() = default;
    virtual void OnFighterAdded(const Fighter&) {}
    virtual void OnPlay(const Fighter&) {}  // figure.action / loop changed (or restarted)
    virtual void OnStop(const Fighter&) {}  // pose frozen
    virtual void OnFace(const Fighter&) {}
    virtual void OnMoved(const Fighter&) {}
    virtual void OnHpBar(const Fighter&) {}
    virtual void OnPowerBar(const Fighter&) {}
    virtual void OnRedFlash(const Fighter&) {}
    virtual void OnNumber(const Fighter& /*target*/, bool /*cirt*/, int /*damage*/) {}
    virtual void OnSpark(const Fighter& /*target*/, glm::vec2 /*local*/, float /*scale*/) {}
    virtual void OnSkillName(const Fighter&, const std::string&) {}
    virtual void OnSound(const std::string&) {}
    virtual void OnEffectAdded(const Effect&) {}
    virtual void OnEffectMoved(const Effect&) {}
    virtual void OnEffectRemoved(const Effect&, float) {}
    virtual void OnBuffAdded(const Fighter&, const BuffState&) {}
    virtual void OnBuffRemoved(const Fighter&, const BuffState&) {}
    virtual void OnDying(const Fighter&) {}      // entered 死亡: hide its buffs and bars
    virtual void OnDestroyed(const Fighter&) {}  // death animation over: fade it out and free it
    virtual void OnHeroDamage(float /*damage*/, const Fighter& /*dealer*/) {}
    virtual void OnRoleDie(const Fighter&) {}
    virtual void OnDropItem(const Fighter&) {}
    virtual void OnBossPowerChanged(const Fighter&) {}
    virtual void OnLog(const std::string&) {}
};

class Battle {
public:
    Battle(FightSetup setup, std::uint64_t seed, ActionLengths lengths = {});
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    void SetListener(BattleListener* listener) { listener_ = listener; }
    const FightSetup& Setup() const { return setup_; }
    FightRandom& Rng() { return rng_; }

    // The pace the host runs at (the engine's time scale); run-ins last 1 / timeScale seconds.
    float timeScale = 1;
    bool fightOver = false;

    // Creates a fighter at its entry place, plays "loading", then runs it in (state 准备).
    int CreateRole(const Ref<DBUserHero>& hero, RoleGroup group, RoleMode mode);
    Fighter* Get(int uid);
    const Fighter* Get(int uid) const;
    const std::vector<int>& roles() const { return roles_; }
    // Where a fighter on the move, running in or up to its target, will stand once it arrives;
    // nothing while it stands.
    std::optional<glm::vec2> Heading(int uid) const;
    // Every fighter not yet destroyed, dying ones included, in creation order.
    std::vector<const Fighter*> Fighters() const;
    std::size_t AliveCount(RoleGroup group) const;

    void StartFight(int uid);
    void ChangeState(int uid, RoleState state);
    // The figure: plays when the action differs from the last one asked for and the figure is not
    // over; a missing action completes at once.
    void Play(int uid, std::string_view action, bool loop, std::function<void()> complete = nullptr);
    void SetLeft(int uid, bool left);
    // Places the fighter at once; a move under way ends without arrival.
    void SetPosition(int uid, glm::vec2 pos);
    // Moves at a uniform speed (world units per frame at 60 frames a second) or over a time;
    // a new move replaces the last. `onUpdate` returning true stops the move without arrival.
    void MoveUniform(int uid, glm::vec2 to, float speedPerFrame, std::function<void()> onArrive,
                     std::function<bool()> onUpdate = nullptr);
    void MoveOver(int uid, glm::vec2 to, float seconds, std::function<void()> onArrive);
    void ShowHpBar(int uid);
    void ShowPowerBar(int uid);
    // Frees every buff of the fighter, last to first.
    void ClearBuffers(int uid);
    // Runs `fn` after `seconds` of game time unless `owner` (a fighter uid) is destroyed first;
    // owner 0 belongs to the battle.
    std::uint64_t After(int owner, double seconds, std::function<void()> fn);

    // Casts a skill now (the fight step, a trigger, or the host).
    void Cast(int sender, const Ref<DBSkill>& skill);

    // One frame: `dt` scaled seconds, `unscaledDt` real seconds.
    void Step(float dt, float unscaledDt);
    double Now() const { return now_; }

    // Ends everything at once: fighters are destroyed, buffs, effects and timers dropped.
    void Clear();

    // Target queries over roles(), as the skill code uses them.
    const Fighter* GetNearEnemy(const Fighter& me) const;
    const Fighter* GetNearFriend(const Fighter& me) const;
    const Fighter* GetMinHpFriend(const Fighter& sender) const;
    std::vector<const Fighter*> GetRangEnemys(const Fighter& sender, float rang) const;
    std::vector<const Fighter*> GetRangFriends(const Fighter& sender, float rang) const;
    std::vector<const Fighter*> GetDieFriends(const Fighter& sender) const;

    // The targets a cast of `skill` by `sender` takes now (may roll the generator).
    std::vector<int> FindTargets(const Fighter& sender, const DBSkill& skill);

    // The place of a team slot; with `getInitPos` the entry point off screen.
    static glm::vec2 GetPos(int pos, RoleGroup group, bool getInitPos);
    // Seconds between two casts of the fighter by its own clock, buffs included.
    double AttackInterval(const Fighter& f) const;
    // Skill amount: the caster's attack times the skill's power at the caster's level of it.
    float SkillDamage(const DBUserHero& hero, const DBSkill& skill) const;
    float SkillDamagePercent(float att, int level) const;
    // The caster's level of a skill (its entry in skillLevels); nothing when it has none.
    static std::optional<int> SkillLevel(const DBUserHero& hero, const DBSkill& skill);
    static int Hits(const DBSkill& skill) { return skill.multi > 0 ? skill.multi : 1; }

    // Inspection for tests and the bench.
    std::size_t PendingTimers() const { return timers_.size(); }
    std::size_t LiveEffects() const;
    std::size_t LiveBuffs() const;
    const std::vector<Effect>& Effects() const { return effects_; }

    // Steps of one cast, public so that tests can drive a hit or a buff directly.
    struct CastState;
    void ShowDamage(const std::shared_ptr<CastState>& cast, int target, float amount, bool cirt);
    void CreateBuff(const std::shared_ptr<CastState>& cast, int target, const Ref<DBSkillBuff>& buff);
    std::shared_ptr<CastState> MakeCast(int sender, const Ref<DBSkill>& skill);

private:
    struct Timer {
        std::uint64_t id;
        double at;
        std::uint64_t owner;  // fighter uid, buff uid, or 0
        std::function<void()> fn;
        double interval;  // > 0 repeats
    };
    struct Motion {
        bool active = false;
        bool uniform = false;
        glm::vec2 from{0}, to{0};
        glm::vec2 end{0};  // where the fighter will stand: `to`, or short of it for an approach
        float speed = 0;
        double elapsed = 0, duration = 0;
        std::function<void()> onArrive;
        std::function<bool()> onUpdate;
        std::uint64_t generation = 0;
    };

    void PlayFigure(Figure& figure, std::string_view action, bool loop, std::function<void()> complete,
                    const Fighter* owner);
    void AdvanceFigure(Figure& figure, double dt);
    void FightStep(Fighter& f);
    void CloseTarget(const std::shared_ptr<CastState>& cast);
    void UseSkill(const std::shared_ptr<CastState>& cast);
    void ComputeDamage(const std::shared_ptr<CastState>& cast);
    void SpawnEffect(const std::shared_ptr<CastState>& cast, int target);
    void StepEffects(float dt, float unscaledDt);
    void FreeEffect(std::uint64_t uid, float fade);
    void InitBuff(const std::shared_ptr<CastState>& cast, int target, const Ref<DBSkillBuff>& data);
    void StartBuffTimer(Fighter& bearer, BuffState& buff);
    void CheckDot(std::uint64_t buffUid, int bearer);
    void BuffDamage(int bearer, int sender, float damage);
    void FreeBuff(int bearer, std::uint64_t buffUid);
    void Die(Fighter& f);
    void Destroy(Fighter& f);
    void CancelTimers(std::uint64_t owner);
    void CancelTimer(std::uint64_t id);
    void RunTimers();
    void StepMotions(float dt);
    bool Exists(int uid) const;

    FightSetup setup_;
    FightRandom rng_;
    ActionLengths lengths_;
    BattleListener* listener_ = nullptr;
    BattleListener silent_;
    BattleListener& L() { return listener_ ? *listener_ : silent_; }

    double now_ = 0;
    int nextUid_ = 0;
    std::uint64_t nextId_ = 1u << 20;                 // buff, effect and timer ids, apart from fighter uids
    std::vector<std::unique_ptr<Fighter>> fighters_;  // creation order, destroyed ones dropped
    std::map<int, Motion> motions_;
    std::vector<int> roles_;
    std::vector<Timer> timers_;
    std::vector<Effect> effects_;
};

}  // namespace scripts::battle
