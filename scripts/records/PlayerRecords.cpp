#include "records/PlayerRecords.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* PlayerRecords(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
