// The fight rules without nodes, on hand-built records: damage, healing, misses and criticals as
// tables of hand-computed cases, target choice, buffs, rage and the fight step, the mends of the
// death and hit reaction, the flying and homing effects, and seeded fights between random
// line-ups that always end and leave nothing behind.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "battle/rules/Battle.h"
#include "battle/rules/FieldSpots.h"
#include "battle/rules/SampleFight.h"

namespace scripts::battle {
namespace {

// Drives the fight rules without any figures on screen and compares the outcome with numbers
// worked out by hand. Helpers make heroes, skills and buffs with neutral values, a Battle takes
// them and is stepped at 60 frames a second, and a Heard listener keeps what the battle reports.
// In its number list damage is negative, healing positive and a miss 0. Every random roll comes
// from the battle's seed, so a test repeats exactly. The last part runs whole fights between
// sample line-ups and checks that they end and leave nothing behind.
struct Heard : BattleListener {
    struct Number {
        int target;
        bool cirt;
        int value;
    };
    std::vector<Number> numbers;
    std::vector<std::pair<float, int>> damage;  // amount, dealer
    std::vector<int> deaths, destroyed, drops;
    std::vector<std::string> log;
    int effectsAdded = 0, effectsRemoved = 0;
    void OnNumber(const Fighter& t, bool cirt, int n) override { numbers.push_back({t.uid, cirt, n}); }
    void OnHeroDamage(float d, const Fighter& dealer) override { damage.emplace_back(d, dealer.uid); }
    void OnRoleDie(const Fighter& f) override { deaths.push_back(f.uid); }
    void OnDestroyed(const Fighter& f) override { destroyed.push_back(f.uid); }
    void OnDropItem(const Fighter& f) override { drops.push_back(f.uid); }
    void OnEffectAdded(const Effect&) override { ++effectsAdded; }
    void OnEffectRemoved(const Effect&, float) override { ++effectsRemoved; }
    void OnLog(const std::string& line) override { log.push_back(line); }
};

// Makes a skill with a number of its own, whose att is a percentage of the caster's attack. The
// trigger is left at its default, so a test that wants the fighter to use the skill unasked sets
// it.
Ref<DBSkill> MakeSkill(SkillKind kind, float att, int multi = 1, SkillTarget target = SkillTarget::最近敌方) {
    auto s = std::make_shared<DBSkill>();
    static int next = 100;
    s->id = ++next;
    s->kind = static_cast<int>(kind);
    s->att = att;
    s->multi = multi;
    s->target = static_cast<int>(target);
    s->type = static_cast<int>(SkillType::被动);  // no rage change unless a case asks
    s->rang = 3;
    return s;
}

// Every hero gets a role record of its own, so a test can change reach or skills without touching
// the others. A hit of 100 against no dodge means that no blow misses, and a critical counts 150
// percent.
Ref<DBUserHero> MakeHero(float att, float def, float hp, int pos = 1) {
    auto role = std::make_shared<DBRole>();
    role->name = "测试";
    role->fileName = "hero1";
    role->attLength = 100;  // in reach of everybody: no walking
    auto h = std::make_shared<DBUserHero>();
    static int next = 0;
    h->id = ++next;
    h->roleData = role;
    h->pos = pos;
    h->att = att;
    h->def = def;
    h->hp = hp;
    h->hit = 100;
    h->cirtDamage = 150;
    return h;
}

Ref<DBSkillBuff> MakeBuff(BuffKind kind, float value, float time = 60, int id = 0) {
    auto b = std::make_shared<DBSkillBuff>();
    // Without an id the buff gets one from its kind. Two buffs of the same kind then count as the
    // same buff, so a test that wants both side by side must pass ids.
    b->id = id ? id : 1000 + static_cast<int>(kind);
    b->kind = static_cast<std::int64_t>(kind);
    b->value = value;
    b->time = time;
    // At a rate of 100 the buff lands on every roll.
    b->rate = 100;
    return b;
}

class RulesTest : public ::testing::Test {
protected:
    // Must stay above the battle, which is built from it; members are initialised in the order
    // they are declared.
    FightSetup setup{.attAddPower = 10, .behitAddPower = 20, .heroBaseSpeed = 2, .heroSkillLevelAddRate = 10};
    Battle battle{setup, 7};
    Heard heard;

