/*
 * Implements the node handle, a slot and an id that are looked up in the current world on each
 * call, so a handle whose node is gone yields neutral values and its setters do nothing. The
 * transform and rect setters return early when nothing differs; otherwise they store the value and
 * tell the world what is stale: the transform, the layout or the drawing. Hierarchy changes are
 * checked here and then carried out by World, which owns the node data.
 */
#include "engine/core/Node.h"

#include <cmath>

#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/World.h"

namespace engine {

namespace {
const std::string kEmpty;

// Empty parts are dropped, so "/a//b/" gives "a" and "b", and an empty path gives no parts, which
// makes Find return the node itself. The parts are views into `path` and must not outlive it.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}
}  // namespace

// The pointer is for immediate use: keep the handle, not the pointer, across anything that may
// destroy nodes.
NodeData* Node::Data() const {
    World* w = World::Current();
    return w ? w->Resolve(slot_, id_) : nullptr;
}

Node Node::Create(std::string_view name, Node parent) {
    World* w = World::Current();
    if (!w) return {};
    NodeData* p = parent.Data();
    // An id of 0 is the empty handle, meaning no parent was asked for. A set id that no longer
    // resolves is a dead parent, and creation is refused rather than putting the node somewhere
    // unexpected.
    if (parent.id_ != 0 && !p) return {};
    NodeData* d = w->Make(name, p, false);
    return w->Handle(d);
}

Node Node::CreateUI(std::string_view name, Node parent) {
    Node n = Create(name, parent);
    n.AddRect();
    return n;
}

bool Node::Alive() const {
    return Data() != nullptr;
}

const std::string& Node::Name() const {
    NodeData* d = Data();
    return d ? d->name : kEmpty;
}

void Node::SetName(std::string_view name) {
    if (NodeData* d = Data()) d->name = std::string(name);
}

Node Node::Parent() const {
    NodeData* d = Data();
    if (!d || !d->parent) return {};
    return World::Current()->Handle(d->parent);
}

int Node::ChildCount() const {
    NodeData* d = Data();
    return d ? static_cast<int>(d->children.size()) : 0;
}

Node Node::Child(int index) const {
    NodeData* d = Data();
    if (!d || index < 0 || index >= static_cast<int>(d->children.size())) return {};
    return World::Current()->Handle(d->children[index]);
}

std::vector<Node> Node::Children() const {
    std::vector<Node> out;
    if (NodeData* d = Data())
        for (NodeData* k : d->children) out.push_back(World::Current()->Handle(k));
    return out;
}

int Node::SiblingIndex() const {
    NodeData* d = Data();
    if (!d || !d->parent) return 0;
    auto& list = d->parent->children;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == d) return static_cast<int>(i);
    return 0;
}

// `index` is the position the node ends up at, clamped to the list. With A B C D, moving A to 2
// first erases it, leaving B C D, then inserts it to give B C A D.
void Node::SetSiblingIndex(int index) {
    NodeData* d = Data();
    if (!d || !d->parent) return;
    World* w = World::Current();
    NodeData* p = d->parent;
    auto& list = p->children;
    int n = static_cast<int>(list.size());
    if (index < 0) index = 0;
    if (index >= n) index = n - 1;
    int cur = SiblingIndex();
    if (cur == index) return;
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, d);
    // The order of siblings can decide where a parent layout places them; top-level nodes have no
    // such parent.
    if (!w->IsTop(d)) w->RequestLayout(p);
    w->ChangedOrder(d);
}

// A node is not its own ancestor, so SetParent tests for that case separately.
bool Node::IsAncestorOf(Node other) const {
    NodeData* d = Data();
    NodeData* o = other.Data();
    if (!d || !o) return false;
    for (NodeData* p = o->parent; p; p = p->parent)
        if (p == d) return true;
    return false;
}

void Node::SetParent(Node parent, int index) {
    NodeData* d = Data();
    if (!d || d->destroying) return;
    World* w = World::Current();
    NodeData* p = parent.Data();
    if (parent.id_ != 0 && !p) return;
    // Moving a node under itself or a descendant would close a loop and cut the subtree off from
    // the root.
    if (p && (p == d || IsAncestorOf(parent))) return;
    // An empty handle moves the node to the top level of the scene.
    if (!p) p = &w->SceneRoot();
    w->Reparent(d, p, index);
}

// Takes the first active match at each level and never backtracks: if two active siblings are
// named "a" and only the second has a child "b", "a/b" finds nothing.
Node Node::Find(std::string_view path) const {
    NodeData* d = Data();
    if (!d) return {};
    for (std::string_view part : Split(path)) {
        NodeData* next = nullptr;
        for (NodeData* k : d->children)
            if (k->activeSelf && !k->dead && k->name == part) {
                next = k;
                break;
            }
        if (!next) return {};
        d = next;
    }
    return World::Current()->Handle(d);
}

