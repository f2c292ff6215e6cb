#pragma once
// What the hero, equipment, prop and summoning controllers keep: `SavedHeroes` per player
// (SavedPlayer::hero), `SharedHero` for the whole server (SaveFile::hero), and the form of their data tables.
// A save written before a member existed still reads, the member starting empty.

#include "records/Records.h"

namespace localserver {

using scripts::TypeOf;

struct SavedHeroes {
    int version{};  // the form of this section, for reading older saves
    // Equipment: every piece the player owns, worn (heroId set) or free. Templates are not kept;
    // replies link them again.
    scripts::Refs<scripts::DBUserEquip> equips;
    int equipSeeded{};  // 1 once the starting pieces were given
};
VELKOR_RECORD(SavedHeroes, version, equips, equipSeeded)

struct SharedHero {
    int version{};      // the form of this section, for reading older saves
    int lastEquipId{};  // of DBUserEquip, across all players
};
VELKOR_RECORD(SharedHero, version, lastEquipId)

// One piece that a player starts with: a template in a quality, star and strengthening level,
// worn by the first owned hero of role `wornBy` when that is above 0 and such a hero exists.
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

}  // namespace localserver
