// UniHelper's screen, canvas and camera conversions.

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/ui/Graphics.h"
#include "framework/UniHelper.h"

namespace scripts {

glm::vec3 UniHelper::GetScreenPosition(engine::Node node) {
    const glm::vec2 at = node.WorldPosition();
    // A canvas node's position is in canvas units and any other node's in world units, so each
    // needs its own conversion to reach the screen.
    const glm::vec2 screen =
        node.InCanvas() ? engine::GetScreen().CanvasToScreen(at) : engine::Camera::WorldToScreen(at);
    return {screen, 0};
}

glm::vec3 UniHelper::GetWorldPosition(engine::Node node) {
    return {engine::Camera::ScreenToWorld(node.WorldPosition()), 0};
}

glm::vec3 UniHelper::GetUIPosition(glm::vec3 screen) {
    // The z of the input is dropped; the result has z 0.
    return {engine::GetScreen().ScreenToCanvas({screen.x, screen.y}), 0};
}

float UniHelper::GetScreenWidth() {
    return engine::Screen::kCanvasWidth;
}

float UniHelper::GetScreenHeight() {
    return engine::Screen::kCanvasHeight;
}

void UniHelper::LightMesh(engine::Node node, bool light) {
    // Accepts either the "mesh" node itself or a node that has it as a child.
    engine::Node mesh = node.Name() == "mesh" ? node : node.FindChild("mesh");
    const auto* components = mesh.Components();
    if (components == nullptr) return;
    // Switching the light off sets the normal look; a look that was set before the light is not
    // brought back.
    const engine::Look look = light ? engine::LookForMaterial("Custom/LightShader1") : engine::Look::Normal;
    for (const auto& component : *components) {
        // Sprites and canvas images are separate component types, so both are tried; other
        // components are left as they are.
        if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(component.get())) sprite->SetLook(look);
        if (auto* image = dynamic_cast<engine::Image*>(component.get())) image->SetLook(look);
    }
}

}  // namespace scripts
