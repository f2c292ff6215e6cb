#include "records/UserMessages.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* UserMessages(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
