// The bounded pattern functions give what the string library's own give, errors included, and end
// on patterns that would backtrack for hours.

#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <string>

#include "shell/patch/BoundedPatterns.h"

namespace scripts {
namespace {

// Compares two sets of Lua pattern functions inside one state: the string table holds the bounded
// versions, and the table native holds the library's originals, saved before the swap. A test
// hands Run a Lua chunk that raises an error when something is wrong, so an empty string back
// means it ran through. The step counter lives in the fixture: Run sets it to zero and the tests
// read it afterwards.
class BoundedPatternsTest : public ::testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        // The library's own functions stay reachable as native.find, native.match, ...
        ASSERT_EQ(luaL_dostring(L,
                                "native = {find = string.find, match = string.match, "
                                "gmatch = string.gmatch, gsub = string.gsub}"),
                  LUA_OK);
        // This must follow the chunk above, or native would hold the bounded functions and they
        // would be compared with themselves. The call gets the address of steps, so the counter
        // has to outlive the state, which TearDown closes first.
        BoundPatternMatching(L, &steps, limit, "too long");
    }
    void TearDown() override { lua_close(L); }

    // Runs `source`; its error message, or "" when it ran through.
    std::string Run(const char* source) {
        // The budget covers a whole chunk: nothing here resets the counter between the pattern
        // calls inside source.
        steps = 0;
        if (luaL_dostring(L, source) == LUA_OK) return "";
        // An error value need not be a string; lua_tostring then gives null, from which no
        // std::string may be built.
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
        lua_pop(L, 1);
        return message;
    }

    lua_State* L = nullptr;
    long steps = 0;
    long limit = 5'000'000;
};

