#include "records/MessageRecords.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* MessageRecords(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
