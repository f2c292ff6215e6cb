#pragma once
// What the activity, task, shop and pay controllers keep: `SavedCommerce` per player (SavedPlayer::commerce),
// `SharedCommerce` for the whole server (SaveFile::commerce), and the form of their data tables. A save
// written before a member existed still reads, the member starting empty.

#include "records/Records.h"

namespace localserver {

using scripts::TypeOf;

struct SavedCommerce {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SavedCommerce, version)

struct SharedCommerce {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SharedCommerce, version)

}  // namespace localserver
