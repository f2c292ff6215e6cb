/*
 * Keeps the enabled cameras in a per-engine list, in the order they were enabled, and treats the
 * front one as the main camera. Canvas conversions use that camera's centre and scale, and the
 * screen conversions chain through the canvas. Late in each frame, a camera with a live `follow`
 * node moves its own node towards it.
 */
#include "engine/core/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct Cameras {
    explicit Cameras(Engine&) {}
    std::vector<Camera*> list;
};
}  // namespace

Camera::Camera() {
    Want(hook::LateUpdate);
}

// A camera drawing nothing itself changes all that the world shows.
void Camera::OnEnable() {
    if (Engine* e = Engine::Current()) {
        e->Service<Cameras>().list.push_back(this);
        if (World* w = World::Current()) w->Changed();
    }
}

void Camera::OnDisable() {
    if (Engine* e = Engine::Current()) {
        std::erase(e->Service<Cameras>().list, this);
        if (World* w = World::Current()) w->Changed();
    }
}

void Camera::LateUpdate(float dt) {
    if (!follow.Alive()) return;
    glm::vec2 target = follow.WorldPosition();
    glm::vec2 cur = GetNode().WorldPosition();
    // Capped at the whole distance so that a long frame cannot overshoot: at speed 2, a dt of 0.1
    // closes a fifth of the gap and 0.5 or more lands on the target.
    float k = followSpeed <= 0 ? 1.f : std::min(1.f, followSpeed * dt);
    GetNode().SetWorldPosition(cur + (target - cur) * k);
}

Camera* Camera::Main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    auto& list = e->Service<Cameras>().list;
    return list.empty() ? nullptr : list.front();
}

glm::vec2 Camera::Centre() {
    Camera* c = Main();
    return c ? c->GetNode().WorldPosition() : glm::vec2(0.f);
}

float Camera::PixelsPerUnit() {
    Camera* c = Main();
    // A half height of zero or less counts as unset, which also keeps the division below off zero.
    float half = c && c->halfHeight > 0 ? c->halfHeight : 3.6f;
    return Screen::kCanvasHeight / 2 / half;
}

glm::vec2 Camera::WorldToCanvas(glm::vec2 w) {
    return (w - Centre()) * PixelsPerUnit();
}
glm::vec2 Camera::CanvasToWorld(glm::vec2 c) {
    return c / PixelsPerUnit() + Centre();
}
glm::vec2 Camera::WorldToScreen(glm::vec2 w) {
    return GetScreen().CanvasToScreen(WorldToCanvas(w));
}
glm::vec2 Camera::ScreenToWorld(glm::vec2 s) {
    return CanvasToWorld(GetScreen().ScreenToCanvas(s));
}

}  // namespace engine
