#pragma once
// What the hero, equipment, prop and summoning controllers keep: `SavedHeroes` per player
// (SavedPlayer::hero), `SharedHero` for the whole server (SaveFile::hero), and the form of their data tables.
// A save written before a member existed still reads, the member starting empty.

#include <cstdint>

#include "localserver/RecordNames.h"

namespace localserver {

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
    // Equipment: every piece the player owns, worn (heroId set) or free. Templates are not kept;
    // replies link them again.
    scripts::Refs<scripts::DBUserEquip> equips;
    int equipSeeded{};  // 1 once the starting pieces were given
};
VELKOR_RECORD(SavedHeroes, version, lastHeroId, firstRichCall, normalFreeAt, richFreeAt, normalFreeDay,
              normalTodayCount, normalCount, richCount, equips, equipSeeded)

struct SharedHero {
    int version{};      // the form of this section, for reading older saves
    int lastEquipId{};  // of DBUserEquip, across all players
};
VELKOR_RECORD(SharedHero, version, lastEquipId)

// One piece that a player starts with: a template in a quality, star and strengthening level,
// worn by the hero in line-up slot `wornBy` (1 to 5) when there is one; 0 leaves it free.
struct EquipSeed {
    int equipId{};
    int quality{};
    int star{};
    int strong{};
    int wornBy{};
};
VELKOR_RECORD(EquipSeed, equipId, quality, star, strong, wornBy)

// data/Equips.json: the equipment templates and suits, and the pieces a new player starts with
// (`starter`). A veteran's pieces are the `equips` section of Veteran.json, in the same form.
struct EquipTable {
    scripts::Refs<scripts::DBEquip> equips;
    scripts::Refs<scripts::DBEquipSuit> suits;
    scripts::Refs<EquipSeed> starter;
};
VELKOR_RECORD(EquipTable, equips, suits, starter)

// One entry of the heroes a veteran starts with (Veteran.json `heroes`): `count` copies of the role
// at that level and star, the first of them in slot `pos` (0: none).
struct VeteranHero {
    int roleId{};
    int level{};
    int star{};
    int pos{};
    int count{};
    scripts::Text skillLevels;
};
VELKOR_RECORD(VeteranHero, roleId, level, star, pos, count, skillLevels)

// Veteran.json `heroes` as read.
struct VeteranHeroes {
    scripts::Refs<VeteranHero> heroes;
};
VELKOR_RECORD(VeteranHeroes, heroes)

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

// data/Calls.json: the two summon pools. Each draw takes one entry of `itemList` with chances in
// proportion to `rate`: a hero (`roleId`) or a prop (`propId`, count from minCount to maxCount).
// `freeTime` is the seconds between free summons, `freeCount` the normal pool's free ones a day.
struct CallTable {
    scripts::Refs<scripts::DBCall> calls;
};
VELKOR_RECORD(CallTable, calls)

}  // namespace localserver
