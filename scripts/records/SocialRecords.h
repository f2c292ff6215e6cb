#pragma once
// Alliances, their members and records, friends and mail.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
