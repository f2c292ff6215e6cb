#pragma once
// Messages of the game-server controllers mail, friend and guild.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
