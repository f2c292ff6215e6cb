#include "localserver/WorldRecords.h"

#include "records/Reflect.h"

namespace localserver {

VELKOR_DEFINE_RECORDS(WorldRecords, SavedWorld, SharedWorld)

}  // namespace localserver
