/*
 * Simulates a fight frame by frame. Step advances the clock, lets the fighters act, then moves
 * figures, timers, motions and effects on, and last drops destroyed fighters. An attack passes
 * from FightStep or Cast through FindTargets, CloseTarget and UseSkill to ComputeDamage, whose
 * timers end in ShowDamage; one shared CastState accompanies it. Fighters are passed between these
 * steps by uid and looked up again with Get, because a callback in between may have killed or
 * removed them. What happens is reported through L().
 */
#include "battle/rules/Battle.h"

#include "battle/rules/FieldSpots.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace scripts::battle {

namespace {

const std::string kRun = "run";
// The standing action, and also a gate: FightStep starts an attack only while the figure plays it,
// so actions that should give way to the next attack must end in it.
const std::string kIdle = "loading";
const std::string kWin = "win";
const std::string kDie = "die";
const std::string kHit = "behit";
const std::string kVertigo = "vertigo";
const std::string kSkill = "skill";
// Fighter::Name returns a reference, so a fighter without role data needs a string that outlives
// the call.
const std::string kEmpty;

// Amounts shown as integers round to the nearest, halves to even.
int RoundEven(float v) {
    // Infinity and NaN have no integer value and give 0. The limits below keep the final cast
    // within int.
    if (!std::isfinite(v)) return 0;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(static_cast<double>(v));
    if (r > 2.0e9) return 2000000000;
    if (r < -2.0e9) return -2000000000;
    return static_cast<int>(r);
}

float Dist(glm::vec2 a, glm::vec2 b) {
    return glm::length(a - b);
}

template <class T>
T Pick(FightRandom& rng, const std::vector<T>& list) {
    // An empty list gives a default value, null for the pointers picked here, and draws no number,
    // so the random sequence does not move on.
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(rng.Random(static_cast<int>(list.size()), 0))];
}

}  // namespace

// One use of a skill, shared by the motion, timers and effects that carry it out. Targets are held
// as uids, so a fighter that goes away meanwhile is simply not found; 0 stands for nobody.
struct Battle::CastState {
    int sender = 0;
    Ref<DBSkill> skill;
    std::vector<int> targets;
};

// Length in seconds of a figure's action, used when the battle is given no length function of its
// own. The file name does not matter here. No value means that the figure lacks the action, and
// PlayFigure then completes it at once.
std::optional<float> DefaultActionLength(std::string_view folder, std::string_view, std::string_view action) {
    if (folder == "skills") return action == "skill" ? std::optional<float>(0.6f) : std::nullopt;
    if (folder == "buffs") return action == "buff" ? std::optional<float>(0.8f) : std::nullopt;
    static const std::pair<std::string_view, float> table[] = {
        {"run", 0.6f}, {"loading", 1.2f}, {"attack", 0.5f}, {"skill", 0.9f},   {"buff", 0.7f},
        {"win", 1.0f}, {"die", 0.8f},     {"behit", 0.3f},  {"vertigo", 0.8f},
    };
    for (const auto& [name, length] : table)
        if (name == action) return length;
    return std::nullopt;
}

// ----- Fighter ---------------------------------------------------------------------------------

const BuffState* Fighter::GetBuff(BuffKind kind) const {
    // The first buff of a kind counts alone, so two of one kind with different ids do not add up.
    // The pointer goes stale as soon as the buff list changes.
    for (const BuffState& b : buffs)
        if (b.data && b.data->kind == static_cast<std::int64_t>(kind)) return &b;
    return nullptr;
}

const DBSkill* Fighter::FirstSkill(SkillTigger tigger) const {
    if (!hero || !hero->roleData) return nullptr;
    for (const Ref<DBSkill>& s : hero->roleData->skillList)
        if (s && s->tigger == static_cast<int>(tigger)) return s.get();
    return nullptr;
}

const std::string& Fighter::Name() const {
    return hero && hero->roleData ? hero->roleData->name.str() : kEmpty;
}

// ----- Battle ----------------------------------------------------------------------------------

Battle::Battle(FightSetup setup, std::uint64_t seed, ActionLengths lengths)
    : setup_(setup), rng_(seed), lengths_(std::move(lengths)) {
    if (!lengths_) lengths_ = DefaultActionLength;
}

Battle::~Battle() = default;

// A destroyed fighter stays in the list until the end of Step but is hidden here; a dying one is
// still found. Fighters are held by pointer, so adding another does not move them.
Fighter* Battle::Get(int uid) {
    for (auto& f : fighters_)
        if (f->uid == uid) return f->destroyed ? nullptr : f.get();
    return nullptr;
}

const Fighter* Battle::Get(int uid) const {
    return const_cast<Battle*>(this)->Get(uid);
}

std::optional<glm::vec2> Battle::Heading(int uid) const {
    const auto m = motions_.find(uid);
    if (m == motions_.end() || !m->second.active) return std::nullopt;
    // This is where the run is expected to stop, which CloseTarget may set short of the point
    // being run at.
    return m->second.end;
}

bool Battle::Exists(int uid) const {
    return Get(uid) != nullptr;
}

std::vector<const Fighter*> Battle::Fighters() const {
    std::vector<const Fighter*> out;
    for (const auto& f : fighters_)
        if (!f->destroyed) out.push_back(f.get());
    return out;
}

std::size_t Battle::AliveCount(RoleGroup group) const {
    std::size_t n = 0;
    // Die takes a fighter out of roles_, so the fallen are not visited even while their figure
    // still lies there.
    for (int uid : roles_) {
        const Fighter* f = Get(uid);
        if (f && f->group == group && f->lessHp > 0) ++n;
    }
    return n;
}

std::size_t Battle::LiveEffects() const {
    return static_cast<std::size_t>(
        std::count_if(effects_.begin(), effects_.end(), [](const Effect& e) { return !e.gone; }));
}

std::size_t Battle::LiveBuffs() const {
    std::size_t n = 0;
    for (const auto& f : fighters_) n += f->buffs.size();
    return n;
}

glm::vec2 Battle::GetPos(int p, RoleGroup group, bool getInitPos) {
    glm::vec2 v;
    // Places 1 and 2 form the front row and the rest the back row: place 1 is at (-3.5, -1.55),
    // place 2 at (-3.5, -2.65), place 3 at (-5.3, -1.0). Enemies get the same place with x
    // mirrored.
    if (p <= 2) {
        v = {-3.5f, static_cast<float>(p - 1) * -1.1f - 1.0f - 0.55f};
    } else {
        v = {-5.3f, static_cast<float>(p - 3) * -1.1f - 1.0f};
    }
    if (group == RoleGroup::敌方) v.x = -v.x;
    // The starting point lies 10 further out on the fighter's own side: place 1 starts at -13.5
    // for a friend and at 13.5 for an enemy.
    if (getInitPos) v.x += group == RoleGroup::友方 ? -10.0f : 10.0f;
    return v;
}

