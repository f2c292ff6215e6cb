#pragma once
// What the friend, mail, alliance and chat controllers keep: `SavedSocial` per player (SavedPlayer::social),
// `SharedSocial` for the whole server (SaveFile::social), and the form of their data tables. A save written
// before a member existed still reads, the member starting empty.

#include "records/Records.h"

namespace localserver {

using scripts::TypeOf;

struct SavedSocial {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SavedSocial, version)

struct SharedSocial {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SharedSocial, version)

}  // namespace localserver
