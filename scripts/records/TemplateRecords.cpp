#include "records/TemplateRecords.h"

#include "records/Reflect.h"

namespace scripts {

const RecordType* const* TemplateRecords(std::size_t& count) {
    count = 0;
    return nullptr;
}

}  // namespace scripts
