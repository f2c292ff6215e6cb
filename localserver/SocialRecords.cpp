#include "localserver/SocialRecords.h"

#include "records/Reflect.h"

namespace localserver {

VELKOR_DEFINE_RECORDS(SocialRecords, SavedSocial, SharedSocial)

}  // namespace localserver
