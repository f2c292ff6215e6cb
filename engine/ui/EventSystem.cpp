/*
 * Turns the frame's input events into calls on components. Process sends each event to Down, Move,
 * Up or Wheel, which raycast for the top node, walk up to the nearest handler with FindHandler and
 * deliver through SendEvent. Down fills `ev_` with the press and drag nodes; Move and Up carry on
 * from that state, and `pressed_` tells them whether a press is in progress. Handlers may change
 * the tree, so nodes are tested with Alive between deliveries.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <glm/matrix.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"

namespace engine {

// Walks by index and looks the node and its list up again for each component, because `fn` may
// destroy the node or change the list. A component that `fn` appends is reached too.
void SendEvent(Node node, unsigned hook, const std::function<void(Component&)>& fn) {
    auto* list = node.Components();
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        if (!node.Alive()) return;
        list = node.Components();
        if (!list || i >= list->size()) return;
        Component* c = (*list)[i].get();
        if ((c->Wants() & hook) && c->IsActive()) fn(*c);
    }
}

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    Input& input = engine_.Service<Input>();
    // The hook holds `this` and a reference to the input service, so both must live as long as the
    // engine runs it.
    engine_.AddHook(Phase::Begin, [this, &input](float) {
        for (const InputEvent& e : input.Frame()) Process(e);
    });
}

namespace {
// True when a group here has blocksRaycasts off, which makes Visit skip the node with its whole
// subtree. The `wants` bit spares most nodes the casts.
bool Blocks(const NodeData* d) {
    if (!(d->wants & hook::GroupInfo)) return false;
    for (auto& c : d->comps)
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && !c->Removed() && !g->blocksRaycasts)
            return true;
    return false;
}

bool Masks(const NodeData* d) {
    if (!(d->wants & hook::GroupInfo)) return false;
    for (auto& c : d->comps)
        if (dynamic_cast<RectMask*>(c.get()) && !c->Removed() && c->Enabled()) return true;
    return false;
}

// Visits children last to first and the node itself after them, so hits come out front to back.
// `p` is in canvas coordinates; the inverse matrix is worked out on first use and kept for this
// node.
void Visit(const World& w, const NodeData* d, glm::vec2 p, std::vector<Hit>& out) {
    if (!d->activeSelf || d->dead || Blocks(d)) return;
    glm::vec2 local{};
    bool haveLocal = false;
    auto toLocal = [&]() {
        if (!haveLocal) {
            glm::vec3 l = glm::inverse(w.WorldMatrix(d)) * glm::vec3(p, 1.f);
            local = {l.x, l.y};
            haveLocal = true;
        }
        return local;
    };
    // Returns before the children, so a point outside the mask misses them as well.
    if (d->hasRect && Masks(d) && !w.LocalRect(d).Contains(toLocal())) return;
    for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) Visit(w, *it, p, out);
    if (d->hitComps == 0) return;
    for (auto& c : d->comps) {
        if (c->Removed() || !(c->Wants() & hook::HitTarget) || !c->IsActive()) continue;
        if (c->HitTest(toLocal())) {
            out.push_back({w.Handle(d), p});
            // One hit per node is enough, however many of its components would accept the point.
            return;
        }
    }
}
}  // namespace

std::vector<Hit> EventSystem::RaycastAll(glm::vec2 screen) const {
    std::vector<Hit> out;
    World& w = engine_.GetWorld();
    glm::vec2 canvas = GetScreen().ScreenToCanvas(screen);
    auto roots = CanvasRoots(w);
    // Later roots lie in front, so they are visited first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) Visit(w, *it, canvas, out);
    return out;
}

Node EventSystem::FindHandler(Node from, unsigned hooks) {
    for (Node n = from; n; n = n.Parent()) {
        auto* list = n.Components();
        if (!list) continue;
        for (auto& c : *list)
            if (!c->Removed() && (c->Wants() & hooks) && c->IsActive()) return n;
    }
    return {};
}

void EventSystem::SetSelected(Node n) {
    // Selecting the live selected node again sends nothing.
    if (n == selected_ && n.Alive()) return;
    Node old = selected_;
    // Stored before the calls, so a handler that asks Selected() gets the new node. `n` is tested
    // after OnDeselect, which may have destroyed it.
    selected_ = n;
    if (old.Alive()) SendEvent(old, hook::Deselect, [](Component& c) { c.OnDeselect(); });
    if (n.Alive()) SendEvent(n, hook::Select, [](Component& c) { c.OnSelect(); });
}

void EventSystem::Process(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            Down(e);
            break;
        case InputEvent::Type::PointerUp:
            Up(e);
            break;
        case InputEvent::Type::PointerMove:
            Move(e);
            break;
        case InputEvent::Type::Wheel:
            Wheel(e);
            break;
        default:
            break;
    }
}

// Compares the old and new chains from the top node up to the root and tells only the nodes that
// differ. Moving from a button to the panel around it sends exit to the button and nothing to the
// panel.
void EventSystem::UpdateHover(Node top) {
    std::vector<Node> chain;
    for (Node n = top; n; n = n.Parent()) chain.push_back(n);
    for (Node old : hovered_)
        if (old.Alive() && std::find(chain.begin(), chain.end(), old) == chain.end())
            SendEvent(old, hook::PointerExit, [this](Component& c) { c.OnPointerExit(ev_); });
    for (Node n : chain)
        if (std::find(hovered_.begin(), hovered_.end(), n) == hovered_.end())
            SendEvent(n, hook::PointerEnter, [this](Component& c) { c.OnPointerEnter(ev_); });
    hovered_ = std::move(chain);
}

void EventSystem::Down(const InputEvent& e) {
    auto hits = RaycastAll(e.position);
    // Starts from an empty event so that nothing of the last press carries over. With no hit the
    // node stays empty, which ends all hovering and deselects.
    ev_ = PointerEvent{};
    ev_.position = ev_.pressPosition = e.position;
    ev_.button = e.button;
    if (!hits.empty()) {
        ev_.hit = hits.front().node;
        ev_.hitCanvas = hits.front().canvas;
    }
    pressed_ = true;
    UpdateHover(ev_.hit);
    Node selectable = FindHandler(ev_.hit, hook::Select);
    SetSelected(selectable);
    ev_.press = FindHandler(ev_.hit, hook::PointerDown | hook::PointerClick);
    // Looked up apart from `press`, so the two may be different ancestors of the hit.
    ev_.drag = FindHandler(ev_.hit, hook::BeginDrag | hook::Drag | hook::EndDrag);
    ev_.eligibleForClick = true;
    if (ev_.press.Alive())
        SendEvent(ev_.press, hook::PointerDown, [this](Component& c) { c.OnPointerDown(ev_); });
}

void EventSystem::Move(const InputEvent& e) {
    glm::vec2 last = ev_.position;
    ev_.delta = e.position - last;
    ev_.position = e.position;
    auto hits = RaycastAll(e.position);
    ev_.hit = hits.empty() ? Node{} : hits.front().node;
    // With nothing hit, the point is converted directly, so a drag over empty space still has
    // canvas coordinates.
    ev_.hitCanvas = hits.empty() ? GetScreen().ScreenToCanvas(e.position) : hits.front().canvas;
    UpdateHover(ev_.hit);
    if (!pressed_) return;
    if (!ev_.dragging && ev_.drag.Alive()) {
        glm::vec2 d = e.position - ev_.pressPosition;
        // Measured from where the press began, with squares to avoid a root. At threshold 10 an
        // offset of (6, 8) gives 100 and is not yet a drag; (6, 9) gives 117 and is.
        if (d.x * d.x + d.y * d.y > dragThreshold * dragThreshold) {
            ev_.dragging = true;
            SendEvent(ev_.drag, hook::BeginDrag, [this](Component& c) { c.OnBeginDrag(ev_); });
            // If the same node takes both, `press` stays set and Up still sends it PointerUp and
            // perhaps a click.
            if (ev_.press.Alive() && !(ev_.press == ev_.drag)) {
                SendEvent(ev_.press, hook::PointerUp, [this](Component& c) { c.OnPointerUp(ev_); });
                ev_.eligibleForClick = false;
                ev_.press = {};
            }
        }
    }
    if (ev_.dragging && ev_.drag.Alive())
        SendEvent(ev_.drag, hook::Drag, [this](Component& c) { c.OnDrag(ev_); });
}

void EventSystem::Up(const InputEvent& e) {
    if (!pressed_) return;
    // A release at a new position first counts as a move, while `pressed_` is still true, so it
    // can start or continue a drag. `press` is read after this because Move may clear it.
    if (e.position != ev_.position) Move(e);
    pressed_ = false;
    ev_.position = e.position;
    Node press = ev_.press;
    if (press.Alive()) SendEvent(press, hook::PointerUp, [this](Component& c) { c.OnPointerUp(ev_); });
    if (press.Alive() && ev_.eligibleForClick) {
        // Cast again because OnPointerUp may have changed the tree. The same hooks as in Down make
        // a press on a button's label and a release on its background meet at the same node.
        auto hits = RaycastAll(e.position);
        Node over =
            hits.empty() ? Node{} : FindHandler(hits.front().node, hook::PointerDown | hook::PointerClick);
        if (over == press)
            SendEvent(press, hook::PointerClick, [this](Component& c) { c.OnPointerClick(ev_); });
    }
    if (ev_.dragging && ev_.drag.Alive())
        SendEvent(ev_.drag, hook::EndDrag, [this](Component& c) { c.OnEndDrag(ev_); });
    // Cleared only now, so the click and end-drag handlers still see `dragging` and the nodes.
    ev_.dragging = false;
    ev_.press = {};
    ev_.drag = {};
}

void EventSystem::Wheel(const InputEvent& e) {
    auto hits = RaycastAll(e.position);
    if (hits.empty()) return;
    Node target = FindHandler(hits.front().node, hook::Scroll);
    if (!target) return;
    // Works on a copy: writing the wheel's position into `ev_` would upset the next Move's delta.
    PointerEvent w = ev_;
    w.position = e.position;
    w.scroll = e.wheel;
    SendEvent(target, hook::Scroll, [&w](Component& c) { c.OnScroll(w); });
}

}  // namespace engine
