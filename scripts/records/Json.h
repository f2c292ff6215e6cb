#pragma once
// Declaring records and messages, and reading and writing them as JSON.
//
// A record is a plain struct declared once, followed by VELKOR_RECORD with its members in
// declaration order. A message also starts with VELKOR_MESSAGE_HEAD, which gives it the
// `controller` and `action` members and the constants that the sockets use:
//
//   struct MsgUseCode {
//       VELKOR_MESSAGE_HEAD("user", "MsgUseCode")
//       Text code;
//       Refs<DropItem> items;
//       Ref<DBUser> user;
//   };
//   VELKOR_MESSAGE(MsgUseCode, code, items, user)
//
// A member's wire name is its C++ name, but for a trailing "_" that lets a C++ keyword be a
// member (`signed_` travels as "signed").
//
// Including a record header costs little: the reader and writer are instantiated once, in the
// records library, behind the `TypeOf` declarations that these macros make.
//
// Writing gives the members in declaration order, without white space, with null for a null
// text, record or list and a float in its shortest exact form. Reading matches members by name,
// leaves absent ones at zero and skips unknown ones, and drops the null entries of a list of
// records, so that a list read from the wire never holds an empty record (a single record member
// may still be null). On bad input it gives no record and an error naming the member's path (with
// list positions as on the wire), never the value found there.

#include <boost/describe/class.hpp>

#include <string>
#include <string_view>

#include "records/Fields.h"
#include "records/Schema.h"
#include "records/Types.h"

namespace scripts {

struct JsonError {
    std::string path;  // e.g. "heros[3].roleData.att"; empty for the document itself
    std::string what;  // e.g. "expected a number"
    std::string Message() const { return path.empty() ? what : path + ": " + what; }
};

// Reads `text` into a new object of `type`. Gives null and fills `error` (when given) on failure.
std::shared_ptr<void> ReadJson(const RecordType& type, std::string_view text, JsonError* error = nullptr);
// Reads `text` as a value of any member type into `out`, such as a list of records kept as text
// inside another record. On failure `out` may hold part of the value: read into a fresh one.
bool ReadJsonValue(const FieldType& type, void* out, std::string_view text, JsonError* error = nullptr);
// Appends the object's JSON text to `out`.
void WriteJson(const RecordType& type, const void* object, std::string& out);

// The description of a declared record; the macros below declare one overload for each type.
template <class T>
const RecordType& TypeOf() {
    return TypeOf(static_cast<const T*>(nullptr));
}

template <class T>
Ref<T> FromJson(std::string_view text, JsonError* error = nullptr) {
    return std::static_pointer_cast<T>(ReadJson(TypeOf<T>(), text, error));
}

// Reads a JSON array of records; null on failure.
template <class T>
Refs<T> ListFromJson(std::string_view text, JsonError* error = nullptr) {
    Refs<T> list;
    if (!ReadJsonValue(*reflect::FieldOf<Refs<T>>::Get(), &list, text, error)) list.SetNull();
    return list;
}

template <class T>
std::string ToJson(const T& object) {
    std::string out;
    WriteJson(TypeOf<T>(), &object, out);
    return out;
}

}  // namespace scripts

#define VELKOR_RECORD(Type, ...)                   \
    BOOST_DESCRIBE_STRUCT(Type, (), (__VA_ARGS__)) \
    const ::scripts::RecordType& TypeOf(const Type*);

#define VELKOR_MESSAGE_HEAD(controllerName, actionName)             \
    static constexpr std::string_view kController = controllerName; \
    static constexpr std::string_view kAction = actionName;         \
    ::scripts::Text controller{kController};                        \
    ::scripts::Text action{kAction};

#define VELKOR_MESSAGE(Type, ...)                                                    \
    BOOST_DESCRIBE_STRUCT(Type, (), (controller, action __VA_OPT__(, ) __VA_ARGS__)) \
    const ::scripts::RecordType& TypeOf(const Type*);
