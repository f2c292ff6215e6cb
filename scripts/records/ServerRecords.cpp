/*
 * Defines the server-only records; DBCode and DBDelegate point at DBProp and DBItem, which their
 * own header leaves undefined, hence the template include.
 */
#include "records/ServerRecords.h"

#include "records/Reflect.h"
#include "records/TemplateRecords.h"

namespace scripts {

VELKOR_DEFINE_RECORDS(ServerRecords, DBAdmin, DBAdminClientError, DBAdminLog, DBAdminModel, DBAdminModule,
                      DBAdminPermission, DBAdminRecord, DBAdminRole, DBChannel, DBCode, DBDelegate,
                      DBDelegateHero, DBFeedBack, DBReport, DBRoleInfo, DBServerInfo, DBTip, DBUserAutoInfo,
                      DBUserLog, DBUserMoneyRecord)

}  // namespace scripts
