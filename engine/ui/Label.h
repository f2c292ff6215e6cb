#pragma once
// A text label on the canvas (or, without a rectangle, in the world, centred on its node).
// Text is laid out at the nominal size in canvas units and drawn from the glyph atlas at
// the display's real resolution. With `rich` on, colour, size and bold tags and
// <sprite=N> pictures (from `sprites`, 0 to 9 the digits and 10 the colon) are read; see
// TextLayout.h. The layout is cached and redone only when the text, the size or the
// width changes. A <sprite=N> whose picture the sheet lacks is drawn as the text of its tag. With
// a line limit, the lines past it are left out and the last line shown ends with an ellipsis, so
// that a text of any length (line breaks included) keeps to its box.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"

namespace engine {

enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// "top-left", "top", ..., "center", ..., "bottom-right"; Center when unknown.
Align AlignByName(std::string_view name, bool* found = nullptr);

class Label : public Copyable<Label> {
public:
    Label();
    const std::string& Text() const { return text_; }
    void SetText(std::string_view text);
    int FontSize() const { return size_; }
    void SetFontSize(int px);
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 c);
    void SetAlign(Align a);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool w);
    void SetRich(bool r);
    // The most lines shown; 0 for no limit.
    void SetMaxLines(int lines);
    void SetLineSpacing(float s);
    void SetOutline(glm::vec4 color, float width);
    float OutlineWidth() const { return outlineWidth_; }
    void SetFont(std::shared_ptr<FontFace> face);
    void SetSprites(std::vector<SpritePtr> sprites);
    bool raycastTarget{false};

    // The text without its tags.
    std::string PlainText() const;
    // Where the caret before code point `index` of the plain text sits (local, the top of
    // its line) and the line's height.
    glm::vec2 CaretAt(size_t index, float* height = nullptr) const;
    // The code point index nearest to a local point.
    size_t IndexAt(glm::vec2 local) const;
    // The laid-out lines, for tests and tools.
    const std::vector<TextLine>& Lines() const;

    glm::vec2 PreferredSize() const override;
    void Draw(DrawContext& ctx) const override;
    bool HitTest(glm::vec2 p) const override;
    const char* TypeName() const override { return "Label"; }

private:
    struct Placed {
        float top;   // the top of the block of lines, local
        float left;  // the left edge of the box
        float width;
    };
    void Changed();
    void EnsureLayout(float width) const;
    Placed Place() const;
    float LineX(const TextLine& line, float boxLeft, float boxWidth) const;
    FontFace* Face() const;

    std::string text_;
    int size_{24};
    glm::vec4 color_{1, 1, 1, 1};
    Align align_{Align::TopLeft};
    bool wrap_{true};
    bool rich_{true};
    float lineSpacing_{1};
    int maxLines_{0};
    glm::vec4 outlineColor_{0, 0, 0, 1};
    float outlineWidth_{0};
    std::shared_ptr<FontFace> face_;
    std::vector<SpritePtr> sprites_;
    mutable std::vector<TextLine> lines_;
    mutable float layoutWidth_{-1};
    mutable bool layoutDirty_{true};
    mutable float blockHeight_{};
    mutable float unwrappedWidth_{-1};  // the widest line laid out unwrapped; -1 until asked
};

}  // namespace engine
