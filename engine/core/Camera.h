#pragma once
// The world camera: an orthographic view centred on its node's position, showing
// `halfHeight` world units above and below the centre (3.6 gives 100 canvas pixels to a
// world unit). The main camera is the first active one; without any, a camera at the
// origin is assumed. A camera may follow a node, moving towards it each frame.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class Camera : public Copyable<Camera> {
public:
    Camera();
    float halfHeight{3.6f};
    // When set, the camera eases towards this node's world position (`followSpeed` is the
    // fraction of the distance closed per second, times 1; 0 snaps).
    Node follow;
    float followSpeed{2};

    static Camera* Main();
    // Conversions through the main camera.
    static glm::vec2 Centre();
    static float PixelsPerUnit();
    static glm::vec2 WorldToCanvas(glm::vec2 world);
    static glm::vec2 CanvasToWorld(glm::vec2 canvas);
    static glm::vec2 WorldToScreen(glm::vec2 world);
    static glm::vec2 ScreenToWorld(glm::vec2 screen);

    const char* TypeName() const override { return "Camera"; }
    void Remap(const NodeMap& map) override { follow = map(follow); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate(float dt) override;
};

}  // namespace engine
