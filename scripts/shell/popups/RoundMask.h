#pragma once
// RoundMask: the tutorial's spotlight. On a full-screen mask node that carries the engine's
// HoleMask (a dark cover with a round hole) and EventPermeate (taps on the mask reach `target`),
// SetTarget centres the hole on a node, widens it at once to reach every corner of the screen, and
// lets it shrink smoothly (0.1 s critically damped) to half the target's diagonal. Without a target
// the hole is closed and taps reach nothing beneath. Main thread only.

#include <array>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace scripts {

class RoundMask : public engine::Copyable<RoundMask> {
public:
    RoundMask();

    engine::Node target;
    float diameter{};  // the radius at which the hole comes to rest
    float current{};   // the radius now
    std::array<glm::vec2, 4> corners{};
    float yVelocity{};

    void SetTarget(engine::Node node);
    // A point of the canvas's space in the coordinates of the canvas's own rectangle.
    static glm::vec2 WordToCanvasPos(engine::Node canvas, glm::vec2 world);

    void Remap(const engine::NodeMap& map) override { target = map(target); }
    const char* TypeName() const override { return "RoundMask"; }

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    void SetHole(float radius);
    glm::vec2 centre_{};
};

}  // namespace scripts
