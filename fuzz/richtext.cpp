// Rich text. The first three bytes set the label's flags, width and line limit; the rest is its
// text. The tags are parsed with and without rich text, laid out with simple metrics and then in a
// label on a canvas (with a sprite sheet that lacks some pictures), whose caret and hit test are
// asked about every position.

#include <algorithm>
#include <memory>
#include <string>

#include "Stage.h"
#include "Targets.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Label.h"

namespace velkor_fuzz {
namespace {

// A sheet of eleven pictures, some missing and one without height.
std::vector<engine::SpritePtr> MakeSheet() {
    std::vector<engine::SpritePtr> sprites;
    for (int i = 0; i < 11; ++i) {
        if (i % 4 == 3) {
            sprites.push_back(nullptr);
            continue;
        }
        auto s = std::make_shared<engine::SpriteFrame>();
        s->w = 10 + i;
        s->h = i == 5 ? 0 : 20;
        sprites.push_back(std::move(s));
    }
    return sprites;
}

engine::TextMetrics Metrics() {
    engine::TextMetrics m;
    m.advance = [](char32_t c, int size) {
        return engine::IsCjk(c) ? static_cast<float>(size) : static_cast<float>(size) * 0.5f;
    };
    m.lineHeight = [](int size) { return static_cast<float>(size) * 1.25f; };
    m.ascent = [](int size) { return static_cast<float>(size); };
    m.spriteAdvance = [](int, int size) { return static_cast<float>(size); };
    return m;
}

// Layout keeps every glyph but the spaces where a line wraps, in order.
void CheckLayout(const std::vector<engine::TextRun>& runs, float width, bool wrap) {
    std::vector<engine::TextLine> lines = engine::LayoutText(runs, 20, width, wrap, 1, Metrics());
    FUZZ_CHECK(!lines.empty());
    std::vector<const engine::PlacedGlyph*> placed;
    for (const engine::TextLine& line : lines)
        for (const engine::PlacedGlyph& g : line.glyphs) placed.push_back(&g);
    std::size_t at = 0, index = 0;
    for (const engine::TextRun& run : runs) {
        const std::size_t count = run.sprite >= 0 ? 1 : run.text.size();
        for (std::size_t k = 0; k < count; ++k, ++index) {
            const char32_t cp = run.sprite >= 0 ? 0 : run.text[k];
            if (at < placed.size() && placed[at]->index == index) {
                FUZZ_CHECK(placed[at]->cp == cp && placed[at]->sprite == run.sprite);
                ++at;
                continue;
            }
            FUZZ_CHECK(cp == U' ' || cp == U'\n');
        }
    }
    FUZZ_CHECK(at == placed.size());
}

}  // namespace

void RichText(std::string_view input) {
    if (input.size() < 3) return;
    const auto flags = static_cast<unsigned char>(input[0]);
    const float width = static_cast<float>(static_cast<unsigned char>(input[1])) * 4;
    const int maxLines = static_cast<unsigned char>(input[2]) % 5;
    const std::string text(input.substr(3));

    std::u32string code = engine::Utf8To32(text);
    FUZZ_CHECK(engine::Utf8To32(engine::Utf32To8(code)) == code);

    std::vector<engine::TextRun> plain = engine::ParseRichText(text, false);
    FUZZ_CHECK(text.empty() ? plain.empty() : plain.size() == 1 && plain[0].text == code);
    std::vector<engine::TextRun> rich = engine::ParseRichText(text, true);
    for (const engine::TextRun& r : rich) FUZZ_CHECK(r.sprite >= 0 ? r.text.empty() : !r.text.empty());
    CheckLayout(rich, width, (flags & 1) != 0);
    CheckLayout(plain, width, (flags & 1) != 0);

    static const std::vector<engine::SpritePtr> sheet = MakeSheet();
    engine::Node node = engine::Node::CreateUI("label", Stage::Get().canvas);
    node.SetSize({width, 100});
    auto* label = node.Add<engine::Label>();
    label->SetRich((flags & 2) != 0);
    label->SetWrap((flags & 1) != 0);
    label->SetMaxLines(maxLines);
    label->SetFontSize(flags & 8 ? 20 : 24);
    if (flags & 4) label->SetSprites(sheet);
    label->SetText(text);
    label->PlainText();
    label->PreferredSize();
    // Positions count what is laid out: a sprite, or the text of a tag whose picture is missing.
    std::size_t laid = 0;
    for (const engine::TextLine& line : label->Lines())
        for (const engine::PlacedGlyph& g : line.glyphs) laid = std::max(laid, g.index + 1);
    for (std::size_t i = 0; i <= laid + 1; ++i) {
        glm::vec2 caret = label->CaretAt(i);
        FUZZ_CHECK(label->IndexAt(caret) <= laid);
    }
    node.Destroy();
}

}  // namespace velkor_fuzz

VELKOR_FUZZ_MAIN_OF(RichText)
