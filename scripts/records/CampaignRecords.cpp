#include "records/CampaignRecords.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* CampaignRecords(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
