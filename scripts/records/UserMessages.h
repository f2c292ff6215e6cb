#pragma once
// Messages of the game-server controllers user, hero, equip, prop and call.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
