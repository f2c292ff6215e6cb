/*
 * Defines the alliance, friend and mail records; MailItem is why the template tables are included.
 */
#include "records/SocialRecords.h"

#include "records/PlayerRecords.h"
#include "records/Reflect.h"
#include "records/TemplateRecords.h"

namespace scripts {

VELKOR_DEFINE_RECORDS(SocialRecords, DBGuild, DBGuildMember, DBGuildRecord, DBUserFriend, DBUserMail,
                      MailItem)

}  // namespace scripts
