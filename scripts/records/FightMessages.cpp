/*
 * Hands the 27 messages of the fight, tower, trial and pvp controllers to VELKOR_DEFINE_RECORDS in
 * one list.
 */
#include "records/FightMessages.h"

#include "records/CampaignRecords.h"
#include "records/CommerceRecords.h"
#include "records/MessageRecords.h"
#include "records/PlayerRecords.h"
#include "records/Reflect.h"
#include "records/TemplateRecords.h"

namespace scripts {

// Types linked through Ref must be complete for the make_shared in FieldOf; DBVip, which
// MsgGetTrialInfo links to, comes from CommerceRecords.h.
VELKOR_DEFINE_RECORDS(FightMessages, MsgGetMapRound, MsgStartRoundFight, MsgEndRoundFight, MsgLoseRoundFight,
                      MsgClearRound, MsgGetStarReward, MsgGetAutoFightInfo, MsgShowFightReward,
                      MsgGetFightReward, MsgGetFastFightReward, MsgGetTowerInfo, MsgTowerStartFight,
                      MsgTowerEndFight, MsgTowerClear, MsgGetTrialInfo, MsgStartTrialMoney, MsgStartTrialExp,
                      MsgStartTrialBoss, MsgEndTrialMoney, MsgEndTrialExp, MsgEndTrialBoss, MsgGetPVPInfo,
                      MsgGetPVPRecord, MsgGetPVPReward, MsgStartPVPFight, MsgPVPWin, MsgPVPLose)

}  // namespace scripts
