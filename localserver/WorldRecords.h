#pragma once
// What the world server, the arena and the leaderboards keep: `SavedWorld` per player (SavedPlayer::world),
// `SharedWorld` for the whole server (SaveFile::world), and the form of their data tables. A save written
// before a member existed still reads, the member starting empty.

#include "records/Records.h"

namespace localserver {

using scripts::TypeOf;

struct SavedWorld {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SavedWorld, version)

struct SharedWorld {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SharedWorld, version)

}  // namespace localserver
