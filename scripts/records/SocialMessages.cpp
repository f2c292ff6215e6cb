#include "records/SocialMessages.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* SocialMessages(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
