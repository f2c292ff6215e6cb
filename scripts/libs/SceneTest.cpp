/*
 * Exercises the tween and free calls once on start, and offers a handler that returns a skeleton
 * to its "loading" loop, finding the target by name.
 */
#include "libs/SceneTest.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/SkeletonView.h"
#include "framework/ui/UniTransform.h"

namespace {

// The top-level node of the scene with that name, or none.
engine::Node SceneObject(std::string_view name) {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return {};
    for (engine::NodeData* top : world->SceneRoot().children) {
        engine::Node node = world->Handle(top);
        // Compares only direct children of the scene root; the first match wins.
        if (node.Name() == name) return node;
    }
    return {};
}

}  // namespace

void test::Start() {
    engine::Node image = GetNode().Find("obj/Image");
    scripts::UniTransform::CreateTween(image)->Fade(0, 1).Start(true);
    scripts::UniTransform::ClearTween(image);
    scripts::UniTransform::Free(GetNode().FindChild("obj"), 0.3f, 0);
}

void test::State_Complete(std::string_view animation, bool looping) {
    // A looping animation runs on after each pass. "loading" is itself played looping, so its
    // passes end here.
    if (looping) return;
    engine::SkeletonView* skeleton = SceneObject("pt").Get<engine::SkeletonView>();
    if (skeleton == nullptr) return;
    engine::Log::Info("{}动画结束", animation);
    skeleton->ClearTrack();
    skeleton->Play("loading", true);
}
