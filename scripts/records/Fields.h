/*
 * Gives a C++ member type one shared FieldType: a kind, plus captureless lambdas that let code
 * holding only a void pointer build, read and clear the value. Scalars need just the kind. Lists
 * and dictionaries also point to their element's description, so nested containers are described
 * from the inside out, while a linked record is reached through a function that is called later.
 */
#pragma once
// How each C++ member type travels: the FieldType description of ints, texts, linked records,
// lists and dictionaries. Small templates, cheap to include.

#include <cstdint>
#include <iterator>
#include <memory>

#include "records/Schema.h"
#include "records/Types.h"

namespace scripts {
// The declaration is enough for the record lambda below to name it.
template <class T>
const RecordType& TypeOf();
}  // namespace scripts

namespace scripts::reflect {

// Left undefined on purpose: a member of a type without a specialisation stops compilation instead
// of travelling in a wrong form.
template <class T>
struct FieldOf;

template <>
struct FieldOf<int> {
    static const FieldType* Get() {
        // Built once, on the first call, so the returned address stays the same and valid for the
        // whole run.
        static const FieldType f{.kind = FieldType::Kind::Int};
        return &f;
    }
};
template <>
struct FieldOf<std::int64_t> {
    static const FieldType* Get() {
        static const FieldType f{.kind = FieldType::Kind::Long};
        return &f;
    }
};
template <>
struct FieldOf<float> {
    static const FieldType* Get() {
        static const FieldType f{.kind = FieldType::Kind::Float};
        return &f;
    }
};
template <>
struct FieldOf<double> {
    static const FieldType* Get() {
        static const FieldType f{.kind = FieldType::Kind::Double};
        return &f;
    }
};
template <>
struct FieldOf<bool> {
    static const FieldType* Get() {
        static const FieldType f{.kind = FieldType::Kind::Bool};
        return &f;
    }
};
template <>
struct FieldOf<Text> {
    static const FieldType* Get() {
        static const FieldType f{.kind = FieldType::Kind::Text};
        return &f;
    }
};
template <>
struct FieldOf<RawJson> {
    static const FieldType* Get() {
        static const FieldType f{.kind = FieldType::Kind::Raw};
        return &f;
    }
};

template <class T>
struct FieldOf<Ref<T>> {
    static const FieldType* Get() {
        // record holds a function, not the RecordType's address, so records that link to each
        // other in a circle do not re-enter this static's initialisation.
        static const FieldType f{
            .kind = FieldType::Kind::Record,
            .record = [] { return &TypeOf<T>(); },
            .makeRecord = [](void* ref) -> void* {
                // The argument is the address of the Ref itself, not of the record it holds.
                auto& r = *static_cast<Ref<T>*>(ref);
                // T must be a complete type here; a forward declaration is not enough for
                // make_shared.
                r = std::make_shared<T>();
                // The Ref keeps ownership; the caller only fills the record in.
                return r.get();
            },
            .getRecord = [](const void* ref) -> const void* {
                return static_cast<const Ref<T>*>(ref)->get();
            },
            .resetRecord = [](void* ref) { static_cast<Ref<T>*>(ref)->reset(); },
        };
        return &f;
    }
};

template <class T>
struct FieldOf<List<T>> {
    static const FieldType* Get() {
        static const FieldType f{
            .kind = FieldType::Kind::List,
            .element = FieldOf<T>::Get(),
            .setEmpty = [](void* c) { static_cast<List<T>*>(c)->SetEmpty(); },
            .setNull = [](void* c) { static_cast<List<T>*>(c)->SetNull(); },
            .isNull = [](const void* c) { return static_cast<const List<T>*>(c)->IsNull(); },
            .size = [](const void* c) { return static_cast<const List<T>*>(c)->size(); },
            .append = [](void* c) -> void* { return &static_cast<List<T>*>(c)->emplace_back(); },
            .at = [](const void* c, std::size_t i) -> const void* {
                // The index is not checked here, so it must be below size.
                return &(*static_cast<const List<T>*>(c))[i];
            },
        };
        return &f;
    }
};

template <class V>
struct FieldOf<Dict<V>> {
    static const FieldType* Get() {
        static const FieldType f{
            .kind = FieldType::Kind::Dict,
            .element = FieldOf<V>::Get(),
            .setEmpty = [](void* c) { static_cast<Dict<V>*>(c)->SetEmpty(); },
            .setNull = [](void* c) { static_cast<Dict<V>*>(c)->SetNull(); },
            .isNull = [](const void* c) { return static_cast<const Dict<V>*>(c)->IsNull(); },
            .size = [](const void* c) { return static_cast<const Dict<V>*>(c)->size(); },
            .insert = [](void* c, std::string_view key) -> void* {
                // Stores a default V first and returns its address, for the caller to fill in
                // place.
                return &static_cast<Dict<V>*>(c)->Set(key, V());
            },
            .keyAt = [](const void* c, std::size_t i) -> std::string_view {
                // Counts i entries from begin, so i must be below size; std::next takes a signed
                // distance, hence the cast.
                return std::next(static_cast<const Dict<V>*>(c)->begin(), static_cast<std::ptrdiff_t>(i))
                    ->first;
            },
            .valueAt = [](const void* c, std::size_t i) -> const void* {
                // Uses the same order as keyAt, so index i gives a matching key and value as long
                // as the dictionary is not changed in between.
                return &std::next(static_cast<const Dict<V>*>(c)->begin(), static_cast<std::ptrdiff_t>(i))
                            ->second;
            },
        };
        return &f;
    }
};

}  // namespace scripts::reflect
