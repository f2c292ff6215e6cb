// Labels that show what other players typed: pictures the sheet lacks, and texts of any length or
// with line breaks in a box of one line.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scene.h"

using namespace engine;

namespace {

struct OtherPeoplesTextTest : ::testing::Test {
    Engine engine{std::make_unique<SteppedClock>()};
    Node canvas = Canvas::Create();
    Label* Make(std::string_view text, glm::vec2 size) {
        return build::Text(canvas, "t", text, 20, {1, 1, 1, 1}, size).Get<Label>();
    }
    // Joins the characters of all lines, leaving out pictures and line breaks, so the result tells
    // what is read but not where lines end.
    static std::u32string Shown(const Label& l) {
        std::u32string out;
        for (const auto& line : l.Lines())
            for (const auto& g : line.glyphs)
                if (g.sprite < 0 && g.cp != U'\n') out += g.cp;
        return out;
    }
};

TEST_F(OtherPeoplesTextTest, APictureTheSheetLacksReadsAsItsTag) {
    Label* l = Make("笑<sprite=7>了", {400, 30});
    EXPECT_EQ(Shown(*l), U"笑<sprite=7>了");
    for (const auto& g : l->Lines()[0].glyphs) EXPECT_LT(g.sprite, 0);
}

TEST_F(OtherPeoplesTextTest, ALineLimitCutsLongTextsAndLineBreaksWithAnEllipsis) {
    // The limit is an upper bound on lines, not an exact count. The rows cover a text too wide for
    // the box, a narrow one with too many breaks, one that fits, and one with unclosed tags.
    struct Row {
        const char* text;
        size_t lines;
    };
    for (const Row& row :
         {Row{"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 1}, Row{"甲\n乙\n丙", 1},
          Row{"甲乙", 1}, Row{"<color=#ff0000>未闭合<b 很长很长很长很长很长很长很长很长", 2}}) {
        Label* l = Make(row.text, {120, 30});
        l->SetMaxLines(static_cast<int>(row.lines));
        ASSERT_LE(l->Lines().size(), row.lines) << row.text;
        for (const auto& line : l->Lines()) EXPECT_LE(line.width, 120.5f) << row.text;
        const std::u32string shown = Shown(*l);
        // Checked both ways: a shortened text must end in an ellipsis, and a complete one must
        // not. Shown drops line breaks, so a new row whose breaks all fit its limit could be
        // mistaken for a cut one.
        const bool cut = Utf8To32(l->PlainText()) != shown;
        EXPECT_EQ(cut, !shown.empty() && shown.back() == U'…') << row.text;
    }
    Label* shortOne = Make("甲乙", {120, 30});
    shortOne->SetMaxLines(1);
    EXPECT_EQ(Shown(*shortOne), U"甲乙");
}

}  // namespace
