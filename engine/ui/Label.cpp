/*
 * Turns a string into placed glyphs, draws them, and answers caret, pointer and size questions
 * from the same placement. Setters that affect the layout only mark it stale through Changed;
 * EnsureLayout rebuilds the lines when a reader next needs them at some width. Place then finds
 * where the block of lines sits in the box and LineX shifts each line, so alignment stays out of
 * the cached lines. Local y runs upwards, so a walk starts at the block's top and subtracts each
 * line's height. The cache fields are mutable, so const readers, drawing included, may rewrite
 * them.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/render/DrawContext.h"

namespace engine {

// An unknown name and "center" both give Center, and only `found` tells them apart. It may be
// null; otherwise it is written on either outcome.
Align AlignByName(std::string_view n, bool* found) {
    static const struct {
        const char* name;
        Align a;
    } table[] = {{"top-left", Align::TopLeft},        {"top", Align::Top},
                 {"top-right", Align::TopRight},      {"left", Align::Left},
                 {"center", Align::Center},           {"right", Align::Right},
                 {"bottom-left", Align::BottomLeft},  {"bottom", Align::Bottom},
                 {"bottom-right", Align::BottomRight}};
    for (auto& row : table)
        if (n == row.name) {
            if (found) *found = true;
            return row.a;
        }
    if (found) *found = false;
    return Align::Center;
}

Label::Label() {
    Want(hook::Draw | hook::HitTarget);
}

// Drops both cached results, the lines and the unwrapped width, and requests a layout since a
// parent may size itself to this text. A setter that alters anything EnsureLayout reads has to end
// here, or the old lines stay on show.
void Label::Changed() {
    layoutDirty_ = true;
    unwrappedWidth_ = -1;
    MarkChanged();
    if (NodeData* d = GetNode().Data()) World::Current()->RequestLayout(d);
}

void Label::SetText(std::string_view text) {
    if (text == text_) return;
    text_ = std::string(text);
    Changed();
}

// A size below 1 is ignored and the former size stays.
void Label::SetFontSize(int px) {
    if (px == size_ || px < 1) return;
    size_ = px;
    Changed();
}

void Label::SetColor(glm::vec4 c) {
    if (c == color_) return;
    color_ = c;
    MarkChanged();
}

// Place and LineX read the alignment at each use, so the cached lines stay valid and marking the
// change is enough.
void Label::SetAlign(Align a) {
    align_ = a;
    MarkChanged();
}

void Label::SetWrap(bool w) {
    if (w == wrap_) return;
    wrap_ = w;
    Changed();
}

void Label::SetRich(bool r) {
    if (r == rich_) return;
    rich_ = r;
    Changed();
}

void Label::SetLineSpacing(float s) {
    lineSpacing_ = s;
    Changed();
}

void Label::SetMaxLines(int lines) {
    lines = std::max(0, lines);
    if (lines == maxLines_) return;
    maxLines_ = lines;
    Changed();
}

// The outline adds nothing to the glyphs' advances, so no new layout is needed. The width is in
// local units; Draw turns it into pixels.
void Label::SetOutline(glm::vec4 color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width;
    MarkChanged();
}

void Label::SetFont(std::shared_ptr<FontFace> face) {
    face_ = std::move(face);
    Changed();
}

void Label::SetSprites(std::vector<SpritePtr> sprites) {
    sprites_ = std::move(sprites);
    Changed();
}

// The default face is fetched once, on first need, and shared by the labels that have none of
// their own. The result may be null: EnsureLayout then uses rough metrics, half the size per
// glyph, and Draw shows nothing.
FontFace* Label::Face() const {
    if (face_) return face_.get();
    static std::shared_ptr<FontFace> def = FontFace::Default();
    return def.get();
}

std::string Label::PlainText() const {
    if (!rich_) return text_;
    std::u32string out;
    for (auto& r : ParseRichText(text_, true)) out += r.text;
    return Utf32To8(out);
}

// Rebuilds the lines for `width` unless they are fresh and within 0.01 of it. A width of 0 means
// unwrapped, whatever `wrap_` says. The cache holds one width at a time, so asking for two in turn
// lays the text out twice.
void Label::EnsureLayout(float width) const {
    if (!layoutDirty_ && std::abs(width - layoutWidth_) < 0.01f) return;
    FontFace* face = Face();
    TextMetrics m;
    m.advance = [face](char32_t c, int s) { return face ? face->Advance(c, s) : static_cast<float>(s) / 2; };
    m.lineHeight = [face](int s) { return face ? static_cast<float>(face->LineHeight(s)) : s * 1.2f; };
    m.ascent = [face](int s) { return face ? static_cast<float>(face->Ascent(s)) : static_cast<float>(s); };
    // A picture is as tall as the font size and keeps its proportions: 30 x 40 pixels at size 24
    // advance by 18.
    m.spriteAdvance = [this](int sprite, int s) {
        if (sprite < 0 || sprite >= static_cast<int>(sprites_.size()) ||
            !sprites_[static_cast<size_t>(sprite)])
            return static_cast<float>(s) * 0.6f;
        const auto& sp = sprites_[static_cast<size_t>(sprite)];
        return sp->h > 0 ? static_cast<float>(s) * static_cast<float>(sp->w) / static_cast<float>(sp->h)
                         : static_cast<float>(s);
    };
    std::vector<TextRun> runs = ParseRichText(text_, rich_);
    for (TextRun& r : runs) {
        // A picture the sheet lacks reads as the tag that asked for it.
        if (r.sprite < 0) continue;
        if (r.sprite < static_cast<int>(sprites_.size()) && sprites_[static_cast<size_t>(r.sprite)]) continue;
        // Done before LayoutText, so that the tag's characters are measured and wrapped like other
        // text.
        r.text = Utf8To32("<sprite=" + std::to_string(r.sprite) + ">");
        r.sprite = -1;
    }
    lines_ = LayoutText(runs, size_, width, wrap_ && width > 0, lineSpacing_, m);
    if (maxLines_ > 0 && lines_.size() > static_cast<size_t>(maxLines_)) {
        lines_.resize(static_cast<size_t>(maxLines_));
        TextLine& last = lines_.back();
        // Taken before any glyph is removed, so the ellipsis has the size of the text that ended
        // the line.
        const int s = last.glyphs.empty() ? size_ : last.glyphs.back().size;
        const float dots = m.advance(U'…', s);
        auto end = [&] {
            return last.glyphs.empty() ? 0.f : last.glyphs.back().x + last.glyphs.back().advance;
        };
        // Drops a closing line break, then glyphs until the ellipsis fits. With width 100 and dots
        // 12 wide, a line ending at 95 is cut back until it ends at 88 or less. At width 0 only
        // the line break goes.
        while (!last.glyphs.empty() &&
               (last.glyphs.back().cp == U'\n' || (width > 0 && end() + dots > width)))
            last.glyphs.pop_back();
        PlacedGlyph g;
        g.cp = U'…';
        g.x = end();
        g.advance = dots;
        g.size = s;
        // The ellipsis takes the index after the last glyph kept, so indices still rise along the
        // line for CaretAt and IndexAt.
        g.index = last.glyphs.empty() ? 0 : last.glyphs.back().index + 1;
        if (!last.glyphs.empty()) {
            g.color = last.glyphs.back().color;
            g.hasColor = last.glyphs.back().hasColor;
        }
        last.glyphs.push_back(g);
        last.width = g.x + g.advance;
    }
    blockHeight_ = 0;
    for (auto& l : lines_) blockHeight_ += l.height;
    layoutWidth_ = width;
    layoutDirty_ = false;
}

// The reference is to the cache itself, so a later layout at another width or after a change
// replaces what it shows.
const std::vector<TextLine>& Label::Lines() const {
    Node n = GetNode();
    EnsureLayout(n.HasRect() ? n.RectSize().x : 0);
    return lines_;
}

glm::vec2 Label::PreferredSize() const {
    // The unwrapped width, and the height at the current width.
    float current = GetNode().HasRect() ? GetNode().RectSize().x : 0;
    // Layouts ask for this again and again; the text is laid out unwrapped once a change.
    if (unwrappedWidth_ < 0) {
        // With a line limit set, only the lines kept by it count towards the width.
        EnsureLayout(0);
        float w = 0;
        for (auto& l : lines_) w = std::max(w, l.width);
        unwrappedWidth_ = w;
    }
    // Brings the lines back to the real width, since `blockHeight_` would otherwise be the height
    // of the unwrapped text.
    EnsureLayout(current);
    return {std::ceil(unwrappedWidth_), std::ceil(blockHeight_)};
}

// Also brings the layout up to date, so callers must call it before they read `lines_`.
Label::Placed Label::Place() const {
    Node n = GetNode();
    Rect r = n.HasRect() ? n.LocalRect() : Rect{0, 0, 0, 0};
    EnsureLayout(n.HasRect() ? r.w : 0);
    float top = r.y + r.h;
    switch (align_) {
        case Align::Left:
        case Align::Center:
        case Align::Right:
            // Centres the block: in a box from -50 to 50, a block 60 high starts at 30 and ends at
            // -30.
            top = r.y + r.h / 2 + blockHeight_ / 2;
            break;
        case Align::BottomLeft:
        case Align::Bottom:
        case Align::BottomRight:
            top = r.y + blockHeight_;
            break;
        default:
            break;
    }
    if (!n.HasRect()) top = blockHeight_ / 2;
    return {top, r.x, r.w};
}

float Label::LineX(const TextLine& line, float left, float width) const {
    switch (align_) {
        case Align::Top:
        case Align::Center:
        case Align::Bottom:
            return left + (width - line.width) / 2;
        case Align::TopRight:
        case Align::Right:
        case Align::BottomRight:
            return left + width - line.width;
        default:
            return left;
    }
}

bool Label::HitTest(glm::vec2 p) const {
    return raycastTarget && GetNode().LocalRect().Contains(p);
}

// Looks for the glyph carrying `index`, line by line. An index that no glyph carries lands at the
// end of the line before the first glyph with a higher index, or at the end of the last line.
glm::vec2 Label::CaretAt(size_t index, float* height) const {
    Placed pl = Place();
    float y = pl.top;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const TextLine& l = lines_[li];
        float x0 = LineX(l, pl.left, pl.width);
        if (height) *height = l.height;
        for (auto& g : l.glyphs)
            if (g.index == index) return {x0 + g.x, y};
        if (li + 1 == lines_.size()) return {x0 + l.width, y};
        const auto& next = lines_[li + 1].glyphs;
        // An empty next line has no first index; the largest value keeps the caret on the current
        // line.
        size_t nextFirst = next.empty() ? SIZE_MAX : next.front().index;
        if (index < nextFirst) return {x0 + l.width, y};
        y -= l.height;
    }
    // Reached only when there are no lines, so the height is estimated from the font size.
    if (height) *height = static_cast<float>(size_) * 1.2f;
    return {pl.left, pl.top};
}

size_t Label::IndexAt(glm::vec2 p) const {
    Placed pl = Place();
    float y = pl.top;
    size_t best = 0;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const TextLine& l = lines_[li];
        bool inLine = p.y <= y && p.y > y - l.height;
        // A point above the block counts as in the first line and one below it as in the last, so
        // a drag outside the text still gives an index.
        if (inLine || li + 1 == lines_.size() || (li == 0 && p.y > y)) {
            float x0 = LineX(l, pl.left, pl.width);
            if (l.glyphs.empty()) return best;
            // A glyph's midpoint divides the caret positions: for one from 10 to 18, a point at 13
            // gives its own index and one at 15 moves on to the next glyph.
            for (auto& g : l.glyphs)
                if (p.x < x0 + g.x + g.advance / 2) return g.index;
            return l.glyphs.back().index + 1;
        }
        // Remembers the index just past the lines gone by, which is the answer if the point falls
        // in an empty line.
        if (!l.glyphs.empty()) best = l.glyphs.back().index + 1;
        y -= l.height;
    }
    return best;
}

void Label::Draw(DrawContext& ctx) const {
    if (text_.empty()) return;
    FontFace* face = Face();
    if (!face) return;
    Placed pl = Place();
    const float scale = ctx.PixelScale();
    if (scale <= 0) return;
    auto drawPass = [&](bool outline) {
        float y = pl.top;
        int outlinePx = outline ? std::max(1, static_cast<int>(std::lround(outlineWidth_ * scale))) : 0;
        for (const TextLine& l : lines_) {
            float x0 = LineX(l, pl.left, pl.width);
            for (const PlacedGlyph& g : l.glyphs) {
                // A colour from a tag replaces the label's, but its alpha is multiplied by the
                // label's, so fading the label fades tagged text too. The outline ignores tag
                // colours.
                glm::vec4 c =
                    outline ? outlineColor_
                            : (g.hasColor ? glm::vec4(g.color.r, g.color.g, g.color.b, g.color.a * color_.a)
                                          : color_);
                // Lowers smaller glyphs so that all sizes in a line share a baseline: with a line
                // ascent of 30 and a glyph ascent of 20, the glyph's top is 10 lower.
                float top = y - (l.ascent - static_cast<float>(face->Ascent(g.size)));
                if (g.sprite >= 0) {
                    if (outline || g.sprite >= static_cast<int>(sprites_.size())) continue;
                    const auto& sp = sprites_[static_cast<size_t>(g.sprite)];
                    if (!sp || !sp->picture) continue;
                    float h = static_cast<float>(g.size);
                    float lh = static_cast<float>(face->LineHeight(g.size));
                    float W = static_cast<float>(sp->picture->Width()),
                          H = static_cast<float>(sp->picture->Height());
                    // The picture is centred in its line height: with a line height of 30 and a
                    // picture of 24, its bottom is 27 below the top, leaving 3 on either side.
                    ctx.Box(ctx.TextureOf(sp->picture.get(), Look::Normal),
                            {x0 + g.x, top - (lh + h) / 2, g.advance, h}, static_cast<float>(sp->x) / W,
                            static_cast<float>(sp->y) / H, static_cast<float>(sp->x + sp->w) / W,
                            static_cast<float>(sp->y + sp->h) / H, glm::vec4(1, 1, 1, color_.a));
                    continue;
                }
                if (g.cp == U' ' || g.cp == U'\t' || g.cp == U'\n') continue;
                int px = static_cast<int>(std::lround(static_cast<float>(g.size) * scale));
                // Without a renderer, or for a glyph that rounds to under one pixel, the quad is
                // only counted.
                if (px < 1 || !ctx.renderer) {
                    ++ctx.quads;
                    continue;
                }
                const GlyphAtlas::Glyph* gl = ctx.renderer->Atlas().Get(*face, g.cp, px, outlinePx);
                if (!gl) continue;
                // One texel to one output pixel: the glyph was rasterised at the whole pixel size
                // nearest its drawn size, and squeezing it by the rounding would drop rows of it.
                float k = scale;
                float off = static_cast<float>(gl->offset) / k;
                // Its corner goes on a whole output pixel too: at a fractional edge the two sides
                // of the box round apart and the glyph is resampled a column narrower or wider,
                // which can drop the one-pixel stem of a "1".
                const glm::vec2 corner = ctx.SnapToPixel({x0 + g.x - off, top + off});
                Rect box{corner.x, corner.y - static_cast<float>(gl->h) / k, static_cast<float>(gl->w) / k,
                         static_cast<float>(gl->h) / k};
                // The glyph's place is in texels and Box takes fractions, so texel 256 becomes
                // 0.25. P has to equal the side of the atlas texture, or the wrong part of it is
                // drawn.
                const float P = 1024;
                float u0 = static_cast<float>(gl->x) / P, v0 = static_cast<float>(gl->y) / P;
                float u1 = static_cast<float>(gl->x + gl->w) / P, v1 = static_cast<float>(gl->y + gl->h) / P;
                ctx.Box(gl->texture, box, u0, v0, u1, v1, c);
                // Bold is a second copy shifted right: by 0.8 units at scale 1 and above, and by
                // 0.8 output pixels below it, so that the shift does not vanish on small displays.
                if (g.bold)
                    ctx.Box(gl->texture, {box.x + 0.8f / k * std::max(1.f, k), box.y, box.w, box.h}, u0, v0,
                            u1, v1, c);
            }
            y -= l.height;
        }
    };
    // The whole outline goes first, so that no glyph's outline covers a neighbour's face.
    if (outlineWidth_ > 0) drawPass(true);
    drawPass(false);
}

}  // namespace engine
