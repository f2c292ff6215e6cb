// UniHelper's JSON conversions, comma lists and members by name.

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "framework/HelperNumbers.h"
#include "framework/UniHelper.h"

namespace scripts {

// ----- JSON ----------------------------------------------------------------------------------

std::string UniHelper::ToJson(const boost::json::value& obj) {
    return boost::json::serialize(obj);
}

// Parses through the error code overload, so malformed text does not throw but gives a JSON null.
// A caller therefore cannot tell broken text from the valid text "null" by the result.
boost::json::value UniHelper::ToObject(std::string_view str) {
    boost::system::error_code ec;
    boost::json::value value = boost::json::parse(str, ec);
    if (ec) return nullptr;
    return value;
}

// ----- Comma lists ---------------------------------------------------------------------------

std::vector<int> UniHelper::GetIntList(std::string_view strings) {
    std::vector<int> list;
    if (strings.empty()) return list;
    // A part that gives no number, or one outside the range of int, becomes 0 instead of being
    // dropped, so the result has one entry per part and positions still match the text:
    // "7,3000000000,5" keeps three entries, the middle one 0.
    for (const std::string& part : GetStringList(strings)) {
        std::optional<std::int64_t> n = helper::ParseLong(part);
        // The range is checked on the 64-bit number, before the cast narrows it.
        const bool fits = n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max();
        list.push_back(fits ? static_cast<int>(*n) : 0);
    }
    return list;
}

std::vector<std::string> UniHelper::GetStringList(std::string_view strings) {
    std::vector<std::string> list;
    if (strings.empty()) return list;
    // Takes the text up to the next comma, then cuts it off with its comma. Empty parts are kept:
    // "a,,b" gives "a", "" and "b", and "a," gives "a" and "". Only a wholly empty text gives an
    // empty list, by the return above.
    for (;;) {
        const auto comma = strings.find(',');
        list.emplace_back(strings.substr(0, comma));
        if (comma == std::string_view::npos) break;
        strings.remove_prefix(comma + 1);
    }
    return list;
}

// ----- Members by name -----------------------------------------------------------------------

MemberValue UniHelper::GetValue(const RecordType& type, const void* data, std::string_view name) {
    // Follows a dotted path such as "a.b": finds "a" in the first record, steps into the record it
    // holds, then finds "b" there. `on` and `object` must move together, since a member is read by
    // the layout of its own record. The result holds an address, not a copy, so the data must
    // outlive it.
    const RecordType* on = &type;
    const void* object = data;
    for (;;) {
        // Tested on every round, so it also covers a nested record that is null.
        if (object == nullptr) return {};
        const auto dot = name.find('.');
        const Member* member = on->Find(name.substr(0, dot));
        if (member == nullptr) return {};
        const void* at = member->Get(object);
        if (dot == std::string_view::npos) return {member->type, at};
        // More of the path is left, but this member has nothing inside it to look up.
        if (member->type->kind != FieldType::Kind::Record) return {};
        on = member->type->record();
        object = member->type->getRecord(at);
        name.remove_prefix(dot + 1);
    }
}

std::int64_t MemberValue::ToLong() const {
    if (type_ == nullptr) return 0;
    switch (type_->kind) {
        case FieldType::Kind::Int:
            return *static_cast<const int*>(at_);
        case FieldType::Kind::Long:
            return *static_cast<const std::int64_t*>(at_);
        case FieldType::Kind::Bool:
            return *static_cast<const bool*>(at_) ? 1 : 0;
        case FieldType::Kind::Float:
        case FieldType::Kind::Double: {
            const double value = ToDouble();
            // NaN and numbers out of range are dealt with first, because casting them to an
            // integer is undefined.
            if (std::isnan(value)) return 0;
            // As a double this constant rounds up to 2^63, one more than the largest 64-bit
            // integer, so >= catches the first value that does not fit.
            if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
            if (value <= -9223372036854775807.0) return std::numeric_limits<std::int64_t>::min();
            // The cast drops the fraction towards zero: 2.7 gives 2 and -2.7 gives -2.
            return static_cast<std::int64_t>(value);
        }
        default:
            return 0;
    }
}

double MemberValue::ToDouble() const {
    if (type_ == nullptr) return 0;
    switch (type_->kind) {
        case FieldType::Kind::Float:
            return *static_cast<const float*>(at_);
        case FieldType::Kind::Double:
            return *static_cast<const double*>(at_);
        case FieldType::Kind::Int:
        case FieldType::Kind::Long:
        case FieldType::Kind::Bool:
            // ToLong calls back here for Float and Double, so the kinds handled by this line must
            // stay apart from those two, or the calls would never end. A Long beyond 2^53 may lose
            // its last digits.
            return static_cast<double>(ToLong());
        default:
            return 0;
    }
}

std::string MemberValue::ToText() const {
    if (type_ == nullptr) return "";
    switch (type_->kind) {
        case FieldType::Kind::Text:
            return static_cast<const Text*>(at_)->str();
        case FieldType::Kind::Raw: {
            const auto& raw = *static_cast<const RawJson*>(at_);
            return raw.IsNull() ? "" : raw.str();
        }
        case FieldType::Kind::Bool:
            return *static_cast<const bool*>(at_) ? "true" : "false";
        case FieldType::Kind::Int:
        case FieldType::Kind::Long:
            return std::to_string(ToLong());
        case FieldType::Kind::Float:
            return fmt::format("{}", *static_cast<const float*>(at_));
        case FieldType::Kind::Double:
            return fmt::format("{}", *static_cast<const double*>(at_));
        default:
            return "";
    }
}

}  // namespace scripts