int Battle::CreateRole(const Ref<DBUserHero>& hero, RoleGroup group, RoleMode mode) {
    auto f = std::make_unique<Fighter>();
    f->uid = ++nextUid_;
    f->group = group;
    f->mode = mode;
    // A missing hero becomes an empty record, so later code can use hero without a test; roleData
    // may still be null and is tested.
    f->hero = hero ? hero : std::make_shared<DBUserHero>();
    f->lessHp = f->hero->hp;
    // Half of the 100 that FightStep asks for before a rage skill.
    f->power = 50;
    f->state = RoleState::等待;  // 准备, entered below, runs it in
    f->figure.folder = "roles";
    f->figure.file = f->hero->roleData ? f->hero->roleData->fileName.str() : std::string();
    f->pos = GetPos(f->hero->pos, group, true);
    f->hpBarShown = !(mode == RoleMode::无敌模式 || mode == RoleMode::富商模式 || mode == RoleMode::BOSS模式);
    // Taken before the move below, which leaves f empty.
    const int uid = f->uid;
    fighters_.push_back(std::move(f));
    roles_.push_back(uid);
    Fighter& me = *fighters_.back();
    L().OnFighterAdded(me);
    PlayFigure(me.figure, kIdle, true, nullptr, &me);
    ShowPowerBar(uid);
    ChangeState(uid, RoleState::准备);
    return uid;
}

void Battle::SetLeft(int uid, bool left) {
    Fighter* f = Get(uid);
    if (!f || f->facingLeft == left) return;
    f->facingLeft = left;
    L().OnFace(*f);
}

void Battle::SetPosition(int uid, glm::vec2 pos) {
    Fighter* f = Get(uid);
    if (!f) return;
    // A motion left running would carry the fighter away again in the next frame. Its arrival
    // callback is dropped with it.
    motions_.erase(uid);
    f->pos = pos;
    L().OnMoved(*f);
}

void Battle::Play(int uid, std::string_view action, bool loop, std::function<void()> complete) {
    Fighter* f = Get(uid);
    if (!f) return;
    PlayFigure(f->figure, action, loop, std::move(complete), f);
}

void Battle::PlayFigure(Figure& figure, std::string_view action, bool loop, std::function<void()> complete,
                        const Fighter* owner) {
    // Asking for the action already playing does nothing: it does not restart, and the new
    // callback is dropped. Once over is set, no other action can replace the last one.
    if (figure.over || action == figure.action) return;
    // Replacing an action discards its callback without calling it, so a step that must happen
    // cannot rest on an action playing to its end.
    figure.complete = std::move(complete);
    figure.action = std::string(action);
    figure.loop = loop;
    figure.t = 0;
    figure.done = false;
    figure.stopped = false;
    const std::optional<float> length = lengths_(figure.folder, figure.file, action);
    if (owner) L().OnPlay(*owner);
    if (!length) {
        figure.length = 0;
        figure.done = true;
        // An action the figure lacks completes here, inside the call, so callers must expect the
        // callback before Play returns.
        if (figure.complete) {
            // Called through a copy, because the callback may play another action and overwrite
            // figure.complete while it runs.
            auto cb = figure.complete;
            cb();
        }
        return;
    }
    figure.length = std::max(0.0f, *length);
}

void Battle::AdvanceFigure(Figure& figure, double dt) {
    if (figure.action.empty() || figure.stopped || figure.done) return;
    figure.t += dt;
    if (figure.t < figure.length) return;
    if (figure.loop) {
        // A loop of zero length could never bring t below the length, and the subtraction below
        // would not end.
        if (figure.length <= 0) return;
        while (figure.t >= figure.length) figure.t -= figure.length;
        // Called once for this advance, even if a long frame passed over several rounds.
        if (figure.complete) {
            auto cb = figure.complete;
            cb();
        }
        return;
    }
    // The time rests on the end, so a finished action holds its last frame until another replaces
    // it.
    figure.t = figure.length;
    figure.done = true;
    if (figure.complete) {
        auto cb = figure.complete;
        cb();
    }
}

void Battle::ShowHpBar(int uid) {
    if (Fighter* f = Get(uid)) L().OnHpBar(*f);
}

void Battle::ShowPowerBar(int uid) {
    Fighter* f = Get(uid);
    if (!f) return;
    // The range is restored here, so UseSkill and ShowDamage can add rage first and call this
    // afterwards.
    f->power = std::clamp(f->power, 0, 100);
    L().OnPowerBar(*f);
    if (f->mode == RoleMode::BOSS模式) L().OnBossPowerChanged(*f);
}

void Battle::StartFight(int uid) {
    ChangeState(uid, RoleState::战斗);
    Fighter* f = Get(uid);
    if (!f || !f->hero->roleData) return;
    // Only the first opening skill is cast. It goes past FightStep and leaves lastAttTime alone,
    // so it does not use up the attack interval.
    for (const Ref<DBSkill>& s : f->hero->roleData->skillList)
        if (s && s->tigger == static_cast<int>(SkillTigger::战斗开始)) {
            Cast(uid, s);
            break;
        }
}

void Battle::ChangeState(int uid, RoleState s) {
    Fighter* f = Get(uid);
    // Death is final, and entering the present state again does nothing. That is why CreateRole
    // starts in 等待: started in 准备, the change below would be ignored and the run-in would not
    // begin.
    if (!f || s == f->state || f->state == RoleState::死亡) return;
    f->state = s;
    switch (s) {
        case RoleState::等待:
        case RoleState::战斗:
        case RoleState::限制行动:
            Play(uid, kIdle, true);
            break;
        case RoleState::准备: {
            // No run-in in this mode: the fighter stays at the outer starting point, and in 准备,
            // until something else moves it on.
            if (f->mode == RoleMode::保卫主公模式) break;
            SetLeft(uid, f->group == RoleGroup::敌方);
            Play(uid, kRun, true);
            // The run-in lasts 1/timeScale on the battle clock, 0.5 seconds at scale 2; a scale of
            // zero or less falls back to one second.
            const float seconds = timeScale > 0 ? 1.0f / timeScale : 1.0f;
            MoveOver(uid, GetPos(f->hero->pos, f->group, false), seconds,
                     [this, uid] { ChangeState(uid, RoleState::等待); });
            break;
        }
        case RoleState::受击:
            // For a figure without this action the callback runs inside Play, and the state is 战斗
            // again before this call returns.
            Play(uid, kHit, false, [this, uid] {
                Fighter* me = Get(uid);
                // Only a hit reaction still under way ends in 战斗: a fighter restrained,
                // celebrating or waiting by then stays so.
                if (me && me->state == RoleState::受击) ChangeState(uid, RoleState::战斗);
            });
            break;
        case RoleState::击退:
            break;
        case RoleState::死亡:
            Die(*f);
            break;
        case RoleState::胜利: {
            // A figure without a victory action stands idle instead of completing at once.
            const bool hasWin = lengths_(f->figure.folder, f->figure.file, kWin).has_value();
            Play(uid, hasWin ? kWin : kIdle, true);
            break;
        }
    }
}

void Battle::Die(Fighter& f) {
    const int uid = f.uid;
    f.dying = true;
    // Listeners hear of the death while the buffs are still there, then the buffs go, and only
    // then follows OnRoleDie.
    L().OnDying(f);
    ClearBuffers(uid);
    if (Fighter* me = Get(uid)) L().OnRoleDie(*me);
    // From here on the queries that walk roles_ pass this fighter by, so it is no longer aimed at
    // or counted.
    roles_.erase(std::remove(roles_.begin(), roles_.end(), uid), roles_.end());
    Fighter* me = Get(uid);
    if (!me) return;
    // A fighter knocked down already shows "die"; it must still lie down to the end and go.
    me->figure.action.clear();
    me->figure.over = false;
    PlayFigure(
        me->figure, kDie, false,
        [this, uid] {
            if (Fighter* gone = Get(uid)) Destroy(*gone);
        },
        me);
    // Set after the action has started, since PlayFigure refuses a figure that is over. Without a
    // "die" action the callback has already destroyed the fighter, hence the new lookup.
    if (Fighter* still = Get(uid)) still->figure.over = true;
}

