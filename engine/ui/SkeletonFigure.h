#pragma once
// A figure that plays a rig on one track and draws its posed parts. The rig's origin (between a
// figure's feet) lies at the node's pivot. A world figure measures at 100 pixels to a unit; a
// canvas figure (`ui`) measures in canvas pixels and takes the group alpha of its canvas. The
// track advances by the frame's scaled time in the per-frame update, so a time scale of 0 holds
// it. The colour tints every part, and its alpha multiplies theirs.
//
// Part pictures come from the function given at creation, asked by picture name each time a
// part is drawn; a part whose picture it does not give is not drawn. A copy plays on from the
// same pose, with the same completion callback.
#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Picture.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class SkeletonFigure : public Copyable<SkeletonFigure> {
public:
    using Pictures = std::function<SpritePtr(std::string_view picture)>;

    // A null rig gives a figure without parts or animations.
    SkeletonFigure(std::shared_ptr<const SkeletonData> data, Pictures pictures, bool ui);

    SkeletonState& State() { return state_; }
    const SkeletonState& State() const { return state_; }
    const SkeletonData& Data() const { return state_.Data(); }
    bool UI() const { return ui_; }

    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color);

    void Draw(DrawContext& ctx) const override;
    const char* TypeName() const override { return ui_ ? "SkeletonGraphic" : "SkeletonAnimation"; }

protected:
    void Update(float dt) override;

private:
    SkeletonState state_;
    Pictures pictures_;
    glm::vec4 color_{1, 1, 1, 1};
    bool ui_;
};

}  // namespace engine
