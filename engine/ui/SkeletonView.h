#pragma once
// Draws a skeleton on its node, in the world (100 skeleton pixels to a unit) or on the
// canvas (a pixel to a canvas pixel). One track plays; the pose advances with the scaled
// frame time (or the real one with `unscaled`). The figure is tinted by `tint` times each
// part's alpha and mirrored left to right with `flipX`. Part pictures come from the
// `pictures` lookup given at load, asked once per name.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class SkeletonView : public Component {
public:
    using PictureLookup = std::function<SpritePtr(std::string_view picture)>;
    SkeletonView();

    // Shows a rig in its setup pose; false when `data` is null.
    bool Load(std::shared_ptr<const SkeletonData> data, PictureLookup pictures);
    // Loads the rig at a resource path ("spines/roles/hero1/hero1_SkeletonData") through the
    // installed rig loader, its pictures from the same folder through LoadSprite.
    bool LoadPath(std::string_view path);
    const SkeletonData* Data() const { return data_.get(); }
    SkeletonState* State() { return state_.get(); }

    // Plays an animation on the track and shows its first frame at once; false when the rig
    // lacks it (the track is then empty).
    bool Play(std::string_view animation, bool loop);
    bool HasAnimation(std::string_view animation) const;
    void ClearTrack();
    void SetToSetupPose();
    // Called when a pass of an animation ends (once, or once a loop).
    void OnComplete(std::function<void(std::string_view animation)> fn);

    glm::vec4 Tint() const { return tint_; }
    void SetTint(glm::vec4 t);
    void SetFlipX(bool f);
    // The box the posed parts fill around the node's origin, in the node's units (before its
    // scale): its lower left and upper right corners; nothing while no part is shown.
    struct Box {
        glm::vec2 min{0}, max{0};
    };
    std::optional<Box> PosedBox() const;
    float timeScale{1};
    bool unscaled{false};
    bool paused{false};

    void Draw(DrawContext& ctx) const override;
    bool SetSetting(std::string_view key, std::string_view value) override;
    std::unique_ptr<Component> Clone() const override;
    const char* TypeName() const override { return "Skeleton"; }

protected:
    void Update(float dt) override;

private:
    const SpriteFrame* PictureFor(std::string_view name) const;
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<SkeletonState> state_;
    PictureLookup pictures_;
    mutable std::map<std::string, SpritePtr, std::less<>> cache_;
    // The output corners of the parts as last drawn for real, against which a dry run tells how
    // far the parts moved (DrawContext::Drawn::partsMoved); and the same of a dry run.
    mutable std::vector<glm::vec2> drawnCorners_, corners_;
    glm::vec4 tint_{1, 1, 1, 1};
    bool flipX_{false};
    std::string pendingAnimation_;
    bool pendingLoop_{true};
};

// Where rigs come from: maps a resource path to parsed rig data; without one nothing loads.
using RigLoader = std::function<std::shared_ptr<const SkeletonData>(std::string_view path)>;
void SetRigLoader(RigLoader loader);
std::shared_ptr<const SkeletonData> LoadRig(std::string_view path);

}  // namespace engine
