/*
 * Turns label text into placed glyphs in two stages: ParseRichText splits marked-up UTF-8 into
 * runs of one style, and LayoutText flattens the runs into one glyph list and then cuts that list
 * into lines. Widths and heights come through the TextMetrics callbacks, with plain fallbacks when
 * one is empty, so layout itself needs no font. The script and punctuation tests decide where a
 * line may start. Malformed UTF-8 gives U+FFFD rather than an error.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <charconv>

#include "engine/render/DrawContext.h"

namespace engine {

namespace {
constexpr int kLargestTaggedSize = 160;
}

// The lead byte gives the length, and each continuation byte adds six bits: E4 B8 AD gives 4, then
// 0x138, then 0x4E2D. A byte that cannot lead a sequence becomes U+FFFD and costs one byte.
std::u32string Utf8To32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1f;
            n = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0f;
            n = 3;
        } else if ((c >> 3) == 30) {
            cp = c & 0x07;
            n = 4;
        } else {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text becomes a single U+FFFD and decoding ends, so
        // the loop below never reads past the view.
        if (i + static_cast<size_t>(n) > s.size()) {
            out.push_back(0xfffd);
            break;
        }
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        out.push_back(ok ? cp : 0xfffd);
        // After a bad continuation byte only the lead byte is skipped, so a valid character that
        // begins inside the broken sequence is still decoded.
        i += ok ? static_cast<size_t>(n) : 1;
    }
    return out;
}

std::string Utf32To8(std::u32string_view s) {
    std::string out;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xc0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xe0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }
    return out;
}

// Each step takes one byte and the continuation bytes after it: in "a中b" an index of 2 gives byte
// offset 4, one for the letter and three for the character.
size_t Utf8Offset(std::string_view s, size_t codepoints) {
    size_t i = 0;
    for (size_t n = 0; i < s.size() && n < codepoints; ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) >> 6) == 2) ++i;
    }
    return i;
}

// Counts the bytes that are not continuation bytes; for well-formed text this equals the length of
// Utf8To32's result, without decoding.
size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) >> 6) != 2 ? 1 : 0;
    return n;
}

bool IsCjk(char32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x2fa1f) || (c >= 0x3000 && c <= 0x303f);
}

// Besides punctuation the set holds small kana, the long-vowel mark and iteration marks, which
// Japanese typesetting also keeps from the start of a line.
bool IsClosingPunct(char32_t c) {
    static const std::u32string_view set =
        U"，。！？、；：）」』》〉】〕〗〙〛｝］’”…—～·％‰,.!?;:)]}%"
        U"ヽヾーァィゥェォッャュョヮヵヶぁぃぅぇぉっゃゅょゎゕゖ々";
    return set.find(c) != std::u32string_view::npos;
}

bool IsOpeningPunct(char32_t c) {
    static const std::u32string_view set = U"（「『《〈【〔〖〘〚｛［‘“([{￥$";
    return set.find(c) != std::u32string_view::npos;
}

namespace {
bool StartsWith(std::string_view s, size_t i, std::string_view p) {
    return s.substr(i, p.size()) == p;
}
}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, bool rich) {
    std::vector<TextRun> runs;
    struct State {
        glm::vec4 color{1, 1, 1, 1};
        bool hasColor{};
        int size{};
        bool bold{};
    };
    // Colours and sizes are stacks, so a closing tag brings back the enclosing value: in
    // "<size=20>a<size=30>b</size>c" the c is 20 again. Bold needs only a depth count. A closing
    // tag with nothing open changes no style.
    std::vector<glm::vec4> colors;
    std::vector<int> sizes;
    int bold = 0;
    std::string pending;
    auto current = [&]() {
        TextRun r;
        if (!colors.empty()) {
            r.color = colors.back();
            r.hasColor = true;
        }
        if (!sizes.empty()) r.size = sizes.back();
        r.bold = bold > 0;
        return r;
    };
    // Must run before any style change, because the pending text belongs to the style in force
    // until then. Bytes are gathered first and decoded together, so a multi-byte character is not
    // split.
    auto flush = [&]() {
        if (pending.empty()) return;
        TextRun r = current();
        r.text = Utf8To32(pending);
        pending.clear();
        runs.push_back(std::move(r));
    };
    for (size_t i = 0; i < text.size();) {
        if (rich && text[i] == '<') {
            size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, end - i - 1);
                bool handled = true;
                if (StartsWith(tag, 0, "color=")) {
                    glm::vec4 c;
                    std::string_view v = tag.substr(6);
                    // Drops the first and last characters of a quoted value. For a lone quote the
                    // length wraps round to a huge count, which substr clamps, leaving an empty
                    // value.
                    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
                    if (ParseColor(v, c)) {
                        flush();
                        colors.push_back(c);
                    } else {
                        handled = false;
                    }
                } else if (tag == "/color") {
                    flush();
                    if (!colors.empty()) colors.pop_back();
                } else if (StartsWith(tag, 0, "size=")) {
                    int n = 0;
                    auto sv = tag.substr(5);
                    // Parsing stops at the first non-digit, so "20px" counts as 20; only a value
                    // without a leading number, or one out of range, fails.
                    auto [p, ec] = std::from_chars(sv.data(), sv.data() + sv.size(), n);
                    (void)p;
                    if (ec == std::errc() && n > 0) {
                        flush();
                        // Every size opens a font of its own, so a text from outside cannot ask
                        // for more than a screen's worth of them.
                        sizes.push_back(std::min(n, kLargestTaggedSize));
                    } else {
                        handled = false;
                    }
                } else if (tag == "/size") {
                    flush();
                    if (!sizes.empty()) sizes.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b") {
                    flush();
                    if (bold > 0) --bold;
                } else if (tag == "i" || tag == "/i") {
                    // Italic tags are consumed and split the run, but no style is recorded for
                    // them.
                    flush();
                } else if (StartsWith(tag, 0, "sprite=")) {
                    int n = -1;
                    auto sv = tag.substr(7);
                    if (!sv.empty() && sv.front() == '"') sv = sv.substr(1, sv.size() - 2);
                    auto [p, ec] = std::from_chars(sv.data(), sv.data() + sv.size(), n);
                    (void)p;
                    if (ec == std::errc() && n >= 0) {
                        flush();
                        TextRun r = current();
                        r.sprite = n;
                        runs.push_back(std::move(r));
                    } else {
                        handled = false;
                    }
                } else {
                    handled = false;
                }
                if (handled) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // An unhandled tag loses nothing: only its "<" is taken here and scanning goes on right
        // after it. In "<foo<b>" the text "<foo" stays and the "<b>" still turns bold on.
        pending += text[i];
        ++i;
    }
    flush();
    return runs;
}

// Lines are cut greedily. With glyphs 10 wide and a limit of 40, "ab cde" overflows at d; the last
// break is before c, so the first line is "ab " with width 20 and c and d are carried over, giving
// a second line of 30.
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, int size, float maxWidth, bool wrap,
                                 float lineSpacing, const TextMetrics& m) {
    // First flatten to glyphs with advances, then cut into lines.
    std::vector<PlacedGlyph> all;
    size_t index = 0;
    for (const TextRun& r : runs) {
        int s = r.size > 0 ? r.size : size;
        if (r.sprite >= 0) {
            PlacedGlyph g;
            g.sprite = r.sprite;
            g.size = s;
            g.advance = m.spriteAdvance ? m.spriteAdvance(r.sprite, s) : static_cast<float>(s);
            g.color = r.color;
            g.hasColor = r.hasColor;
            // Sprites and newlines take an index too, so indices stay consecutive across runs,
            // whatever lines the glyphs end up on.
            g.index = index++;
            all.push_back(g);
            continue;
        }
        for (char32_t c : r.text) {
            PlacedGlyph g;
            g.cp = c;
            g.size = s;
            g.advance = c == U'\n' ? 0 : (m.advance ? m.advance(c, s) : static_cast<float>(s) / 2);
            g.color = r.color;
            g.hasColor = r.hasColor;
            g.bold = r.bold;
            g.index = index++;
            all.push_back(g);
        }
    }
    // A sprite has code point 0, so it is tested first and allows a break on either side unless
    // closing punctuation follows. Otherwise punctuation rules win over spaces, and spaces over
    // script.
    auto canBreakBefore = [&](size_t i) {
        // May a line start at glyph i?
        if (i == 0 || i >= all.size()) return false;
        char32_t prev = all[i - 1].cp, cur = all[i].cp;
        if (all[i].sprite >= 0 || all[i - 1].sprite >= 0) return !IsClosingPunct(cur);
        if (IsClosingPunct(cur) || IsOpeningPunct(prev)) return false;
        if (prev == U' ' || prev == U'\t') return true;
        if (IsCjk(cur) || IsCjk(prev)) return true;
        return false;
    };
    std::vector<TextLine> lines;
    // Builds a line from the half-open range [from, to). Newlines are left out, while trailing
    // spaces keep their glyphs and are only taken off the width.
    auto finish = [&](size_t from, size_t to) {
        TextLine line;
        float x = 0;
        // Starting from the label's own size gives an empty line a normal height and keeps smaller
        // tagged text from shrinking the line.
        int maxSize = size;
        for (size_t i = from; i < to; ++i) {
            if (all[i].cp == U'\n') continue;
            PlacedGlyph g = all[i];
            g.x = x;
            x += g.advance;
            maxSize = std::max(maxSize, g.size);
            line.glyphs.push_back(g);
        }
        // Trailing spaces take no room at a wrap.
        float w = x;
        for (auto it = line.glyphs.rbegin(); it != line.glyphs.rend() && it->cp == U' '; ++it)
            w -= it->advance;
        line.width = w;
        line.height =
            (m.lineHeight ? m.lineHeight(maxSize) : static_cast<float>(maxSize) * 1.2f) * lineSpacing;
        line.ascent = m.ascent ? m.ascent(maxSize) : static_cast<float>(maxSize);
        lines.push_back(std::move(line));
    };
    size_t start = 0;
    float x = 0;
    // Zero stands for no break found; a real one is at least 1, since a break is recorded only
    // after the line's first glyph.
    size_t lastBreak = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].cp == U'\n') {
            finish(start, i + 1);
            start = i + 1;
            x = 0;
            lastBreak = 0;
            continue;
        }
        if (i > start && canBreakBefore(i)) lastBreak = i;
        // A line takes at least one glyph however narrow the limit, or the loop could cut empty
        // lines. Spaces never trigger a wrap; they hang past the edge. The small tolerance absorbs
        // rounding in the summed advances.
        if (wrap && maxWidth > 0 && x + all[i].advance > maxWidth + 0.01f && i > start && all[i].cp != U' ') {
            // With no break on the line the word is cut at i. If that glyph is closing
            // punctuation, the glyph before it moves down as well, provided the line keeps at
            // least one.
            size_t cut = lastBreak > start ? lastBreak : i;
            // A forced cut must still not start the next line with closing punctuation.
            if (cut == i && IsClosingPunct(all[i].cp) && i - 1 > start) cut = i - 1;
            finish(start, cut);
            start = cut;
            while (start < all.size() && all[start].cp == U' ') ++start;
            x = 0;
            // Glyphs from the new start up to i were already walked, so their width and break
            // points are rebuilt here before the loop moves on to i + 1.
            for (size_t k = start; k <= i && k < all.size(); ++k) x += all[k].advance;
            lastBreak = 0;
            for (size_t k = start + 1; k <= i && k < all.size(); ++k)
                if (canBreakBefore(k)) lastBreak = k;
            if (start > i) x = 0;
            continue;
        }
        x += all[i].advance;
    }
    // Empty text still gives one line, so callers get a height, and a final newline opens an empty
    // last line: "a\n" gives two.
    if (start < all.size() || lines.empty() || (!all.empty() && all.back().cp == U'\n'))
        finish(start, all.size());
    return lines;
}

}  // namespace engine