// Calls run under pcall, and pack keeps the success flag, the number of results and the results,
// so trailing nils and error texts must agree too. For example, "hello world" with "o" from
// position 6 must be found at 8, and "abc" with "%w" and "%%%0" must become "%a%b%c" with 3
// replacements. The last row opens 33 captures, one more than Lua's usual 32.
TEST_F(BoundedPatternsTest, GivesTheLibrarysResultsAndErrors) {
    // Each row: subject, pattern, init (or nil), replacement for gsub, its count (or nil).
    EXPECT_EQ(Run(R"lua(
        local rows = {
            {"hello world", "o w"}, {"hello world", "o", 6}, {"hello", "l+"}, {"hello", "l-o"},
            {"hello", "^h(.)"}, {"hello", "^e"}, {"hello", "o$"}, {"a$b", "$b"}, {"", ""}, {"abc", ""},
            {"abc", "", 10}, {"abc", "c", -1}, {"abc", "a", -10}, {"key = value", "(%w+)%s*=%s*(%w+)"},
            {"x(a(b)c)y", "%b()"}, {"THE (quick) fox", "%f[%a]%a+"}, {"abcabc", "(abc)%1"},
            {"hello", "()ll()"}, {"a.b", "a.b", 1, "%0", nil}, {"a+b", "+", 1, true},
            {"[x]", "[%[%]]"}, {"a-z", "[a%-z]+"}, {"abc123", "[^%d]+"}, {"ABCdef", "%u+"},
            {"αβγ", "[\128-\255]+"}, {"a,b,,c", "([^,]*)", 1, "<%1>"}, {"abc", "%w", 1, "%%%0"},
            {"hello world", "o", 1, "0", 1}, {"abc", "b*", 1, "-"}, {"abc", "(b)", 1, "[%2]"},
            {"abc", "%", 1}, {"abc", "[a", 1}, {"abc", "(a", 1}, {"abc", "a)", 1}, {"abc", "%1", 1},
            {"abc", "%f", 1}, {"abc", "%b", 1}, {"abc", ".", 1, "%x"}, {"abc", "(()", 1},
            {"color colour", "colou?r"}, {"abc", "a?b?c?d?"}, {"  trim me  ", "^%s*(.-)%s*$"},
            {"x_1 = y2", "[%a_][%w_]*"}, {"a1b22c333", "%d+", 1, "#"}, {"a.b.c", "%.", 1, "/", 1},
            {string.rep("(", 40) .. string.rep(")", 40), string.rep("(", 33) .. string.rep(")", 33)},
}
        local function pack(ok, ...) return {ok = ok, n = select("#", ...), ...} end
        local function same(a, b)
            if a.ok ~= b.ok or a.n ~= b.n then return false end
            for i = 1, a.n do if a[i] ~= b[i] then return false end end
            return true
        end
        local function show(r)
            local t = {}
            for i = 1, r.n do t[#t + 1] = tostring(r[i]) end
            return tostring(r.ok) .. " " .. table.concat(t, ", ")
        end
        local function check(what, row, mine, theirs)
            if not same(mine, theirs) then
                error(what .. " of '" .. row[1] .. "' with '" .. row[2] .. "': " .. show(mine) ..
                      " against " .. show(theirs), 0)
            end
        end
        local function all(gmatch, s, p, init)
            local out = {}
            for a, b in gmatch(s, p, init) do out[#out + 1] = tostring(a) .. "|" .. tostring(b) end
            return table.concat(out, ";")
        end
        for _, row in ipairs(rows) do
            local s, p, init = row[1], row[2], row[3]
            check("find", row, pack(pcall(string.find, s, p, init, row[4] == true)),
                  pack(pcall(native.find, s, p, init, row[4] == true)))
            check("match", row, pack(pcall(string.match, s, p, init)), pack(pcall(native.match, s, p, init)))
            check("gmatch", row, pack(pcall(all, string.gmatch, s, p, init)),
                  pack(pcall(all, native.gmatch, s, p, init)))
            local repl = type(row[4]) == "string" and row[4] or "<%0>"
            check("gsub", row, pack(pcall(string.gsub, s, p, repl, row[5])),
                  pack(pcall(native.gsub, s, p, repl, row[5])))
        end
        -- Tables and functions as replacements, and a false one that keeps the match.
        local map = {hello = "HI", world = false}
        assert(select(1, string.gsub("hello world", "%w+", map)) == native.gsub("hello world", "%w+", map))
        local up = function(w, pos) return w:upper() .. pos end
        assert(string.gsub("ab cd", "(%w+)()", up) == native.gsub("ab cd", "(%w+)()", up))
        assert(("x=1"):match("(%w)=(%d)") == "x", "the string methods take the bounded functions too")
    )lua"),
              "");
}

TEST_F(BoundedPatternsTest, EndsOnPatternsThatBacktrackWithoutEnd) {
    // The first row shows the scale: thirty lazy items can share up to 60 letters in C(90, 30)
    // ways, about 6.7e23, and the missing 'b' makes the matcher try them all.
    const char* rows[] = {
        "string.find(string.rep('a', 60), string.rep('a-', 30) .. 'b')",
        "string.match(string.rep('a', 60), string.rep('a*', 30) .. 'b')",
        "string.gsub(string.rep('a', 60), string.rep('.?', 40) .. 'b', 'x')",
        "for w in string.gmatch(string.rep('a', 60), string.rep('a+', 30) .. 'b') do end",
        "string.find(string.rep('(', 5000), string.rep('%b()', 50))",
        // Cheap steps, but a loop of calls adds up to the same bound.
        "for i = 1, 1e9 do string.find(string.rep('a', 1000), 'b', 1, true) end",
    };
    for (const char* source : rows) {
        EXPECT_NE(Run(source).find("too long"), std::string::npos) << source;
        // The counter may run past the limit before the error is raised, but by less than 100,000
        // steps.
        EXPECT_LT(steps, limit + 100'000) << source;
    }
    // Trying each of the 1000 starts up to the end takes about 1000 * 1001 / 2 = 500,500 character
    // steps, a tenth of the limit.
    EXPECT_EQ(Run("assert(string.find(string.rep('a', 1000), 'a-b') == nil)"), "")
        << "a long subject with a pattern that fails fast is no problem";
}

}  // namespace
}  // namespace scripts
