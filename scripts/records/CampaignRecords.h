#pragma once
// Design tables of the campaign, tasks, achievements, mail templates, world elements and rewards.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
