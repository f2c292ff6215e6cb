/*
 * Expands the event list into one case per kind, returning its member's spelling; unlisted values
 * reach the empty return.
 */
#include "framework/bus/BusEventType.h"

namespace scripts {

std::string_view BusEventName(BusEventType type) {
    switch (type) {
#define VELKOR_BUS_NAME(value, member, ...) \
    case BusEventType::member:              \
        return #member;
        VELKOR_BUS_EVENTS(VELKOR_BUS_NAME)
#undef VELKOR_BUS_NAME
    }
    return {};
}

}  // namespace scripts