void Battle::Destroy(Fighter& f) {
    if (f.destroyed) return;
    // Must come before the mark, because ClearBuffers finds the fighter through Get, which hides
    // destroyed ones.
    ClearBuffers(f.uid);
    f.destroyed = true;
    // Drops the timers this fighter owns, among them the pending effects and hits of its own
    // casts.
    CancelTimers(static_cast<std::uint64_t>(f.uid));
    motions_.erase(f.uid);
    roles_.erase(std::remove(roles_.begin(), roles_.end(), f.uid), roles_.end());
    L().OnDestroyed(f);
}

void Battle::ClearBuffers(int uid) {
    Fighter* f = Get(uid);
    if (!f) return;
    while (!f->buffs.empty()) {
        FreeBuff(uid, f->buffs.back().uid);
        // Removing a buff informs a listener, so the fighter is looked up again before the next
        // round.
        f = Get(uid);
        if (!f) return;
    }
}

// ----- Timers and motion -----------------------------------------------------------------------

std::uint64_t Battle::After(int owner, double seconds, std::function<void()> fn) {
    const std::uint64_t id = ++nextId_;
    timers_.push_back(
        Timer{id, now_ + std::max(0.0, seconds), static_cast<std::uint64_t>(owner), std::move(fn), 0});
    return id;
}

void Battle::CancelTimers(std::uint64_t owner) {
    // Owner 0 means that the timer belongs to nobody and can be cancelled by its id only.
    if (owner == 0) return;
    std::erase_if(timers_, [owner](const Timer& t) { return t.owner == owner; });
}

void Battle::CancelTimer(std::uint64_t id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

void Battle::RunTimers() {
    // Only what was due when the pass began runs in it: a timer made by a callback waits for the
    // next frame, so that chains of triggers never run away within one frame.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const Timer& t : timers_)
        if (t.at <= now_) due.emplace_back(t.at, t.id);
    // Sorted by due time and then by id, so timers due at one moment run in the order they were
    // made.
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const std::uint64_t id = entry.second;
        // A callback earlier in this pass may have cancelled the timer, so it is searched for
        // again by id.
        auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
        if (it == timers_.end()) continue;
        // Copied, because the entry may be erased, and the callback may grow the list and move its
        // elements.
        std::function<void()> fn = it->fn;
        if (it->interval > 0) {
            // Counted from the due time and not from now, so a repeat does not drift: due at 5.0
            // and run at 5.02, it is next due at 6.0.
            it->at += it->interval;
        } else {
            timers_.erase(it);
        }
        fn();
    }
}

void Battle::MoveUniform(int uid, glm::vec2 to, float speedPerFrame, std::function<void()> onArrive,
                         std::function<bool()> onUpdate) {
    Fighter* f = Get(uid);
    if (!f) return;
    Motion m;
    m.active = true;
    m.uniform = true;
    m.from = f->pos;
    m.to = to;
    m.end = to;
    m.speed = speedPerFrame;
    m.onArrive = std::move(onArrive);
    m.onUpdate = std::move(onUpdate);
    // A fresh number for this motion. StepMotions compares it to notice that a callback has put
    // another motion in its place.
    m.generation = ++nextId_;
    motions_[uid] = std::move(m);
}

void Battle::MoveOver(int uid, glm::vec2 to, float seconds, std::function<void()> onArrive) {
    Fighter* f = Get(uid);
    if (!f) return;
    Motion m;
    m.active = true;
    m.from = f->pos;
    m.to = to;
    m.end = to;
    m.duration = seconds;
    m.onArrive = std::move(onArrive);
    m.generation = ++nextId_;
    // Replaces the motion under way; the arrival callback of the old one is not called.
    motions_[uid] = std::move(m);
}

void Battle::StepMotions(float dt) {
    // The uids are collected first, since the callbacks below add and erase entries in motions_.
    std::vector<int> uids;
    for (const auto& [uid, m] : motions_)
        if (m.active) uids.push_back(uid);
    for (int uid : uids) {
        auto it = motions_.find(uid);
        Fighter* f = Get(uid);
        if (it == motions_.end() || !f) continue;
        Motion& m = it->second;
        bool reached = false;
        if (m.uniform) {
            // Speed is given per frame at 60 frames a second: 0.05 with a dt of 0.02 makes a step
            // of 0.06.
            const float step = m.speed * 60.0f * dt;
            const glm::vec2 gap = m.to - f->pos;
            const float left = glm::length(gap);
            // Landing exactly on the goal prevents overshooting it, and the tiny limit keeps the
            // division below away from zero.
            if (left <= step || left <= 1e-6f) {
                f->pos = m.to;
                reached = true;
            } else {
                f->pos += gap / left * step;
            }
        } else {
            m.elapsed += dt;
            // The share of the way covered, at most 1. A duration of zero or less arrives in the
            // first step.
            const double k = m.duration > 0 ? std::min(1.0, m.elapsed / m.duration) : 1.0;
            f->pos = m.from + (m.to - m.from) * static_cast<float>(k);
            reached = k >= 1.0;
        }
        L().OnMoved(*f);
        // Copied out before the callbacks run, since they may replace or erase the entry that m
        // refers to.
        const std::uint64_t generation = m.generation;
        std::function<bool()> onUpdate = m.onUpdate;
        std::function<void()> onArrive = m.onArrive;
        auto same = [this, uid, generation] {
            auto at = motions_.find(uid);
            return at != motions_.end() && at->second.generation == generation;
        };
        if (onUpdate && onUpdate()) {
            // A callback that returned true ends this motion without an arrival. If it has started
            // a new motion for the fighter, that one must stay.
            if (same()) motions_.erase(uid);
            continue;
        }
        if (reached && same()) {
            // The arrival may start a new motion: this one goes first.
            motions_.erase(uid);
            if (onArrive) onArrive();
        }
    }
}

// ----- Queries ---------------------------------------------------------------------------------

const Fighter* Battle::GetNearEnemy(const Fighter& me) const {
    const Fighter* best = nullptr;
    float bestD = 0;
    for (int uid : roles_) {
        const Fighter* f = Get(uid);
        if (!f || f->group == me.group || !(f->lessHp > 0)) continue;
        const float d = Dist(f->pos, me.pos);
        // A strict comparison: of two enemies equally far away, the one earlier in roles_ is kept.
        if (!best || d < bestD) {
            best = f;
            bestD = d;
        }
    }
    return best;
}

const Fighter* Battle::GetNearFriend(const Fighter& me) const {
    const Fighter* best = nullptr;
    float bestD = 0;
    for (int uid : roles_) {
        const Fighter* f = Get(uid);
        // The fighter itself is not left out. While it is alive it is its own nearest friend at
        // distance 0, so GetRangFriends measures around the sender and includes it.
        if (!f || f->group != me.group || !(f->lessHp > 0)) continue;
        const float d = Dist(f->pos, me.pos);
        if (!best || d < bestD) {
            best = f;
            bestD = d;
        }
    }
    return best;
}

