/*
 * Groups the messages of the user, hero, equip, prop and call controllers under one
 * VELKOR_DEFINE_RECORDS name. Their fields link to players, heroes, guilds, drops and tuning
 * records, hence the many record headers.
 */
#include "records/UserMessages.h"

#include "records/CommerceRecords.h"
#include "records/MessageRecords.h"
#include "records/PlayerRecords.h"
#include "records/Reflect.h"
#include "records/SocialRecords.h"
#include "records/TemplateRecords.h"
#include "records/TuningRecords.h"

namespace scripts {

// The list matches the header's message structs one for one and keeps their order.
VELKOR_DEFINE_RECORDS(UserMessages, MsgEnter, MsgCreateUser, MsgCheckNotify, MsgGetMyInfo, MsgGetUserInfo,
                      MsgGetTops, MsgChat, MsgOtherLogin, MsgUpdateGuideIndex, MsgUseCode, MsgGetHeros,
                      MsgChangeHeroTeam, MsgHeroLevelUp, MsgHeroStarUp, MsgHeroUpdrageSkill,
                      MsgQuickHeroSkillUpdrage, MsgHeroRebron, MsgBackHero, MsgGetUserEquip, MsgSetEquip,
                      MsgStrongEquip, MsgQuickStrongEquip, MsgEquipStarUp, MsgSplitEquip, MsgGetBagProp,
                      MsgUseProp, MsgGetCallInfo, MsgCallHero)

}  // namespace scripts
