/*
 * Defines the login answer, feedback, developer and server-to-server messages in one group, with
 * the record headers supplying the types they refer to.
 */
#include "records/ServiceMessages.h"

#include "records/CampaignRecords.h"
#include "records/CommerceRecords.h"
#include "records/LoginRecords.h"
#include "records/PlayerRecords.h"
#include "records/Reflect.h"
#include "records/TemplateRecords.h"
#include "records/TuningRecords.h"

namespace scripts {

// Entries are struct names, not actions: MsgServiceCreateWorldUserItem is listed although it
// travels as MsgServiceCreateUserItem.
VELKOR_DEFINE_RECORDS(ServiceMessages, MsgLogin, MsgFeedBack, MsgGMGetRoles, MsgGMCall, MsgGMReload,
                      MsgServiceChangeUserState, MsgServiceCreateWorldUserItem, MsgServiceLoadCache,
                      MsgServicePing, MsgServiceSendMail, MsgServiceSendNotify, MsgServiceUpdateActivity,
                      MsgServiceUpdateNotify, MsgServiceUseWorldIItem, MsgServiceUserPayed,
                      MsgServiceWorldFightWin, MsgServiceWorldFinishTask)

}  // namespace scripts
