#pragma once
// The game's record machinery under the names the server's own records use: a saved record is
// declared in `localserver` like a game record, from these lists, maps, texts and references. The
// look-up of a record by id, which every table and save does, is here too.

#include "records/Records.h"

namespace localserver {

using scripts::Dict;
using scripts::List;
using scripts::Ref;
using scripts::Refs;
using scripts::Text;
using scripts::TypeOf;

// The first record of `rows` with this id, or null.
template <class T>
Ref<T> WithId(const Refs<T>& rows, int id) {
    for (const auto& row : rows)
        if (row && row->id == id) return row;
    return nullptr;
}

}  // namespace localserver
