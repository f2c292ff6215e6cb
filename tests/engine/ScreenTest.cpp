#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Screen.h"

using namespace engine;

namespace {

bool Whole(float v) {
    return std::abs(v - std::round(v)) < 1e-3f;
}

}  // namespace

// Whatever the window, the canvas keeps its aspect, stands in the middle, fills as much as
// whole pixels allow, and its four edges fall between pixels.
TEST(ScreenTest, TheCanvasEdgesFallOnWholePixels) {
    const glm::ivec2 windows[] = {{1280, 720}, {1920, 1080}, {1000, 900},  {1921, 1080},
                                  {1366, 777}, {800, 600},   {2560, 1440}, {30, 20}};
    for (const glm::ivec2 px : windows) {
        SCOPED_TRACE(std::to_string(px.x) + "x" + std::to_string(px.y));
        Screen screen;
        screen.SetSize(px, px);
        const float s = screen.Scale();
        const glm::vec2 off = screen.Offset(), size{Screen::kCanvasWidth * s, Screen::kCanvasHeight * s};
        const float fit = std::min(px.x / Screen::kCanvasWidth, px.y / Screen::kCanvasHeight);
        EXPECT_LE(s, fit + 1e-6f) << "the canvas fits the window";
        if (fit * Screen::kBlock >= 1) {
            EXPECT_GT(s, fit - 1 / Screen::kBlock) << "and loses less than a block's pixel";
            EXPECT_TRUE(Whole(off.x) && Whole(off.y)) << off.x << ", " << off.y;
            EXPECT_TRUE(Whole(size.x) && Whole(size.y)) << size.x << " x " << size.y;
        }
        EXPECT_NEAR(off.x, (px.x - size.x) / 2, 0.5f);
        EXPECT_NEAR(off.y, (px.y - size.y) / 2, 0.5f);
        // The canvas corners map to the offset and back.
        const glm::vec2 corner =
            screen.CanvasToScreen({-Screen::kCanvasWidth / 2, -Screen::kCanvasHeight / 2});
        EXPECT_FLOAT_EQ(corner.x, off.x);
        EXPECT_FLOAT_EQ(corner.y, off.y);
        const glm::vec2 back = screen.ScreenToCanvas(corner + size);
        EXPECT_NEAR(back.x, Screen::kCanvasWidth / 2, 1e-3f);
        EXPECT_NEAR(back.y, Screen::kCanvasHeight / 2, 1e-3f);
    }
}
