#pragma once
// The tuning values that the servers send at login and entry.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
