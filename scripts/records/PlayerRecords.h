#pragma once
// The player's own state: the player record, owned heroes, equipment and props, action counters, summon
// state, campaign progress, the world figure, arena records and task counters.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
