#pragma once
// What the hero, equipment, prop and summoning controllers keep: `SavedHeroes` per player
// (SavedPlayer::hero), `SharedHero` for the whole server (SaveFile::hero), and the form of their data tables.
// A save written before a member existed still reads, the member starting empty.

#include "records/Records.h"

namespace localserver {

using scripts::TypeOf;

struct SavedHeroes {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SavedHeroes, version)

struct SharedHero {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SharedHero, version)

}  // namespace localserver
