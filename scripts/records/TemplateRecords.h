#pragma once
// Design tables of heroes, bonds, skills, buffs, equipment, suits, props, reward entries and summon kinds.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {}  // namespace scripts
