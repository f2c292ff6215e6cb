#include "libs/UniFPS.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace scripts::libs {
namespace {

TEST(UniFPS, MeasuresFramesOverEachIntervalOfRealTime) {
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node node = engine::Node::Create("fps");
    UniFPS* fps = node.Add<UniFPS>();
    EXPECT_EQ(fps->Text(), "FPS:0.00");

    engine.Step(0.01);  // the first frame starts the count and is counted
    EXPECT_FLOAT_EQ(fps->lastInterval, 0.01f);
    for (int i = 0; i < 28; ++i) engine.Step(0.49 / 28);
    EXPECT_EQ(fps->frames, 29);
    EXPECT_EQ(fps->fps, 0);
    engine.Step(0.03);  // 30 frames in 0.52 s
    EXPECT_EQ(fps->Text(), "FPS:57.69");
    EXPECT_EQ(fps->frames, 0);

    // Real time, not game time: a paused game still measures.
    engine.SetTimeScale(0);
    for (int i = 0; i < 11; ++i) engine.Step(0.05);
    EXPECT_EQ(fps->Text(), "FPS:20.00");
}

}  // namespace
}  // namespace scripts::libs
