#include "records/SocialRecords.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* SocialRecords(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
