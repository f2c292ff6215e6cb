#pragma once
// A stepped engine whose painter draws into memory with SDL's software renderer at the canvas
// size, and the colour that a frame left at a canvas point.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Scene.h"

namespace engine::test {

struct OffscreenTest : ::testing::Test {
    Engine engine{std::make_unique<SteppedClock>()};
    std::unique_ptr<Renderer> renderer = Renderer::Offscreen(1280, 720);
    Painter& painter = engine.Service<Painter>();

    void SetUp() override {
        ASSERT_TRUE(renderer);
        painter.SetRenderer(renderer.get());
        painter.background = {0, 0, 0, 1};
    }
    // Draws from now on into a window of `size` pixels; the old renderer and its textures go.
    // False when the new renderer cannot be made.
    bool UseWindow(glm::ivec2 size) {
        painter.SetRenderer(nullptr);
        renderer = Renderer::Offscreen(size.x, size.y);
        if (!renderer) return false;
        painter.SetRenderer(renderer.get());
        return true;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    // The colour at a canvas point (origin at the centre, y up).
    SDL_Color At(glm::vec2 canvas) {
        glm::vec2 s = GetScreen().CanvasToScreen(canvas);
        uint32_t v = 0;
        SDL_Rect r{static_cast<int>(s.x), GetScreen().Pixels().y - 1 - static_cast<int>(s.y), 1, 1};
        SDL_RenderReadPixels(renderer->Sdl(), &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
        return SDL_Color{static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v), 255};
    }
    SDL_Color At(float x, float y) { return At(glm::vec2{x, y}); }
};

}  // namespace engine::test
