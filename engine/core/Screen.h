#pragma once
// The screen and the canvas on it. The canvas is 1280 x 720 canvas pixels, drawn as large
// as the window allows with its aspect kept and its edges on whole pixels (bars fill the rest). Screen
// coordinates are the window's real pixels with the origin at the bottom-left corner and y up; canvas
// coordinates have their origin at the canvas centre and y up.
#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>

namespace engine {

class Engine;

class Screen {
public:
    static constexpr float kCanvasWidth = 1280;
    static constexpr float kCanvasHeight = 720;
    // The largest square of canvas pixels that both sides are whole multiples of.
    static constexpr float kBlock = 80;

    Screen() = default;
    explicit Screen(Engine&) {}
    // Real pixels of the drawing area, and the window size in the units of its events.
    void SetSize(glm::ivec2 pixels, glm::ivec2 window);
    glm::ivec2 Pixels() const { return pixels_; }
    // Real pixels to one pixel of the window (more than one on a high-density display).
    float PixelsPerWindowPixel() const {
        return window_.x > 0 ? static_cast<float>(pixels_.x) / static_cast<float>(window_.x) : 1.f;
    }
    // Real pixels per canvas pixel, and where the canvas starts (bottom-left, in pixels).
    float Scale() const { return scale_; }
    glm::vec2 Offset() const { return offset_; }

    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
    // A window event position (top-left origin, window units) to screen coordinates.
    glm::vec2 WindowToScreen(glm::vec2 window) const;

private:
    glm::ivec2 pixels_{1280, 720};
    glm::ivec2 window_{1280, 720};
    float scale_{1};
    glm::vec2 offset_{0, 0};
};

// The current engine's screen; a fixed 1280 x 720 one without an engine.
Screen& GetScreen();

}  // namespace engine
