#pragma once
// Layouts place the children of their node; they run in the layout pass, only for nodes
// whose children, sizes or texts changed. A child is laid out when it is active and has a
// rectangle; LayoutElement can leave it out or give it a preferred size.
//
// BoxLayout lines children up horizontally (left to right) or vertically (top down) with
// padding and spacing, aligning them on the other axis; with `controlWidth` /
// `controlHeight` it sets their sizes to their preferred sizes (or stretches them across
// with `expand`). GridLayout fills cells of one size row by row from the top-left.
// ContentSizeFitter sizes its own node to its preferred size (that of its layout, label or
// image) on the chosen axes.
//
// GrowToLabel widens its node when the text of its child label `label` would not fit on one
// line: by what the text lacks, so that the label keeps its insets from the node's edges (the
// room a nine-slice piece leaves its text between its ornaments). It narrows again as the text
// gets shorter, never below the width the node was given. Only a label stretched across its
// node's width grows it, and never a node whose parent's layout sets its children's widths.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Label.h"

namespace engine {

// The size a node would like: the largest preference of its components, else its size.
glm::vec2 PreferredSizeOf(Node n);

class LayoutElement : public Copyable<LayoutElement> {
public:
    LayoutElement() { Want(hook::LayoutInfo); }
    bool ignoreLayout{false};
    glm::vec2 preferred{-1, -1};
    glm::vec2 PreferredSize() const override { return preferred; }
    const char* TypeName() const override { return "LayoutElement"; }
};

struct Padding {
    float left{}, right{}, top{}, bottom{};
};

class BoxLayout : public Copyable<BoxLayout> {
public:
    enum class Axis { Horizontal, Vertical };
    explicit BoxLayout(Axis axis = Axis::Horizontal);
    Axis axis;
    float spacing{0};
    Padding padding;
    Align childAlign{Align::TopLeft};
    bool controlWidth{false}, controlHeight{false};
    bool expandWidth{false}, expandHeight{false};
    // Re-runs the layout on the next pass.
    void SetDirty();
    void DoLayout() override;
    glm::vec2 PreferredSize() const override;
    const char* TypeName() const override {
        return axis == Axis::Horizontal ? "HorizontalLayout" : "VerticalLayout";
    }
};

class GridLayout : public Copyable<GridLayout> {
public:
    GridLayout();
    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    Padding padding;
    // Fixed number of columns; 0 fits as many as the width allows.
    int columns{0};
    // Centres a last row that is shorter than the full rows above it.
    bool centerLastRow{false};
    void SetDirty();
    void DoLayout() override;
    glm::vec2 PreferredSize() const override;
    const char* TypeName() const override { return "GridLayout"; }

private:
    int Columns() const;
};

class ContentSizeFitter : public Copyable<ContentSizeFitter> {
public:
    ContentSizeFitter();
    bool fitWidth{false}, fitHeight{true};
    void DoLayout() override;
    int LayoutOrder() const override { return 2; }
    const char* TypeName() const override { return "ContentSizeFitter"; }
};

class GrowToLabel : public Copyable<GrowToLabel> {
public:
    GrowToLabel();
    std::string label{"txt"};
    void DoLayout() override;
    const char* TypeName() const override { return "GrowToLabel"; }

private:
    float grown_{0};      // what this component added to the node's width
    float widthSet_{-1};  // the width it left: another width means the node was sized anew
};

}  // namespace engine