const Fighter* Battle::GetMinHpFriend(const Fighter& sender) const {
    const Fighter* best = nullptr;
    float bestR = 0;
    for (int uid : roles_) {
        const Fighter* f = Get(uid);
        if (!f || f->group != sender.group || !(f->lessHp > 0)) continue;
        // Compared by share of health and not by amount: 200 of 1000 is 0.2 and goes before 90 of
        // 100 at 0.9.
        const float r = f->hero->hp > 0 ? f->lessHp / f->hero->hp : 0;
        if (!best || r < bestR) {
            best = f;
            bestR = r;
        }
    }
    return best;
}

std::vector<const Fighter*> Battle::GetRangEnemys(const Fighter& sender, float rang) const {
    std::vector<const Fighter*> out;
    // The range is measured around the enemy nearest to the sender, not around the sender. With
    // rang 2 and that enemy 6 away, those within 2 of the enemy are hit.
    const Fighter* c = GetNearEnemy(sender);
    if (!c) return out;
    for (int uid : roles_) {
        const Fighter* f = Get(uid);
        if (f && f->group != sender.group && f->lessHp > 0 && Dist(f->pos, c->pos) <= rang) out.push_back(f);
    }
    return out;
}

std::vector<const Fighter*> Battle::GetRangFriends(const Fighter& sender, float rang) const {
    std::vector<const Fighter*> out;
    const Fighter* c = GetNearFriend(sender);
    if (!c) return out;
    for (int uid : roles_) {
        const Fighter* f = Get(uid);
        if (f && f->group == sender.group && f->lessHp > 0 && Dist(f->pos, c->pos) <= rang) out.push_back(f);
    }
    return out;
}

std::vector<const Fighter*> Battle::GetDieFriends(const Fighter& sender) const {
    std::vector<const Fighter*> out;
    for (int uid : roles_) {
        const Fighter* f = Get(uid);
        if (f && f->group == sender.group && !(f->lessHp > 0)) out.push_back(f);
    }
    return out;
}

std::vector<int> Battle::FindTargets(const Fighter& sender, const DBSkill& skill) {
    std::vector<int> out;
    // Confusion swaps the sides for most target kinds, so attacks go to friends and help goes to
    // enemies. A taunt takes precedence over it, but only where a single enemy is chosen.
    const bool confused = sender.ExistsBuff(BuffKind::混乱);
    const BuffState* taunt = sender.GetBuff(BuffKind::嘲讽);
    auto uidOf = [](const Fighter* f) { return f ? f->uid : 0; };
    auto uids = [](const std::vector<const Fighter*>& list) {
        std::vector<int> v;
        v.reserve(list.size());
        for (const Fighter* f : list) v.push_back(f->uid);
        return v;
    };
    // The list can come back empty or hold a single 0 for nobody, and a taunting fighter is not
    // checked for being there. Callers have to test for these cases, as CloseTarget and FightStep
    // do.
    switch (static_cast<SkillTarget>(skill.target)) {
        case SkillTarget::最近敌方:
            if (taunt)
                out.push_back(taunt->sender);
            else if (confused)
                out.push_back(uidOf(Pick(rng_, GetRangFriends(sender, skill.rang))));
            else
                out.push_back(uidOf(GetNearEnemy(sender)));
            break;
        case SkillTarget::范围内敌方:
            out = uids(confused ? GetRangFriends(sender, skill.rang) : GetRangEnemys(sender, skill.rang));
            break;
        case SkillTarget::随机敌方:
            if (taunt)
                out.push_back(taunt->sender);
            else
                out.push_back(uidOf(Pick(rng_, confused ? GetRangFriends(sender, skill.rang)
                                                        : GetRangEnemys(sender, skill.rang))));
            break;
        case SkillTarget::自身:
            out.push_back(sender.uid);
            break;
        case SkillTarget::血最少友方:
            out.push_back(uidOf(confused ? GetNearEnemy(sender) : GetMinHpFriend(sender)));
            break;
        case SkillTarget::随机友方:
            out.push_back(
                uidOf(confused ? GetNearEnemy(sender) : Pick(rng_, GetRangFriends(sender, skill.rang))));
            break;
        case SkillTarget::范围内友方:
            out = uids(confused ? GetRangEnemys(sender, skill.rang) : GetRangFriends(sender, skill.rang));
            break;
        case SkillTarget::随机阵亡友方:
            out.push_back(uidOf(Pick(rng_, GetDieFriends(sender))));
            break;
        case SkillTarget::全体阵亡友方:
            out = uids(GetDieFriends(sender));
            break;
    }
    return out;
}

// ----- Numbers ---------------------------------------------------------------------------------

double Battle::AttackInterval(const Fighter& f) const {
    const float b = setup_.heroBaseSpeed;
    // Speed is a percentage off the base: base 2 and speed 20 give 1.6 seconds. A haste buff of 50
    // makes that 0.8, and a slowing one of 25 then makes it 1.0, since each works on the result
    // before it.
    double interval = static_cast<double>(b + b * f.hero->speed / -100.0f);
    if (const BuffState* up = f.GetBuff(BuffKind::攻速增加))
        interval = interval + interval * up->data->value / -100.0;
    if (const BuffState* down = f.GetBuff(BuffKind::攻速降低))
        interval = interval + interval * down->data->value / 100.0;
    return interval;
}

// Finds the skill's place in the role's skill list and reads the number at the same place in the
// comma-separated levels: with "3,1,5" the second skill has level 1. Identity is tried before the
// id, which matters if an id occurs twice. There is no value without a role, for a foreign skill,
// or when the level list is empty or too short.
std::optional<int> Battle::SkillLevel(const DBUserHero& hero, const DBSkill& skill) {
    if (!hero.roleData) return std::nullopt;
    const auto& list = hero.roleData->skillList;
    int index = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &skill) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0)
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i]->id == skill.id) {
                index = static_cast<int>(i);
                break;
            }
    if (index < 0 || hero.skillLevels.empty()) return std::nullopt;
    std::vector<int> levels;
    const std::string& text = hero.skillLevels.str();
    std::size_t start = 0;
    // The test includes the end of the text, so a trailing comma adds one more, empty entry:
    // "3,1," reads as 3, 1, 0.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Text that is not a number counts as level 0.
        levels.push_back(std::atoi(part.c_str()));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (index >= static_cast<int>(levels.size())) return std::nullopt;
    return levels[static_cast<std::size_t>(index)];
}

// Each level above the first adds a fixed share of the base: att 150 at level 3 with a rate of 10
// gives 150 + 2 * 15 = 180 percent.
float Battle::SkillDamagePercent(float att, int level) const {
    return att + static_cast<float>(level - 1) * att * setup_.heroSkillLevelAddRate / 100.0f;
}

float Battle::SkillDamage(const DBUserHero& hero, const DBSkill& skill) const {
    // An unknown level counts as 1. With hero att 200 and 180 percent the result is 360, before
    // criticals, buffs and defence.
    return hero.att * SkillDamagePercent(skill.att, SkillLevel(hero, skill).value_or(1)) / 100.0f;
}

// ----- Casting ---------------------------------------------------------------------------------

std::shared_ptr<Battle::CastState> Battle::MakeCast(int sender, const Ref<DBSkill>& skill) {
    auto cast = std::make_shared<CastState>();
    cast->sender = sender;
    cast->skill = skill;
    return cast;
}

void Battle::Cast(int sender, const Ref<DBSkill>& skill) {
    Fighter* f = Get(sender);
    if (!f || !skill) return;
    auto cast = MakeCast(sender, skill);
    cast->targets = FindTargets(*f, *skill);
    CloseTarget(cast);
}

