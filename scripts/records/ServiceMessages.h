#pragma once
// Messages of the central server, the developer messages and the messages between servers.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
