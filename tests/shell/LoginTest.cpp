// The rules of the front door: the account form, the nickname, the server marks and choice, the
// notice sum, the name pool and the manifest names the updater accepts.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "records/Records.h"
#include "shell/create/NameLists.h"
#include "shell/login/LoginRules.h"
#include "shell/update/UniUpdate.h"

namespace scripts {
namespace {

// The account's length is checked before its characters: "ab de" has five characters and a space
// and gets the length message. The limits are tested one step outside, with 5 and 21 characters
// for the account and 5 and 33 for the password. Dot, at sign and underscore pass in an account,
// while an underscore in a password is refused.
TEST(LoginRulesTest, TheAccountFormStopsAtTheFirstFailedCheck) {
    // The rows keep a bare pointer into this string, so it must be declared before them and stay
    // unchanged.
    const std::string longPasswd(33, 'a');
    struct Row {
        const char* account;
        const char* passwd;
        const char* toast;
    } rows[] = {
        {"abcde", "secret1", "帐号长度应在6-20位之间。"},  // short, before the bad character below
        {"ab de", "secret1", "帐号长度应在6-20位之间。"},
        {"abcdefghijklmnopqrstu", "secret1", "帐号长度应在6-20位之间。"},
        {"abcdef", "12345", "密码长度应在6-32位之间。"},
        {"abcdef", longPasswd.c_str(), "密码长度应在6-32位之间。"},
        {"ab/def", "secret1", "帐号只能由数字或字母组成。"},
        {"abc def", "secret1", "帐号只能由数字或字母组成。"},
        {"a.b@c_d9", "secret1", ""},
        {"player01", "pass_word", "密码只能由数字或字母组成。"},
        {"player01", "pass/../word", "密码只能由数字或字母组成。"},
        {"player01", "Secret99", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CheckAccountForm(r.account, r.passwd), r.toast) << r.account << " " << r.passwd;
}

// Length is counted in characters, not bytes: "关" takes three bytes in UTF-8 and is still too
// short, while "关羽" passes with two characters. Digits, letters and ideographs may be mixed, but
// spaces, underscores, full-width digits and Chinese punctuation are refused.
TEST(LoginRulesTest, NicknamesCountCharactersAndAdmitDigitsLettersAndIdeographs) {
    const std::string tooShort = "角色昵称不能少于2个字符。";
    const std::string badChar = "角色昵称只能由数字、英文或中文组成。";
    struct Row {
        const char* name;
        // An empty {} in a row binds this reference to a temporary string. Aggregate
        // initialization with braces keeps it alive as long as the array, so the loop may read it.
        const std::string& toast;
    } rows[] = {
        {"", tooShort},
        {"关", tooShort},
        {"a", tooShort},
        {"关羽", {}},
        {"ab", {}},
        {"Zhao9云", {}},
        {"关 羽", badChar},
        {"关_羽", badChar},
        {"１２", badChar},  // full-width
                            // digits
        {"关羽。", badChar},
        {"\xff\xfe", badChar},
        {"司徒敏才", {}},
    };
    for (const Row& r : rows) EXPECT_EQ(CheckNickName(r.name), r.toast) << r.name;
    // The four characters take twelve bytes, so a count of bytes would show here.
    EXPECT_EQ(CharCount("司徒敏才"), 4u);
}

// Both thresholds are inclusive: with 100 and 200 set, 99 users is the first mark, 100 the second
// and 200 the third. A closed server shows maintenance however few users it has, and the setup's
// serverClosed does the same for a server that is open itself.
TEST(LoginRulesTest, ServerMarksFollowClosedThenRedThenYellow) {
    DBSetup setup;
    setup.serverYellowCount = 100;
    setup.serverRedCount = 200;
    struct Row {
        int closed, users, allClosed;
        const char* image;
        const char* name;
    } rows[] = {
        {0, 99, 0, "server_state1", "流畅"},  {0, 100, 0, "server_state2", "繁忙"},
        {0, 200, 0, "server_state3", "爆满"}, {1, 10, 0, "server_state0", "维护"},
        {0, 10, 1, "server_state0", "维护"},
    };
    for (const Row& r : rows) {
        DBServer s;
        s.closed = r.closed;
        s.userCount = r.users;
        setup.serverClosed = r.allClosed;
        EXPECT_EQ(ServerStateImage(s, &setup), r.image) << r.users;
        EXPECT_EQ(ServerStateName(s, &setup), r.name) << r.users;
    }
}

TEST(LoginRulesTest, TheLastServerPlayedIsPreselectedElseTheLastOfTheList) {
    MsgLogin reply;
    // The id played last, 7, stands in the middle, so neither the first nor the last entry can
    // pass for it by chance.
    for (int id : {3, 7, 9}) {
        auto s = std::make_shared<DBServer>();
        s->id = id;
        reply.servers.push_back(s);
    }
    reply.serverId = 7;
    EXPECT_EQ(PreselectServer(reply)->id, 7);
    EXPECT_EQ(LastServer(reply)->id, 7);
    // An id that is not in the list makes LastServer return null, while PreselectServer falls back
    // to the final entry, 9. With an empty list PreselectServer returns null too, so its callers
    // have to check.
    reply.serverId = 42;
    EXPECT_EQ(LastServer(reply), nullptr);
    EXPECT_EQ(PreselectServer(reply)->id, 9);
    reply.servers.clear();
    EXPECT_EQ(PreselectServer(reply), nullptr);
}

TEST(LoginRulesTest, TheNoticeSumAddsTheIds) {
    MsgLogin reply;
    // The sum comes back as text, and a reply without notices gives "0" and not an empty string.
    // Ids 3 and 5 give "8".
    EXPECT_EQ(NotifySum(reply), "0");
    for (int id : {3, 5}) {
        auto n = std::make_shared<DBNotify>();
        n->id = id;
        reply.notifys.push_back(n);
    }
    EXPECT_EQ(NotifySum(reply), "8");
}

TEST(NameListsTest, EveryListIsLongAndEveryRollIsAValidNickname) {
    const NameLists& lists = NameLists::Get();
    // These are ASSERTs because the calls to front() and the copy of the first five entries below
    // need lists that are not empty.
    ASSERT_GE(lists.sexs.size(), 300u);
    ASSERT_GE(lists.names1.size(), 300u);
    ASSERT_GE(lists.names0.size(), 300u);
    EXPECT_EQ(lists.sexs.front(), "牛");
    EXPECT_EQ(lists.names1.front(), "敏才");
    EXPECT_EQ(lists.names0.front(), "韵诗");

    // Size, distinct entries, entries of one and of two characters, the largest repeat, the first five.
    struct Figures {
        const std::vector<std::string>* list;
        std::size_t size, distinct, one, two;
        int most;
        std::vector<std::string> first;
    };
    // In these rows the one-character and two-character counts add up to the size, as in 1862 +
    // 137 = 1999, so no entry is longer or empty. Repeats belong to the lists: 1999 entries hold
    // 1041 distinct ones. Removing duplicates or sorting would break the figures.
    const Figures figures[] = {
        {&lists.sexs, 1999, 1041, 1862, 137, 4, {"牛", "马", "介", "信", "柳"}},
        {&lists.names1, 3838, 1860, 944, 2894, 10, {"敏才", "浚", "精", "丰", "安康"}},
        {&lists.names0, 5047, 2713, 545, 4502, 10, {"韵诗", "琦巧", "思语", "馨逸", "洛妃"}},
    };
    for (const Figures& f : figures) {
        SCOPED_TRACE(f.first.front());
        std::map<std::string, int> seen;
        std::size_t one = 0, two = 0;
        for (const std::string& entry : *f.list) {
            ++seen[entry];
            // The comparison adds 1 for a match and 0 otherwise.
            one += CharCount(entry) == 1;
            two += CharCount(entry) == 2;
        }
        int most = 0;
        for (const auto& [entry, n] : seen) most = std::max(most, n);
        EXPECT_EQ(f.list->size(), f.size);
        EXPECT_EQ(seen.size(), f.distinct);
        EXPECT_EQ(one, f.one);
        EXPECT_EQ(two, f.two);
        EXPECT_EQ(most, f.most);
        EXPECT_EQ(std::vector<std::string>(f.list->begin(), f.list->begin() + 5), f.first);
    }
    std::set<std::string> surnames(lists.sexs.begin(), lists.sexs.end());
    EXPECT_TRUE(surnames.contains("司徒") && surnames.contains("夏侯"));
    for (const auto* list : {&lists.sexs, &lists.names1, &lists.names0})
        for (const std::string& entry : *list) {
            EXPECT_FALSE(entry.empty());
            // A one-character entry would fail the minimum of two by itself. The leading 名 lifts
            // it over that limit, so what is left to test is whether the characters are admitted.
            EXPECT_EQ(CheckNickName("名" + entry), "") << entry;
        }
    // Empty pieces from leading, doubled and trailing separators are dropped, so a stray semicolon
    // cannot produce an empty name.
    EXPECT_EQ(SplitNames(";a;;b;"), (std::vector<std::string>{"a", "b"}));
}

// Names are judged by whole path segments: ".." is refused wherever it stands, but "..a.ab" is an
// ordinary file name. Empty and "." segments, a leading slash and the empty name are refused as
// well. In the backslash row the dots sit between backslashes, so splitting at "/" alone would see
// a single harmless-looking segment.
TEST(UpdateTest, ManifestNamesMustStayBelowThePlatformFolder) {
    struct Row {
        const char* name;
        bool ok;
    } rows[] = {
        {"ui.ab", true},    {"pages/login.ab", true}, {"", false},      {"/etc/passwd", false},
        {"../x.ab", false}, {"a/../../x", false},     {"a/..", false},  {"a\\..\\x", false},
        {"a//b", false},    {"./a", false},           {"..a.ab", true},
    };
    for (const Row& r : rows) EXPECT_EQ(UniUpdate::SafeName(r.name), r.ok) << r.name;
}

// The digests are compared as text, so upper-case hex would fail. The empty input must give a
// digest too, not an empty string.
TEST(UpdateTest, DigestsAreLowerCaseHex) {
    EXPECT_EQ(UniUpdate::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(UniUpdate::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
}  // namespace scripts
