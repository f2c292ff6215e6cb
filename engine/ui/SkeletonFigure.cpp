/*
 * Plays a rig and turns its pose into textured quads. The per-frame update advances the track and
 * marks the figure changed while the pose can still move; drawing then reads the pose from the
 * same state and alters nothing.
 */
#include "engine/ui/SkeletonFigure.h"

#include "engine/render/DrawContext.h"

namespace engine {

namespace {
constexpr float kWorldUnitsPerPixel = 1.0f / 100;
}

SkeletonFigure::SkeletonFigure(std::shared_ptr<const SkeletonData> data, Pictures pictures, bool ui)
    : state_(std::move(data)), pictures_(std::move(pictures)), ui_(ui) {
    Want(hook::Update | hook::Draw);
}

void SkeletonFigure::SetColor(glm::vec4 color) {
    // Setting the same colour again each frame marks no change.
    if (color == color_) return;
    color_ = color;
    MarkChanged();
}

void SkeletonFigure::Update(float dt) {
    const std::string_view animation = state_.Animation();
    if (animation.empty()) return;
    // A finished single pass holds its last frame and needs no more drawing.
    const bool moving = state_.Looping() || state_.Time() < state_.Data().Duration(animation);
    // `moving` is taken before this step, so the step that reaches the end is still marked: at
    // 0.98 s of a 1 s pass, a dt of 0.05 marks once more, the next update doesn't.
    state_.Update(dt);
    if (moving) MarkChanged();
}

void SkeletonFigure::Draw(DrawContext& ctx) const {
    if (!pictures_) return;
    const float k = ui_ ? 1.0f : kWorldUnitsPerPixel;
    for (const PosedPart& part : state_.Pose()) {
        SpritePtr sprite = pictures_(part.picture);
        if (!sprite || !sprite->picture || sprite->w <= 0 || sprite->h <= 0) continue;
        const float w = static_cast<float>(sprite->w), h = static_cast<float>(sprite->h);
        // Corners in picture pixels (v down), in the order lower-left, upper-left, upper-right,
        // lower-right of the picture as drawn.
        const glm::vec2 corners[4] = {{0, h}, {0, 0}, {w, 0}, {w, h}};
        glm::vec2 local[4];
        // Scaling after the transform shrinks offsets along with sizes: 200 pixels become 2 world
        // units.
        for (int i = 0; i < 4; ++i) local[i] = part.transform.Apply(corners[i]) * k;
        const float W = static_cast<float>(sprite->picture->Width());
        const float H = static_cast<float>(sprite->picture->Height());
        // A sprite at x 64, 32 wide, in a 256-pixel picture spans u 0.25 to 0.375.
        const float u0 = static_cast<float>(sprite->x) / W,
                    u1 = static_cast<float>(sprite->x + sprite->w) / W;
        const float v0 = static_cast<float>(sprite->y) / H,
                    v1 = static_cast<float>(sprite->y + sprite->h) / H;
        const SDL_FPoint uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        glm::vec4 color = color_;
        color.a *= part.alpha;
        ctx.Quad(ctx.TextureOf(sprite->picture.get(), Look::Normal), local, uv, color);
    }
}

}  // namespace engine
