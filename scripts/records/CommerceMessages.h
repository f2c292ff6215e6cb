#pragma once
// Messages of the game-server controllers task, shop, activity, pay, hint and system.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