void Battle::FightStep(Fighter& f) {
    // A fighter that runs, strikes or reels is not standing and starts nothing new, so casts of
    // this kind do not overlap.
    if (f.figure.action != kIdle || !f.hero->roleData || f.hero->roleData->skillList.empty()) return;
    const double interval = AttackInterval(f);
    // The first attack does not wait, since attacked is still unset.
    if (f.attacked && interval > now_ - f.lastAttTime) return;
    const auto& list = f.hero->roleData->skillList;
    Ref<DBSkill> chosen;
    // Silence holds back rage skills only; the rage stays and the normal attack below goes on.
    if (!f.ExistsBuff(BuffKind::沉默) && f.power >= 100) {
        std::vector<Ref<DBSkill>> rage;
        for (const Ref<DBSkill>& s : list)
            if (s && s->type == static_cast<int>(SkillType::技能)) rage.push_back(s);
        chosen = Pick(rng_, rage);
    }
    if (chosen) {
        // A rage skill with nobody to aim at (a revival while no friend has fallen) would end
        // without a cast and keep the rage full, so the fighter would stand idle from then on. It
        // waits for a target instead, and the fighter attacks as usual meanwhile.
        auto cast = MakeCast(f.uid, chosen);
        cast->targets = FindTargets(f, *chosen);
        if (!cast->targets.empty() && cast->targets.front() != 0 && Get(cast->targets.front())) {
            // The interval counts from the decision and not from the blow, so the run to the
            // target is part of it.
            f.lastAttTime = now_;
            f.attacked = true;
            CloseTarget(cast);
            return;
        }
        chosen = nullptr;
    }
    for (const Ref<DBSkill>& s : list)
        if (s && s->tigger == static_cast<int>(SkillTigger::攻速CD)) {
            chosen = s;
            break;
        }
    if (!chosen) return;
    // Set before the cast, even if that finds nobody: the next try then comes one interval later
    // and not in the next frame.
    f.lastAttTime = now_;
    f.attacked = true;
    Cast(f.uid, chosen);
}

void Battle::CloseTarget(const std::shared_ptr<CastState>& cast) {
    Fighter* caster = Get(cast->sender);
    if (!caster || cast->targets.empty() || cast->targets.front() == 0) return;
    const int tid = cast->targets.front();
    Fighter* t = Get(tid);
    if (!t) return;
    const DBSkill& skill = *cast->skill;
    const float d = Dist(caster->pos, t->pos);
    // Passive skills, and skills aimed at the caster, do not turn it round.
    if (t != caster && skill.type != static_cast<int>(SkillType::被动))
        SetLeft(caster->uid, caster->pos.x > t->pos.x);
    const float reach = caster->hero->roleData ? caster->hero->roleData->attLength : 0;
    if (d <= reach) {
        UseSkill(cast);
        return;
    }
    // A bound fighter still strikes within its reach but cannot run, so a cast at a farther target
    // ends here.
    if (caster->ExistsBuff(BuffKind::束缚)) return;
    const int cid = caster->uid;
    // The fighter runs straight at the target and strikes as soon as it is within reach, unless
    // another stands or is headed where that way ends: fighters closing in on one target would
    // then stop on one spot, so it goes to a spot of its own beside the target instead.
    std::vector<glm::vec2> taken;
    // For a running fighter the place it is headed for counts and not where it is now, so two that
    // set out one after the other do not choose one spot.
    for (int other : roles_) {
        if (other == cid || other == tid) continue;
        const Fighter* o = Get(other);
        if (!o) continue;
        auto m = motions_.find(other);
        taken.push_back(m != motions_.end() && m->second.active ? m->second.end : o->pos);
    }
    const glm::vec2 aim = t->pos;
    const FightField field = FieldOf(setup_.halfScreenWidth, setup_.cameraX);
    const glm::vec2 way = caster->pos - aim;
    // The point on the straight way at which the target comes within reach: from x -3.5 towards
    // 3.5 with a reach of 2 it is 1.5. The lower limit avoids dividing by zero when both stand on
    // one spot.
    const glm::vec2 stop = aim + way * (reach / std::max(glm::length(way), 1e-6f));
    const bool straight = SpotFree(stop, taken, field);
    // A straight run aims at the target itself, and the update below ends it on coming within
    // reach. Otherwise the spot beside the target is the goal.
    const glm::vec2 spot = straight ? aim : ApproachSpot(caster->pos, aim, reach, taken, field);
    // Leaving the idle action also keeps FightStep from starting another cast during the run.
    Play(cid, kRun, true);
    MoveUniform(
        cid, spot, caster->moveSpeed,
        [this, cast, cid] {
            Play(cid, kIdle, true);
            UseSkill(cast);
        },
        [this, cast, cid, tid, reach, aim, straight]() -> bool {
            Fighter* me = Get(cid);
            Fighter* target = Get(tid);
            if (!me || !target || !(me->lessHp > 0)) return true;
            // A target that stays put is struck from the spot; one that moves, as soon as it is
            // within reach.
            constexpr float kMoved = 0.2f;
            if ((straight || Dist(target->pos, aim) > kMoved) && Dist(me->pos, target->pos) <= reach) {
                Play(cid, kIdle, true);
                UseSkill(cast);
                return true;
            }
            return false;
        });
    // MoveUniform has set the end to the goal of the run, so this must follow it. A straight run
    // stops at the reach point, and that is what others must see as taken: 1.5 and not 3.5 in the
    // example above.
    if (auto m = motions_.find(cid); m != motions_.end()) m->second.end = straight ? stop : spot;
}

void Battle::UseSkill(const std::shared_ptr<CastState>& cast) {
    Fighter* caster = Get(cast->sender);
    if (!caster) return;
    const DBSkill& skill = *cast->skill;
    const int cid = caster->uid;
    if (!skill.audio.empty()) L().OnSound("fight/" + skill.audio.str());
    // A normal attack earns rage and a rage skill spends all of it; other types leave it alone.
    // This happens on use, before it is known whether the blow lands.
    if (skill.type == static_cast<int>(SkillType::普攻)) {
        caster->power += setup_.attAddPower;
        ShowPowerBar(cid);
    } else if (skill.type == static_cast<int>(SkillType::技能)) {
        caster->power = 0;
        ShowPowerBar(cid);
        if (Fighter* me = Get(cid)) L().OnSkillName(*me, skill.name.str());
    }
    // Returning to idle at the end lets FightStep act again.
    if (!skill.animation.empty())
        Play(cid, skill.animation.str(), false, [this, cid] { Play(cid, kIdle, true); });
    const auto effKind = static_cast<SkillEffectKind>(skill.effKind);
    if (!skill.effFile.empty()) {
        // The delays of effect and damage both count from now, so neither waits for the other.
        // Both timers belong to the caster and go when it is destroyed.
        After(cid, skill.effDelay, [this, cast, effKind] {
            if (!Exists(cast->sender)) return;
            // These two kinds are one picture for the whole cast and get no target; the others
            // appear once for each target.
            if (effKind == SkillEffectKind::全屏显示 || effKind == SkillEffectKind::前方推进) {
                SpawnEffect(cast, 0);
            } else {
                for (int t : cast->targets) SpawnEffect(cast, t);
            }
        });
    }
    // A tracking effect brings its damage along: it is computed on arrival, through the onMoved
    // set in SpawnEffect.
    if (effKind == SkillEffectKind::追踪目标) return;
    After(cid, skill.dealy, [this, cast] { ComputeDamage(cast); });
}

