/*
 * Invokes the record-defining macro for the commerce records and table the header declares.
 */
#include "localserver/CommerceRecords.h"

#include "records/Reflect.h"

namespace localserver {

VELKOR_DEFINE_RECORDS(CommerceRecords, SavedOrder, SavedShopBuy, SavedPurchase, SavedCommerce, SharedCommerce,
                      CommerceTable)

}  // namespace localserver
