/*
 * Names every message struct of its header in one macro call. The messages refer to records
 * through Ref and Refs, such as DBTask and DBReward from the campaign tables, so the headers that
 * define the records are included beside their own.
 */
#include "records/CommerceMessages.h"

#include "records/CampaignRecords.h"
#include "records/CommerceRecords.h"
#include "records/MessageRecords.h"
#include "records/PlayerRecords.h"
#include "records/Reflect.h"

namespace scripts {

// Follows the header's order: task, shop, activity, pay, hint, system. MsgReset is listed although
// it has no fields, since its arrival alone is the message.
VELKOR_DEFINE_RECORDS(CommerceMessages, MsgGetTasks, MsgFinishTask, MsgFinishAchievement, MsgFinishAllTask,
                      MsgGetActiveReward, MsgFinishMainTask, MsgGetMainTask, MsgGetShopInfo, MsgBuyGoods,
                      MsgGetActivityInfo, MsgGetSignInfo, MsgSign, MsgGetSignAddReward, MsgGetSevenInfo,
                      MsgGetSevenSignReward, MsgGetActivityOnLineInfo, MsgGetActivityOnLineReward,
                      MsgGetActivityPayInfo, MsgGetActivityPayReward, MsgGetActivityUseInfo,
                      MsgGetActivityUseReward, MsgGetActivityTaskInfo, MsgGetActivityTaskReward,
                      MsgGetActivityDayPayInfo, MsgGetActivityDayPayReward, MsgGetActivityGiftInfo,
                      MsgGetActivityCardInfo, MsgGetActivityHeroGift1Info, MsgGetActivityHeroGift2Info,
                      MsgGetActivitySellGiftInfo, MsgGetFundInfo, MsgGetFundReward, MsgBuyFund, MsgGetPayInfo,
                      MsgGetVipInfo, MsgGetVipReward, MsgGetFristPayInfo, MsgGetFristPayReward, MsgPay,
                      MsgPayed, MsgCheckHint, MsgAccountBlack, MsgReset, MsgShowDirectGift, MsgSysUpgrade)

}  // namespace scripts
