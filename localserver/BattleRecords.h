#pragma once
// What the fight, tower and trial controllers keep: `SavedBattle` per player (SavedPlayer::battle),
// `SharedBattle` for the whole server (SaveFile::battle), and the form of their data tables. A save written
// before a member existed still reads, the member starting empty.

#include "records/Records.h"

namespace localserver {

using scripts::TypeOf;

struct SavedBattle {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SavedBattle, version)

struct SharedBattle {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SharedBattle, version)

}  // namespace localserver
