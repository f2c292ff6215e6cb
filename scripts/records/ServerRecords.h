#pragma once
// Records that only the servers use; the client carries them so that the data model is whole.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
