#pragma once
// Activities, pay goods, shops, VIP levels and the player's purchases.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
