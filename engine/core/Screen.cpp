#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

void Screen::SetSize(glm::ivec2 pixels, glm::ivec2 window) {
    pixels_ = glm::max(pixels, glm::ivec2(1));
    window_ = glm::max(window, glm::ivec2(1));
    const float fit =
        std::min(static_cast<float>(pixels_.x) / kCanvasWidth, static_cast<float>(pixels_.y) / kCanvasHeight);
    // The canvas is 16 x 9 blocks of 80 canvas pixels. Drawn at a whole number of real pixels a
    // block, and from a whole pixel, its edges fall between pixels, so no row or column of the
    // window is half canvas and half bar (where a veil over the canvas would leave a bright line).
    const float steps = std::floor(fit * kBlock);
    scale_ = steps >= 1 ? steps / kBlock : fit;
    offset_ = {std::floor((static_cast<float>(pixels_.x) - kCanvasWidth * scale_) / 2),
               std::floor((static_cast<float>(pixels_.y) - kCanvasHeight * scale_) / 2)};
}

glm::vec2 Screen::ScreenToCanvas(glm::vec2 s) const {
    return {(s.x - offset_.x) / scale_ - kCanvasWidth / 2, (s.y - offset_.y) / scale_ - kCanvasHeight / 2};
}

glm::vec2 Screen::CanvasToScreen(glm::vec2 c) const {
    return {offset_.x + (c.x + kCanvasWidth / 2) * scale_, offset_.y + (c.y + kCanvasHeight / 2) * scale_};
}

glm::vec2 Screen::WindowToScreen(glm::vec2 w) const {
    float sx = static_cast<float>(pixels_.x) / static_cast<float>(window_.x);
    float sy = static_cast<float>(pixels_.y) / static_cast<float>(window_.y);
    return {w.x * sx, static_cast<float>(pixels_.y) - w.y * sy};
}

Screen& GetScreen() {
    static Screen fallback;
    Engine* e = Engine::Current();
    return e ? e->Service<Screen>() : fallback;
}

}  // namespace engine
