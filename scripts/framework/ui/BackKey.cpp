#include "framework/ui/BackKey.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Widgets.h"

namespace scripts {

namespace {

// Every active node below the canvases, in drawing order: a parent before its children, earlier
// siblings before later ones.
void Collect(engine::Node n, std::vector<engine::Node>& out) {
    if (!n.ActiveSelf()) return;
    out.push_back(n);
    for (engine::Node c : n.Children()) Collect(c, out);
}

bool Clickable(engine::Node n) {
    const auto* list = n.Components();
    if (list == nullptr) return false;
    for (const auto& c : *list) {
        if (c->Removed() || !c->IsActive()) continue;
        if ((c->Wants() & (engine::hook::PointerDown | engine::hook::PointerClick)) == 0) continue;
        if (auto* b = dynamic_cast<engine::Button*>(c.get()); b && !b->interactable) continue;
        return true;
    }
    return false;
}

// The alpha that the node's canvas groups leave it.
float Opacity(engine::Node n) {
    float a = 1;
    for (engine::Node p = n; p; p = p.Parent())
        if (auto* g = p.Get<engine::CanvasGroup>()) a *= g->Alpha();
    return a;
}

// The centre of the node on the screen (bottom-left origin, real pixels), as pointer input gives it.
glm::vec2 Centre(engine::Node n) {
    glm::vec2 c[4];
    n.WorldCorners(c);
    return engine::GetScreen().CanvasToScreen((c[0] + c[2]) / 2.f);
}

// "btnBack" on a scene controller's own page (SceneLogin, SceneWorld …) leaves the scene: it logs
// out or leaves the map. The key closes what lies above a scene; it never changes the scene.
bool LeavesTheScene(engine::Node n) {
    std::string_view name = n.Name();
    if (name.starts_with('_')) name.remove_prefix(1);
    if (name.substr(0, name.find('@')) != "btnBack") return false;
    engine::Node page = n;
    while (page.Parent() && page.Parent().Parent()) page = page.Parent();
    return page.Name().starts_with("Scene");
}

}  // namespace

bool BackKey::Closes(std::string_view name) {
    if (name.starts_with('_')) name.remove_prefix(1);
    name = name.substr(0, name.find('@'));
    return name.find("Close") != std::string_view::npos || name == "btnBack" || name == "btnCancel" ||
           name == "btnEventCancel";
}

engine::Node BackKey::Target() {
    engine::Engine* engine = engine::Engine::Current();
    engine::World* world = engine::World::Current();
    if (engine == nullptr || world == nullptr) return {};
    std::vector<engine::Node> nodes;
    for (engine::NodeData* top : world->SceneRoot().children) Collect(world->Handle(top), nodes);
    const glm::vec2 screen = engine::GetScreen().Pixels();
    const auto& events = engine->Service<engine::EventSystem>();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        engine::Node n = *it;
        if (!Closes(n.Name()) || !n.InCanvas() || !n.HasRect() || !Clickable(n) || Opacity(n) < 0.5f ||
            LeavesTheScene(n))
            continue;
        const glm::vec2 at = Centre(n);
        if (at.x < 0 || at.y < 0 || at.x >= screen.x || at.y >= screen.y) continue;
        const auto hits = events.RaycastAll(at);
        if (!hits.empty() && (hits.front().node == n || n.IsAncestorOf(hits.front().node))) return n;
    }
    return {};
}

bool BackKey::Press() {
    engine::Node target = Target();
    if (!target) return false;
    auto& input = engine::Engine::Current()->Service<engine::Input>();
    const glm::vec2 at = Centre(target);
    for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
        engine::InputEvent e;
        e.type = type;
        e.position = at;
        input.Push(e);
    }
    return true;
}

}  // namespace scripts
