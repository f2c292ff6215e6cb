#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scene.h"

using namespace engine;

namespace {

// Draws into memory with SDL's software renderer at the canvas size.
struct DrawTest : ::testing::Test {
    Engine engine{std::make_unique<SteppedClock>()};
    std::unique_ptr<Renderer> renderer = Renderer::Offscreen(1280, 720);
    Painter& painter = engine.Service<Painter>();
    void SetUp() override {
        ASSERT_TRUE(renderer);
        painter.SetRenderer(renderer.get());
        painter.background = {0, 0, 0, 1};
    }
    void Frame() { engine.Step(1.0 / 60); }
    // The colour at a canvas point (origin at the centre, y up).
    SDL_Color At(float x, float y) {
        glm::vec2 s = GetScreen().CanvasToScreen({x, y});
        int px = static_cast<int>(s.x), py = GetScreen().Pixels().y - 1 - static_cast<int>(s.y);
        uint32_t v = 0;
        SDL_Rect r{px, py, 1, 1};
        SDL_RenderReadPixels(renderer->Sdl(), &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
        return SDL_Color{static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v), 255};
    }
};

SpritePtr White(int w = 8, int h = 8) {
    return SpriteFrame::Whole(Texture::Solid(w, h, 0xffffffffu, "white"));
}

TEST_F(DrawTest, RadialFillCoversItsSweepOnly) {
    Node canvas = Canvas::Create();
    Node n = build::Image(canvas, "cd", White(), {96, 96}, {1, 0, 0, 1});
    auto* img = n.Get<Image>();
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Radial);
    img->SetFillAmount(0.7f);  // clockwise from the top: the right half and a bit more
    Frame();
    EXPECT_GT(At(30, 0).r, 200);
    EXPECT_GT(At(-30, -30).r, 200);
    EXPECT_LT(At(-30, 30).r, 50);
}

}  // namespace
