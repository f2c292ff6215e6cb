#include <gtest/gtest.h>

#include "tools/drive/Answer.h"
#include "tools/drive/Script.h"

using namespace drive;

namespace {

struct Good {
    const char* line;
    Verb verb;
    const char* path;
    const char* path2;
    const char* word;
    const char* text;
    double seconds;
    long long count;
};

TEST(Script, ReadsEveryCommandWithItsArguments) {
    const Good rows[] = {
        {"wait **/PageHero", Verb::Wait, "**/PageHero", "", "", "", -1, 0},
        {"wait **/PageFightResult 120", Verb::Wait, "**/PageFightResult", "", "", "", 120, 0},
        {"gone **/loading 2.5", Verb::Gone, "**/loading", "", "", "", 2.5, 0},
        {"see 欢迎 回来", Verb::See, "", "", "", "欢迎 回来", -1, 0},
        {"tap **/tab@1", Verb::Tap, "**/tab@1", "", "", "", -1, 0},
        {"hold **/btnFight 1.5", Verb::Hold, "**/btnFight", "", "", "", 1.5, 0},
        {"drag **/row5 **/row1", Verb::Drag, "**/row5", "**/row1", "", "", -1, 0},
        {"type **/inputName   张 三  ", Verb::Type, "**/inputName", "", "", "张 三", -1, 0},
        {"type **/inputName", Verb::Type, "**/inputName", "", "", "", -1, 0},
        {"key escape", Verb::Key, "", "", "escape", "", -1, 0},
        {"text **/listServer/[0]/name", Verb::Text, "**/listServer/[0]/name", "", "", "", -1, 0},
        {"expect **/txtLevel 等级 12", Verb::Expect, "**/txtLevel", "", "", "等级 12", -1, 0},
        {"run 0.5", Verb::Run, "", "", "", "", 0.5, 0},
        {"tree", Verb::Tree, "", "", "", "", -1, 0},
        {"tree Canvas/form", Verb::Tree, "Canvas/form", "", "", "", -1, 0},
        {"shot out/a.png", Verb::Shot, "", "", "out/a.png", "", -1, 0},
        {"errors", Verb::Errors, "", "", "", "", -1, 0},
        {"monkey 200", Verb::Monkey, "", "", "", "", -1, 200},
        {"wire MsgLogin {\"account\": \"a b\"}", Verb::Wire, "", "", "MsgLogin", "{\"account\": \"a b\"}", -1,
         0},
        {"wire DBServerGroup", Verb::Wire, "", "", "DBServerGroup", "", -1, 0},
        {"server drop", Verb::Server, "", "", "drop", "", -1, 0},
        {"server chaos mixed 0.3 7", Verb::Server, "", "", "chaos", "mixed 0.3 7", -1, 0},
        {"home", Verb::Home, "", "", "", "", -1, 0},
        {"  tap **/btnOk   # the first button", Verb::Tap, "**/btnOk", "", "", "", -1, 0},
        {"see 第\\#1名", Verb::See, "", "", "", "第#1名", -1, 0},
        {"see a#b", Verb::See, "", "", "", "a#b", -1, 0},
    };
    for (const Good& row : rows) {
        SCOPED_TRACE(row.line);
        ParseResult r = ParseLine(row.line);
        ASSERT_TRUE(r.command) << r.error;
        EXPECT_EQ(r.error, "");
        const Command& c = *r.command;
        EXPECT_EQ(c.verb, row.verb);
        EXPECT_EQ(c.path.Text(), row.path);
        EXPECT_EQ(c.path2.Text(), row.path2);
        EXPECT_EQ(c.word, row.word);
        EXPECT_EQ(c.text, row.text);
        EXPECT_EQ(c.seconds, row.seconds);
        EXPECT_EQ(c.count, row.count);
    }
}

TEST(Script, TapTakesAPointOfTwoNumbersInPlaceOfAPath) {
    ParseResult r = ParseLine("tap 320 212.5");
    ASSERT_TRUE(r.command) << r.error;
    EXPECT_TRUE(r.command->atPoint);
    EXPECT_EQ(r.command->x, 320);
    EXPECT_EQ(r.command->y, 212.5);
    EXPECT_FALSE(r.command->hasPath);
    // One number alone is a node's name; a number before a path leaves the path over.
    r = ParseLine("tap 320");
    ASSERT_TRUE(r.command) << r.error;
    EXPECT_FALSE(r.command->atPoint);
    EXPECT_EQ(r.command->path.Text(), "320");
    for (const char* line : {"tap 320 212 7", "tap 320 **/x", "tap -5 10"}) {
        r = ParseLine(line);
        EXPECT_FALSE(r.command && r.command->atPoint) << line;
        EXPECT_NE(r.error, "") << line;
    }
}

TEST(Script, BlankAndCommentLinesAreNoCommand) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        ParseResult r = ParseLine(line);
        EXPECT_FALSE(r.command) << line;
        EXPECT_EQ(r.error, "") << line;
    }
}

TEST(Script, RefusesMalformedLinesWithTheReason) {
    struct Bad {
        const char* line;
        const char* reason;
    };
    const Bad rows[] = {
        {"jump **/x", "unknown command \"jump\""},
        {"Tap **/x", "unknown command \"Tap\""},
        {"tap", "missing argument (usage: tap PATH)"},
        {"tap **/a **/b", "unexpected \"**/b\" (usage: tap PATH)"},
        {"wait **/x soon", "\"soon\" is not a number of seconds"},
        {"wait **/x -1", "\"-1\" is not a number of seconds"},
        {"run", "missing argument (usage: run SECONDS)"},
        {"run inf", "\"inf\" is not a number of seconds"},
        {"hold **/x", "missing argument (usage: hold PATH SECONDS)"},
        {"drag **/x", "missing argument (usage: drag PATH PATH)"},
        {"monkey 1.5", "\"1.5\" is not a count"},
        {"see", "missing text (usage: see TEXT)"},
        {"see   # only a comment", "missing text"},
        {"errors now", "unexpected \"now\""},
        {"shot", "missing argument (usage: shot FILE)"},
        {"tap **//x", "empty segment in path \"**//x\""},
        {"tap a/[x]", "bad index \"[x]\" in path \"a/[x]\""},
        {"tap a/[-1]", "bad index \"[-1]\""},
        {"tap a/[1", "bad index \"[1\""},
        {"tap /a", "empty segment"},
    };
    for (const Bad& row : rows) {
        ParseResult r = ParseLine(row.line);
        EXPECT_FALSE(r.command) << row.line;
        EXPECT_NE(r.error.find(row.reason), std::string::npos) << row.line << " gave: " << r.error;
    }
}

TEST(Answer, IsAlwaysOneLine) {
    EXPECT_EQ(Answer::Ok().Line(), "ok");
    EXPECT_EQ(Answer::Value(boost::json::value("张三")).Line(), "ok \"张三\"");
    EXPECT_EQ(Answer::Value(boost::json::array{1, "a\nb"}).Line(), "ok [1,\"a\\nb\"]");
    EXPECT_EQ(Answer::Error("two\nlines\r\n").Line(), "error two lines  ");
    EXPECT_EQ(Answer::Error("").Line(), "error failed");
}

}  // namespace
