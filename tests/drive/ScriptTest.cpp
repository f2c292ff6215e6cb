/*
 * Checks both directions of a line-based exchange: ParseLine turns one script line into a Command,
 * and Answer turns a result into one line. Parsing has three outcomes, which the tests keep apart:
 * a command with no error, neither command nor error for a line with nothing to do, and an error
 * without a command for a malformed line. A caller must therefore look at the error before it
 * skips a line that gave no command.
 */
#include <gtest/gtest.h>

#include "tools/drive/Answer.h"
#include "tools/drive/Script.h"

using namespace drive;

namespace {

// A line and the command read from it; what a row leaves out is the command's default.
struct Good {
    // Rows name their fields with designated initialisers, which C++ accepts only in declaration
    // order; moving a field here means reordering the rows.
    const char* line;
    Verb verb;
    const char* path = "";
    const char* path2 = "";
    const char* word = "";
    const char* text = "";
    // Stands for no time given. A script cannot produce it, since a negative number of seconds is
    // refused.
    double seconds = -1;
    long long count = 0;
};

TEST(Script, ReadsEveryCommandWithItsArguments) {
    // A text argument is the rest of the line: blanks around it go and those inside stay, so "   张
    // 三  " gives "张 三". For "server chaos mixed 0.3 7" the first word goes to word and the rest,
    // unsplit, to text. A # opens a comment at the start of a line or after a blank; within a
    // word, as in "a#b", it is text, and \# gives a plain #.
    const Good rows[] = {
        {.line = "wait **/PageHero", .verb = Verb::Wait, .path = "**/PageHero"},
        {.line = "wait **/PageFightResult 120",
         .verb = Verb::Wait,
         .path = "**/PageFightResult",
         .seconds = 120},
        {.line = "gone **/loading 2.5", .verb = Verb::Gone, .path = "**/loading", .seconds = 2.5},
        {.line = "see 欢迎 回来", .verb = Verb::See, .text = "欢迎 回来"},
        {.line = "tap **/tab@1", .verb = Verb::Tap, .path = "**/tab@1"},
        {.line = "hold **/btnFight 1.5", .verb = Verb::Hold, .path = "**/btnFight", .seconds = 1.5},
        {.line = "drag **/row5 **/row1", .verb = Verb::Drag, .path = "**/row5", .path2 = "**/row1"},
        {.line = "type **/inputName   张 三  ", .verb = Verb::Type, .path = "**/inputName", .text = "张 三"},
        {.line = "type **/inputName", .verb = Verb::Type, .path = "**/inputName"},
        {.line = "key escape", .verb = Verb::Key, .word = "escape"},
        {.line = "text **/listServer/[0]/name", .verb = Verb::Text, .path = "**/listServer/[0]/name"},
        {.line = "expect **/txtLevel 等级 12",
         .verb = Verb::Expect,
         .path = "**/txtLevel",
         .text = "等级 12"},
        {.line = "run 0.5", .verb = Verb::Run, .seconds = 0.5},
        {.line = "tree", .verb = Verb::Tree},
        {.line = "tree Canvas/form", .verb = Verb::Tree, .path = "Canvas/form"},
        {.line = "shot out/a.png", .verb = Verb::Shot, .word = "out/a.png"},
        {.line = "errors", .verb = Verb::Errors},
        {.line = "errors 尚未连接", .verb = Verb::Errors, .text = "尚未连接"},
        {.line = "monkey 200", .verb = Verb::Monkey, .count = 200},
        {.line = "wire MsgLogin {\"account\": \"a b\"}",
         .verb = Verb::Wire,
         .word = "MsgLogin",
         .text = "{\"account\": \"a b\"}"},
        {.line = "wire DBServerGroup", .verb = Verb::Wire, .word = "DBServerGroup"},
        {.line = "server drop", .verb = Verb::Server, .word = "drop"},
        {.line = "server chaos mixed 0.3 7", .verb = Verb::Server, .word = "chaos", .text = "mixed 0.3 7"},
        {.line = "home", .verb = Verb::Home},
        {.line = "  tap **/btnOk   # the first button", .verb = Verb::Tap, .path = "**/btnOk"},
        {.line = "see 第\\#1名", .verb = Verb::See, .text = "第#1名"},
        {.line = "see a#b", .verb = Verb::See, .text = "a#b"},
    };
    for (const Good& row : rows) {
        SCOPED_TRACE(row.line);
        ParseResult r = ParseLine(row.line);
        // Has to be an ASSERT, because the command is dereferenced below; a failure here also
        // skips the remaining rows.
        ASSERT_TRUE(r.command) << r.error;
        EXPECT_EQ(r.error, "");
        const Command& c = *r.command;
        EXPECT_EQ(c.verb, row.verb);
        EXPECT_EQ(c.path.Text(), row.path);
        EXPECT_EQ(c.path2.Text(), row.path2);
        EXPECT_EQ(c.word, row.word);
        EXPECT_EQ(c.text, row.text);
        // Exact comparison holds because the times in the table, such as 2.5 and 0.5, have exact
        // binary forms.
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
    // Leftover words and a negative coordinate are refused, not dropped or clamped.
    for (const char* line : {"tap 320 212 7", "tap 320 **/x", "tap -5 10"}) {
        r = ParseLine(line);
        // Tests the command before reading atPoint, as a refused line may leave none.
        EXPECT_FALSE(r.command && r.command->atPoint) << line;
        EXPECT_NE(r.error, "") << line;
    }
}

TEST(Script, BlankAndCommentLinesAreNoCommand) {
    // The lone "\r" is what remains of an empty line when a file with CRLF endings is split at
    // "\n"; it counts as blank, not as an unknown command.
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
    // Verbs are case-sensitive, and seconds must be finite and not negative. The comment is cut
    // off before arguments are counted, so "see   # only a comment" lacks its text. A segment that
    // opens with [ has to be a valid index: "[x]" and "[1" are errors and do not fall back to
    // being names.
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
        // Looks for the reason anywhere in the message, so a row may leave out the usage or the
        // quoted path.
        EXPECT_NE(r.error.find(row.reason), std::string::npos) << row.line << " gave: " << r.error;
    }
}

// One answer must fill exactly one line, or whoever reads line by line would take the remainder
// for the next answer.
TEST(Answer, IsAlwaysOneLine) {
    EXPECT_EQ(Answer::Ok().Line(), "ok");
    EXPECT_EQ(Answer::Value(boost::json::value("张三")).Line(), "ok \"张三\"");
    // JSON escaping turns the line break inside the string into the two characters \n, so the
    // value survives intact.
    EXPECT_EQ(Answer::Value(boost::json::array{1, "a\nb"}).Line(), "ok [1,\"a\\nb\"]");
    // In an error, each "\r" and "\n" becomes one space, hence the two spaces at the end.
    EXPECT_EQ(Answer::Error("two\nlines\r\n").Line(), "error two lines  ");
    // An empty message is replaced, so that an error line still says something after the word
    // "error".
    EXPECT_EQ(Answer::Error("").Line(), "error failed");
}

}  // namespace
