#pragma once
// The pattern functions of a patch's string library (find, match, gmatch, gsub) with a bound on
// their work. The library's own matcher backtracks without end on patterns such as
// "a-a-a-a-a-a-a-a-b" and runs no instruction that the count hook could see; these take the same
// patterns, give the same results and add every step of matching to the sandbox's count.

struct lua_State;

namespace scripts {

// Replaces the four functions in the string table of `L`. Each step of matching adds one to
// `*steps`; once it passes `limit`, the call raises a Lua error with `message`. `steps` and
// `message` must outlive `L`.
void BoundPatternMatching(lua_State* L, long* steps, long limit, const char* message);

}  // namespace scripts
