/*
 * Reads live nodes and turns them into plain facts: pixel rectangles, text, picture names, opacity
 * and whether they take presses. RectOnScreen is the base of the geometry: VisiblePart clips its
 * result, and Visible joins that clipping with Opacity. TreeOf gathers these readings into nested
 * JSON, while NodesInDrawingOrder gives a flat list for callers that search for something to
 * press. Nothing is cached here, so an answer holds only until the scene next changes.
 */
#include "tools/drive/Inspect.h"

#include <algorithm>
#include <cmath>

#include <boost/json/array.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widgets.h"
#include "tools/drive/Path.h"

namespace drive {

using engine::Node;

namespace {

// Needs at least one point: the starting extremes are inverted, so a count of 0 would give a
// hugely negative size.
ScreenRect FromScreenPoints(const glm::vec2* pts, int count) {
    float H = static_cast<float>(engine::GetScreen().Pixels().y);
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (int i = 0; i < count; ++i) {
        lo = glm::min(lo, pts[i]);
        hi = glm::max(hi, pts[i]);
    }
    // The points have y up and the result has y down, so the highest y becomes the top edge. On a
    // screen 1000 high, points from y 200 to 300 give y = 700 and h = 100.
    return {lo.x, H - hi.y, hi.x - lo.x, hi.y - lo.y};
}

// The comparisons include equality, so rectangles that merely touch overlap too. VisiblePart can
// therefore return a part of zero width or height, and a caller that needs area must test for it.
bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
    // A rectangle without area still counts when its point lies inside the other.
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// An inactive node cuts off its whole subtree. A parent goes in before its children, so later
// entries are drawn over earlier ones.
void Collect(Node n, std::vector<Node>& out) {
    if (!n.ActiveSelf()) return;
    out.push_back(n);
    for (Node c : n.Children()) Collect(c, out);
}

boost::json::value Rounded(float v) {
    return static_cast<std::int64_t>(std::lround(v));
}

bool Says(Node n, std::string_view text) {
    if (auto t = TextOf(n); t && t->find(text) != std::string::npos) return true;
    for (Node c : n.Children())
        if (c.ActiveSelf() && Says(c, text)) return true;
    return false;
}

}  // namespace

// The nearest ancestor named "confirm" decides alone, by the text inside it; the loop never looks
// further up. Other questions may use the same node names, and their OK stays pressable.
bool EndsTheGame(Node n) {
    if (n.Name() != "btnOK") return false;
    for (Node p = n.Parent(); p; p = p.Parent())
        if (p.Name() == "confirm") return Says(p, "退出游戏");
    return false;
}

ScreenRect RectOnScreen(Node n) {
    if (!n) return {};
    if (n.InCanvas() && n.HasRect()) {
        glm::vec2 c[4];
        n.WorldCorners(c);
        for (auto& p : c) p = engine::GetScreen().CanvasToScreen(p);
        return FromScreenPoints(c, 4);
    }
    if (n.InCanvas()) {
        glm::vec2 p = engine::GetScreen().CanvasToScreen(n.WorldPosition());
        return FromScreenPoints(&p, 1);
    }
    glm::vec2 centre = n.WorldPosition();
    glm::vec2 half{0, 0};
    if (auto* s = n.Get<engine::SpriteRenderer>()) {
        half = s->WorldSize() * glm::abs(glm::vec2(n.Scale())) / 2.f;
    } else if (auto* box = n.Get<engine::BoxCollider>()) {
        // A world node that shows no picture of its own is as large as the box that takes its taps.
        const glm::mat3 m = n.WorldMatrix();
        glm::vec2 corners[4];
        for (int i = 0; i < 4; ++i) {
            // i counts through the corners: 0 is (-,-), 1 is (+,-), 2 is (-,+), 3 is (+,+). The 1
            // appended below makes the matrix apply its translation as well.
            const glm::vec2 c =
                box->offset + box->size * glm::vec2(i % 2 ? 0.5f : -0.5f, i / 2 ? 0.5f : -0.5f);
            corners[i] = engine::Camera::WorldToScreen(glm::vec2(m * glm::vec3(c, 1)));
        }
        return FromScreenPoints(corners, 4);
    }
    glm::vec2 pts[2] = {engine::Camera::WorldToScreen(centre - half),
                        engine::Camera::WorldToScreen(centre + half)};
    return FromScreenPoints(pts, 2);
}

std::optional<std::string> TextOf(Node n) {
    // The field is asked first, so a node with both components reports what was typed.
    if (auto* f = n.Get<engine::InputField>()) return f->Text();
    if (auto* l = n.Get<engine::Label>()) return l->PlainText();
    return std::nullopt;
}

std::string ImageOf(Node n) {
    // The sprite shown names itself; the name it was first set with may be an older one's.
    const engine::SpritePtr* sprite = nullptr;
    const std::string* given = nullptr;
    if (auto* i = n.Get<engine::Image>()) {
        sprite = &i->Sprite();
        given = &i->SpriteName();
    } else if (auto* s = n.Get<engine::SpriteRenderer>()) {
        sprite = &s->Sprite();
        given = &s->SpriteName();
    } else {
        return {};
    }
    // A name can come back even when the sprite is null, because the given name is tried before
    // the picture's.
    if (*sprite && !(*sprite)->name.empty()) return (*sprite)->name;
    if (!given->empty()) return *given;
    return *sprite && (*sprite)->picture ? (*sprite)->picture->Name() : std::string{};
}

bool Clickable(Node n) {
    auto* list = n.Components();
    if (!list || !n.ActiveInHierarchy()) return false;
    for (auto& c : *list) {
        if (c->Removed() || !c->IsActive()) continue;
        if (!(c->Wants() & (engine::hook::PointerDown | engine::hook::PointerClick | engine::hook::Select)))
            continue;
        // A widget that is not interactable is only passed over: another component on the same
        // node can still make it clickable.
        if (auto* b = dynamic_cast<engine::Button*>(c.get()); b && !b->interactable) continue;
        if (auto* f = dynamic_cast<engine::InputField*>(c.get()); f && !f->interactable) continue;
        if (auto* s = dynamic_cast<engine::Slider*>(c.get()); s && !s->interactable) continue;
        return true;
    }
    return false;
}

float Opacity(Node n) {
    if (!n.ActiveInHierarchy()) return 0;
    float a = 1;
    for (Node p = n; p; p = p.Parent())
        if (auto* g = p.Get<engine::CanvasGroup>()) a *= g->Alpha();
    return a;
}

std::optional<ScreenRect> VisiblePart(Node n) {
    if (!n.ActiveInHierarchy()) return std::nullopt;
    ScreenRect r = RectOnScreen(n);
    glm::ivec2 px = engine::GetScreen().Pixels();
    // Each call shrinks r in place, so the clips add up. A node at x = -50 with w = 200 leaves x =
    // 0 and w = 150 after the screen's clip.
    auto clip = [&r](const ScreenRect& c) {
        if (!Overlaps(r, c)) return false;
        float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
        float x1 = std::min(r.x + r.w, c.x + c.w), y1 = std::min(r.y + r.h, c.y + c.h);
        r = {x0, y0, x1 - x0, y1 - y0};
        return true;
    };
    if (!clip({0, 0, static_cast<float>(px.x), static_cast<float>(px.y)})) return std::nullopt;
    // Starts at the parent, so a mask on the node itself does not clip its own rectangle.
    for (Node p = n.Parent(); p; p = p.Parent()) {
        auto* mask = p.Get<engine::RectMask>();
        if (mask && mask->Enabled() && p.HasRect() && !clip(RectOnScreen(p))) return std::nullopt;
    }
    return r;
}

bool Visible(Node n) {
    return Opacity(n) > 0.001f && VisiblePart(n).has_value();
}

boost::json::object TreeOf(Node n) {
    boost::json::object o;
    o["name"] = n.Name();
    ScreenRect r = RectOnScreen(n);
    o["rect"] = boost::json::array{Rounded(r.x), Rounded(r.y), Rounded(r.w), Rounded(r.h)};
    if (auto t = TextOf(n))
        o["text"] = *t;
    else
        o["text"] = nullptr;
    std::string image = ImageOf(n);
    if (image.empty())
        o["image"] = nullptr;
    else
        o["image"] = image;
    o["clickable"] = Clickable(n);
    boost::json::array kids;
    // Only children are tested for being active; the node passed in is dumped regardless.
    for (Node c : n.Children())
        if (c.ActiveSelf()) kids.push_back(TreeOf(c));
    o["children"] = std::move(kids);
    return o;
}

boost::json::object SceneTree() {
    boost::json::object o;
    engine::Engine* e = engine::Engine::Current();
    o["name"] = e ? e->SceneName() : std::string{};
    glm::ivec2 px = engine::GetScreen().Pixels();
    o["rect"] = boost::json::array{0, 0, px.x, px.y};
    o["text"] = nullptr;
    o["image"] = nullptr;
    o["clickable"] = false;
    boost::json::array kids;
    for (Node c : RootsInDrawingOrder()) kids.push_back(TreeOf(c));
    o["children"] = std::move(kids);
    return o;
}

std::vector<Node> NodesInDrawingOrder() {
    std::vector<Node> out;
    for (Node r : RootsInDrawingOrder()) Collect(r, out);
    return out;
}

}  // namespace drive