    void SetUp() override { battle.SetListener(&heard); }
    // Puts a fighter straight into the waiting state at a chosen spot, skipping the one-second run
    // to its slot. In spite of its name, lessHp is the hit points the fighter has left, and the
    // tests read it that way.
    int Add(const Ref<DBUserHero>& h, RoleGroup g, glm::vec2 at, RoleMode mode = RoleMode::正常模式) {
        const int uid = battle.CreateRole(h, g, mode);
        battle.SetPosition(uid, at);
        battle.ChangeState(uid, RoleState::等待);
        battle.Get(uid)->lessHp = h->hp;
        return uid;
    }
    void Run(double seconds) {
        // Rounds to whole frames, so 1.05 seconds are 63 steps. Plain truncation could lose a
        // frame where the product falls just under a whole number.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            battle.Step(1.0f / 60, 1.0f / 60);
    }
    // The fighter named second is the buff's caster. The skill's 100 percent of that caster's
    // attack is the base on which a buff's percentage works.
    void Buff(int on, int from, const Ref<DBSkillBuff>& b) {
        battle.CreateBuff(battle.MakeCast(from, MakeSkill(SkillKind::增益, 100)), on, b);
    }
};

// ----- Damage, heal, crit ----------------------------------------------------------------------

struct DamageCase {
    const char* name;
    float att, skillAtt;
    const char* levels;  // the caster's skillLevels
    float def;
    int multi;
    float cirt;
    // Percentages that change a blow. All of them are cast by the attacker, those on the target
    // too.
    std::vector<std::pair<BuffKind, float>> casterBuffs, targetBuffs;
    std::vector<int> shown;  // the numbers of the hits, in order
    float hpLost;
    bool critical;
};

TEST_F(RulesTest, DamageFollowsTheHandComputedTable) {
    // The order of the steps shows in the numbers. Level, critical and damage buffs change the
    // blow before defence is taken off: 500 x 1.5 - 120 = 630, not 380 x 1.5. A 50 percent rise in
    // critical damage multiplies the 150 percent to 225, so 1125 - 120 = 1005. Defence buffs
    // change the 120 itself, to 60 or 180. A total below 1 is lifted to 1 before it is shared
    // among the hits.
    const std::vector<DamageCase> cases = {
        {"plain: 500 less defence 120", 500, 100, "1", 120, 1, 0, {}, {}, {-380}, 380, false},
        {"two hits share it, 0.2 s apart", 500, 100, "1", 120, 2, 0, {}, {}, {-190, -190}, 380, false},
        {"defence above the blow still costs 1, shown as misses",
         500,
         100,
         "1",
         600,
         2,
         0,
         {},
         {},
         {0, 0},
         1,
         false},
        {"skill level 3 adds 2 x 10 percent", 500, 100, "3", 120, 1, 0, {}, {}, {-480}, 480, false},
        {"critical at 150 percent", 500, 100, "1", 120, 1, 100, {}, {}, {-630}, 630, true},
        {"critical damage up 50",
         500,
         100,
         "1",
         120,
         1,
         100,
         {{BuffKind::暴伤增加, 50}},
         {},
         {-1005},
         1005,
         true},
        {"critical chance down 100 never crits",
         500,
         100,
         "1",
         120,
         1,
         100,
         {{BuffKind::暴击降低, 100}},
         {},
         {-380},
         380,
         false},
        {"damage up 50", 500, 100, "1", 120, 1, 0, {{BuffKind::伤害增加, 50}}, {}, {-630}, 630, false},
        {"damage down 50", 500, 100, "1", 120, 1, 0, {{BuffKind::伤害降低, 50}}, {}, {-130}, 130, false},
        {"target defence down 50",
         500,
         100,
         "1",
         120,
         1,
         0,
         {},
         {{BuffKind::防御降低, 50}},
         {-440},
         440,
         false},
        {"target defence up 50",
         500,
         100,
         "1",
         120,
         1,
         0,
         {},
         {{BuffKind::防御增加, 50}},
         {-320},
         320,
         false},
        {"a blind caster deals exactly 1",
         500,
         100,
         "1",
         120,
         1,
         100,
         {{BuffKind::失明, 0}},
         {},
         {-1},
         1,
         true},
    };
    for (const DamageCase& c : cases) {
        // A fresh battle for each row keeps the rolls and buffs of one case out of the next.
        Battle b{setup, 3};
        Heard h;
        b.SetListener(&h);
        auto casterHero = MakeHero(c.att, 0, 5000);
        casterHero->cirt = c.cirt;
        auto skill = MakeSkill(SkillKind::伤害, c.skillAtt, c.multi);
        // The skill stands in the role's list so that the level text has something to refer to;
        // level 3 then adds two steps of the setup's 10 percent.
        casterHero->roleData->skillList = {skill};
        casterHero->skillLevels = c.levels;
        const int caster = b.CreateRole(casterHero, RoleGroup::友方, RoleMode::正常模式);
        // 5000 hit points are more than the largest blow of 1005, so the target lives and its loss
        // can be read.
        const int target = b.CreateRole(MakeHero(100, c.def, 5000), RoleGroup::敌方, RoleMode::正常模式);
        b.SetPosition(caster, {-1, 0});
        b.SetPosition(target, {1, 0});
        for (auto [k, v] : c.casterBuffs)
            b.CreateBuff(b.MakeCast(caster, MakeSkill(SkillKind::增益, 1)), caster, MakeBuff(k, v));
        for (auto [k, v] : c.targetBuffs)
            b.CreateBuff(b.MakeCast(caster, MakeSkill(SkillKind::增益, 1)), target, MakeBuff(k, v));
        // The blow is cast by hand and nobody is started, so no attack of their own adds to the
        // list.
        b.Cast(caster, skill);
        for (int i = 0; i < 60; ++i) b.Step(1.0f / 60, 1.0f / 60);
        std::vector<int> shown;
        for (const auto& n : h.numbers)
            if (n.target == target) {
                shown.push_back(n.value);
                EXPECT_EQ(n.cirt, c.critical) << c.name;
            }
        EXPECT_EQ(shown, c.shown) << c.name;
        // Hit points are compared apart from the numbers shown: two hits of 0.5 each show as 0 and
        // still cost 1.
        EXPECT_FLOAT_EQ(5000 - b.Get(target)->lessHp, c.hpLost) << c.name;
    }
}

TEST_F(RulesTest, HealsIgnoreDefenceCapAtFullAndBlindHealsDoNothing) {
    struct Case {
        const char* name;
        float startHp;
        bool blind;
        float endHp;
        std::vector<int> shown;
    } cases[] = {
        {"500 heals 500 through 300 defence", 200, false, 700, {500}},
        {"capped at full hit points, number still shown", 900, false, 1000, {500}},
        {"blind: nothing at all", 200, true, 200, {}},
    };
    for (const Case& c : cases) {
        Battle b{setup, 5};
        Heard h;
        b.SetListener(&h);
        auto healerHero = MakeHero(500, 0, 1000);
        // The target kind seeks the friend with the fewest hit points. The healer is at its full
        // 1000, so the hurt one is chosen in all three cases.
        auto heal = MakeSkill(SkillKind::恢复, 100, 1, SkillTarget::血最少友方);
        const int healer = b.CreateRole(healerHero, RoleGroup::友方, RoleMode::正常模式);
        const int hurt = b.CreateRole(MakeHero(1, 300, 1000, 2), RoleGroup::友方, RoleMode::正常模式);
        b.Get(hurt)->lessHp = c.startHp;
        if (c.blind) b.CreateBuff(b.MakeCast(healer, heal), healer, MakeBuff(BuffKind::失明, 0));
        b.Cast(healer, heal);
        for (int i = 0; i < 30; ++i) b.Step(1.0f / 60, 1.0f / 60);
        std::vector<int> shown;
        for (const auto& n : h.numbers) shown.push_back(n.value);
        // The number shows the whole heal even when only 100 of the 500 fit under the maximum.
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_FLOAT_EQ(b.Get(hurt)->lessHp, c.endHp) << c.name;
        EXPECT_TRUE(h.damage.empty()) << c.name << ": heals are not tallied";
    }
}

TEST_F(RulesTest, MissesFollowHitLessDodge) {
    struct Case {
        float hit, dodge;
        int casts;
        int expectMisses;  // -1: some but not all
    } cases[] = {{100, 0, 40, 0}, {50, 60, 40, 40}, {0, 0, 400, -1}};
    for (const Case& c : cases) {
        Battle b{setup, 11};
        Heard h;
        b.SetListener(&h);
        // Hit points far above 400 blows of 500 keep both sides alive for the whole run.
        auto hero = MakeHero(500, 0, 1e9f);
        hero->hit = c.hit;
        auto skill = MakeSkill(SkillKind::伤害, 100);
        const int a = b.CreateRole(hero, RoleGroup::友方, RoleMode::正常模式);
        auto targetHero = MakeHero(1, 0, 1e9f);
        targetHero->dodge = c.dodge;
        const int t = b.CreateRole(targetHero, RoleGroup::敌方, RoleMode::正常模式);
        for (int i = 0; i < c.casts; ++i) {
            b.Cast(a, skill);
            b.Step(1.0f / 60, 1.0f / 60);
        }
        b.Step(1.0f / 60, 1.0f / 60);
        int misses = 0;
        for (const auto& n : h.numbers) misses += n.target == t && n.value == 0;
        // A miss is reported as a number as well, so there is exactly one entry per cast.
        ASSERT_EQ(h.numbers.size(), static_cast<std::size_t>(c.casts));
        if (c.expectMisses >= 0) {
            EXPECT_EQ(misses, c.expectMisses) << c.hit << "/" << c.dodge;
        } else {
            // hit - dodge = 0 lands only on a roll of 0: about one in a hundred.
            EXPECT_GT(misses, c.casts * 9 / 10);
            EXPECT_LT(misses, c.casts);
        }
    }
}

TEST_F(RulesTest, CriticalChanceZeroNeverAndHundredAlways) {
    for (float cirt : {0.0f, 100.0f}) {
        Battle b{setup, 13};
        Heard h;
        b.SetListener(&h);
        auto hero = MakeHero(500, 0, 1e9f);
        hero->cirt = cirt;
        auto skill = MakeSkill(SkillKind::伤害, 100);
        const int a = b.CreateRole(hero, RoleGroup::友方, RoleMode::正常模式);
        b.CreateRole(MakeHero(1, 0, 1e9f), RoleGroup::敌方, RoleMode::正常模式);
        for (int i = 0; i < 50; ++i) {
            b.Cast(a, skill);
            b.Step(1.0f / 60, 1.0f / 60);
        }
        // The ends of the range must hold for every blow, so both chances are checked without any
        // tolerance.
        for (const auto& n : h.numbers) EXPECT_EQ(n.cirt, cirt == 100) << cirt;
    }
}

TEST_F(RulesTest, InvincibleTakesNumbersAndRageButKeepsHitPoints) {
    const int a = Add(MakeHero(500, 0, 1000), RoleGroup::友方, {-1, 0});
    const int t = Add(MakeHero(1, 0, 1000), RoleGroup::敌方, {1, 0}, RoleMode::无敌模式);
    battle.Cast(a, MakeSkill(SkillKind::伤害, 100, 2));
    Run(1);
    EXPECT_FLOAT_EQ(battle.Get(t)->lessHp, 1000);
    // The fighter began with 50 rage. The 20 for being hit is shared over the two hits of the
    // blow, so the same blow gives the same rage however many hits it has.
    EXPECT_EQ(battle.Get(t)->power, 50 + 10 + 10);  // 20 / 2 per hit
    EXPECT_EQ(heard.damage.size(), 2u);
    EXPECT_EQ(heard.numbers.size(), 2u);
}

TEST_F(RulesTest, NothingChangesHitPointsOnceTheFightIsOver) {
    const int a = Add(MakeHero(500, 0, 1000), RoleGroup::友方, {-1, 0});
    const int t = Add(MakeHero(1, 0, 1000), RoleGroup::敌方, {1, 0});
    Buff(t, a, MakeBuff(BuffKind::中毒, 10));
    battle.Cast(a, MakeSkill(SkillKind::伤害, 100));
    // Set after the poison and the blow are under way. Both would take hit points in the three
    // seconds that follow, so each must look at the flag when it lands and not when it was cast.
    battle.fightOver = true;
    Run(3);
    EXPECT_FLOAT_EQ(battle.Get(t)->lessHp, 1000);
    EXPECT_TRUE(heard.numbers.empty());
}

TEST_F(RulesTest, MerchantHitsDropAndMissesDoNot) {
    const int a = Add(MakeHero(500, 0, 1000), RoleGroup::友方, {-1, 0});
    const int m = Add(MakeHero(1, 0, 1e9f), RoleGroup::敌方, {1, 0}, RoleMode::富商模式);
    battle.Cast(a, MakeSkill(SkillKind::伤害, 100, 3));
    Run(1);
    // One drop for each of the three landed hits, not one for the whole blow.
    EXPECT_EQ(heard.drops, (std::vector<int>{m, m, m}));
}

// ----- Targets ---------------------------------------------------------------------------------

TEST_F(RulesTest, QueriesBreakTiesByCreationAndCountTheCasterAsFriend) {
    const int me = Add(MakeHero(1, 0, 100), RoleGroup::友方, {0, 0});
    // Three enemies are equally near. Two share one spot and one stands on the other side, so only
    // the order of creation can decide between them.
    const int e1 = Add(MakeHero(1, 0, 100), RoleGroup::敌方, {2, 0});
    const int e2 = Add(MakeHero(1, 0, 100), RoleGroup::敌方, {-2, 0});
    const int e3 = Add(MakeHero(1, 0, 100), RoleGroup::敌方, {2, 0});
    const int far = Add(MakeHero(1, 0, 100), RoleGroup::敌方, {7, 0});
    const int mate = Add(MakeHero(1, 0, 100), RoleGroup::友方, {0, 1});
    const Fighter& f = *battle.Get(me);
    EXPECT_EQ(battle.GetNearEnemy(f)->uid, e1);
    // The caster is at distance 0 from itself, so it is its own nearest friend.
    EXPECT_EQ(battle.GetNearFriend(f)->uid, me);
    std::vector<int> zero;
    // The range is measured round the nearest enemy, not round the caster. With 0 it takes the two
    // on the spot of e1, and with 4 it also reaches e2, exactly 4 away. The one at x = 7 is 5 away
    // and stays out.
    for (const Fighter* x : battle.GetRangEnemys(f, 0)) zero.push_back(x->uid);
    EXPECT_EQ(zero, (std::vector<int>{e1, e3}));
    std::vector<int> wide;
    for (const Fighter* x : battle.GetRangEnemys(f, 4)) wide.push_back(x->uid);
    EXPECT_EQ(wide, (std::vector<int>{e1, e2, e3}));
    battle.Get(mate)->lessHp = 10;
    EXPECT_EQ(battle.GetMinHpFriend(f)->uid, mate);
    EXPECT_TRUE(battle.GetDieFriends(f).empty());
    (void)far;
}

TEST_F(RulesTest, TargetKindsFollowTauntAndConfusion) {
    const int me = Add(MakeHero(1, 0, 100), RoleGroup::友方, {0, 0});
    const int mate = Add(MakeHero(1, 0, 100), RoleGroup::友方, {0, 1});
    const int near = Add(MakeHero(1, 0, 100), RoleGroup::敌方, {1, 0});
    const int taunter = Add(MakeHero(1, 0, 100), RoleGroup::敌方, {5, 0});
    battle.Get(mate)->lessHp = 20;
    // Taunt turns a choice of enemy to the buff's caster, even from a nearer one. Confusion swaps
    // the sides, so a friend skill looks among the enemies and the other way round, but a skill on
    // oneself keeps its target. With nobody fallen, the random choice gives one entry of 0,
    // meaning no fighter, while the choice of all gives an empty list.
    struct Case {
        SkillTarget target;
        std::vector<BuffKind> buffs;
        std::vector<int> expect;
    } cases[] = {
        {SkillTarget::最近敌方, {}, {near}},
        {SkillTarget::最近敌方, {BuffKind::嘲讽}, {taunter}},
        {SkillTarget::随机敌方, {BuffKind::嘲讽}, {taunter}},
        {SkillTarget::自身, {BuffKind::混乱}, {me}},
        {SkillTarget::血最少友方, {}, {mate}},
        {SkillTarget::血最少友方, {BuffKind::混乱}, {near}},
        {SkillTarget::范围内友方, {}, {me, mate}},
        {SkillTarget::范围内友方, {BuffKind::混乱}, {near}},  // range 3 round the nearest enemy
        {SkillTarget::范围内敌方, {BuffKind::混乱}, {me, mate}},
        {SkillTarget::随机阵亡友方, {}, {0}},
        {SkillTarget::全体阵亡友方, {}, {}},
    };
    for (const Case& c : cases) {
        // Taunt or confusion left from the row before would change the next choice.
        battle.ClearBuffers(me);
        for (BuffKind k : c.buffs) Buff(me, taunter, MakeBuff(k, 0));
        auto skill = MakeSkill(SkillKind::伤害, 1, 1, c.target);
        EXPECT_EQ(battle.FindTargets(*battle.Get(me), *skill), c.expect) << static_cast<int>(c.target);
    }
}

// ----- Fight step and rage ---------------------------------------------------------------------

TEST_F(RulesTest, AttackIntervalFollowsSpeedAndTheFirstHasteBuff) {
    auto hero = MakeHero(1, 0, 100);
    const int me = Add(hero, RoleGroup::友方, {0, 0});
    // The base of 2 seconds shrinks by the speed in percent: speed 50 gives 1 second and 100 gives
    // none. A haste buff of 50 does the same, and of two haste buffs only the first counts, so the
    // 90 changes nothing. Slowing by 50 gives 2 x 1.5 = 3.
    struct Case {
        float speed;
        std::vector<std::pair<int, std::pair<BuffKind, float>>> buffs;  // id, kind, value
        double interval;
    } cases[] = {
        {0, {}, 2.0},
        {100, {}, 0.0},
        {50, {}, 1.0},
        {0, {{1, {BuffKind::攻速增加, 50}}}, 1.0},
        {0, {{1, {BuffKind::攻速增加, 50}}, {2, {BuffKind::攻速增加, 90}}}, 1.0},
        {0, {{3, {BuffKind::攻速降低, 50}}}, 3.0},
    };
    for (const Case& c : cases) {
        battle.ClearBuffers(me);
        // The fighter shares this hero record, so a new speed counts without creating the fighter
        // again.
        hero->speed = c.speed;
        for (auto [id, kv] : c.buffs) Buff(me, me, MakeBuff(kv.first, kv.second, 60, id));
        EXPECT_DOUBLE_EQ(battle.AttackInterval(*battle.Get(me)), c.interval) << c.speed;
    }
}

TEST_F(RulesTest, FullRageCastsTheRageSkillUnlessSilenced) {
    for (bool silenced : {false, true}) {
        Battle b{setup, 17};
        auto hero = MakeHero(10, 0, 1000);
        auto attack = MakeSkill(SkillKind::伤害, 10);
        // The types matter here: the helper's passive type would leave the rage as it is, and the
        // test could not tell the two skills apart.
        attack->type = static_cast<int>(SkillType::普攻);
        attack->tigger = static_cast<int>(SkillTigger::攻速CD);
        auto rage = MakeSkill(SkillKind::伤害, 10);
        rage->type = static_cast<int>(SkillType::技能);
        rage->tigger = static_cast<int>(SkillTigger::怒气满时);
        hero->roleData->skillList = {attack, rage};
        const int me = b.CreateRole(hero, RoleGroup::友方, RoleMode::正常模式);
        b.CreateRole(MakeHero(1, 0, 1e9f), RoleGroup::敌方, RoleMode::正常模式);
        // Sets a full bar before the fight starts, so the first step already has to choose between
        // the two skills.
        b.Get(me)->power = 100;
        if (silenced) b.CreateBuff(b.MakeCast(me, attack), me, MakeBuff(BuffKind::沉默, 0));
        b.StartFight(me);
        b.Step(1.0f / 60, 1.0f / 60);
        // The rage skill empties the bar; the normal attack adds 10 to a bar clamped at 100.
        EXPECT_EQ(b.Get(me)->power, silenced ? 100 : 0) << silenced;
    }
}

TEST_F(RulesTest, FightersRunInToTheirSlotsInOneSecond) {
    auto hero = MakeHero(1, 0, 100, 4);
    const int e = battle.CreateRole(hero, RoleGroup::敌方, RoleMode::正常模式);
    // An enemy starts 10 to the right of its slot at 5.3 and covers that in one second.
    EXPECT_EQ(battle.Get(e)->pos, glm::vec2(15.3f, -2.1f));
    EXPECT_EQ(battle.Get(e)->state, RoleState::准备);
    Run(1.05);
    // Compared exactly, because the run must end on the slot itself and not a part of a frame's
    // step short of it or beyond.
    EXPECT_EQ(battle.Get(e)->pos, glm::vec2(5.3f, -2.1f));
    EXPECT_EQ(battle.Get(e)->state, RoleState::等待);
    // A fighter in the lord's mode has no run of its own: the place it is given still holds after
    // the second in which others would have moved.
    const int lord = battle.CreateRole(MakeHero(1, 0, 100, 6), RoleGroup::友方, RoleMode::保卫主公模式);
    battle.SetPosition(lord, {0, -2});
    Run(1.05);
    EXPECT_EQ(battle.Get(lord)->pos, glm::vec2(0, -2));
}

// ----- Where fighters stand -------------------------------------------------------------------

TEST_F(RulesTest, MeleeFightersClosingInOnOneTargetStandApartWithinReach) {
    auto attack = MakeSkill(SkillKind::伤害, 1);
    attack->tigger = static_cast<int>(SkillTigger::攻速CD);
    const int target = Add(MakeHero(1, 0, 1e9f), RoleGroup::敌方, {2, -2.1f});
    std::vector<int> melee;
    for (int i = 0; i < 5; ++i) {
        auto hero = MakeHero(1, 0, 1e9f);
        // Replaces the helper's reach of 100, so that these five really have to walk up to the
        // target.
        hero->roleData->attLength = 1.3f;
        hero->roleData->skillList = {attack};
        melee.push_back(Add(hero, RoleGroup::友方, {-5.3f, -1.0f - 0.55f * static_cast<float>(i)}));
    }
    // The target is not started and has no skill, so it holds its place while the five close in.
    for (int uid : melee) battle.StartFight(uid);
    Run(3);
    const FightField field = FieldOf(setup.halfScreenWidth);
    for (std::size_t i = 0; i < melee.size(); ++i) {
        const glm::vec2 at = battle.Get(melee[i])->pos;
        EXPECT_LE(glm::length(at - battle.Get(target)->pos), 1.3f + 1e-4f) << i;
        // OnField moves a point that lies outside back in, so a point that comes back unchanged
        // was inside.
        EXPECT_EQ(OnField(at, field), at) << i;
        for (std::size_t j = 0; j < i; ++j) {
            const glm::vec2 other = battle.Get(melee[j])->pos;
            // Being clear of each other in one direction is enough: 0.8 across, or 0.4 up or down.
            EXPECT_TRUE(std::abs(at.x - other.x) >= 0.8f || std::abs(at.y - other.y) >= 0.4f)
                << i << " stands on " << j << " at " << at.x << "," << at.y;
        }
    }
    EXPECT_FALSE(heard.numbers.empty());  // they strike from there
}

TEST(FieldSpots, AnApproachTakesTheNearestFreeSpotWithinReachOnTheField) {
    const FightField field = FieldOf(6.4f);
    // With a reach of 1 the level spot lies 0.9 from the target. The spots 0.55 above and below it
    // keep the same distance: the root of 0.81 - 0.3025 is 0.7124. Beside the left edge the spot
    // above, 1.20 away, is nearer than the level one at 1.25. When all are taken, the doubly taken
    // level spot loses to the nearest with one neighbour.
    struct Case {
        const char* name;
        glm::vec2 from, target;
        std::vector<glm::vec2> taken;
        glm::vec2 spot;
    } const cases[] = {
        {"level on its own side", {5, -2}, {0, -2}, {}, {0.9f, -2}},
        {"from the left", {-5, -2}, {0, -2}, {}, {-0.9f, -2}},
        {"level taken: the row nearer its way in", {5, -1.6f}, {0, -2}, {{0.9f, -2}}, {0.7124f, -1.45f}},
        {"its side taken: the far side, the nearer way round",
         {5, -2},
         {0, -2},
         {{0.9f, -2}, {0.75f, -1.45f}, {0.75f, -2.55f}},
         {-0.7124f, -1.45f}},
        {"every spot taken: the least crowded",
         {5, -2},
         {0, -2},
         {{0.9f, -2},
          {0.9f, -2},
          {0.75f, -1.45f},
          {0.75f, -2.55f},
          {-0.9f, -2},
          {-0.75f, -1.45f},
          {-0.75f, -2.55f}},
         {0.7124f, -1.45f}},
        {"a target at the edge, struck from inside", {-6, -2}, {-5.65f, -2}, {}, {-4.9376f, -1.45f}},
        {"a target in the front row: no spot above the field",
         {5, -1},
         {0, -1},
         {{0.9f, -1}},
         {0.7124f, -1.55f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 at = ApproachSpot(c.from, c.target, 1.0f, c.taken, field);
        // The expected places are rounded to four decimals, so a small tolerance is needed.
        EXPECT_NEAR(at.x, c.spot.x, 1e-3f) << c.name;
        EXPECT_NEAR(at.y, c.spot.y, 1e-3f) << c.name;
    }
}

TEST(FieldSpots, TheLordsGuardsStandOnTheFieldApartFromEachOtherAndTheAssassins) {
    const FightField field = FieldOf(6.4f);
    // The six guard places go in first, so the place of guard pos is at index pos - 1. The ten
    // halting places of both sides follow, sixteen in all.
    std::vector<glm::vec2> places;
    for (int pos = 1; pos <= 6; ++pos) {
        const glm::vec2 at = GuardPos(pos, Battle::GetPos(pos, RoleGroup::友方, false), field);
        // The places are checked after any correction to the field, so none may need a further
        // one.
        EXPECT_EQ(OnField(at, field), at) << pos;
        places.push_back(at);
    }
    EXPECT_EQ(places[5], glm::vec2(0, -2));          // the lord in the middle
    EXPECT_EQ(places[0], glm::vec2(-1.5f, -1.55f));  // the front guards two nearer it
    for (int pos = 1; pos <= 5; ++pos)               // where the assassins halt
        for (RoleGroup side : {RoleGroup::友方, RoleGroup::敌方})
            places.push_back(Battle::GetPos(pos, side, false));
    // No back guard stands right over another, where their figures and heals would make one column.
    for (int a = 2; a < 5; ++a)
        for (int b = 2; b < a; ++b)
            EXPECT_TRUE(places[a].x != places[b].x || std::abs(places[a].y - places[b].y) > 1.5f)
                << a << " over " << b;
    // Compares each pair once, guards with guards as well as guards with assassins.
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_TRUE(std::abs(places[i].x - places[j].x) >= 0.8f ||
                        std::abs(places[i].y - places[j].y) >= 0.4f)
                << i << " and " << j;
}

// ----- Buffs -----------------------------------------------------------------------------------

TEST_F(RulesTest, PoisonTicksTheCastersAmountOnceASecond) {
    auto caster = MakeHero(500, 0, 1000);
    const int a = Add(caster, RoleGroup::友方, {-1, 0});
    const int t = Add(MakeHero(1, 0, 1000), RoleGroup::敌方, {1, 0});
    auto skill = MakeSkill(SkillKind::减益, 100);
    // Each tick takes 10 percent of the caster's 500. In 3.5 seconds there are ticks after 1, 2
    // and 3 seconds, and the half second left over gives none: 1000 - 150 = 850.
    battle.CreateBuff(battle.MakeCast(a, skill), t, MakeBuff(BuffKind::中毒, 10, 3.5f));
    Run(5);
    EXPECT_FLOAT_EQ(battle.Get(t)->lessHp, 850);
    ASSERT_EQ(heard.damage.size(), 3u);
    // Poison is credited to whoever cast it, with the amount below zero as for a blow.
    EXPECT_EQ(heard.damage[0], std::make_pair(-50.0f, a));
    for (const auto& n : heard.numbers) EXPECT_EQ(n.value, -50);
    EXPECT_EQ(battle.LiveBuffs(), 0u);
}

TEST_F(RulesTest, RegenAtFullHitPointsShowsItsNumberOnly) {
    const int a = Add(MakeHero(500, 0, 1000), RoleGroup::友方, {-1, 0});
    // 1.5 seconds leave room for one tick, of 10 percent of 500.
    Buff(a, a, MakeBuff(BuffKind::持续恢复, 10, 1.5f));
    Run(2);
    EXPECT_FLOAT_EQ(battle.Get(a)->lessHp, 1000);
    ASSERT_EQ(heard.numbers.size(), 1u);
    EXPECT_EQ(heard.numbers[0].value, 50);
}

TEST_F(RulesTest, StunRestrainsAReappliedStunRestartsAndExpiryFreesTheFighter) {
    const int a = Add(MakeHero(1, 0, 1000), RoleGroup::友方, {-1, 0});
    const int t = Add(MakeHero(1, 0, 1000), RoleGroup::敌方, {1, 0});
    // The fighter must be fighting before the stun, because the state it gets back afterwards is
    // the one under test.
    battle.ChangeState(t, RoleState::战斗);
    auto stun = MakeBuff(BuffKind::眩晕, 0, 1.0f);
    Buff(t, a, stun);
    EXPECT_EQ(battle.Get(t)->state, RoleState::限制行动);
    EXPECT_EQ(battle.Get(t)->figure.action, "vertigo");
    Run(0.6);
    Buff(t, a, stun);  // the same id: no second buff, the time starts again
    EXPECT_EQ(battle.Get(t)->buffs.size(), 1u);
    // Now 1.2 seconds after the first stun, which alone would have ended at 1.0. The second, given
    // at 0.6, runs until 1.6, so the check at 1.8 finds the fighter free.
    Run(0.6);
    EXPECT_EQ(battle.Get(t)->state, RoleState::限制行动);
    Run(0.6);
    EXPECT_EQ(battle.Get(t)->state, RoleState::战斗);
    EXPECT_EQ(battle.Get(t)->figure.action, "loading");
}

TEST_F(RulesTest, FreezeWithoutAFileKeepsTheIdlePoseRunning) {
    const int a = Add(MakeHero(1, 0, 1000), RoleGroup::友方, {-1, 0});
    for (bool withFile : {false, true}) {
        const int t = Add(MakeHero(1, 0, 1000), RoleGroup::敌方, {1, 0});
        // Different ids for the two cases. Both freezes hold the fighter, but only the one that
        // brings a picture file also stops its figure.
        auto freeze = MakeBuff(BuffKind::冰冻, 0, 1.0f, withFile ? 7001 : 7000);
        if (withFile) freeze->file = "freeze";
        Buff(t, a, freeze);
        EXPECT_EQ(battle.Get(t)->state, RoleState::限制行动);
        EXPECT_EQ(battle.Get(t)->figure.stopped, withFile);
    }
}

TEST_F(RulesTest, ABuffOfTimeZeroGoesOnTheNextTickWithoutTicking) {
    const int a = Add(MakeHero(500, 0, 1000), RoleGroup::友方, {-1, 0});
    const int t = Add(MakeHero(1, 0, 1000), RoleGroup::敌方, {1, 0});
    Buff(t, a, MakeBuff(BuffKind::燃烧, 10, 0));
    // The buff is there right after it is made, so expiry is decided by a later step and not at
    // creation. One tick would have cost 50 hit points.
    EXPECT_EQ(battle.Get(t)->buffs.size(), 1u);
    Run(2);
    EXPECT_TRUE(battle.Get(t)->buffs.empty());
    EXPECT_FLOAT_EQ(battle.Get(t)->lessHp, 1000);
}

TEST_F(RulesTest, RageBuffsTransferAndDrain) {
    auto casterHero = MakeHero(1, 0, 1000);
    auto skill = MakeSkill(SkillKind::增益, 30);
    casterHero->roleData->skillList = {skill};
    casterHero->skillLevels = "1";
    const int a = Add(casterHero, RoleGroup::友方, {-1, 0});
    const int mate = Add(MakeHero(1, 0, 1000, 2), RoleGroup::友方, {-1, 1});
    battle.Get(a)->power = 80;
    battle.Get(mate)->power = 10;
    battle.CreateBuff(battle.MakeCast(a, skill), mate, MakeBuff(BuffKind::增加怒气, 0));
    // The friend ends with the caster's 80 rage, not with its own 10 added to make 90, and the
    // caster is left empty.
    EXPECT_EQ(battle.Get(mate)->power, 80);
    EXPECT_EQ(battle.Get(a)->power, 0);
    // On the caster itself the rage ends at 0.
    battle.Get(a)->power = 70;
    battle.CreateBuff(battle.MakeCast(a, skill), a, MakeBuff(BuffKind::增加怒气, 0));
    EXPECT_EQ(battle.Get(a)->power, 0);
    // Without a level entry for the skill: three log lines and no change.
    casterHero->skillLevels = "";
    battle.Get(a)->power = 60;
    battle.CreateBuff(battle.MakeCast(a, skill), mate, MakeBuff(BuffKind::增加怒气, 0));
    EXPECT_EQ(battle.Get(mate)->power, 80);
    // The three lines all belong to this last cast; the two before it logged nothing.
    EXPECT_EQ(heard.log.size(), 3u);
    // Drain: skill power 30 at level 1 takes 30.
    battle.CreateBuff(battle.MakeCast(a, skill), mate, MakeBuff(BuffKind::减少怒气, 0));
    EXPECT_EQ(battle.Get(mate)->power, 50);
    // A rage buff does its work at once and does not stay on the fighter.
    EXPECT_TRUE(battle.Get(mate)->buffs.empty());
}

TEST_F(RulesTest, ARateZeroBuffLandsOnlyOnARollOfZero) {
    const int a = Add(MakeHero(1, 0, 1000), RoleGroup::友方, {-1, 0});
    auto rare = MakeBuff(BuffKind::生命增加, 0);
    rare->rate = 0;
    int landed = 0;
    for (int i = 0; i < 20000; ++i) {
        Buff(a, a, rare);
        // A buff that landed is cleared again, or it would be counted in every later pass.
        if (!battle.Get(a)->buffs.empty()) {
            ++landed;
            battle.ClearBuffers(a);
        }
    }
    // The fixture's seed is fixed, so the count is the same on each run. The bounds say that a
    // roll of 0 does land, and that it is rare among 20000 tries.
    EXPECT_GE(landed, 1);
    EXPECT_LE(landed, 8);
}

TEST_F(RulesTest, DeathFreesEveryBuff) {
    const int a = Add(MakeHero(5000, 0, 1000), RoleGroup::友方, {-1, 0});
    const int t = Add(MakeHero(1, 0, 100), RoleGroup::敌方, {1, 0});
    Buff(t, a, MakeBuff(BuffKind::中毒, 1));
    Buff(t, a, MakeBuff(BuffKind::沉默, 1));
    battle.Cast(a, MakeSkill(SkillKind::伤害, 100));
    Run(0.2);
    EXPECT_EQ(heard.deaths, std::vector<int>{t});
    // 0.2 seconds after the blow the fighter is dead and already out of roles(), but its record
    // can still be fetched. Its buffs must go at death, not later with the record.
    ASSERT_NE(battle.Get(t), nullptr);
    EXPECT_TRUE(battle.Get(t)->buffs.empty());
    EXPECT_TRUE(battle.roles().size() == 1);
}

// ----- Mends -----------------------------------------------------------------------------------

TEST_F(RulesTest, AFighterKilledWhileKnockedDownStillGoes) {
    const int a = Add(MakeHero(5000, 0, 1000), RoleGroup::友方, {-1, 0});
    const int t = Add(MakeHero(1, 0, 100), RoleGroup::敌方, {1, 0});
    // Five seconds of knock-down outlast the two seconds run below, so its end cannot be what
    // removes the fighter.
    Buff(t, a, MakeBuff(BuffKind::击倒, 0, 5));
    // Knock-down and death share the same figure action. The fighter is already lying in it when
    // it dies, and its removal must not depend on the action starting anew.
    EXPECT_EQ(battle.Get(t)->figure.action, "die");
    battle.Cast(a, MakeSkill(SkillKind::伤害, 100));
    Run(2);
    EXPECT_EQ(heard.destroyed, std::vector<int>{t});
    EXPECT_EQ(battle.Get(t), nullptr);
}

TEST_F(RulesTest, AHitFighterWhoseReactionIsReplacedFightsOn) {
    auto hero = MakeHero(1, 0, 1e6f);
    auto answer = MakeSkill(SkillKind::伤害, 1);
    // This skill answers a debuff with an animation of its own, which pushes the hit reaction off
    // the figure.
    answer->tigger = static_cast<int>(SkillTigger::受debuff时);
    answer->animation = "attack";
    hero->roleData->skillList = {answer};
    const int a = Add(MakeHero(10, 0, 1e6f), RoleGroup::友方, {-1, 0});
    const int t = Add(hero, RoleGroup::敌方, {1, 0});
    battle.ChangeState(t, RoleState::战斗);
    battle.Cast(a, MakeSkill(SkillKind::伤害, 100));
    // Three frames: the blow has landed and the reaction is still playing.
    Run(0.05);
    ASSERT_EQ(battle.Get(t)->state, RoleState::受击);
    Buff(t, a, MakeBuff(BuffKind::生命降低, 0));  // its trigger cast takes over the figure
    EXPECT_EQ(battle.Get(t)->figure.action, "attack");
    Run(1);
    // The reaction never reaches its own end on the figure, so the return to fighting has to come
    // another way, or the fighter would stand in the hit state for good.
    EXPECT_EQ(battle.Get(t)->state, RoleState::战斗);
}

TEST_F(RulesTest, ATriggerOnlySkillOfZeroHitsStillHitsOnce) {
    auto hero = MakeHero(300, 0, 1e6f);
    // The hit count of 0 is the case under test: dividing by it or looping over it would give no
    // counter blow at all.
    auto counter = MakeSkill(SkillKind::伤害, 100, 0);
    counter->tigger = static_cast<int>(SkillTigger::受击时);
    hero->roleData->skillList = {counter};
    const int a = Add(MakeHero(10, 0, 1e6f), RoleGroup::友方, {-1, 0});
    const int t = Add(hero, RoleGroup::敌方, {1, 0});
    battle.Cast(a, MakeSkill(SkillKind::伤害, 100, 3));
    Run(1);
    int counterHits = 0;
    for (const auto& n : heard.numbers) counterHits += n.target == a;
    EXPECT_EQ(counterHits, 3);  // once per landed hit of the three-hit blow
    (void)t;
}

TEST_F(RulesTest, AForwardEffectFliesToTheFarEdgeMeasuredFromTheCentre) {
    auto skill = MakeSkill(SkillKind::伤害, 1);
    skill->effFile = "fireball";
    skill->effKind = static_cast<int>(SkillEffectKind::前方推进);
    skill->effSpeed = 0.1f;
    const int a = Add(MakeHero(1, 0, 1e6f), RoleGroup::友方, {-5, 0});
    Add(MakeHero(1, 0, 1e6f), RoleGroup::敌方, {5, 0});
    battle.Cast(a, skill);
    Run(0.1);
    ASSERT_EQ(battle.Effects().size(), 1u);
    float lastX = -100;
    // Keeps the place of the effect from before each step, since it can no longer be read once it
    // is removed. The loop ends only when the effect goes away.
    while (!battle.Effects().empty()) {
        lastX = battle.Effects().front().pos.x;
        Run(1.0 / 60);
    }
    // The effect must pass the right edge at 6.4 and fly about 2 further, although it started at
    // -5. Measured from the caster, the same distance would end near x = 3.4. The 0.2 leaves room
    // for the place having been read before the last step.
    EXPECT_GT(lastX, 6.4f + 2 - 0.2f);  // past the right edge, not mid-screen
}

TEST_F(RulesTest, AHomingEffectStrikesOnceOnArrival) {
    auto skill = MakeSkill(SkillKind::伤害, 100);
    skill->effFile = "arrow";
    skill->effKind = static_cast<int>(SkillEffectKind::追踪目标);
    skill->effSpeed = 0.2f;
    const int a = Add(MakeHero(500, 0, 1e6f), RoleGroup::友方, {-4, 0});
    const int t = Add(MakeHero(1, 0, 1e6f), RoleGroup::敌方, {4, 0});
    battle.Cast(a, skill);
    Run(2);
    int hits = 0;
    for (const auto& n : heard.numbers) hits += n.target == t;
    // Two seconds are enough for the flight of 8, and an effect that stayed on after arriving
    // would strike again in the time left.
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(battle.LiveEffects(), 0u);
}

TEST_F(RulesTest, AHomingSkillOnThreeTargetsHitsEachThreeTimes) {
    auto skill = MakeSkill(SkillKind::伤害, 100, 1, SkillTarget::范围内敌方);
    skill->rang = 5;
    skill->effFile = "arrow";
    skill->effKind = static_cast<int>(SkillEffectKind::追踪目标);
    skill->effSpeed = 0.3f;
    const int a = Add(MakeHero(500, 0, 1e6f), RoleGroup::友方, {-4, 0});
    std::vector<int> targets;
    // All three stand within 5 of the enemy nearest the caster, so the skill takes them all.
    for (float y : {0.0f, -1.0f, -2.0f})
        targets.push_back(Add(MakeHero(1, 0, 1e6f), RoleGroup::敌方, {3, y}));
    battle.Cast(a, skill);
    Run(3);
    for (int t : targets) {
        int hits = 0;
        for (const auto& n : heard.numbers) hits += n.target == t;
        // The skill's own hit count is 1. One homing target gives one hit, while three give three
        // each, nine in all.
        EXPECT_EQ(hits, 3) << t;
    }
    // Without an effect figure a homing skill does nothing at all.
    heard.numbers.clear();
    skill->effFile = "";
    battle.Cast(a, skill);
    Run(3);
    EXPECT_TRUE(heard.numbers.empty());
}

TEST_F(RulesTest, ACastOnTheFallenEndsBeforeItStarts) {
    auto hero = MakeHero(1, 0, 1000);
    const int a = Add(hero, RoleGroup::友方, {0, 0});
    Add(MakeHero(1, 0, 1000), RoleGroup::敌方, {1, 0});
    auto revive = MakeSkill(SkillKind::复活, 100, 1, SkillTarget::随机阵亡友方);
    revive->type = static_cast<int>(SkillType::技能);
    revive->animation = "skill";
    // A full bar shows whether the cast took any rage before it found nobody to revive.
    battle.Get(a)->power = 100;
    battle.Cast(a, revive);
    EXPECT_EQ(battle.Get(a)->power, 100);
    // The idle action must still be running: a cast without a target ends before it touches the
    // figure.
    EXPECT_EQ(battle.Get(a)->figure.action, "loading");
}

// A revival at full rage with nobody fallen has no target: the fighter keeps to its normal attack
// instead of standing idle for the rest of the fight.
TEST_F(RulesTest, AFullRageWithNobodyToReviveKeepsTheFighterAttacking) {
    auto hero = MakeHero(10, 0, 1000);
    auto attack = MakeSkill(SkillKind::伤害, 100);
    attack->type = static_cast<int>(SkillType::普攻);
    attack->tigger = static_cast<int>(SkillTigger::攻速CD);
    auto revive = MakeSkill(SkillKind::复活, 100, 1, SkillTarget::全体阵亡友方);
    // With nobody fallen this target kind gives an empty list, so the full bar has nothing to be
    // spent on.
    revive->type = static_cast<int>(SkillType::技能);
    revive->tigger = static_cast<int>(SkillTigger::怒气满时);
    hero->roleData->skillList = {attack, revive};
    const int a = Add(hero, RoleGroup::友方, {0, 0});
    const int foe = Add(MakeHero(1, 0, 1e6f), RoleGroup::敌方, {1, 0});
    battle.Get(a)->power = 100;
    battle.StartFight(a);
    for (int i = 0; i < 60 * 5; ++i) battle.Step(1.0f / 60, 1.0f / 60);
    // Lost hit points show that the normal attack took its turns. Each one would add rage, but the
    // bar is already at its limit of 100.
    EXPECT_LT(battle.Get(foe)->lessHp, 1e6f);
    EXPECT_EQ(battle.Get(a)->power, 100) << "the rage waits, full, for someone to fall";
}

// ----- Whole fights ----------------------------------------------------------------------------

struct FightLog : Heard {
    // One entry for each number in the order it came, such as "3:-120!;" for a critical on fighter
    // 3. Two fights with the same text had the same hits in the same order.
    std::string trace;
    void OnNumber(const Fighter& t, bool cirt, int n) override {
        Heard::OnNumber(t, cirt, n);
        trace += fmt::format("{}:{}{};", t.uid, n, cirt ? "!" : "");
    }
};

struct FightResult {
    bool ended = false;
    double seconds = 0;
    std::string trace;
    std::size_t deaths = 0;
    // Starts true and is turned false by any fighter reported dead more than once.
    bool eachDiedOnce = true;
};

// Plays one whole fight from a seed, which chooses the line-ups as well as the battle's rolls, and
// returns what the tests compare. It also checks that clearing the battle leaves nothing behind.
FightResult RunSeededFight(std::uint64_t seed) {
    FightSetup setup{.attAddPower = 15, .behitAddPower = 20, .heroBaseSpeed = 2, .heroSkillLevelAddRate = 10};
    Battle b{setup, seed};
    FightLog log;
    b.SetListener(&log);
    std::vector<int> all;
    for (const auto& h : SampleLineup(seed, 5, 100))
        all.push_back(b.CreateRole(h, RoleGroup::友方, RoleMode::正常模式));
    for (const auto& h : SampleLineup(seed + 1000, 5, 200))
        all.push_back(b.CreateRole(h, RoleGroup::敌方, RoleMode::正常模式));
    // Two seconds, twice the time of the run-in, so that everybody stands in its slot before the
    // fighting starts.
    for (int i = 0; i < 120; ++i) b.Step(1.0f / 60, 1.0f / 60);
    for (int uid : all) b.StartFight(uid);
    FightResult r;
    // Gives up after 54000 frames, 15 minutes of fight time. In that case ended stays false and
    // the test names the seed.
    for (int frame = 0; frame < 60 * 900; ++frame) {
        b.Step(1.0f / 60, 1.0f / 60);
        if (b.AliveCount(RoleGroup::友方) == 0 || b.AliveCount(RoleGroup::敌方) == 0) {
            r.ended = true;
            r.seconds = frame / 60.0;
            break;
        }
    }
    b.fightOver = true;
    // Ten more seconds let figures fall and effects finish. Hit points no longer change once the
    // fight is over, so nobody can die of them here.
    for (int i = 0; i < 600; ++i) b.Step(1.0f / 60, 1.0f / 60);
    std::map<int, int> died;
    for (int uid : log.deaths) ++died[uid];
    for (const auto& [uid, n] : died) r.eachDiedOnce = r.eachDiedOnce && n == 1;
    r.deaths = log.deaths.size();
    r.trace = log.trace;
    // The trace and the deaths are copied before this. After it, timers, effects, buffs and
    // fighters must all be gone, whatever was still under way.
    b.Clear();
    EXPECT_EQ(b.PendingTimers(), 0u);
    EXPECT_EQ(b.LiveEffects(), 0u);
    EXPECT_EQ(b.LiveBuffs(), 0u);
    EXPECT_TRUE(b.Fighters().empty());
    return r;
}

TEST(SeededFights, RandomLineupsAlwaysEndAndEveryDeathIsReportedOnce) {
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        const FightResult r = RunSeededFight(seed);
        EXPECT_TRUE(r.ended) << "seed " << seed;
        // A side has five fighters and a fight ends when one side is empty, so fewer than five
        // reports would mean that a death went unheard.
        EXPECT_GE(r.deaths, 5u) << "seed " << seed;
        EXPECT_TRUE(r.eachDiedOnce) << "seed " << seed;
    }
}

TEST(SeededFights, TheSameSeedGivesTheSameFight) {
    const FightResult a = RunSeededFight(5);
    const FightResult b = RunSeededFight(5);
    // The other seed has to give another trace, or the equality above would also hold for a trace
    // that never changes.
    const FightResult c = RunSeededFight(6);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_NE(a.trace, c.trace);
}

TEST(SeededFights, TheSampleLineupsUseEveryRuleOfTheTables) {
    // Collects what the line-ups of the 24 seeded fights contain, so those fights are known to
    // bring in every target kind, effect kind and buff kind.
    std::set<int> targets, effects, triggers, buffs;
    for (std::uint64_t seed = 1; seed <= 24; ++seed)
        for (int base : {100, 200})
            for (const auto& h : SampleLineup(seed + (base == 200 ? 1000 : 0), 5, base))
                for (const auto& s : h->roleData->skillList) {
                    targets.insert(s->target);
                    // An effect kind counts only for a skill with an effect file, since without
                    // one there is no effect to fly.
                    if (!s->effFile.empty()) effects.insert(s->effKind);
                    triggers.insert(s->tigger);
                    for (const auto& b : s->bufferList) buffs.insert(static_cast<int>(b->kind));
                }
    EXPECT_EQ(targets.size(), 9u);
    EXPECT_EQ(effects.size(), 6u);
    EXPECT_EQ(buffs.size(), static_cast<std::size_t>(kBuffKindCount));
    // Only these five triggers are asked for; the one for full rage is not in the list.
    for (SkillTigger t : {SkillTigger::攻速CD, SkillTigger::受击时, SkillTigger::受debuff时,
                          SkillTigger::受buff时, SkillTigger::战斗开始})
        EXPECT_TRUE(triggers.count(static_cast<int>(t))) << static_cast<int>(t);
}

}  // namespace
}  // namespace scripts::battle
