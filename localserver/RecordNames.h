#pragma once
// The game's record machinery under the names the server's own records use: a saved record is
// declared in `localserver` like a game record, from these lists, maps, texts and references.

#include "records/Records.h"

namespace localserver {

using scripts::Dict;
using scripts::List;
using scripts::Ref;
using scripts::Refs;
using scripts::Text;
using scripts::TypeOf;

}  // namespace localserver
