#include "records/CommerceMessages.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* CommerceMessages(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