void Battle::ComputeDamage(const std::shared_ptr<CastState>& cast) {
    if (!Exists(cast->sender)) return;
    const DBSkill& skill = *cast->skill;
    const auto kind = static_cast<SkillKind>(skill.kind);
    const int hits = Hits(skill);
    for (int tid : cast->targets) {
        // Looked up for each target, because the buffs given to the one before can set off other
        // skills.
        Fighter* caster = Get(cast->sender);
        Fighter* t = Get(tid);
        if (!caster || !t) continue;
        if (kind == SkillKind::伤害 || kind == SkillKind::恢复) {
            const float base = SkillDamage(*caster->hero, skill);
            // Damage is negative and healing positive from here on, so ShowDamage can add either
            // to the health.
            float amount = kind == SkillKind::伤害 ? -base : base;
            float c = caster->hero->cirt;
            if (const BuffState* b = caster->GetBuff(BuffKind::暴击增加)) c = c + c * b->data->value / 100;
            if (const BuffState* b = caster->GetBuff(BuffKind::暴击降低)) c = c - c * b->data->value / 100;
            const int roll = rng_.Random(100, 0);
            const bool critical = c > static_cast<float>(roll);
            if (critical) {
                // A percentage: 150 turns -360 into -540.
                float k = caster->hero->cirtDamage;
                if (const BuffState* b = caster->GetBuff(BuffKind::暴伤增加))
                    k = k + k * b->data->value / 100;
                if (const BuffState* b = caster->GetBuff(BuffKind::暴伤降低))
                    k = k - k * b->data->value / 100;
                amount = amount * k / 100;
            }
            // Blindness cancels the blow before defence is added. With a defence of zero or more,
            // an attack then still ends at the minimum of -1 below, while healing stays at 0 and
            // is dropped by ShowDamage.
            if (caster->ExistsBuff(BuffKind::失明)) amount = 0;
            if (const BuffState* b = caster->GetBuff(BuffKind::伤害增加))
                amount = amount + amount * b->data->value / 100;
            if (const BuffState* b = caster->GetBuff(BuffKind::伤害降低))
                amount = amount - amount * b->data->value / 100;
            float e = t->hero->def;
            if (const BuffState* b = t->GetBuff(BuffKind::防御增加)) e = e + e * b->data->value / 100;
            if (const BuffState* b = t->GetBuff(BuffKind::防御降低)) e = e - e * b->data->value / 100;
            if (kind == SkillKind::伤害) {
                // Defence is taken off as a plain amount: -360 with 100 leaves -260. If it would
                // swallow the blow, as with -50 and 80, 1 point remains, so an attack does not
                // turn into healing.
                amount = amount + e;
                if (amount >= 0) amount = -1;
            }
            // Divided after the minimum is applied, so -260 over two hits makes -130 each.
            amount = amount / static_cast<float>(hits);
            // The hits follow 0.2 seconds apart and share one critical roll, while ShowDamage
            // rolls for a miss on each. The first one also goes through a timer and lands after
            // the buffs below are given.
            for (int j = 0; j < hits; ++j)
                After(cast->sender, j * 0.2,
                      [this, cast, tid, amount, critical] { ShowDamage(cast, tid, amount, critical); });
        }
        // The amount for this target is already fixed, so a buff given here does not change it.
        // One given to the caster does count for the targets still to come.
        for (const Ref<DBSkillBuff>& b : skill.bufferList) {
            if (!b) continue;
            CreateBuff(cast, b->toSelf == 1 ? cast->sender : tid, b);
        }
    }
}

void Battle::ShowDamage(const std::shared_ptr<CastState>& cast, int tid, float amount, bool cirt) {
    Fighter* caster = Get(cast->sender);
    Fighter* t = Get(tid);
    // A hit may come late: the fight may be over, or the target killed by an earlier hit of the
    // same cast.
    if (fightOver || !caster || !t || amount == 0 || !(t->lessHp > 0)) return;
    const DBSkill& skill = *cast->skill;
    const int roll = rng_.Random(100, 0);
    // Hit 95 against dodge 20 leaves 75: a roll of 80 misses and one of 75 lands. A miss shows a
    // 0, gives no rage and sets off no answer. Healing is rolled the same way.
    if (caster->hero->hit - t->hero->dodge < static_cast<float>(roll)) {
        L().OnNumber(*t, false, 0);
        return;
    }
    if (skill.kind == static_cast<int>(SkillKind::伤害) && caster != t && t->hero->roleData)
        for (const Ref<DBSkill>& s : t->hero->roleData->skillList)
            if (s && s->tigger == static_cast<int>(SkillTigger::受击时)) {
                Cast(tid, s);
                break;
            }
    // The answering skill runs through the battle and its listeners, so both pointers are fetched
    // anew.
    caster = Get(cast->sender);
    t = Get(tid);
    if (!caster || !t) return;
    if (t->mode == RoleMode::富商模式 && t->group == RoleGroup::敌方) L().OnDropItem(*t);
    // In this mode the health stays put, but numbers, bars and rage go on as usual.
    if (t->mode != RoleMode::无敌模式) t->lessHp += amount;
    t->lessHp = std::clamp(t->lessHp, 0.0f, std::max(0.0f, t->hero->hp));
    if (amount < 0) {
        L().OnHeroDamage(amount, *caster);
        ShowHpBar(tid);
        // Drawn into variables one after another, since the order in which call arguments are
        // evaluated is not fixed and a seed must give the same fight each time.
        const float r1 = rng_.RandomFloat(1);
        const float r2 = rng_.RandomFloat(1);
        const float r3 = rng_.RandomFloat(0.3f);
        L().OnSpark(*t, {r1 - 0.5f, r2 + 0.5f}, r3 + 0.2f);
        // Only an idle fighter reels; a run or a strike under way is not broken off by a hit.
        if (t->lessHp > 0 && t->state == RoleState::战斗 && t->figure.action == kIdle)
            ChangeState(tid, RoleState::受击);
        L().OnRedFlash(*t);
        // Divided among the hits, so a skill with several hits gives about as much rage as a
        // single blow.
        t->power += setup_.behitAddPower / Hits(skill);
        ShowPowerBar(tid);
    } else if (amount > 0) {
        ShowHpBar(tid);
    }
    L().OnNumber(*t, cirt, RoundEven(amount));
    // Last, so that the number and the bars are reported before the fighter dies.
    if (!(t->lessHp > 0)) ChangeState(tid, RoleState::死亡);
}

