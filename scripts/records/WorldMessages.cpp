/*
 * Groups the world-server messages, both requests and pushes, under one VELKOR_DEFINE_RECORDS
 * name. Some carry only numbers or text, while others link to players, heroes, elements or drops.
 */
#include "records/WorldMessages.h"

#include "records/CampaignRecords.h"
#include "records/MessageRecords.h"
#include "records/PlayerRecords.h"
#include "records/Reflect.h"
#include "records/TemplateRecords.h"

namespace scripts {

// Each struct of the header appears once, in header order, so the two can be compared side by
// side.
VELKOR_DEFINE_RECORDS(WorldMessages, MsgWorldUserEnter, MsgWorldUserMove, MsgWorldUserQuit,
                      MsgWorldUserFightState, MsgWorldPowerChanged, MsgWorldElementCreate,
                      MsgWorldElementFree, MsgWorldBossInfo, MsgWorldGetMonsterInfo, MsgWorldGetEventInfo,
                      MsgWorldGetEventReward, MsgWorldGetItems, MsgWorldNotify, MsgWorldGetUserInfo,
                      MsgWorldStartFight, MsgWorldStartPVP, MsgWorldWinFight, MsgWorldWinPVP,
                      MsgWorldLoseFight, MsgWorldLosePVP, MsgWorldFightWin)

}  // namespace scripts
