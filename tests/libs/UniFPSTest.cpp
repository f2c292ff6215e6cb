/*
 * Checks the frame counter's arithmetic by stepping an engine with chosen frame times, and its
 * drawing by reading pixels back from an offscreen renderer.
 */
#include "libs/UniFPS.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Scene.h"

namespace scripts::libs {
namespace {

TEST(UniFPS, MeasuresFramesOverEachIntervalOfRealTime) {
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node node = engine::Node::Create("fps");
    UniFPS* fps = node.Add<UniFPS>();
    EXPECT_EQ(fps->Text(), "FPS:0.00");

    engine.Step(0.01);  // the first frame starts the count and is counted
    EXPECT_FLOAT_EQ(fps->lastInterval, 0.01f);
    // The count starts at 0.01 s, so these 28 frames bring it to 0.49 s, which does not yet close
    // the interval; fps stays 0.
    for (int i = 0; i < 28; ++i) engine.Step(0.49 / 28);
    EXPECT_EQ(fps->frames, 29);
    EXPECT_EQ(fps->fps, 0);
    engine.Step(0.03);  // 30 frames in 0.52 s
    EXPECT_EQ(fps->Text(), "FPS:57.69");
    EXPECT_EQ(fps->frames, 0);

    // Real time, not game time: a paused game still measures.
    engine.SetTimeScale(0);
    // Ten frames in 0.50 s and eleven in 0.55 s both give 20.00, so rounding of the clock cannot
    // change the result.
    for (int i = 0; i < 11; ++i) engine.Step(0.05);
    EXPECT_EQ(fps->Text(), "FPS:20.00");
}

TEST(UniFPS, DrawsTheReadOutInRedAtTheTopLeft) {
    if (!engine::FontFace::Default()) GTEST_SKIP() << "no font";
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Offscreen(1280, 720);
    ASSERT_TRUE(renderer);
    auto& painter = engine.Service<engine::Painter>();
    painter.SetRenderer(renderer.get());
    painter.background = {0, 0, 0, 1};
    engine::Node::Create("fps").Add<UniFPS>();
    engine.Step(1.0 / 60);

    // Count red pixels inside the read-out's rectangle and just outside it.
    auto red = [&](SDL_Rect area) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.w * area.h));
        SDL_RenderReadPixels(renderer->Sdl(), &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4);
        int n = 0;
        // Red sits in bits 16 to 23 and green in bits 8 to 15. The low green limit keeps white or
        // grey text from counting as red.
        for (std::uint32_t v : pixels) n += ((v >> 16) & 0xff) > 150 && ((v >> 8) & 0xff) < 80 ? 1 : 0;
        return n;
    };
    EXPECT_GT(red({10, 10, 200, 40}), 20);
    EXPECT_EQ(red({10, 300, 400, 200}), 0);
}

}  // namespace
}  // namespace scripts::libs
