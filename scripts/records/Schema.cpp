/*
 * Finds members by wire name, through a position hint or a hash index, and reads integer members
 * by name.
 */
#include "records/Schema.h"

namespace scripts {

void RecordType::Index() {
    byName_.clear();
    for (std::size_t i = 0; i < members.size(); ++i) byName_.emplace(members[i].name, i);
}

const Member* RecordType::Find(std::string_view wireName, std::size_t& hint) const {
    // Reading DBServerGroup in order, "id" matches at hint 0 and moves it to 1, where "name"
    // matches without hashing.
    if (hint < members.size() && members[hint].name == wireName) return &members[hint++];
    auto it = byName_.find(wireName);
    // An unknown name leaves the hint where it was.
    if (it == byName_.end()) return nullptr;
    hint = it->second + 1;
    return &members[it->second];
}

bool ReadNumber(const RecordType& type, const void* object, std::string_view wireName, std::int64_t& value) {
    const Member* m = type.Find(wireName);
    if (m == nullptr) return false;
    const void* at = m->Get(object);
    switch (m->type->kind) {
        case FieldType::Kind::Int:
            value = *static_cast<const int*>(at);
            return true;
        case FieldType::Kind::Long:
            value = *static_cast<const std::int64_t*>(at);
            return true;
        // Float and Double also end here, and `value` stays untouched.
        default:
            return false;
    }
}

}  // namespace scripts