// Compares the whole name, so a slash is not a separator here, and inactive children match too.
Node Node::FindChild(std::string_view name) const {
    NodeData* d = Data();
    if (!d) return {};
    for (NodeData* k : d->children)
        if (k->name == name) return World::Current()->Handle(k);
    return {};
}

// Built from the leaf upwards: "c" becomes "/c", then "b/c". The scene root's own name is left
// out.
std::string Node::Path() const {
    NodeData* d = Data();
    if (!d) return "";
    std::string path = d->name;
    for (NodeData* p = d->parent; p && p != &World::Current()->SceneRoot(); p = p->parent)
        path.insert(0, 1, '/').insert(0, p->name);
    return path;
}

bool Node::ActiveSelf() const {
    NodeData* d = Data();
    return d && d->activeSelf;
}

bool Node::ActiveInHierarchy() const {
    NodeData* d = Data();
    return d && World::Current()->ActiveInHierarchy(d);
}

void Node::SetActive(bool active) {
    if (NodeData* d = Data()) World::Current()->SetActive(d, active);
}

glm::vec3 Node::Position() const {
    NodeData* d = Data();
    return d ? d->pos : glm::vec3(0.f);
}

void Node::SetPosition(glm::vec3 p) {
    NodeData* d = Data();
    if (!d || d->pos == p) return;
    d->pos = p;
    World::Current()->DirtyTransform(d);
    World::Current()->Changed(d);
}

glm::vec3 Node::Scale() const {
    NodeData* d = Data();
    return d ? d->scale : glm::vec3(0.f);
}

void Node::SetScale(glm::vec3 s) {
    NodeData* d = Data();
    if (!d || d->scale == s) return;
    d->scale = s;
    World::Current()->DirtyTransform(d);
    World::Current()->Changed(d);
}

glm::vec3 Node::Rotation() const {
    NodeData* d = Data();
    return d ? d->rot : glm::vec3(0.f);
}

void Node::SetRotation(glm::vec3 r) {
    NodeData* d = Data();
    if (!d || d->rot == r) return;
    d->rot = r;
    World::Current()->DirtyTransform(d);
    World::Current()->Changed(d);
}

glm::mat3 Node::WorldMatrix() const {
    NodeData* d = Data();
    return d ? World::Current()->WorldMatrix(d) : glm::mat3(1.f);
}

glm::vec2 Node::WorldPosition() const {
    NodeData* d = Data();
    if (!d) return {0, 0};
    const glm::mat3& m = World::Current()->WorldMatrix(d);
    // The third column of the matrix holds the translation.
    return {m[2].x, m[2].y};
}

float Node::WorldRotation() const {
    NodeData* d = Data();
    if (!d) return 0;
    const glm::mat3& m = World::Current()->WorldMatrix(d);
    // The first column is where the node's x axis points in the world: (0, 1) reads as 90 degrees.
    // The result lies within -180 to 180, so full turns are lost.
    return glm::degrees(std::atan2(m[0].y, m[0].x));
}

void Node::SetWorldPosition(glm::vec2 p) {
    NodeData* d = Data();
    if (!d) return;
    World* w = World::Current();
    glm::vec2 cur = WorldPosition();
    // Moves by the difference expressed in the parent's space.
    glm::mat3 parent =
        (d->parent && !w->IsTop(d) && !d->isCanvas) ? w->WorldMatrix(d->parent) : glm::mat3(1.f);
    // The third component is 0 because this is a direction, which the parent's translation must
    // not affect. Under a parent scaled by 2, a world move of 10 becomes a local move of 5.
    // Top-level nodes and canvases use the identity, and the local z is kept.
    glm::vec3 delta = glm::inverse(parent) * glm::vec3(p - cur, 0.f);
    SetPosition(d->pos + glm::vec3(delta.x, delta.y, 0.f));
}

bool Node::HasRect() const {
    NodeData* d = Data();
    return d && d->hasRect;
}

void Node::AddRect() {
    NodeData* d = Data();
    if (!d || d->hasRect) return;
    d->hasRect = true;
    World::Current()->DirtyTransform(d);
    World::Current()->RequestLayout(d);
    World::Current()->ChangedAt(d);
}

// The stored size, which is zero without a rect; RectSize asks the world for the effective one.
glm::vec2 Node::Size() const {
    NodeData* d = Data();
    return d && d->hasRect ? d->size : glm::vec2(0.f);
}

