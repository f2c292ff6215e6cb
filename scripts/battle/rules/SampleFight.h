#pragma once
// Line-ups made from a seed, for the fight's own checks and the benchmark: five heroes a side
// whose skills between them use every target rule, effect kind, trigger and buff kind, on the
// rigs that ship with the game. Nothing here is game data; the server sends the real line-ups.
#include <cstdint>
#include <vector>

#include "battle/rules/FightTerms.h"
#include "records/Records.h"

namespace scripts::battle {

struct SampleSide {
    Refs<DBUserHero> heros;
};

// `count` fighters at slots 1.. of one side, with stats and skills drawn from `seed`.
Refs<DBUserHero> SampleLineup(std::uint64_t seed, int count, int idBase);

// Every buff kind once, as skill buffs with a fixed id per kind (kind + 1).
Refs<DBSkillBuff> SampleBuffs();

}  // namespace scripts::battle
