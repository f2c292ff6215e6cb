#include "records/CommerceRecords.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* CommerceRecords(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
