/*
 * Defines the run-time descriptions of the login records and their family table.
 */
#include "records/LoginRecords.h"

#include "records/Reflect.h"

namespace scripts {

VELKOR_DEFINE_RECORDS(LoginRecords, DBAccount, DBNotify, DBServer, DBServerGroup)

}  // namespace scripts
