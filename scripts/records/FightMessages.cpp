#include "records/FightMessages.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* FightMessages(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
