/*
 * Hands the eleven commerce record types to VELKOR_DEFINE_RECORDS, after the headers of the record
 * types that their Ref fields link to.
 */
#include "records/CommerceRecords.h"

#include "records/CampaignRecords.h"
#include "records/PlayerRecords.h"
#include "records/Reflect.h"
#include "records/TemplateRecords.h"

namespace scripts {

VELKOR_DEFINE_RECORDS(CommerceRecords, DBActivity, DBActivityTask, DBDirectGift, DBPayGoods, DBShop,
                      DBShopGoods, DBUserActivity, DBUserGoods, DBUserPayRecord, DBVip, DBVipFunc)

}  // namespace scripts
