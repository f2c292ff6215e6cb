/*
 * Closes a round hole in a mask onto a target node. SetTarget measures the target and sets the
 * start and rest radii; Update then moves the radius between them frame by frame. Both hand the
 * result to the HoleMask through SetHole, which uses the centre SetTarget stored.
 */
#include "shell/popups/RoundMask.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ui/Graphics.h"
#include "framework/ui/TouchWidgets.h"
#include "shell/Manager.h"

namespace scripts {

RoundMask::RoundMask() {
    Want(engine::hook::Update);
}

void RoundMask::Awake() {
    // Taps in the hole reach the mask too, which hands them on to the target (EventPermeate).
    if (auto* hole = GetNode().GetOrAdd<engine::HoleMask>()) hole->catchInHole = true;
    SetHole(0);
}

glm::vec2 RoundMask::WordToCanvasPos(engine::Node canvas, glm::vec2 world) {
    return world - canvas.WorldPosition();
}

void RoundMask::SetHole(float radius) {
    engine::Node node = GetNode();
    if (auto* hole = node.Get<engine::HoleMask>()) hole->Set(centre_ - node.WorldPosition(), radius);
}

void RoundMask::SetTarget(engine::Node node) {
    target = node;
    if (auto* permeate = GetNode().Get<EventPermeate>()) permeate->target = node;
    // An empty target keeps the old measurements; the next Update closes the hole.
    if (!node) return;
    engine::Node canvas = Manager::Canvas();
    glm::vec2 c[4];
    node.WorldCorners(c);
    std::copy(c, c + 4, corners.begin());
    // Corners 0 and 2 are opposite: a 60 by 80 target gives 100 / 2 = 50.
    diameter = glm::distance(WordToCanvasPos(canvas, corners[0]), WordToCanvasPos(canvas, corners[2])) / 2;
    const glm::vec2 mid{corners[0].x + (corners[3].x - corners[0].x) / 2,
                        corners[0].y + (corners[1].y - corners[0].y) / 2};
    centre_ = WordToCanvasPos(canvas, mid);
    canvas.WorldCorners(c);
    // The maximum starts from the present radius, so retargeting never narrows the hole at once.
    for (const glm::vec2& corner : c)
        current = std::max(current, glm::distance(centre_, WordToCanvasPos(canvas, corner)));
    SetHole(current);
}

void RoundMask::Update(float dt) {
    if (!target) {
        SetHole(0);
        return;
    }
    // One critically damped smoothing step towards the resting radius.
    constexpr float smoothTime = 0.1f;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x): dt 0.02 gives x 0.4 and decay 0.67, so a resting hole 100 too wide
    // comes to 93.8 too wide.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - diameter;
    const float temp = (yVelocity + omega * change) * dt;
    yVelocity = (yVelocity - omega * temp) * decay;
    const float v = diameter + (change + temp) * decay;
    // Negligible steps end here, so a settled hole is not set again each frame.
    if (std::fabs(v - current) <= 1e-6f * std::max(1.0f, std::fabs(current))) return;
    current = v;
    SetHole(v);
}

}  // namespace scripts
