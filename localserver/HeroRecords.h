#pragma once
// What the hero, equipment, prop and summoning controllers keep: `SavedHeroes` per player
// (SavedPlayer::hero), `SharedHero` for the whole server (SaveFile::hero), and the form of their data tables.
// A save written before a member existed still reads, the member starting empty.

#include <cstdint>

#include "records/Records.h"

namespace localserver {

using scripts::TypeOf;

struct SavedHeroes {
    int version{};                // the form of this section, for reading older saves
    int lastHeroId{};             // the last hero number given; DBUserHero.id is the player id × 100000 + it
    int firstRichCall{};          // 1 once the first premium summon, which is free, has been made
    std::int64_t normalFreeAt{};  // milliseconds since 1970 when the next free normal summon is due
    std::int64_t richFreeAt{};    // the same for the premium summon
    int normalFreeDay{};          // the day number (days since 1970) that normalTodayCount counts
    int normalTodayCount{};       // free normal summons left on that day
    int normalCount{};            // normal summons made in all
    int richCount{};              // premium summons made in all
};
VELKOR_RECORD(SavedHeroes, version, lastHeroId, firstRichCall, normalFreeAt, richFreeAt, normalFreeDay,
              normalTodayCount, normalCount, richCount)

struct SharedHero {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SharedHero, version)

// data/Roles.json: hero templates (ids 1 to 999), monsters (1001 on) and bosses (2001 on).
// `skillIds` names the skills in order; loading fills `skillList`.
struct RoleTable {
    scripts::Refs<scripts::DBRole> roles;
};
VELKOR_RECORD(RoleTable, roles)

// data/Skills.json: skills and the buffs they create; loading fills each skill's `bufferList` from
// its `bufferIds`.
struct SkillTable {
    scripts::Refs<scripts::DBSkill> skills;
    scripts::Refs<scripts::DBSkillBuff> buffs;
};
VELKOR_RECORD(SkillTable, skills, buffs)

// data/Yokes.json: the bonds; loading fills each bond's `roleList` from its `roleIds`.
struct YokeTable {
    scripts::Refs<scripts::DBRoleYoke> yokes;
};
VELKOR_RECORD(YokeTable, yokes)

}  // namespace localserver
