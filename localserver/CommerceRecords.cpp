#include "localserver/CommerceRecords.h"

#include "records/Reflect.h"

namespace localserver {

VELKOR_DEFINE_RECORDS(CommerceRecords, SavedCommerce, SharedCommerce)

}  // namespace localserver
