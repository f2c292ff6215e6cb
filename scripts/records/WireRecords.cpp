/*
 * Groups the socket envelope and update-manifest types, which link to no records outside their own
 * header.
 */
#include "records/WireRecords.h"

#include "records/Reflect.h"

namespace scripts {

VELKOR_DEFINE_RECORDS(WireRecords, SocketMessage, UpdateFileInfo, UpdateInfo)

}  // namespace scripts
