/*
 * Loads skeletal figures as a child node and plays actions on them. Load and LoadGui pass through
 * BeginLoad, which resets the state and clears the old children, then MakeModel, which builds the
 * figure, and finally ListenForCompletion, which connects the figure's end-of-pass event to
 * `complete`. Play replaces `complete` and `action` together, so the event always serves the
 * action last accepted. `uiMode` decides whether the figure counts as a world or a canvas figure,
 * and several methods act on only one of the two.
 */
#include "framework/ui/UniSpine.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/SkeletonView.h"
#include "framework/UniHelper.h"
#include "framework/assets/UniAsset.h"
#include "framework/ui/Freeing.h"

namespace scripts {
namespace {

struct SpineLists {
    explicit SpineLists(engine::Engine&) {}
    std::vector<std::string> resList;
};

constexpr glm::vec4 kWhite{1, 1, 1, 1};
// A hit turns the figure red while its own drawing still shows through.
constexpr glm::vec4 kHitTint{1, 0.42f, 0.38f, 1};
constexpr float kFlashTime = 0.05f;
constexpr float kFadeStep = 0.05f;
// From 255 the alpha runs 213, 171, 129, 87, 45, 3 and then 0, so a full fade takes seven steps,
// about 0.35 s.
constexpr int kFadeAlphaStep = 42;
constexpr glm::vec2 kGuiBox{150, 300};

}  // namespace

std::vector<std::string>& UniSpine::resList() {
    if (engine::Engine* e = engine::Engine::Current()) return e->Service<SpineLists>().resList;
    // Without a current engine the callers still need a list to refer to; this one is shared by
    // all such calls.
    static std::vector<std::string> none;
    return none;
}

engine::SkeletonView* UniSpine::Figure() const {
    return model.Get<engine::SkeletonView>();
}

engine::SkeletonView* UniSpine::skeletonAnimation() const {
    return uiMode ? nullptr : Figure();
}

engine::SkeletonView* UniSpine::skeletonGraphic() const {
    return uiMode ? Figure() : nullptr;
}

void UniSpine::BeginLoad(std::string_view path, std::string_view fileName, float modelScale,
                         bool addClearList, bool ui) {
    // Play ignores the action it already holds, so the name must be forgotten or the new figure
    // could not start with the old figure's last action.
    action.clear();
    if (addClearList)
        resList().push_back("spines." + std::string(path) + "." + std::string(fileName) + ".ab");
    // Must be set before MakeModel, which scales the new node by it; SetLeft later uses it as the
    // size of the x scale.
    scale = modelScale;
    uiMode = ui;
    freeing::ClearChildren(GetNode());
}

engine::Node UniSpine::MakeModel(std::string_view path, std::string_view fileName, bool ui) {
    const std::string resource = "spines/" + std::string(path) + "/" + std::string(fileName) + "/" +
                                 std::string(fileName) + "_SkeletonData";
    std::shared_ptr<SkeletonAsset> rig = UniAsset::LoadRes<SkeletonAsset>(resource);
    if (!rig) engine::Log::Error("骨骼{}不存在", resource);
    engine::Node node =
        ui ? engine::Node::CreateUI(fileName, GetNode()) : engine::Node::Create(fileName, GetNode());
    // The figure holds its rig, and with it the pictures, for as long as it lives; without a rig
    // it stays empty.
    auto* figure = node.Add<engine::SkeletonView>();
    if (rig) figure->Load(rig->data, [rig](std::string_view picture) { return rig->Picture(picture); });
    node.SetScale({scale, scale, scale});
    node.SetSiblingIndex(GetNode().ChildCount());
    return node;
}

UniSpine* UniSpine::Load(std::string_view path, std::string_view fileName, float modelScale,
                         bool addClearList) {
    BeginLoad(path, fileName, modelScale, addClearList, false);
    model = MakeModel(path, fileName, false);
    ListenForCompletion();
    return this;
}

UniSpine* UniSpine::LoadGui(std::string_view path, std::string_view fileName, float modelScale,
                            bool addClearList) {
    BeginLoad(path, fileName, modelScale, addClearList, true);
    engine::Node node = GetNode();
    if (!node.HasRect()) node.AddRect();
    node.SetSize(kGuiBox);
    node.GetOrAdd<engine::Image>()->SetColor({1, 1, 1, 0});
    node.SetPivot({0.5f, 0});
    model = MakeModel(path, fileName, true);
    // Anchored at the box's pivot, so that position (0, 0) puts the feet at its bottom middle.
    model.SetAnchors({0.5f, 0}, {0.5f, 0});
    model.SetPivot({0.5f, 0});
    model.SetSize(kGuiBox);
    // Only the height is reset, after the anchors and pivot are in place; x and z keep their
    // values.
    glm::vec3 p = model.Position();
    model.SetPosition({p.x, 0, p.z});
    ListenForCompletion();
    return this;
}

UniSpine* UniSpine::LoadPrefab(std::string_view path) {
    uiMode = false;
    model = UniAsset::LoadPrefab(path, GetNode());
    model.SetSiblingIndex(GetNode().ChildCount());
    ListenForCompletion();
    return this;
}

void UniSpine::ListenForCompletion() {
    engine::SkeletonView* figure = Figure();
    if (!figure) return;
    engine::Node owner = GetNode();
    // The closure captures node handles instead of `this`, and finds the component again at each
    // completion. Comparing the figure with the current `model` silences an old figure that is
    // still around after a new load.
    engine::Node figureNode = model;
    figure->OnComplete([owner, figureNode](std::string_view) {
        auto* spine = owner.Get<UniSpine>();
        // A figure that this component no longer holds completes for nobody.
        if (!spine || !(spine->model == figureNode)) return;
        auto* f = figureNode.Get<engine::SkeletonView>();
        // Passes of a looping action are ignored, so a `complete` given with `loop` does not run
        // from here.
        if (!f || !f->State() || f->State()->Looping() || !spine->complete) return;
        // A copy: the callback may play another action and so replace `complete`.
        auto callback = spine->complete;
        callback();
    });
}

void UniSpine::Remap(const engine::NodeMap& map) {
    // The copied handler state would still speak of the original's nodes, so `model` is mapped to
    // the copy's own child first and the listener is then set up with the new owner and figure.
    model = map(model);
    ListenForCompletion();
}

void UniSpine::Play(std::string_view name, bool loop, std::function<void()> onComplete) {
    engine::SkeletonView* figure = uiMode ? skeletonGraphic() : skeletonAnimation();
    // A refused call changes nothing: the earlier `complete` stays in force and the new
    // `onComplete` is dropped without being run.
    if (!figure || name == action || over) return;
    complete = std::move(onComplete);
    // Stored before the existence test, so asking again for the same missing action is refused
    // above and neither logs nor completes a second time.
    action = std::string(name);
    if (!ActionExists(action)) {
        engine::Log::Error("动作{}不存在", action);
        if (complete) {
            // Copied for the same reason as in the listener: the callback may call Play, which
            // assigns `complete` while it would still be running.
            auto callback = complete;
            callback();
        }
        return;
    }
    // A canvas figure only switches its animation and is marked for redrawing; the pose reset and
    // track clearing below are for world figures.
    if (uiMode) {
        figure->State()->SetAnimation(action, loop);
        figure->MarkChanged();
    } else {
        // Play shows the new action's first frame in this very frame.
        figure->SetToSetupPose();
        figure->ClearTrack();
        figure->Play(action, loop);
    }
}

bool UniSpine::ActionExists(std::string_view name) const {
    engine::SkeletonView* figure = Figure();
    return figure && figure->HasAnimation(name);
}

void UniSpine::SetLeft(bool left) {
    if (!model) return;
    glm::vec3 s = model.Scale();
    // With a scale of 0.8, left gives 0.8 and right gives -0.8; y and z stay as they are. The size
    // comes from `scale`, so calling it repeatedly does not build up.
    const float x = left ? scale : -scale;
    if (s.x == x) return;
    model.SetScale({x, s.y, s.z});
}

bool UniSpine::GetLeft() const {
    return model.Scale().x < 0;
}

void UniSpine::ChangeRedColor() {
    // Null in UI mode, so canvas figures do not flash.
    engine::SkeletonView* figure = skeletonAnimation();
    if (!figure) return;
    figure->SetTint(kHitTint);
    engine::Node figureNode = model;
    // Each hit starts its own timer, so with two hits in quick succession the first timer already
    // turns the figure white again.
    UniHelper::SetTimeout(
        [figureNode] {
            if (auto* f = figureNode.Get<engine::SkeletonView>()) f->SetTint(kWhite);
        },
        kFlashTime, figureNode);
}

void UniSpine::Stop() {
    engine::SkeletonView* figure = uiMode ? skeletonGraphic() : skeletonAnimation();
    if (figure) figure->ClearTrack();
}

void UniSpine::SetSortOrder(float) {}

void UniSpine::Free(bool fade) {
    if (!model) return;
    if (!fade) {
        freeing::Free(model, 0.3f);
        return;
    }
    // Canvas figures have no stepwise fade; for them this call leaves the model as it is.
    if (uiMode || !skeletonAnimation()) return;
    engine::Node figureNode = model;
    // Shared so that the count carries over from one tick to the next, even if the callback is
    // copied.
    auto alpha = std::make_shared<int>(255);
    UniHelper::SetInterval(
        [figureNode, alpha] {
            *alpha = std::max(0, *alpha - kFadeAlphaStep);
            // The tint is white with falling alpha, so a red hit tint is lost at the first step.
            // Once at 0, the alpha is held there by the clamp.
            if (auto* f = figureNode.Get<engine::SkeletonView>())
                f->SetTint({1, 1, 1, static_cast<float>(*alpha) / 255});
        },
        kFadeStep, figureNode);
}

void UniSpine::Unload(bool FreeMemory) {
    std::vector<std::string>& list = resList();
    // A name recorded twice is unloaded twice; clearing the list afterwards keeps the next call
    // from repeating these names.
    for (const std::string& name : list) UniAsset::Unload(name, FreeMemory);
    list.clear();
}

}  // namespace scripts
