/*
 * Joins the tables of the record families into one list and looks types up in it by class name or
 * wire action. The list is built on the first call to a lookup or to AllTypes, which also builds
 * the description of each listed type. Later calls scan it from the front, so with equal names the
 * earlier family wins.
 */
#include "records/Registry.h"

#include <algorithm>
#include <vector>

namespace scripts {

// Each family's table, defined beside its records by VELKOR_DEFINE_RECORDS.
using Family = const RecordType* const* (*)(std::size_t& count);
const RecordType* const* LoginRecords(std::size_t& count);
const RecordType* const* PlayerRecords(std::size_t& count);
const RecordType* const* TemplateRecords(std::size_t& count);
const RecordType* const* TuningRecords(std::size_t& count);
const RecordType* const* SocialRecords(std::size_t& count);
const RecordType* const* CommerceRecords(std::size_t& count);
const RecordType* const* CampaignRecords(std::size_t& count);
const RecordType* const* ServerRecords(std::size_t& count);
const RecordType* const* MessageRecords(std::size_t& count);
const RecordType* const* UserMessages(std::size_t& count);
const RecordType* const* FightMessages(std::size_t& count);
const RecordType* const* SocialMessages(std::size_t& count);
const RecordType* const* CommerceMessages(std::size_t& count);
const RecordType* const* WorldMessages(std::size_t& count);
const RecordType* const* ServiceMessages(std::size_t& count);
const RecordType* const* WireRecords(std::size_t& count);

namespace {

// The order here is the order of AllTypes: the record families, WireRecords included, stand before
// the message families.
constexpr Family kFamilies[] = {
    &LoginRecords,    &PlayerRecords, &TemplateRecords,  &TuningRecords,   &SocialRecords, &CommerceRecords,
    &CampaignRecords, &ServerRecords, &MessageRecords,   &WireRecords,     &UserMessages,  &FightMessages,
    &SocialMessages,  &WorldMessages, &CommerceMessages, &ServiceMessages,
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // Folds A to Z only, so the bytes of non-ASCII names must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

const std::vector<const RecordType*>& Table() {
    static const std::vector<const RecordType*> table = [] {
        std::vector<const RecordType*> all;
        for (Family family : kFamilies) {
            std::size_t n = 0;
            const RecordType* const* types = family(n);
            if (types != nullptr) all.insert(all.end(), types, types + n);
        }
        return all;
    }();
    return table;
}

}  // namespace

const RecordType* FindType(std::string_view name) {
    for (const RecordType* t : Table())
        if (SameIgnoringCase(t->name, name)) return t;
    return nullptr;
}

// Plain records have an empty action and are skipped, so an empty `action` gives null rather than
// the first record.
const RecordType* FindMessage(std::string_view action) {
    for (const RecordType* t : Table())
        if (!t->action.empty() && SameIgnoringCase(t->action, action)) return t;
    return nullptr;
}

std::span<const RecordType* const> AllTypes() {
    // The span stays valid because the static vector is never changed after it is built.
    return Table();
}

}  // namespace scripts
