#pragma once
// The enumerations shared by several parts of the game. Values travel as integers; member names
// matter too where they key a map or name a counter, so each is described for look-up by name.

#include <boost/describe/enum.hpp>

namespace scripts {}  // namespace scripts