void Node::SetSize(glm::vec2 size) {
    NodeData* d = Data();
    if (!d) return;
    // Comes before the comparison, so that the node gains a rect even when the requested size
    // equals the stored one.
    if (!d->hasRect) AddRect();
    if (d->size == size) return;
    d->size = size;
    World* w = World::Current();
    w->DirtyTransform(d);
    w->RequestLayout(d);
    // Children may be placed or stretched relative to this size, so their layout is stale as well.
    for (NodeData* k : d->children) w->RequestLayout(k);
    w->ChangedAt(d);
}

glm::vec2 Node::Pivot() const {
    NodeData* d = Data();
    return d ? d->pivot : glm::vec2(0.5f);
}

void Node::SetPivot(glm::vec2 pivot) {
    NodeData* d = Data();
    if (!d || d->pivot == pivot) return;
    d->pivot = pivot;
    World::Current()->DirtyTransform(d);
    World::Current()->Changed(d);
}

glm::vec2 Node::AnchorMin() const {
    NodeData* d = Data();
    return d ? d->anchorMin : glm::vec2(0.5f);
}

glm::vec2 Node::AnchorMax() const {
    NodeData* d = Data();
    return d ? d->anchorMax : glm::vec2(0.5f);
}

void Node::SetAnchors(glm::vec2 min, glm::vec2 max) {
    NodeData* d = Data();
    if (!d) return;
    // As in SetSize, the rect is added even if the anchors turn out to be unchanged.
    if (!d->hasRect) AddRect();
    if (d->anchorMin == min && d->anchorMax == max) return;
    d->anchorMin = min;
    d->anchorMax = max;
    World* w = World::Current();
    w->DirtyTransform(d);
    w->RequestLayout(d);
    w->ChangedAt(d);
}

glm::vec2 Node::RectSize() const {
    NodeData* d = Data();
    return d ? World::Current()->RectSize(d) : glm::vec2(0.f);
}

Rect Node::LocalRect() const {
    NodeData* d = Data();
    return d ? World::Current()->LocalRect(d) : Rect{};
}

void Node::WorldCorners(glm::vec2 out[4]) const {
    Rect r = LocalRect();
    glm::mat3 m = WorldMatrix();
    // The corners go round the rect from (x, y), along the y side first, so 0 and 2 are opposite.
    // Callers can rely on this order.
    glm::vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    for (int i = 0; i < 4; ++i) {
        glm::vec3 p = m * glm::vec3(c[i], 1.f);
        out[i] = {p.x, p.y};
    }
}

// The axis-aligned box around the corners, which grows when the node is turned: a 2 by 2 square at
// 45 degrees gives a box about 2.83 wide.
Rect Node::WorldBox() const {
    glm::vec2 c[4];
    WorldCorners(c);
    const glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    const glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The node itself counts, so a canvas is in a canvas.
bool Node::InCanvas() const {
    for (NodeData* d = Data(); d; d = d->parent)
        if (d->isCanvas) return true;
    return false;
}

Component* Node::AddComponent(std::unique_ptr<Component> c) {
    NodeData* d = Data();
    // On refusal the component is destroyed with the parameter, so a caller must check for null
    // before using what it passed in.
    if (!d || !c || d->destroying) return nullptr;
    return World::Current()->AddComponent(d, std::move(c));
}

// Points at the node's live list, so adding or removing components can invalidate iterators into
// it.
const std::vector<std::unique_ptr<Component>>* Node::Components() const {
    NodeData* d = Data();
    return d ? &d->comps : nullptr;
}

void Node::Destroy() {
    if (NodeData* d = Data()) World::Current()->Destroy(d);
}

void Node::DestroyAtFrameEnd() {
    if (NodeData* d = Data()) World::Current()->DestroyLater(d);
}

Node Node::Clone(Node parent) const {
    NodeData* d = Data();
    if (!d) return {};
    NodeData* p = parent.Data();
    if (parent.id_ != 0 && !p) return {};
    World* w = World::Current();
    return w->Handle(w->Clone(d, p));
}

void Node::KeepAcrossScenes() {
    NodeData* d = Data();
    // ChangeScene looks at this flag on top-level nodes only, so it is not set on a deeper one.
    if (d && World::Current()->IsTop(d)) d->keep = true;
}

void Node::MarkChanged() const {
    if (NodeData* d = Data()) World::Current()->Changed(d);
}

// A node outside the copied subtree has no pair and is returned as it is, so a copy's references
// to outside nodes still point at the originals.
Node NodeMap::operator()(Node n) const {
    for (auto& [from, to] : pairs)
        if (from == n) return to;
    return n;
}

void Component::SetEnabled(bool enabled) {
    if (World* w = World::Current()) w->SetEnabled(this, enabled);
}

// Reads `live_` rather than `enabled_`: an enabled component on an inactive node is not active.
bool Component::IsActive() const {
    return live_ && !destroyed_;
}

void Component::Remove() {
    if (World* w = World::Current()) w->RemoveComponent(this);
}

}  // namespace engine
