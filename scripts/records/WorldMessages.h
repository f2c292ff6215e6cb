#pragma once
// Messages of the world server.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
