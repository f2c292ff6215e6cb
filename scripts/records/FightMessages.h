#pragma once
// Messages of the game-server controllers fight, tower, trial and pvp.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