void Battle::CreateBuff(const std::shared_ptr<CastState>& cast, int tid, const Ref<DBSkillBuff>& b) {
    const int roll = rng_.Random(10000, 0);
    // The rate is a percentage compared in hundredths: 25 becomes 2500, so fractions of a percent
    // still count.
    if (b->rate * 100 < static_cast<float>(roll)) return;
    Fighter* caster = Get(cast->sender);
    Fighter* t = Get(tid);
    if (!caster || !t) return;
    // A buff from the other side sets off one kind of answer and one from the same side another.
    // The answer is cast before the buff is applied, but its damage and buffs come through later
    // timers, so two fighters answering each other do not recurse here.
    const bool sameSide = caster->group == t->group;
    if (!sameSide) {
        if (const DBSkill* s = t->FirstSkill(SkillTigger::受debuff时)) {
            // FirstSkill gives a bare pointer, while Cast needs the shared one, so the list is
            // searched for it.
            for (const Ref<DBSkill>& r : t->hero->roleData->skillList)
                if (r.get() == s) Cast(tid, r);
        }
    } else if (const DBSkill* s = t->FirstSkill(SkillTigger::受buff时)) {
        for (const Ref<DBSkill>& r : t->hero->roleData->skillList)
            if (r.get() == s) Cast(tid, r);
    }
    caster = Get(cast->sender);
    t = Get(tid);
    if (!caster || !t) return;
    const auto kind = static_cast<BuffKind>(b->kind);
    const DBSkill& skill = *cast->skill;
    if (kind == BuffKind::增加怒气) {
        const std::optional<int> level = SkillLevel(*caster->hero, skill);
        // A skill that cannot be found with its level changes no rage; the log names the skill,
        // the hero's levels and the role's skill ids.
        if (!level) {
            const DBRole* role = caster->hero->roleData.get();
            L().OnLog("增加怒气: 找不到技能等级");
            L().OnLog(fmt::format("技能 {} 不在施放者的技能表中", skill.id));
            L().OnLog(fmt::format("{}/{}/{}", role ? role->name.str() : "", caster->hero->skillLevels.str(),
                                  role ? role->skillIds.str() : ""));
            return;
        }
        t->power = std::clamp(caster->power, 0, 100);
        ShowPowerBar(tid);
        caster->power = 0;
        ShowPowerBar(caster->uid);
        return;
    }
    if (kind == BuffKind::减少怒气) {
        const float p = SkillDamagePercent(skill.att, SkillLevel(*caster->hero, skill).value_or(1));
        // The growth over the base counts as a percentage of the base: att 50 grown to 60 takes 50
        // + 50 * 10 / 100 = 55, so 80 rage drops to 25. The change is made at once and leaves no
        // buff behind.
        const float r = p > skill.att ? skill.att + skill.att * (p - skill.att) / 100 : skill.att;
        t->power = std::clamp(t->power - RoundEven(r), 0, 100);
        ShowPowerBar(tid);
        return;
    }
    if (kind == BuffKind::击倒) {
        // The state comes first because entering it plays the idle action; the other way round the
        // fighter would stand up at once. Step lets it fight again when the buff is gone.
        ChangeState(tid, RoleState::限制行动);
        Play(tid, kDie, false);
    }
    t = Get(tid);
    if (!t) return;
    bool refreshed = false;
    // The same buff again only restarts its end. It keeps its first sender and skill, and its
    // one-second tick runs on undisturbed.
    for (BuffState& have : t->buffs)
        if (have.data && have.data->id == b->id) {
            StartBuffTimer(*t, have);
            refreshed = true;
            break;
        }
    if (!refreshed) InitBuff(cast, tid, b);
    if (kind == BuffKind::冰冻) {
        ChangeState(tid, RoleState::限制行动);
    } else if (kind == BuffKind::眩晕) {
        ChangeState(tid, RoleState::限制行动);
        Play(tid, kVertigo, true);
    }
}

// ----- Buffs -----------------------------------------------------------------------------------

void Battle::InitBuff(const std::shared_ptr<CastState>& cast, int tid, const Ref<DBSkillBuff>& data) {
    Fighter* sender = Get(cast->sender);
    Fighter* t = Get(tid);
    if (!sender || !t) return;
    BuffState buff;
    buff.uid = ++nextId_;
    buff.data = data;
    buff.sender = cast->sender;
    buff.target = tid;
    buff.skill = cast->skill;
    buff.hasEffect = !data->file.empty();
    t->buffs.push_back(buff);
    BuffState& kept = t->buffs.back();
    L().OnBuffAdded(*t, kept);
    const auto kind = static_cast<BuffKind>(data->kind);
    if (buff.hasEffect) {
        if (kind == BuffKind::眩晕) {
            Play(tid, kVertigo, true);
        } else if (kind == BuffKind::冰冻) {
            if (Fighter* me = Get(tid)) {
                me->figure.stopped = true;
                L().OnStop(*me);
            }
        }
    }
    t = Get(tid);
    if (!t) return;
    // Found again by uid, since the listener and the calls above may have changed the list.
    for (BuffState& have : t->buffs)
        if (have.uid == buff.uid) StartBuffTimer(*t, have);
    const std::uint64_t buffUid = buff.uid;
    // Ticks once a second, the first time one second from now. It belongs to the buff, so FreeBuff
    // stops it. The end timer was made before it, so when both fall on one moment the buff ends
    // without that tick.
    timers_.push_back(
        Timer{++nextId_, now_ + 1.0, buffUid, [this, buffUid, tid] { CheckDot(buffUid, tid); }, 1.0});
}

void Battle::StartBuffTimer(Fighter& bearer, BuffState& buff) {
    // Without this the earlier end would still come and cut a renewed buff short.
    if (buff.expiry) CancelTimer(buff.expiry);
    const std::uint64_t buffUid = buff.uid;
    const int tid = bearer.uid;
    buff.expiry = ++nextId_;
    timers_.push_back(Timer{buff.expiry, now_ + std::max(0.0f, buff.data->time), buffUid,
                            [this, tid, buffUid] { FreeBuff(tid, buffUid); }, 0});
}

void Battle::CheckDot(std::uint64_t buffUid, int tid) {
    Fighter* t = Get(tid);
    if (!t) return;
    const BuffState* buff = nullptr;
    for (const BuffState& b : t->buffs)
        if (b.uid == buffUid) buff = &b;
    if (!buff) return;
    const Fighter* sender = Get(buff->sender);
    // Once the sender has been destroyed the buff stays until its time is up but does nothing
    // more.
    if (!sender) return;
    // A share of the plain skill damage: 360 with a value of 20 makes 72 a tick. Criticals,
    // defence and dodge play no part.
    const float a = SkillDamage(*sender->hero, *buff->skill) * buff->data->value / 100;
    const auto kind = static_cast<BuffKind>(buff->data->kind);
    const int senderUid = buff->sender;
    if (kind == BuffKind::燃烧 || kind == BuffKind::中毒)
        BuffDamage(tid, senderUid, -a);
    else if (kind == BuffKind::持续恢复)
        BuffDamage(tid, senderUid, a);
}

void Battle::BuffDamage(int tid, int senderUid, float damage) {
    Fighter* t = Get(tid);
    // Unlike ShowDamage this rolls for no miss, gives the target no rage and causes no hit
    // reaction.
    if (fightOver || !t || damage == 0 || !(t->lessHp > 0)) return;
    if (t->mode != RoleMode::无敌模式) t->lessHp += damage;
    t->lessHp = std::clamp(t->lessHp, 0.0f, std::max(0.0f, t->hero->hp));
    if (damage < 0)
        if (const Fighter* sender = Get(senderUid)) L().OnHeroDamage(damage, *sender);
    ShowHpBar(tid);
    t = Get(tid);
    if (!t) return;
    if (damage < 0) L().OnRedFlash(*t);
    L().OnNumber(*t, false, RoundEven(damage));
    if (!(t->lessHp > 0)) ChangeState(tid, RoleState::死亡);
}

void Battle::FreeBuff(int tid, std::uint64_t buffUid) {
    // Searched directly and not through Get, which would hide a fighter already marked as
    // destroyed.
    Fighter* t = nullptr;
    for (auto& f : fighters_)
        if (f->uid == tid) t = f.get();
    if (!t) return;
    auto it = std::find_if(t->buffs.begin(), t->buffs.end(),
                           [buffUid](const BuffState& b) { return b.uid == buffUid; });
    if (it == t->buffs.end()) return;
    // The listener needs the buff after it has been erased, so it gets a copy.
    const BuffState gone = *it;
    t->buffs.erase(it);
    CancelTimers(buffUid);
    L().OnBuffRemoved(*t, gone);
}

