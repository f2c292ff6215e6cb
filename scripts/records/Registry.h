#pragma once
// Every record and message type by name. Names are found without regard to ASCII case, so a
// push's action, a local-server route or a driver command can name a type as it likes.

#include <span>
#include <string_view>

#include "records/Schema.h"

namespace scripts {

// The type with this class name, or null.
const RecordType* FindType(std::string_view name);

// The message type whose wire action is `action`; for all but one message that is its class name.
const RecordType* FindMessage(std::string_view action);

// All types, records first, in a fixed order.
std::span<const RecordType* const> AllTypes();

}  // namespace scripts
