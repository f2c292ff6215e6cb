#pragma once
// Turns the struct declarations into run-time descriptions. It is included only where a family's
// `TypeOf` overloads are defined: one file per family in the records library, and the few files
// elsewhere that declare records of their own (the local server's saved state). For example:
//
//   VELKOR_DEFINE_RECORDS(LoginRecords, DBAccount, DBNotify, DBServer, DBServerGroup)
//
// which also defines `const RecordType* const* LoginRecords(std::size_t& count)` for the registry.

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "records/Fields.h"
#include "records/Json.h"

namespace scripts::reflect {

// A trailing "_" lets a C++ keyword be a member; the wire name drops it.
constexpr std::string_view WireName(std::string_view name) {
    return name.ends_with('_') ? name.substr(0, name.size() - 1) : name;
}

// A record may derive state after reading by declaring `void AfterReadOf(T&)` beside it.
template <class T>
void RunAfterRead(void* object) {
    AfterReadOf(*static_cast<T*>(object));
}

template <class T>
RecordType Build(std::string_view name) {
    RecordType type;
    type.name = name;
    using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
    boost::mp11::mp_for_each<Members>([&](auto d) {
        using D = decltype(d);
        using M = std::remove_cvref_t<decltype(std::declval<T&>().*D::pointer)>;
        type.members.push_back(Member{
            .name = WireName(D::name),
            .type = FieldOf<M>::Get(),
            .address = [](void* object) -> void* { return &(static_cast<T*>(object)->*D::pointer); },
        });
    });
    if constexpr (requires { T::kAction; }) {
        type.controller = T::kController;
        type.action = T::kAction;
    }
    type.make = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    if constexpr (requires(T & t) { AfterReadOf(t); }) type.afterRead = &RunAfterRead<T>;
    type.Index();
    return type;
}

}  // namespace scripts::reflect

#define VELKOR_DEFINE_ONE_(Type)                                                          \
    const ::scripts::RecordType& TypeOf(const Type*) {                                    \
        static const ::scripts::RecordType type = ::scripts::reflect::Build<Type>(#Type); \
        return type;                                                                      \
    }
#define VELKOR_TYPE_ADDRESS_(Type) &TypeOf<Type>(),

// A small preprocessor loop, for the lists of types of a family.
#define VELKOR_PARENS_ ()
#define VELKOR_EXPAND_(...) VELKOR_EXPAND3_(VELKOR_EXPAND3_(VELKOR_EXPAND3_(VELKOR_EXPAND3_(__VA_ARGS__))))
#define VELKOR_EXPAND3_(...) VELKOR_EXPAND2_(VELKOR_EXPAND2_(VELKOR_EXPAND2_(VELKOR_EXPAND2_(__VA_ARGS__))))
#define VELKOR_EXPAND2_(...) VELKOR_EXPAND1_(VELKOR_EXPAND1_(VELKOR_EXPAND1_(VELKOR_EXPAND1_(__VA_ARGS__))))
#define VELKOR_EXPAND1_(...) __VA_ARGS__
#define VELKOR_FOR_EACH_(macro, ...) __VA_OPT__(VELKOR_EXPAND_(VELKOR_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define VELKOR_FOR_EACH_STEP_(macro, first, ...) \
    macro(first) __VA_OPT__(VELKOR_FOR_EACH_AGAIN_ VELKOR_PARENS_(macro, __VA_ARGS__))
#define VELKOR_FOR_EACH_AGAIN_() VELKOR_FOR_EACH_STEP_

#define VELKOR_DEFINE_RECORDS(Family, ...)                           \
    VELKOR_FOR_EACH_(VELKOR_DEFINE_ONE_, __VA_ARGS__)                \
    const ::scripts::RecordType* const* Family(std::size_t& count) { \
        static const ::scripts::RecordType* const types[] = {        \
            VELKOR_FOR_EACH_(VELKOR_TYPE_ADDRESS_, __VA_ARGS__)};    \
        count = std::size(types);                                    \
        return types;                                                \
    }
