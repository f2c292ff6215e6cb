#include "records/TuningRecords.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* TuningRecords(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
