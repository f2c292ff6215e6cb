#include "records/WorldMessages.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* WorldMessages(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
