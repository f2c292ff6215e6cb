/*
 * Hands the record types of SocialRecords.h to VELKOR_DEFINE_RECORDS in one place.
 */
#include "localserver/SocialRecords.h"

#include "records/Reflect.h"

namespace localserver {

VELKOR_DEFINE_RECORDS(SocialRecords, SavedGuild, SavedSocial, SharedSocial, ResidentRow, GuildRow, MailRow,
                      SocialTable, VeteranFriends, VeteranGuild)

}  // namespace localserver
