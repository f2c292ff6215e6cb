#pragma once
// The terms of a fight: sides, fighter modes and states, the skill and buff vocabularies of the
// skill table, and the small seeded generator that makes every roll of one fight. Values are the
// integers that the server's tables carry; member names are the game's own terms.
#include <cstdint>

namespace scripts::battle {

enum class RoleGroup : int { 友方 = 0, 敌方 = 1 };

enum class RoleMode : int { 正常模式 = 0, 无敌模式 = 1, 富商模式 = 2, 保卫主公模式 = 3, BOSS模式 = 4 };

enum class RoleState : int {
    等待 = 0,
    准备 = 1,
    战斗 = 2,
    受击 = 3,
    击退 = 4,
    死亡 = 5,
    胜利 = 6,
    限制行动 = 7
};

enum class SkillType : int { 普攻 = 0, 技能 = 1, 被动 = 2 };

enum class SkillTigger : int {
    攻速CD = 0,
    怒气满时 = 1,
    受击时 = 2,
    受技能时 = 3,
    受暴击时 = 4,
    被恢复时 = 5,
    释放技能时 = 6,
    受debuff时 = 7,
    受buff时 = 8,
    死亡时 = 9,
    战斗开始 = 10,
};

enum class SkillTarget : int {
    最近敌方 = 0,
    范围内敌方 = 1,
    随机敌方 = 2,
    自身 = 3,
    血最少友方 = 4,
    随机友方 = 5,
    范围内友方 = 6,
    随机阵亡友方 = 7,
    全体阵亡友方 = 8,
};

enum class SkillKind : int { 伤害 = 0, 恢复 = 1, 增益 = 2, 减益 = 3, 复活 = 4 };

enum class SkillEffectKind : int {
    无 = 0,
    全屏显示 = 1,
    目标显示 = 2,
    自身显示 = 3,
    前方推进 = 4,
    追踪目标 = 5
};

enum class BuffKind : std::int64_t {
    伤害增加 = 0,
    伤害降低 = 1,
    防御增加 = 2,
    防御降低 = 3,
    生命增加 = 4,
    生命降低 = 5,
    暴击增加 = 6,
    暴击降低 = 7,
    暴伤增加 = 8,
    暴伤降低 = 9,
    攻速增加 = 10,
    攻速降低 = 11,
    持续恢复 = 12,
    眩晕 = 13,
    中毒 = 14,
    燃烧 = 15,
    冰冻 = 16,
    束缚 = 17,
    沉默 = 18,
    混乱 = 19,
    失明 = 20,
    减少怒气 = 21,
    增加怒气 = 22,
    嘲讽 = 23,
    击退 = 24,
    聚怪 = 25,
    击倒 = 26,
    抱摔 = 27,
};
inline constexpr int kBuffKindCount = 28;

// The one generator of a fight. The same seed gives the same rolls on every machine: it is a
// fixed 64-bit mixer, not a library distribution.
class FightRandom {
public:
    explicit FightRandom(std::uint64_t seed = 1) : state_(seed) {}
    void Seed(std::uint64_t seed) { state_ = seed; }
    // An integer from min up to max - 1; min when the range is empty.
    int Random(int max, int min);
    // 0 to value - 0.01 in steps of 0.01; 0 below 0.01.
    float RandomFloat(float value);

private:
    std::uint64_t Next();
    std::uint64_t state_;
};

}  // namespace scripts::battle
