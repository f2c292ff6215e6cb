/*
 * Drives the test behaviour under a manually stepped clock in two ways: frames run over a small
 * tree of nodes, and a direct call of State_Complete beside a loaded skeleton. The behaviour is
 * passed no reference to what it acts on; the cases just create nodes named obj, Image and pt, so
 * those names matter.
 */
#include "libs/SceneTest.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/ui/SkeletonView.h"
#include "framework/ui/UniTransform.h"

namespace {

TEST(SceneTest, FirstFrameDropsTheImageTweensAndFadesObjOut) {
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node root = engine::Node::CreateUI("root");
    engine::Node obj = engine::Node::CreateUI("obj", root);
    engine::Node image = engine::Node::CreateUI("Image", obj);
    root.Add<test>();

    engine.Step(1.0 / 60);
    EXPECT_EQ(scripts::UniTransform::TweenCount(image), 0u) << "the fade was built and removed at once";
    EXPECT_TRUE(obj.Alive()) << "freed with a fade, not at once";
    engine.Run(0.5);
    EXPECT_FALSE(obj.Alive());
    EXPECT_TRUE(root.Alive());
}

TEST(SceneTest, AFinishedPassReturnsTheSkeletonOfPtToItsIdle) {
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    auto data = engine::SkeletonData::Parse(
        "rig 1\n"
        "bone root\n"
        "anim loading length=1\nend\n"
        "anim attack length=0.5\nend\n");
    ASSERT_TRUE(data);
    engine::Node pt = engine::Node::Create("pt");
    auto* view = pt.Add<engine::SkeletonView>();
    // The rig has a bone but no images, so the sprite lookup can return an empty pointer.
    ASSERT_TRUE(view->Load(data, [](std::string_view) { return engine::SpritePtr(); }));
    // Started without looping, so the Looping check at the end proves that loading was begun as a
    // loop of its own.
    view->Play("attack", false);
    engine::Node holder = engine::Node::Create("holder");
    test* behaviour = holder.Add<test>();

    behaviour->State_Complete("attack", true);  // a looping pass changes nothing
    EXPECT_EQ(view->State()->Animation(), "attack");
    behaviour->State_Complete("attack", false);
    EXPECT_EQ(view->State()->Animation(), "loading");
    EXPECT_TRUE(view->State()->Looping());
}

}  // namespace