// ----- Effects ---------------------------------------------------------------------------------

void Battle::SpawnEffect(const std::shared_ptr<CastState>& cast, int tid) {
    const Fighter* caster = Get(cast->sender);
    if (!caster) return;
    const DBSkill& skill = *cast->skill;
    const auto kind = static_cast<SkillEffectKind>(skill.effKind);
    // Target 0 means that the effect belongs to no single fighter. One meant for a fighter that
    // has gone is not shown.
    if (tid != 0 && !Get(tid) && kind != SkillEffectKind::无) return;
    Effect e;
    e.uid = ++nextId_;
    e.kind = kind;
    e.sender = cast->sender;
    e.target = tid;
    e.skill = cast->skill;
    e.facingLeft = caster->facingLeft;
    // These two kinds set out from the caster, with the x offset turned round for a mirrored one;
    // the others take the skill's offsets as they are.
    if (kind == SkillEffectKind::前方推进 || kind == SkillEffectKind::追踪目标) {
        e.pos = {caster->Mirrored() ? caster->pos.x - skill.effX : caster->pos.x + skill.effX,
                 caster->pos.y + skill.effY};
    } else {
        e.pos = {skill.effX, skill.effY};
    }
    e.figure.folder = "skills";
    e.figure.file = skill.effFile.str();
    if (kind == SkillEffectKind::追踪目标) e.onMoved = [this, cast] { ComputeDamage(cast); };
    // Looping effects are removed by where they get to, the others when their figure is done. A
    // figure without the action is done at once and goes in the next StepEffects.
    const bool loops = kind == SkillEffectKind::前方推进 || kind == SkillEffectKind::追踪目标;
    const std::uint64_t uid = e.uid;
    effects_.push_back(std::move(e));
    Effect& kept = effects_.back();
    PlayFigure(kept.figure, kSkill, loops, nullptr, nullptr);
    if (!loops) {
        // The figure completes in StepEffects, where the effect is freed.
    }
    L().OnEffectAdded(effects_.back());
    (void)uid;
}

void Battle::FreeEffect(std::uint64_t uid, float fade) {
    for (Effect& e : effects_)
        if (e.uid == uid && !e.gone) {
            // Marked only: StepEffects erases the entries after its loop, so indexes and
            // references there stay valid.
            e.gone = true;
            L().OnEffectRemoved(e, fade);
            return;
        }
}

void Battle::StepEffects(float dt, float unscaledDt) {
    // Effects added during the loop wait for the next frame. The second test ends the loop if a
    // callback empties the list.
    const std::size_t count = effects_.size();
    for (std::size_t i = 0; i < count && i < effects_.size(); ++i) {
        if (effects_[i].gone) continue;
        const std::uint64_t uid = effects_[i].uid;
        const Fighter* caster = Get(effects_[i].sender);
        if (!caster) {
            FreeEffect(uid, 0.3f);
            continue;
        }
        const SkillEffectKind kind = effects_[i].kind;
        if (kind == SkillEffectKind::目标显示 && !Get(effects_[i].target)) {
            FreeEffect(uid, 0);
            continue;
        }
        if (kind == SkillEffectKind::前方推进) {
            Effect& e = effects_[i];
            // Uses the unscaled time, so these effects keep their speed when the battle runs
            // faster; tracking ones below follow the battle's time.
            const float step = e.skill->effSpeed * 60.0f * unscaledDt;
            e.pos.x += caster->Mirrored() ? step : -step;
            L().OnEffectMoved(e);
            // Measured from the centre of the screen, so it flies to either edge.
            const float fromCentre = e.pos.x - setup_.cameraX;
            // With a half width of 6.4 the effect goes once it is more than 8.4 from the camera,
            // well out of view.
            const float edge = setup_.halfScreenWidth + 2.0f;
            if (fromCentre > edge || fromCentre < -edge) FreeEffect(uid, 0.3f);
            continue;
        }
        if (kind == SkillEffectKind::追踪目标) {
            const Fighter* target = Get(effects_[i].target);
            if (!target) {
                FreeEffect(uid, 0.3f);
                continue;
            }
            Effect& e = effects_[i];
            const glm::vec2 aim = target->pos + glm::vec2(0, e.skill->effY);
            const float step = e.skill->effSpeed * 60.0f * dt;
            const glm::vec2 gap = aim - e.pos;
            const float left = glm::length(gap);
            if (left <= step || left <= 1e-4f) {
                e.pos = aim;
                L().OnEffectMoved(e);
                if (!e.arrived) {
                    e.arrived = true;
                    // Copied and the effect freed before the call, since the damage may change
                    // effects_ and leave e dangling.
                    std::function<void()> onMoved = e.onMoved;
                    FreeEffect(uid, 0.1f);
                    if (onMoved) onMoved();
                }
            } else {
                e.pos += gap / left * step;
                L().OnEffectMoved(e);
            }
            continue;
        }
        Effect& e = effects_[i];
        AdvanceFigure(e.figure, dt);
        if (e.figure.done) FreeEffect(uid, 0.3f);
    }
    std::erase_if(effects_, [](const Effect& e) { return e.gone; });
}

// ----- Frame -----------------------------------------------------------------------------------

void Battle::Step(float dt, float unscaledDt) {
    // A paused battle stands still altogether, including the effects that move by unscaled time.
    if (timeScale <= 0 || dt <= 0) return;
    now_ += dt;
    // A list of uids fixed at the start: fighters added during the frame act from the next one,
    // and those destroyed meanwhile are skipped by Get.
    std::vector<int> order;
    for (const auto& f : fighters_)
        if (!f->destroyed) order.push_back(f->uid);
    for (int uid : order) {
        Fighter* f = Get(uid);
        if (!f) continue;
        if (f->state == RoleState::限制行动) {
            // Nothing else needs to lift the restriction when a buff ends: it goes in the first
            // frame in which none of these three is left.
            if (!f->ExistsBuff(BuffKind::眩晕) && !f->ExistsBuff(BuffKind::冰冻) &&
                !f->ExistsBuff(BuffKind::击倒))
                ChangeState(uid, RoleState::战斗);
        } else if (f->state == RoleState::战斗) {
            FightStep(*f);
        } else if (f->state == RoleState::受击) {
            // A cast that replaced the hit reaction ends on "loading"; the fighter fights on.
            if (f->figure.action == kIdle && !fightOver) ChangeState(uid, RoleState::战斗);
        }
    }
    // A loop of its own, so figures move on only after the whole list has acted.
    for (int uid : order)
        if (Fighter* f = Get(uid)) AdvanceFigure(f->figure, dt);
    RunTimers();
    StepMotions(dt);
    StepEffects(dt, unscaledDt);
    // The one place during a frame where fighters are deleted, so a pointer to one destroyed
    // earlier in the frame still points to a live object.
    std::erase_if(fighters_, [](const std::unique_ptr<Fighter>& f) { return f->destroyed; });
}

void Battle::Clear() {
    // Ends the battle silently: no listener is told, and pending callbacks are dropped without
    // being called.
    for (auto& f : fighters_) f->destroyed = true;
    timers_.clear();
    motions_.clear();
    effects_.clear();
    roles_.clear();
    fighters_.clear();
}

}  // namespace scripts::battle
