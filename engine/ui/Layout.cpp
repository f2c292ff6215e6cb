/*
 * Sizes and places the children of layout nodes, and fits nodes to their content. Sizes are
 * gathered upwards: PreferredSizeOf asks a node's components, and a box among them asks its own
 * children in turn. Places are handed down: DoLayout computes each child's rectangle and
 * PlaceTopLeft writes it, requesting a further layout for a child whose size changed. The fitting
 * components resize their own node instead. Children that are inactive, dead, without a rectangle
 * or marked to be ignored take no space and are left where they are.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

// Takes the largest answer on each axis, with -1 standing for none, and falls back to the node's
// present size. A LayoutElement replaces what was gathered before it on the axes it sets: after a
// label of 120 x 30, an element of 200 x -1 gives 200 x 30. Fitters are skipped because their own
// size comes from this result.
glm::vec2 PreferredSizeOf(Node n) {
    glm::vec2 best{-1, -1};
    if (auto* list = n.Components())
        for (auto& c : *list) {
            if (c->Removed() || !c->Enabled() || dynamic_cast<ContentSizeFitter*>(c.get())) continue;
            glm::vec2 p = c->PreferredSize();
            if (dynamic_cast<LayoutElement*>(c.get())) {
                if (p.x >= 0) best.x = p.x;
                if (p.y >= 0) best.y = p.y;
                continue;
            }
            best = glm::max(best, p);
        }
    glm::vec2 size = n.RectSize();
    if (best.x < 0) best.x = size.x;
    if (best.y < 0) best.y = size.y;
    return best;
}

namespace {
bool Ignored(const NodeData* d) {
    if (!d->activeSelf || !d->hasRect || d->dead) return true;
    // The flag test spares most nodes the search with casts, so a LayoutElement counts only if its
    // node has LayoutInfo among its wants.
    if (!(d->wants & hook::LayoutInfo)) return false;
    for (auto& c : d->comps)
        if (auto* le = dynamic_cast<const LayoutElement*>(c.get()); le && !c->Removed())
            return le->ignoreLayout;
    return false;
}

bool Ignored(Node n) {
    NodeData* d = n.Data();
    return !d || Ignored(d);
}

// Places a child's rectangle with its top-left corner at (x, -y) from the parent's top-left.
// Layout touches many nodes a frame, so it writes the node data directly.
void PlaceTopLeft(NodeData* c, float x, float y, glm::vec2 size) {
    // Anchoring to the top-left corner makes the position an offset from there, and the pivot
    // moves it inside the child. Since y runs upwards, x 10, y 20 and size 100 x 40 with a centred
    // pivot give the position (60, -40).
    World& w = *World::Current();
    bool moved = false;
    const glm::vec2 corner{0, 1};
    if (c->anchorMin != corner || c->anchorMax != corner) {
        c->anchorMin = c->anchorMax = corner;
        moved = true;
    }
    if (c->size != size) {
        c->size = size;
        moved = true;
        // The child's own layout depends on its size and not on its place, so a mere move does not
        // request one.
        w.RequestLayout(c);
    }
    glm::vec3 pos{x + c->pivot.x * size.x, -(y + (1 - c->pivot.y) * size.y), c->pos.z};
    if (c->pos != pos) {
        c->pos = pos;
        moved = true;
    }
    // Direct writes mark nothing by themselves, so it is done here, and only on a real change; a
    // settled layout then causes no further work.
    if (moved) {
        w.DirtyTransform(c);
        w.ChangedAt(c);
    }
}

// Relies on Align listing its nine values row by row from the top left. Right is 5, so column 2
// gives 1 across and row 1 gives 0.5 down.
float AlignFraction(Align a, bool horizontal) {
    int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    return (horizontal ? col : row) * 0.5f;
}
}  // namespace

BoxLayout::BoxLayout(Axis a) : axis(a) {
    Want(hook::Layout);
}

void BoxLayout::SetDirty() {
    if (NodeData* d = GetNode().Data()) World::Current()->RequestLayout(d);
}

// Adds sizes and gaps along the axis and takes the largest across it. Three children 50 wide with
// spacing 10 and padding 5 on both sides need 150 + 20 + 10 = 180.
glm::vec2 BoxLayout::PreferredSize() const {
    float main = 0, cross = 0;
    int count = 0;
    for (Node c : GetNode().Children()) {
        if (Ignored(c)) continue;
        glm::vec2 p = (controlWidth || controlHeight) ? PreferredSizeOf(c) : c.RectSize();
        if (!controlWidth) p.x = c.RectSize().x;
        if (!controlHeight) p.y = c.RectSize().y;
        if (axis == Axis::Horizontal) {
            main += p.x;
            cross = std::max(cross, p.y);
        } else {
            main += p.y;
            cross = std::max(cross, p.x);
        }
        ++count;
    }
    if (count > 1) main += spacing * static_cast<float>(count - 1);
    if (axis == Axis::Horizontal)
        return {main + padding.left + padding.right, cross + padding.top + padding.bottom};
    return {cross + padding.left + padding.right, main + padding.top + padding.bottom};
}

void BoxLayout::DoLayout() {
    Node n = GetNode();
    glm::vec2 box = n.RectSize();
    float innerW = box.x - padding.left - padding.right;
    float innerH = box.y - padding.top - padding.bottom;
    World& w = *World::Current();
    NodeData* self = n.Data();
    if (!self) return;
    // Kept between calls to reuse its memory. PreferredSizeOf may reach other boxes while it is
    // being filled, so BoxLayout::PreferredSize must not use it.
    thread_local std::vector<std::pair<NodeData*, glm::vec2>> kids;
    kids.clear();
    for (NodeData* c : self->children) {
        if (Ignored(c)) continue;
        glm::vec2 s = w.RectSize(c);
        if (controlWidth || controlHeight) {
            glm::vec2 p = PreferredSizeOf(w.Handle(c));
            if (controlWidth) s.x = p.x;
            if (controlHeight) s.y = p.y;
        }
        // Expanding across the axis overrides the preferred size taken above.
        if (axis == Axis::Horizontal && expandHeight) s.y = innerH;
        if (axis == Axis::Vertical && expandWidth) s.x = innerW;
        kids.emplace_back(c, s);
    }
    float total = 0;
    for (auto& [c, s] : kids) total += axis == Axis::Horizontal ? s.x : s.y;
    if (kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
    // Spare room is shared out by the alignment: with 300 inside and 180 used, centring starts 60
    // further in. When the children overflow, the clamp keeps the first at the padding and the
    // rest run past the far edge.
    float free = (axis == Axis::Horizontal ? innerW : innerH) - total;
    float pos = (axis == Axis::Horizontal ? padding.left : padding.top) +
                std::max(0.f, free) * AlignFraction(childAlign, axis == Axis::Horizontal);
    for (auto& [c, s] : kids) {
        if (axis == Axis::Horizontal) {
            float y = padding.top + (innerH - s.y) * AlignFraction(childAlign, false);
            PlaceTopLeft(c, pos, y, s);
            pos += s.x + spacing;
        } else {
            float x = padding.left + (innerW - s.x) * AlignFraction(childAlign, true);
            PlaceTopLeft(c, x, pos, s);
            pos += s.y + spacing;
        }
    }
}

GridLayout::GridLayout() {
    Want(hook::Layout);
}

void GridLayout::SetDirty() {
    if (NodeData* d = GetNode().Data()) World::Current()->RequestLayout(d);
}

int GridLayout::Columns() const {
    if (columns > 0) return columns;
    float w = GetNode().RectSize().x - padding.left - padding.right;
    // The extra spacing makes up for the last cell having no gap after it: at width 320 with cells
    // of 100 and spacing 10, 330 / 110 gives 3. The minimum of 1 keeps the row divisions from
    // dividing by zero.
    return std::max(1, static_cast<int>((w + spacing.x) / (cellSize.x + spacing.x)));
}

glm::vec2 GridLayout::PreferredSize() const {
    int count = 0;
    for (Node c : GetNode().Children()) count += Ignored(c) ? 0 : 1;
    int cols = Columns();
    // Rounds up, so 7 cells in 3 columns make 3 rows. With no cells there are no rows and the
    // height is the padding alone.
    int rows = (count + cols - 1) / cols;
    // A grid is as wide as its widest row, so a short row that fits its width can be centred.
    int used = count > 0 ? std::min(count, cols) : cols;
    float w = padding.left + padding.right + static_cast<float>(used) * cellSize.x +
              static_cast<float>(used - 1) * spacing.x;
    float h = padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
              static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    return {w, h};
}

void GridLayout::DoLayout() {
    Node n = GetNode();
    int cols = Columns();
    NodeData* self = n.Data();
    if (!self) return;
    int count = 0;
    for (NodeData* c : self->children) count += Ignored(c) ? 0 : 1;
    // Only a grid of more than one row has a last row to centre under the others.
    const int lastRow = (count - 1) / cols, shortBy = count > cols ? (cols - count % cols) % cols : 0;
    const float lastShift = centerLastRow ? static_cast<float>(shortBy) * (cellSize.x + spacing.x) / 2 : 0;
    int i = 0;
    for (NodeData* c : self->children) {
        if (Ignored(c)) continue;
        int col = i % cols, row = i / cols;
        float shift = row == lastRow ? lastShift : 0;
        PlaceTopLeft(c, padding.left + shift + static_cast<float>(col) * (cellSize.x + spacing.x),
                     padding.top + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
        ++i;
    }
}

ContentSizeFitter::ContentSizeFitter() {
    Want(hook::Layout);
}

// The size comes from the node's other components, such as a label or a box; an axis not fitted
// keeps its size.
void ContentSizeFitter::DoLayout() {
    Node n = GetNode();
    glm::vec2 p = PreferredSizeOf(n);
    glm::vec2 s = n.Size();
    if (fitWidth) s.x = p.x;
    if (fitHeight) s.y = p.y;
    n.SetSize(s);
}

GrowToLabel::GrowToLabel() {
    Want(hook::Layout);
}

// Widens the node until its label fits unwrapped, and later takes back no more than it added.
// `grown_` is that added width. A label whose left and right anchors coincide does not widen with
// the node, so growing could not help it.
void GrowToLabel::DoLayout() {
    Node n = GetNode();
    Node l = n.FindChild(label);
    const Label* text = l.Get<Label>();
    if (!text || !l.ActiveSelf() || l.AnchorMin().x == l.AnchorMax().x) return;
    // A layout that sets its children's widths has the last word.
    Node parent = n.Parent();
    const BoxLayout* box = parent.Get<BoxLayout>();
    if (parent.Get<GridLayout>() || (box && box->controlWidth)) return;
    glm::vec2 size = n.Size();
    // A width other than the one left last time was set elsewhere; it becomes the new base, below
    // which the node is not shrunk.
    if (size.x != widthSet_) grown_ = 0;
    // The label's room follows the node's width one for one, so the lack is what to add.
    float lack = text->PreferredSize().x - l.RectSize().x;
    // A node 100 wide with 80 for a text of 120 grows by 40. If the text then needs 50, the lack
    // is -70 but the change stops at -40, back at 100.
    float change = std::max(lack, -grown_);
    // Differences under half a unit are left alone, so rounding in the label's preferred width
    // does not keep resizing the node.
    if (std::abs(change) >= 0.5f) {
        grown_ += change;
        size.x += change;
        n.SetSize(size);
    }
    widthSet_ = size.x;
}

}  // namespace engine
