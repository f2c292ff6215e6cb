#include "records/ServiceMessages.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* ServiceMessages(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
