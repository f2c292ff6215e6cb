/*
 * Runs Lua's pattern functions find, match, gmatch and gsub under a step budget:
 * BoundPatternMatching puts them into the string table, each with the same counter, limit and
 * message as upvalues. A pattern search fills a MatchState and tries Match from one subject
 * position after another; Match walks the pattern in a loop and calls itself through the helpers
 * for captures and repetitions. The work is paid for through Charge, which raises a Lua error once
 * the shared counter passes the limit. Restart must run before each such try, as it clears the
 * captures and the depth.
 */
#include "shell/patch/BoundedPatterns.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cctype>
#include <cstddef>
#include <cstring>

// Lua raises its errors by a long jump, so nothing below holds an object with a destructor.

namespace scripts {
namespace {

constexpr int kMaxCaptures = 32;
// Captures hold their length, and a real length is never negative, so these two mark a capture
// still open and one that records only a position.
constexpr std::ptrdiff_t kUnfinished = -1;
constexpr std::ptrdiff_t kPosition = -2;
constexpr int kMaxDepth = 200;  // nesting of the matcher's own calls
constexpr char kEscape = '%';

struct Budget {
    long* steps;
    long limit;
    const char* message;
};

struct MatchState {
    const char* srcInit;
    const char* srcEnd;
    const char* patEnd;
    lua_State* L;
    Budget budget;
    int level;
    int depth;
    struct {
        const char* init;
        std::ptrdiff_t len;
    } capture[kMaxCaptures];
};

unsigned char U(char c) {
    return static_cast<unsigned char>(c);
}

// The counter belongs to the caller and is not reset here, so successive calls share one
// allowance. The limit itself may be reached: with a limit of 100 the 101st step raises the error.
void Charge(MatchState* ms, long n) {
    *ms->budget.steps += n;
    if (*ms->budget.steps > ms->budget.limit) luaL_error(ms->L, "%s", ms->budget.message);
}

// Only valid inside a function that carries the three upvalues set by BoundPatternMatching.
// GMatchNext has other upvalues and uses the copy in its MatchState instead.
Budget BudgetOf(lua_State* L) {
    return {static_cast<long*>(lua_touserdata(L, lua_upvalueindex(1))),
            static_cast<long>(lua_tointeger(L, lua_upvalueindex(2))),
            static_cast<const char*>(lua_touserdata(L, lua_upvalueindex(3)))};
}

void Prepare(MatchState* ms, lua_State* L, Budget budget, const char* s, std::size_t ls, const char* p,
             std::size_t lp) {
    ms->L = L;
    ms->budget = budget;
    ms->srcInit = s;
    ms->srcEnd = s + ls;
    ms->patEnd = p + lp;
}

void Restart(MatchState* ms) {
    ms->level = 0;
    ms->depth = kMaxDepth;
}

// A 1-based position, negative from the end, as an offset in [0, len] or past it.
std::size_t Offset(lua_Integer pos, std::size_t len) {
    // With a length of 5, position 2 gives offset 1, -2 gives 3 and -9 is cut to 0. Position 7
    // gives 6, past the end, which the callers test for.
    if (pos > 0) return static_cast<std::size_t>(pos) - 1;
    if (pos == 0) return 0;
    if (pos < -static_cast<lua_Integer>(len)) return 0;
    return static_cast<std::size_t>(static_cast<lua_Integer>(len) + pos);
}

bool MatchClass(int c, int cl) {
    bool res;
    switch (std::tolower(cl)) {
        case 'a':
            res = std::isalpha(c);
            break;
        case 'c':
            res = std::iscntrl(c);
            break;
        case 'd':
            res = std::isdigit(c);
            break;
        case 'g':
            res = std::isgraph(c);
            break;
        case 'l':
            res = std::islower(c);
            break;
        case 'p':
            res = std::ispunct(c);
            break;
        case 's':
            res = std::isspace(c);
            break;
        case 'u':
            res = std::isupper(c);
            break;
        case 'w':
            res = std::isalnum(c);
            break;
        case 'x':
            res = std::isxdigit(c);
            break;
        default:
            return cl == c;
    }
    // An upper-case letter turns the class round: %D goes through the 'd' case and matches what is
    // no digit.
    return std::isupper(cl) ? !res : res;
}

// `p` is at '[' and `ec` at its ']'.
bool MatchSet(int c, const char* p, const char* ec) {
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        ++p;
    }
    while (++p < ec) {
        if (*p == kEscape) {
            ++p;
            if (MatchClass(c, U(*p))) return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            // In [a-z] `p` moves on to 'z' and looks back two places for 'a'. A '-' right before
            // the closing ']' fails the `p + 2 < ec` test and is taken literally.
            p += 2;
            if (U(*(p - 2)) <= c && c <= U(*p)) return sig;
        } else if (U(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

// The end of the single-character class at `p`.
const char* ClassEnd(MatchState* ms, const char* p) {
    switch (*p++) {
        case kEscape:
            if (p == ms->patEnd) luaL_error(ms->L, "malformed pattern (ends with '%%')");
            return p + 1;
        case '[':
            if (*p == '^') ++p;
            // The body runs before ']' is looked for, so a ']' in first place belongs to the set:
            // []] matches one ']'. At the end of the pattern `*p` reads the zero that closes a Lua
            // string, and the next round raises the error.
            do {
                if (p == ms->patEnd) luaL_error(ms->L, "malformed pattern (missing ']')");
                if (*(p++) == kEscape && p < ms->patEnd) ++p;
            } while (*p != ']');
            return p + 1;
        default:
            return p;
    }
}

bool SingleMatch(MatchState* ms, const char* s, const char* p, const char* ep) {
    if (s >= ms->srcEnd) return false;
    int c = U(*s);
    switch (*p) {
        case '.':
            return true;
        case kEscape:
            return MatchClass(c, U(*(p + 1)));
        case '[':
            return MatchSet(c, p, ep - 1);
        default:
            return U(*p) == c;
    }
}

const char* Match(MatchState* ms, const char* s, const char* p);

const char* MatchBalance(MatchState* ms, const char* s, const char* p) {
    if (p >= ms->patEnd - 1) luaL_error(ms->L, "malformed pattern (missing arguments to '%%b')");
    if (s >= ms->srcEnd || *s != *p) return nullptr;
    char open = *p, close = *(p + 1);
    int depth = 1;
    const char* from = s;
    while (++s < ms->srcEnd) {
        // The closing sign is tested first, so with the same sign for both, as in %b'', the next
        // one ends the match. For %b() on "(a(b)c)d" the depth goes 1, 2, 1, 0 and the match is
        // the first seven characters.
        if (*s == close) {
            if (--depth == 0) {
                Charge(ms, s - from);
                return s + 1;
            }
        } else if (*s == open) {
            ++depth;
        }
    }
    Charge(ms, s - from);
    return nullptr;
}

// Greedy: takes the longest run first and gives back one character at a time until the rest of the
// pattern fits. For a*a on "aaa" the run is 3, the rest fails there, and with 2 the last 'a'
// matches.
const char* MaxExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
    std::ptrdiff_t i = 0;
    while (SingleMatch(ms, s + i, p, ep)) ++i;
    Charge(ms, i);
    for (; i >= 0; --i)
        if (const char* res = Match(ms, s + i, ep + 1)) return res;
    return nullptr;
}

// Lazy: tries the rest of the pattern first and takes one more character only when that fails.
// Each round is charged through Match.
const char* MinExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
    for (;;) {
        if (const char* res = Match(ms, s, ep + 1)) return res;
        if (!SingleMatch(ms, s, p, ep)) return nullptr;
        ++s;
    }
}

const char* StartCapture(MatchState* ms, const char* s, const char* p, std::ptrdiff_t what) {
    int level = ms->level;
    if (level >= kMaxCaptures) luaL_error(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].len = what;
    ms->level = level + 1;
    const char* res = Match(ms, s, p);
    // On failure the capture is taken back, so that another way through the pattern starts with
    // the captures as they were.
    if (!res) --ms->level;
    return res;
}

const char* EndCapture(MatchState* ms, const char* s, const char* p) {
    int l = ms->level - 1;
    while (l >= 0 && ms->capture[l].len != kUnfinished) --l;
    if (l < 0) luaL_error(ms->L, "invalid pattern capture");
    ms->capture[l].len = s - ms->capture[l].init;
    const char* res = Match(ms, s, p);
    if (!res) ms->capture[l].len = kUnfinished;
    return res;
}

int CaptureIndex(MatchState* ms, int l) {
    // %1 becomes index 0. %0, a number not yet opened and a capture still open raise the error.
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == kUnfinished)
        luaL_error(ms->L, "invalid capture index %%%d", l + 1);
    return l;
}

const char* MatchBackReference(MatchState* ms, const char* s, int l) {
    l = CaptureIndex(ms, l);
    std::ptrdiff_t len = ms->capture[l].len;
    if (len < 0) return nullptr;  // a position capture holds no text
    Charge(ms, len);
    if (ms->srcEnd - s >= len && std::memcmp(ms->capture[l].init, s, static_cast<std::size_t>(len)) == 0)
        return s + len;
    return nullptr;
}

const char* Match(MatchState* ms, const char* s, const char* p) {
    // Bounds the C stack: counting down from 200, the 201st nested call raises the error. The loop
    // below handles plain characters without nesting, so a long pattern alone does not use up the
    // depth.
    if (ms->depth-- == 0) luaL_error(ms->L, "pattern too complex");
    for (;;) {
        Charge(ms, 1);
        if (p == ms->patEnd) break;
        if (*p == '(') {
            s = (p + 1 != ms->patEnd && *(p + 1) == ')') ? StartCapture(ms, s, p + 2, kPosition)
                                                         : StartCapture(ms, s, p + 1, kUnfinished);
            break;
        }
        if (*p == ')') {
            s = EndCapture(ms, s, p + 1);
            break;
        }
        // A '$' is an anchor only in last place; elsewhere it falls through and is compared as a
        // plain character.
        if (*p == '$' && p + 1 == ms->patEnd) {
            if (s != ms->srcEnd) s = nullptr;
            break;
        }
        if (*p == kEscape && p + 1 != ms->patEnd) {
            char next = *(p + 1);
            if (next == 'b') {
                s = MatchBalance(ms, s, p + 2);
                if (!s) break;
                p += 4;
                continue;
            }
            if (next == 'f') {
                p += 2;
                if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
                const char* ep = ClassEnd(ms, p);
                // The frontier takes no character: it holds where the one before is outside the
                // set and the one here inside, with a zero standing in at both ends. On "a1b",
                // %f[%d] holds only before the '1'.
                int previous = (s == ms->srcInit) ? '\0' : U(*(s - 1));
                int current = (s < ms->srcEnd) ? U(*s) : '\0';
                if (!MatchSet(previous, p, ep - 1) && MatchSet(current, p, ep - 1)) {
                    p = ep;
                    continue;
                }
                s = nullptr;
                break;
            }
            if (std::isdigit(U(next))) {
                s = MatchBackReference(ms, s, U(next));
                if (!s) break;
                p += 2;
                continue;
            }
        }
        const char* ep = ClassEnd(ms, p);
        if (!SingleMatch(ms, s, p, ep)) {
            // '*', '?' and '-' allow zero occurrences, so the pattern goes on without moving `s`;
            // '+' and a bare class fail here.
            if (*ep == '*' || *ep == '?' || *ep == '-') {
                p = ep + 1;
                continue;
            }
            s = nullptr;
            break;
        }
        if (*ep == '?') {
            if (const char* res = Match(ms, s + 1, ep + 1)) {
                s = res;
                break;
            }
            p = ep + 1;
            continue;
        }
        if (*ep == '+') {
            s = MaxExpand(ms, s + 1, p, ep);
            break;
        }
        if (*ep == '*') {
            s = MaxExpand(ms, s, p, ep);
            break;
        }
        if (*ep == '-') {
            s = MinExpand(ms, s, p, ep);
            break;
        }
        ++s;
        p = ep;
    }
    ++ms->depth;
    return s;
}

// Capture `i` of a match from `s` to `e`: its text in `*cap` and its length, or kPosition with the
// position pushed.
std::ptrdiff_t GetCapture(MatchState* ms, int i, const char* s, const char* e, const char** cap) {
    if (i >= ms->level) {
        // Index 0 without any capture means the whole match, which is why %1 works in the
        // replacement for a pattern without captures.
        if (i != 0) luaL_error(ms->L, "invalid capture index %%%d", i + 1);
        *cap = s;
        return e - s;
    }
    std::ptrdiff_t len = ms->capture[i].len;
    *cap = ms->capture[i].init;
    if (len == kUnfinished) luaL_error(ms->L, "unfinished capture");
    if (len == kPosition) lua_pushinteger(ms->L, (ms->capture[i].init - ms->srcInit) + 1);
    return len;
}

void PushCapture(MatchState* ms, int i, const char* s, const char* e) {
    const char* cap = nullptr;
    std::ptrdiff_t len = GetCapture(ms, i, s, e, &cap);
    if (len != kPosition) lua_pushlstring(ms->L, cap, static_cast<std::size_t>(len));
}

int PushCaptures(MatchState* ms, const char* s, const char* e) {
    // A pattern without captures yields the whole match. Find passes null for `s` because it has
    // already pushed the two positions, and then gets no extra value.
    int n = (ms->level == 0 && s) ? 1 : ms->level;
    luaL_checkstack(ms->L, n, "too many captures");
    for (int i = 0; i < n; ++i) PushCapture(ms, i, s, e);
    return n;
}

bool NoSpecials(const char* p, std::size_t lp) {
    // std::strchr also finds the closing zero of its list, so a zero byte in the pattern is ruled
    // out apart and counts as plain.
    for (std::size_t i = 0; i < lp; ++i)
        if (std::strchr("^$*+?.([%-", p[i]) && p[i] != '\0') return false;
    return true;
}

const char* FindPlain(MatchState* ms, const char* s, std::size_t ls, const char* p, std::size_t lp) {
    if (lp == 0) return s;
    if (lp > ls) return nullptr;
    Charge(ms, static_cast<long>(ls));
    for (const char* at = s; at + lp <= s + ls; ++at)
        if (*at == *p && std::memcmp(at, p, lp) == 0) return at;
    return nullptr;
}

int FindOrMatch(lua_State* L, bool find) {
    std::size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    std::size_t init = Offset(luaL_optinteger(L, 3, 1), ls);
    if (init > ls) {
        luaL_pushfail(L);
        return 1;
    }
    MatchState ms;
    Prepare(&ms, L, BudgetOf(L), s, ls, p, lp);
    if (find && (lua_toboolean(L, 4) || NoSpecials(p, lp))) {
        if (const char* at = FindPlain(&ms, s + init, ls - init, p, lp)) {
            lua_pushinteger(L, (at - s) + 1);
            lua_pushinteger(L, static_cast<lua_Integer>((at - s) + lp));
            return 2;
        }
    } else {
        const char* s1 = s + init;
        bool anchor = *p == '^';
        if (anchor) {
            ++p;
            --lp;
        }
        ms.patEnd = p + lp;
        // The end of the subject is tried as well, since an empty match can stand there: "$" on
        // "abc" gives 4 and 3. An anchored pattern gets one try.
        do {
            Restart(&ms);
            if (const char* res = Match(&ms, s1, p)) {
                if (!find) return PushCaptures(&ms, s1, res);
                lua_pushinteger(L, (s1 - s) + 1);
                lua_pushinteger(L, res - s);
                return PushCaptures(&ms, nullptr, nullptr) + 2;
            }
        } while (s1++ < ms.srcEnd && !anchor);
    }
    luaL_pushfail(L);
    return 1;
}

int Find(lua_State* L) {
    return FindOrMatch(L, true);
}
int MatchFn(lua_State* L) {
    return FindOrMatch(L, false);
}

struct GMatchState {
    const char* src;
    const char* pattern;
    const char* lastMatch;
    MatchState ms;
};

int GMatchNext(lua_State* L) {
    auto* gm = static_cast<GMatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
    gm->ms.L = L;
    for (const char* src = gm->src; src <= gm->ms.srcEnd; ++src) {
        Restart(&gm->ms);
        const char* e = Match(&gm->ms, src, gm->pattern);
        // An empty match right where the last one ended is passed over: %a* on "abc" gives "abc"
        // once and no empty text after it.
        if (e && e != gm->lastMatch) {
            gm->src = gm->lastMatch = e;
            return PushCaptures(&gm->ms, src, e);
        }
    }
    return 0;
}

int GMatch(lua_State* L) {
    Budget budget = BudgetOf(L);
    std::size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    std::size_t init = Offset(luaL_optinteger(L, 3, 1), ls);
    // One past the end makes the loop in GMatchNext end at once, so a start beyond the subject
    // yields no match.
    if (init > ls) init = ls + 1;
    lua_settop(L, 2);  // the closure keeps both strings alive
    auto* gm = static_cast<GMatchState*>(lua_newuserdatauv(L, sizeof(GMatchState), 0));
    Prepare(&gm->ms, L, budget, s, ls, p, lp);
    gm->src = s + init;
    // A leading '^' is not taken off as in the other functions, so here it is compared as a plain
    // character.
    gm->pattern = p;
    gm->lastMatch = nullptr;
    // The iterator keeps its own copy of the budget: it may outlive the call that made it.
    lua_pushcclosure(L, &GMatchNext, 3);
    return 1;
}

void AddReplacement(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
    lua_State* L = ms->L;
    std::size_t l = 0;
    const char* text = lua_tolstring(L, 3, &l);
    const char* p;
    while ((p = static_cast<const char*>(std::memchr(text, kEscape, l))) != nullptr) {
        luaL_addlstring(b, text, static_cast<std::size_t>(p - text));
        ++p;
        if (*p == kEscape) {
            luaL_addchar(b, *p);
        } else if (*p == '0') {
            luaL_addlstring(b, s, static_cast<std::size_t>(e - s));
        } else if (std::isdigit(U(*p))) {
            const char* cap = nullptr;
            std::ptrdiff_t len = GetCapture(ms, *p - '1', s, e, &cap);
            if (len == kPosition)
                luaL_addvalue(b);
            else
                luaL_addlstring(b, cap, static_cast<std::size_t>(len));
        } else {
            luaL_error(L, "invalid use of '%c' in replacement string", kEscape);
        }
        // `l` counts what is left of the replacement text: in "a%1b" it falls from 4 to 1 after
        // the capture, and only "b" remains.
        l -= static_cast<std::size_t>(p + 1 - text);
        text = p + 1;
    }
    luaL_addlstring(b, text, l);
}

// Adds the replacement of the match from `s` to `e`; false when the match stays as it was.
bool AddValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e, int kind) {
    lua_State* L = ms->L;
    if (kind == LUA_TFUNCTION) {
        lua_pushvalue(L, 3);
        int n = PushCaptures(ms, s, e);
        lua_call(L, n, 1);
    } else if (kind == LUA_TTABLE) {
        PushCapture(ms, 0, s, e);
        lua_gettable(L, 3);
    } else {
        AddReplacement(ms, b, s, e);
        return true;
    }
    if (!lua_toboolean(L, -1)) {
        // With false or nil the matched text is kept and nothing counts as changed, though GSub
        // still counts the match.
        lua_pop(L, 1);
        luaL_addlstring(b, s, static_cast<std::size_t>(e - s));
        return false;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    luaL_addvalue(b);
    return true;
}

int GSub(lua_State* L) {
    Budget budget = BudgetOf(L);
    std::size_t srcl = 0, lp = 0;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = luaL_checklstring(L, 2, &lp);
    const char* lastMatch = nullptr;
    int kind = lua_type(L, 3);
    // An empty pattern can match before each character and at the end, one more than the length:
    // gsub("abc", "", "-") makes four replacements and gives "-a-b-c-".
    lua_Integer maxCount = luaL_optinteger(L, 4, static_cast<lua_Integer>(srcl) + 1);
    luaL_argexpected(
        L, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE, 3,
        "string/function/table");
    bool anchor = *p == '^';
    if (anchor) {
        ++p;
        --lp;
    }
    lua_Integer n = 0;
    bool changed = false;
    MatchState ms;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    Prepare(&ms, L, budget, src, srcl, p, lp);
    while (n < maxCount) {
        Restart(&ms);
        const char* e = Match(&ms, src, p);
        if (e && e != lastMatch) {
            ++n;
            // AddValue stands on the left so that it runs for each match; the other order would
            // skip it after the first change.
            changed = AddValue(&ms, &b, src, e, kind) || changed;
            src = lastMatch = e;
        } else if (src < ms.srcEnd) {
            luaL_addchar(&b, *src++);
        } else {
            break;
        }
        if (anchor) break;
    }
    // Without a change the original string is returned and the buffer is dropped; whatever it left
    // on the stack lies below the two results.
    if (!changed) {
        lua_pushvalue(L, 1);
    } else {
        luaL_addlstring(&b, src, static_cast<std::size_t>(ms.srcEnd - src));
        luaL_pushresult(&b);
    }
    lua_pushinteger(L, n);
    return 2;
}

}  // namespace

// `steps` and `message` are kept as bare pointers, so both must live as long as the functions can
// be called. The string library must be open already. Methods such as s:find look in the same
// table and are bounded too.
void BoundPatternMatching(lua_State* L, long* steps, long limit, const char* message) {
    const luaL_Reg functions[] = {{"find", &Find}, {"match", &MatchFn}, {"gmatch", &GMatch}, {"gsub", &GSub}};
    lua_getglobal(L, LUA_STRLIBNAME);
    for (const luaL_Reg& f : functions) {
        lua_pushlightuserdata(L, steps);
        lua_pushinteger(L, limit);
        lua_pushlightuserdata(L, const_cast<char*>(message));
        lua_pushcclosure(L, f.func, 3);
        lua_setfield(L, -2, f.name);
    }
    lua_pop(L, 1);
}

}  // namespace scripts
