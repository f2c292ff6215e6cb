/*
 * Passes the saved-world, arena and boss record types to one record-defining macro.
 */
#include "localserver/WorldRecords.h"

#include "records/Reflect.h"

namespace localserver {

VELKOR_DEFINE_RECORDS(WorldRecords, SavedWorld, ArenaRobot, SharedWorld, WorldFighter, WorldBossRow,
                      WorldSettings, WorldTable)

}  // namespace localserver
