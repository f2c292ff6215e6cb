/*
 * Builds the descriptions of the player-state records, on first use, and the table that lists
 * them.
 */
#include "records/PlayerRecords.h"

#include "records/Reflect.h"
#include "records/SocialRecords.h"
#include "records/TemplateRecords.h"

namespace scripts {

VELKOR_DEFINE_RECORDS(PlayerRecords, DBUser, DBUserHero, DBUserEquip, DBUserProp, DBUserAction, DBUserCall,
                      DBUserRoundInfo, UserRound, DBUserWorld, DBUserPVPRecord, DBUserTask)

}  // namespace scripts
