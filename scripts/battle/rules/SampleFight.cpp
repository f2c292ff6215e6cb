/*
 * Builds line-ups of made-up fighters that can be repeated from a seed, a count and idBase. Two
 * sources of variety run side by side: a random stream draws rigs, reach and stats, while turn, a
 * plain number made from seed, position and idBase, picks targets, effects, triggers and buffs by
 * remainders. Each fighter gets three new skills, hung on a role that its hero record holds. The
 * buffs come from one table, built once by SampleBuffs and copied for each skill that uses them.
 */
#include "battle/rules/SampleFight.h"

#include <array>
#include <string>

#include <fmt/format.h>

namespace scripts::battle {

namespace {

// A rig is drawn by an index below the array's size, so adding, removing or moving a name can
// change the line-up that a given seed yields.
constexpr std::array kRigs{"guanyu",     "zhangfei", "zhaoyun", "lvbu",   "diaochan", "zhugeliang",
                           "huangzhong", "caocao",   "simayi",  "zhouyu", "sunquan",  "machao",
                           "huatuo",     "xiaoqiao", "dianwei", "xuchu",  "ganning",  "taishici",
                           "zhenji",     "bandit",   "soldier"};
// Indexed by turn % 6, the same remainder that picks effKind, so an effect kind meets the same
// strike each time: turns 4 and 10 both give effect kind 4 and index 4, "ice", which is used if
// the skill strikes foes and its effect does not fly. A seventh strike would end this pairing.
constexpr std::array kStrikes{"slash", "fire", "thunder", "arrows", "ice", "whirlwind"};
constexpr std::array kFlights{"fireball", "arrow"};

// The effect figure of each buff kind: a drawing where the game has one.
const char* BuffFile(BuffKind kind) {
    switch (kind) {
        case BuffKind::眩晕:
            return "stun";
        case BuffKind::燃烧:
            return "burn";
        case BuffKind::中毒:
            return "poison";
        case BuffKind::防御增加:
            return "shield";
        case BuffKind::伤害增加:
            return "attackup";
        case BuffKind::防御降低:
            return "defencedown";
        case BuffKind::持续恢复:
            return "regen";
        case BuffKind::沉默:
            return "silence";
        case BuffKind::冰冻:
            return "freeze";
        default:
            return "";
    }
}

// Kinds not listed count as helpful. A new harmful kind must be added here, or SampleLineup will
// turn it on the caster whenever the skill strikes the other side.
bool Harmful(BuffKind k) {
    switch (k) {
        case BuffKind::伤害降低:
        case BuffKind::防御降低:
        case BuffKind::生命降低:
        case BuffKind::暴击降低:
        case BuffKind::暴伤降低:
        case BuffKind::攻速降低:
        case BuffKind::眩晕:
        case BuffKind::中毒:
        case BuffKind::燃烧:
        case BuffKind::冰冻:
        case BuffKind::束缚:
        case BuffKind::沉默:
        case BuffKind::混乱:
        case BuffKind::失明:
        case BuffKind::减少怒气:
        case BuffKind::嘲讽:
        case BuffKind::击退:
        case BuffKind::聚怪:
        case BuffKind::击倒:
        case BuffKind::抱摔:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The entry at index k is the buff of kind k, with id k + 1. SampleLineup picks by that index, so
// the order must stay, and the kinds must be numbered from 0 without gaps.
Refs<DBSkillBuff> SampleBuffs() {
    Refs<DBSkillBuff> out;
    for (int k = 0; k < kBuffKindCount; ++k) {
        auto b = std::make_shared<DBSkillBuff>();
        const auto kind = static_cast<BuffKind>(k);
        b->id = k + 1;
        b->name = fmt::format("buff{}", k);
        b->kind = k;
        b->rate = 60;
        b->time = kind == BuffKind::眩晕 || kind == BuffKind::冰冻 || kind == BuffKind::击倒 ? 1.5f : 4.0f;
        b->value =
            kind == BuffKind::中毒 || kind == BuffKind::燃烧 || kind == BuffKind::持续恢复 ? 15.0f : 30.0f;
        b->file = BuffFile(kind);
        b->loopPlay = 1;
        out.push_back(b);
    }
    return out;
}

Refs<DBUserHero> SampleLineup(std::uint64_t seed, int count, int idBase) {
    // The draws below depend on their order: one more rng call inside the loop shifts what is
    // drawn after it, for this fighter and those behind it. Mixing in idBase starts two sides of
    // the same seed at different points.
    FightRandom rng(seed * 7919 + static_cast<std::uint64_t>(idBase));
    static const Refs<DBSkillBuff> buffs = SampleBuffs();
    Refs<DBUserHero> out;
    for (int i = 0; i < count; ++i) {
        // Lies between 0 and 96 and steps by 3 from fighter to fighter: seed 1 with idBase 100
        // gives 4, 7, 10, 13, 16. Their remainders by 9 are 4, 7, 1, 4, 7, so these five meet just
        // three target rules; covering all nine takes several seeds.
        const int turn = static_cast<int>(
            (seed + static_cast<std::uint64_t>(i) * 3 + static_cast<std::uint64_t>(idBase)) % 97);
        auto role = std::make_shared<DBRole>();
        role->id = idBase + i;
        role->fileName = kRigs[static_cast<std::size_t>(rng.Random(static_cast<int>(kRigs.size()), 0))];
        role->name = role->fileName;
        const bool ranged = rng.Random(2, 0) == 1;
        role->attLength = ranged ? 6.0f : 1.6f;
        role->job = rng.Random(5, 0);

        auto attack = std::make_shared<DBSkill>();
        // Each fighter takes three ids out of a block of four: with idBase 100 the second one has
        // 1005, 1006 and 1007, and the third begins at 1009. Two sides whose bases lie at least
        // count apart share neither skill ids nor hero ids.
        attack->id = idBase * 10 + i * 4 + 1;
        attack->name = "普攻";
        attack->type = static_cast<int>(SkillType::普攻);
        attack->tigger = static_cast<int>(SkillTigger::攻速CD);
        attack->target = static_cast<int>(SkillTarget::最近敌方);
        attack->kind = static_cast<int>(SkillKind::伤害);
        attack->att = 100;
        attack->multi = 1;
        attack->dealy = 0.3f;
        attack->animation = "attack";
        attack->audio = ranged ? "attack2" : "attack1";
        if (ranged) {
            attack->effFile = kFlights[static_cast<std::size_t>(turn % 2)];
            attack->effKind = static_cast<int>(SkillEffectKind::追踪目标);
            attack->effSpeed = 0.2f;
            attack->effY = 1.0f;
            attack->effDelay = 0.2f;
        }

        auto rage = std::make_shared<DBSkill>();
        rage->id = attack->id + 1;
        rage->type = static_cast<int>(SkillType::技能);
        rage->tigger = static_cast<int>(SkillTigger::怒气满时);
        rage->target = turn % 9;
        const auto target = static_cast<SkillTarget>(rage->target);
        const bool friendly = target == SkillTarget::自身 || target == SkillTarget::血最少友方 ||
                              target == SkillTarget::随机友方 || target == SkillTarget::范围内友方 ||
                              target == SkillTarget::随机阵亡友方 || target == SkillTarget::全体阵亡友方;
        // Parity decides between healing and strengthening for a friendly target. Against foes, a
        // turn divisible by 5 weakens and the others do damage.
        rage->kind =
            friendly
                ? (turn % 2 == 0 ? static_cast<int>(SkillKind::恢复) : static_cast<int>(SkillKind::增益))
                : (turn % 5 == 0 ? static_cast<int>(SkillKind::减益) : static_cast<int>(SkillKind::伤害));
        rage->name = friendly ? "回春" : "破阵";
        rage->att = 150 + static_cast<float>(rng.Random(100, 0));
        rage->multi = turn % 4;  // 0 counts as one hit
        rage->dealy = 0.5f;
        rage->rang = 2.5f;
        rage->animation = "skill";
        rage->audio = friendly ? "heal" : "skill1";
        rage->effKind = turn % 6;
        const auto effKind = static_cast<SkillEffectKind>(rage->effKind);
        // The two kinds that travel need a flying drawing and a speed; the others take a drawing
        // that plays in place.
        if (effKind == SkillEffectKind::前方推进 || effKind == SkillEffectKind::追踪目标) {
            rage->effFile = kFlights[static_cast<std::size_t>(turn % 2)];
            rage->effSpeed = 0.15f;
            rage->effX = -0.8f;
            rage->effY = 1.0f;
        } else {
            rage->effFile =
                friendly ? (turn % 2 == 0 ? "heal" : "shieldglow")
                         : kStrikes[static_cast<std::size_t>(turn % static_cast<int>(kStrikes.size()))];
        }
        rage->effDelay = 0.2f;
        for (int n = 0; n < 2; ++n) {
            // Two neighbouring kinds per skill, wrapping at the end of the table: turn 4 asks for
            // kinds 8 and 9.
            const Ref<DBSkillBuff>& b = buffs[static_cast<std::size_t>((turn * 2 + n) % kBuffKindCount)];
            const bool harmful = Harmful(static_cast<BuffKind>(b->kind));
            // Copied because the table is shared by later fighters and calls, and toSelf depends
            // on this skill's target.
            auto copy = std::make_shared<DBSkillBuff>(*b);
            // A kind that helps goes to the caster when the skill strikes the other side.
            copy->toSelf = (!harmful && !friendly) ? 1 : 0;
            rage->bufferList.push_back(copy);
        }

        auto trigger = std::make_shared<DBSkill>();
        trigger->id = attack->id + 2;
        trigger->name = "反击";
        trigger->type = static_cast<int>(SkillType::被动);
        static constexpr std::array kTriggers{SkillTigger::受击时, SkillTigger::受debuff时,
                                              SkillTigger::受buff时, SkillTigger::战斗开始};
        trigger->tigger = static_cast<int>(kTriggers[static_cast<std::size_t>(turn % 4)]);
        trigger->target = static_cast<int>(SkillTarget::最近敌方);
        trigger->kind = static_cast<int>(SkillKind::伤害);
        trigger->att = 20;
        trigger->multi = 0;
        trigger->dealy = 0.2f;
        trigger->audio = "hit";

        // The list, the ids here and skillLevels below run in the same order, attack, rage,
        // trigger; a fourth skill needs an entry in all three.
        role->skillList = {attack, rage, trigger};
        role->skillIds = fmt::format("{},{},{}", attack->id, rage->id, trigger->id);

        auto hero = std::make_shared<DBUserHero>();
        hero->id = idBase + i;
        hero->roleId = role->id;
        hero->roleData = role;
        // Slots run from 1 to 5 and then repeat, so they are distinct only for up to five
        // fighters.
        hero->pos = i % 5 + 1;
        hero->level = 10;
        hero->hp = static_cast<float>(2000 + rng.Random(2000, 0));
        hero->att = static_cast<float>(200 + rng.Random(200, 0));
        hero->def = static_cast<float>(40 + rng.Random(100, 0));
        hero->cirt = static_cast<float>(10 + rng.Random(20, 0));
        hero->cirtDamage = 150;
        hero->speed = static_cast<float>(rng.Random(30, 0));
        hero->hit = static_cast<float>(95 + rng.Random(6, 0));
        hero->dodge = static_cast<float>(rng.Random(10, 0));
        hero->skillLevels = fmt::format("{},{},{}", 1 + rng.Random(5, 0), 1 + rng.Random(5, 0), 1);
        out.push_back(hero);
    }
    return out;
}

}  // namespace scripts::battle
