#include "records/ServerRecords.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* ServerRecords(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
