/*
 * Defines the mail, friend and guild messages as one group, pulling in the headers of the player,
 * social and tuning records that they carry by reference.
 */
#include "records/SocialMessages.h"

#include "records/MessageRecords.h"
#include "records/PlayerRecords.h"
#include "records/Reflect.h"
#include "records/SocialRecords.h"
#include "records/TuningRecords.h"

namespace scripts {

// Listed in the header's order: mail, friend, then guild. A message added there belongs here too,
// including those without fields such as MsgDelAllMail.
VELKOR_DEFINE_RECORDS(SocialMessages, MsgGetMails, MsgReadMail, MsgGetMailItems, MsgGetAllMailItems,
                      MsgDelMail, MsgDelAllMail, MsgGetFriends, MsgRecommondFriend, MsgRequestFriend,
                      MsgRequestAllFriend, MsgAgreeFriend, MsgRefuseFriend, MsgDelFriend, MsgBlackFriend,
                      MsgResumeFriend, MsgGetGuilds, MsgSearchGuilds, MsgCreateGuild, MsgJoinGuild,
                      MsgFastJoinGuild, MsgGetGuildInfo, MsgGuildSign, MsgModifyGuild, MsgAgreeGuild,
                      MsgRefuseGuild, MsgKickOutGuild, MsgChangeGuildJob, MsgTransferGuild, MsgQuitGuild,
                      MsgDeleteGuild, MsgGuildMsg, MsgStartGuildBossFight, MsgEndGuildBossFight)

}  // namespace scripts
