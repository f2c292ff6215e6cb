/*
 * Names every record struct of its header in one macro call; a record added there belongs in this
 * list too.
 */
#include "records/CampaignRecords.h"

#include "records/Reflect.h"
#include "records/TemplateRecords.h"

namespace scripts {

VELKOR_DEFINE_RECORDS(CampaignRecords, DBMap, DBRound, DBTower, DBStory, DBTask, DBAchievement, DBMail,
                      DBWorldElement, DBReward, DBRewardFund, DBRewardOnLine, DBRewardSign, DBRewardStar,
                      DBRewardTop)

}  // namespace scripts
