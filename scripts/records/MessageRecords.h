#pragma once
// Records that travel only inside messages: drops, idle-battle items, world elements and bosses.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
