/*
 * Assembles widget trees from plain nodes and components. Button, Input and Slider start from
 * Image for the root and then add children. Input and Slider pass those children to the component
 * that drives them, so the children must exist first. Inside this namespace the functions Image,
 * Button and Slider hide the component classes of the same names, hence the engine:: prefix on
 * those.
 */
#include "engine/ui/Build.h"

#include "engine/ui/Graphics.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"

namespace engine::build {

// With the anchors on opposite corners the size is an amount added to the parent's, so insets make
// it negative. Left 20 and right 0 give a width of -20 and a shift of 10 to the right.
void Stretch(Node n, float left, float right, float top, float bottom) {
    n.SetAnchors({0, 0}, {1, 1});
    n.SetPivot({0.5f, 0.5f});
    n.SetSize({-(left + right), -(top + bottom)});
    n.SetPosition({(left - right) / 2, (bottom - top) / 2, 0});
}

// Reads `where` as a cell in rows of three, the top row first: value 8 gives column 2, row 2 and
// so the anchor (1, 0), the bottom right.
void Anchor(Node n, Align where, glm::vec2 at) {
    int col = static_cast<int>(where) % 3, row = static_cast<int>(where) / 3;
    glm::vec2 a{static_cast<float>(col) * 0.5f, 1 - static_cast<float>(row) * 0.5f};
    // Read before the anchors change and set again after, because what SetSize means depends on
    // the anchors.
    glm::vec2 size = n.Size();
    n.SetAnchors(a, a);
    n.SetSize(size);
    n.SetPivot(a);
    n.SetPosition({at.x, at.y, 0});
}

Node Image(Node parent, std::string_view name, SpritePtr sprite, glm::vec2 size, glm::vec4 color) {
    Node n = Node::CreateUI(name, parent);
    n.SetSize(size);
    auto* img = n.Add<engine::Image>();
    // Must come before the move below, which empties `sprite`.
    if (sprite && sprite->Sliced()) img->SetType(engine::Image::Type::Sliced);
    img->SetSprite(std::move(sprite));
    img->SetColor(color);
    return n;
}

Node Text(Node parent, std::string_view name, std::string_view text, int fontSize, glm::vec4 color,
          glm::vec2 size, Align align) {
    Node n = Node::CreateUI(name, parent);
    n.SetSize(size);
    auto* l = n.Add<Label>();
    l->SetText(text);
    l->SetFontSize(fontSize);
    l->SetColor(color);
    l->SetAlign(align);
    return n;
}

Node Button(Node parent, std::string_view name, SpritePtr sprite, std::string_view text, glm::vec2 size,
            int fontSize, glm::vec4 textColor) {
    Node n = Image(parent, name, std::move(sprite), size);
    n.Add<engine::Button>();
    Node t = Text(n, "txt", text, fontSize, textColor, size);
    Stretch(t, 8, 8, 0, 0);
    t.Get<Label>()->SetWrap(false);
    return n;
}

Node Scroll(Node parent, std::string_view name, glm::vec2 size, bool vertical, float spacing) {
    Node n = Node::CreateUI(name, parent);
    n.SetSize(size);
    // An invisible image makes the whole view catch the pointer, between items too.
    auto* catcher = n.Add<engine::Image>();
    catcher->SetColor({1, 1, 1, 0});
    n.Add<RectMask>();
    Node content = Node::CreateUI("content", n);
    auto* layout = content.Add<BoxLayout>(vertical ? BoxLayout::Axis::Vertical : BoxLayout::Axis::Horizontal);
    layout->spacing = spacing;
    auto* fit = content.Add<ContentSizeFitter>();
    // The content spans the view across the scroll axis and is pinned to its starting edge, top or
    // left. With the pivot on that edge it grows away from it as items are added.
    if (vertical) {
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        content.SetSize({0, 0});
        layout->expandWidth = true;
        fit->fitHeight = true;
        fit->fitWidth = false;
    } else {
        content.SetAnchors({0, 0}, {0, 1});
        content.SetPivot({0, 0.5f});
        content.SetSize({0, 0});
        layout->expandHeight = true;
        fit->fitHeight = false;
        fit->fitWidth = true;
    }
    content.SetPosition({0, 0, 0});
    auto* sv = n.Add<ScrollView>();
    sv->content = content;
    sv->vertical = vertical;
    sv->horizontal = !vertical;
    return n;
}

Node Input(Node parent, std::string_view name, SpritePtr sprite, glm::vec2 size, std::string_view placeholder,
           int fontSize, glm::vec4 textColor, glm::vec4 placeholderColor) {
    Node n = Image(parent, name, std::move(sprite), size);
    Node text = Text(n, "text", "", fontSize, textColor, size, Align::Left);
    Stretch(text, 14, 14, 4, 4);
    text.Get<Label>()->SetWrap(false);
    Node ph = Text(n, "placeholder", placeholder, fontSize, placeholderColor, size, Align::Left);
    Stretch(ph, 14, 14, 4, 4);
    ph.Get<Label>()->SetWrap(false);
    auto* f = n.Add<InputField>();
    f->textNode = text;
    f->placeholderNode = ph;
    return n;
}

Node Slider(Node parent, std::string_view name, SpritePtr back, SpritePtr fill, SpritePtr handle,
            glm::vec2 size, glm::vec2 handleSize) {
    Node n = Image(parent, name, std::move(back), size);
    Node f = Image(n, "fill", std::move(fill), size);
    // Neither child is a hit target, so a press lands on the background, and a handle sticking out
    // past it catches nothing there.
    f.Get<engine::Image>()->raycastTarget = false;
    Node h = Image(n, "handle", std::move(handle), handleSize);
    h.Get<engine::Image>()->raycastTarget = false;
    auto* s = n.Add<engine::Slider>();
    s->fill = f;
    s->handle = h;
    // Set last, when the slider already knows its fill and handle.
    s->SetValue(0.5f, false);
    return n;
}

}  // namespace engine::build
