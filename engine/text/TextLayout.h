#pragma once
// Text layout: rich-text runs and line breaking, independent of drawing.
//
// Rich text understands <color=#rrggbb>…</color> (also #rgb, #rrggbbaa and colour names),
// <size=N>…</size>, <b>…</b>, <i>…</i> and <sprite=N> (an inline picture from the
// label's sheet; 0 to 9 are the digits, 10 the colon). A tag it does not know stays as
// text. "\n" breaks the line.
//
// Line breaking allows a break between any two Chinese characters and at spaces, never
// before closing punctuation (，。！？、；：）」』》〉】… and their ASCII kin) nor after
// opening punctuation; a word too long for the line is broken where it must.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

std::u32string Utf8To32(std::string_view s);
std::string Utf32To8(std::u32string_view s);
// Byte offset of the code point with the given index (clamped to the end).
size_t Utf8Offset(std::string_view s, size_t codepoints);
size_t Utf8Length(std::string_view s);

struct TextRun {
    std::u32string text;
    glm::vec4 color{1, 1, 1, 1};
    bool hasColor{};
    int size{};  // 0: the label's own size
    bool bold{};
    int sprite{-1};  // an inline picture instead of text
};

std::vector<TextRun> ParseRichText(std::string_view text, bool rich);

struct PlacedGlyph {
    char32_t cp{};
    float x{};        // left edge, from the line's start
    float advance{};  // width taken on the line
    int size{};
    glm::vec4 color{1, 1, 1, 1};
    bool hasColor{};
    bool bold{};
    int sprite{-1};
    size_t index{};  // code point index in the plain text
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    float width{};
    float height{};
    float ascent{};
};

struct TextMetrics {
    // Advance of a code point at a size; sprite advance for inline pictures.
    std::function<float(char32_t, int size)> advance;
    std::function<float(int size)> lineHeight;
    std::function<float(int size)> ascent;
    std::function<float(int sprite, int size)> spriteAdvance;
};

// Lays out runs into lines no wider than `maxWidth` (no limit when `wrap` is false).
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, int size, float maxWidth, bool wrap,
                                 float lineSpacing, const TextMetrics& m);

bool IsClosingPunct(char32_t c);
bool IsOpeningPunct(char32_t c);
bool IsCjk(char32_t c);

}  // namespace engine
