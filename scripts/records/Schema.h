#pragma once
// Run-time descriptions of records and messages: each type's wire members, in declaration order,
// with enough about each member's type to read, write and copy it without knowing the type at
// compile time. The one JSON reader and writer work on these, so every record shares them.
//
// Descriptions are built once, on first use, and live for the process. They are made from the
// struct declarations by Reflect.h; nothing here is written by hand for a particular record.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scripts {

struct RecordType;

// How one C++ member type travels.
struct FieldType {
    enum class Kind : std::uint8_t { Int, Long, Float, Double, Bool, Text, Raw, Record, List, Dict };
    Kind kind{};

    // Record: the linked record's description, and how to fill the Ref with a new record.
    const RecordType* (*record)() = nullptr;
    void* (*makeRecord)(void* ref) = nullptr;  // replaces the Ref's target with a new record; gives it
    const void* (*getRecord)(const void* ref) = nullptr;  // the Ref's target or null
    void (*resetRecord)(void* ref) = nullptr;             // makes the Ref null

    // List and Dict: the element type and the container operations.
    const FieldType* element = nullptr;
    void (*setEmpty)(void* container) = nullptr;  // non-null and empty
    void (*setNull)(void* container) = nullptr;
    bool (*isNull)(const void* container) = nullptr;
    std::size_t (*size)(const void* container) = nullptr;
    void* (*append)(void* list) = nullptr;                                 // List: adds a default element
    const void* (*at)(const void* list, std::size_t i) = nullptr;          // List
    void* (*insert)(void* dict, std::string_view key) = nullptr;           // Dict: adds or replaces a key
    std::string_view (*keyAt)(const void* dict, std::size_t i) = nullptr;  // Dict
    const void* (*valueAt)(const void* dict, std::size_t i) = nullptr;     // Dict
};

struct Member {
    std::string_view name;  // the wire name
    const FieldType* type = nullptr;
    void* (*address)(void* object) = nullptr;
    const void* Get(const void* object) const { return address(const_cast<void*>(object)); }
};

struct RecordType {
    std::string_view name;        // the class name
    std::string_view controller;  // messages only: the server-side area
    std::string_view action;      // messages only: the wire action, the class name but for one
    std::vector<Member> members;
    std::shared_ptr<void> (*make)() = nullptr;
    // Runs after a successful read, for records that derive state from what they read.
    void (*afterRead)(void* object) = nullptr;

    // The member with this wire name, or null. `hint` is where the previous member was found:
    // servers write in declaration order, so the next one is usually right after it.
    const Member* Find(std::string_view wireName, std::size_t& hint) const;
    const Member* Find(std::string_view wireName) const {
        std::size_t hint = 0;
        return Find(wireName, hint);
    }

    void Index();  // builds the name index; called once when the description is made

private:
    std::unordered_map<std::string_view, std::size_t> byName_;
};

// The number under a member's name, for code that picks a counter by name at run time.
// Gives false when there is no such member or it is not a number.
bool ReadNumber(const RecordType& type, const void* object, std::string_view wireName, std::int64_t& value);

}  // namespace scripts
