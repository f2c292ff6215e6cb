/*
 * Shows a skeletal figure on a node: rig data comes through one shared loader, a state object per
 * component poses it, and each posed part with a picture is drawn as one quad. Load creates the
 * state, so calls that play or pose do nothing before it, while animation settings that arrive
 * earlier are held and started by Load. Update steps the state and marks the component changed;
 * Draw then reads the pose and takes pictures from a cache that Load empties. Draw also compares a
 * dry run's part corners with those of the last real draw to report movement.
 */
#include "engine/ui/SkeletonView.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Engine.h"
#include "engine/render/DrawContext.h"

namespace engine {

namespace {
// A function-local static is built on first use, so a loader can be installed even while other
// static objects are still being constructed.
RigLoader& Rigs() {
    static RigLoader loader;
    return loader;
}
}  // namespace

void SetRigLoader(RigLoader loader) {
    Rigs() = std::move(loader);
}
std::shared_ptr<const SkeletonData> LoadRig(std::string_view path) {
    return Rigs() ? Rigs()(path) : nullptr;
}

SkeletonView::SkeletonView() {
    Want(hook::Draw | hook::Update);
}

// The copy shares the rig data but has its own state, and it starts the current animation from the
// first frame, not from the original's moment.
std::unique_ptr<Component> SkeletonView::Clone() const {
    auto c = std::make_unique<SkeletonView>();
    c->timeScale = timeScale;
    c->unscaled = unscaled;
    c->tint_ = tint_;
    c->flipX_ = flipX_;
    if (data_) c->Load(data_, pictures_);
    if (state_ && !state_->Animation().empty()) c->Play(state_->Animation(), state_->Looping());
    return c;
}

bool SkeletonView::Load(std::shared_ptr<const SkeletonData> data, PictureLookup pictures) {
    if (!data) return false;
    data_ = std::move(data);
    pictures_ = std::move(pictures);
    cache_.clear();
    state_ = std::make_unique<SkeletonState>(data_);
    state_->SetToSetupPose();
    MarkChanged();
    // An animation named before the rig arrived starts now, so the two settings may come in either
    // order.
    if (!pendingAnimation_.empty()) Play(pendingAnimation_, pendingLoop_);
    return true;
}

bool SkeletonView::LoadPath(std::string_view path) {
    auto data = LoadRig(path);
    if (!data) return false;
    // "a/b/c" gives the folder "a/b"; a path without a slash gives an empty folder, and pictures
    // are then asked for by bare name. The lookup holds its own copy because it runs after `path`
    // may be gone.
    std::string folder(path.substr(0, path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/')));
    return Load(data, [folder](std::string_view picture) {
        return LoadSprite(folder.empty() ? std::string(picture) : folder + "/" + std::string(picture));
    });
}

bool SkeletonView::Play(std::string_view animation, bool loop) {
    if (!state_) return false;
    bool ok = state_->SetAnimation(animation, loop);
    // A step of zero applies the first frame without moving the clock.
    if (ok) state_->Update(0);
    MarkChanged();
    return ok;
}

bool SkeletonView::HasAnimation(std::string_view animation) const {
    return data_ && data_->HasAnimation(animation);
}

void SkeletonView::ClearTrack() {
    if (state_) state_->ClearTrack();
}

void SkeletonView::SetToSetupPose() {
    if (!state_) return;
    state_->SetToSetupPose();
    MarkChanged();
}

void SkeletonView::OnComplete(std::function<void(std::string_view)> fn) {
    if (!state_) return;
    // The callback may destroy this component's node; the state outlives it until the
    // frame ends, and Update stops once the node is gone.
    state_->OnComplete(std::move(fn));
}

void SkeletonView::SetTint(glm::vec4 t) {
    if (t == tint_) return;
    tint_ = t;
    MarkChanged();
}

void SkeletonView::SetFlipX(bool f) {
    if (f == flipX_) return;
    flipX_ = f;
    MarkChanged();
}

void SkeletonView::Update(float dt) {
    if (!state_ || paused || state_->Animation().empty()) return;
    float step = (unscaled ? Time().unscaledDeltaTime : dt) * timeScale;
    if (step <= 0) return;
    Node self = GetNode();
    state_->Update(step);
    if (self.Alive()) MarkChanged();
}

// A failed lookup is cached as null too, so a missing picture is not asked for again until Load
// clears the cache. The cache owns what the returned pointer points to.
const SpriteFrame* SkeletonView::PictureFor(std::string_view name) const {
    auto it = cache_.find(name);
    if (it == cache_.end())
        it = cache_.emplace(std::string(name), pictures_ ? pictures_(name) : nullptr).first;
    return it->second.get();
}

std::optional<SkeletonView::Box> SkeletonView::PosedBox() const {
    if (!state_) return std::nullopt;
    const float unit = GetNode().InCanvas() ? 1.f : 0.01f;
    std::optional<Box> box;
    for (const PosedPart& part : state_->Pose()) {
        const SpriteFrame* s = PictureFor(part.picture);
        if (!s || part.alpha <= 0) continue;
        const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
        for (const glm::vec2 corner : {glm::vec2{0, 0}, {w, 0}, {0, h}, {w, h}}) {
            const glm::vec2 p = part.transform.Apply(corner) * unit;
            box = box ? Box{glm::min(box->min, p), glm::max(box->max, p)} : Box{p, p};
        }
    }
    // Mirroring negates x and so swaps the edges: -20 to 50 becomes -50 to 20.
    if (box && flipX_) box = Box{{-box->max.x, box->min.y}, {-box->min.x, box->max.y}};
    return box;
}

void SkeletonView::Draw(DrawContext& ctx) const {
    if (!state_) return;
    const float unit = GetNode().InCanvas() ? 1.f : 0.01f;
    const float flip = flipX_ ? -1.f : 1.f;
    // The parts bend and turn within the figure's box, so the box alone does not tell how far the
    // figure moved: each part's corners are noted.
    std::vector<glm::vec2>* noted = !ctx.renderer ? nullptr : ctx.dry ? &corners_ : &drawnCorners_;
    if (noted) noted->clear();
    for (const PosedPart& part : state_->Pose()) {
        const SpriteFrame* s = PictureFor(part.picture);
        if (!s || !s->picture) continue;
        float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
        // Picture pixels (v down) to skeleton pixels (y up), then to the node's units.
        auto map = [&](float u, float v) {
            glm::vec2 p = part.transform.Apply({u, v});
            return glm::vec2{p.x * unit * flip, p.y * unit};
        };
        // Bottom left, top left, top right, bottom right, matching `uv`; v runs down the picture,
        // so its bottom edge is h.
        glm::vec2 corners[4] = {map(0, h), map(0, 0), map(w, 0), map(w, h)};
        float W = static_cast<float>(s->picture->Width()), H = static_cast<float>(s->picture->Height());
        float u0 = static_cast<float>(s->x) / W, v0 = static_cast<float>(s->y) / H;
        float u1 = static_cast<float>(s->x + s->w) / W, v1 = static_cast<float>(s->y + s->h) / H;
        SDL_FPoint uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        glm::vec4 c = tint_;
        c.a *= part.alpha;
        // Parts too faint to see are left out: their motion does not count, and one fading in
        // changes the number of corners.
        if (noted && c.a * ctx.alpha > 0.002f)
            for (const glm::vec2& corner : corners) noted->push_back(ctx.ToOutput(corner));
        ctx.Quad(ctx.TextureOf(s->picture.get(), Look::Normal), corners, uv, c);
    }
    if (!ctx.dry || !noted || corners_.size() != drawnCorners_.size()) return;  // other parts: another look
    float most = 0;
    for (size_t i = 0; i < corners_.size(); ++i) {
        const glm::vec2 d = glm::abs(corners_[i] - drawnCorners_[i]);
        most = std::max({most, d.x, d.y});
    }
    // The largest shift along one axis counts, and a larger value already in the context stays.
    ctx.drawn.partsMoved = std::max(ctx.drawn.partsMoved, most);
}

bool SkeletonView::SetSetting(std::string_view key, std::string_view value) {
    if (key == "rig") return LoadPath(value);
    if (key == "animation") {
        // The name is kept even if no rig is loaded or the rig lacks it, and the setting still
        // counts as accepted.
        pendingAnimation_ = std::string(value);
        if (state_) Play(value, pendingLoop_);
        return true;
    }
    if (key == "loop") {
        pendingLoop_ = value != "false" && value != "none";
        if (state_ && !pendingAnimation_.empty()) Play(pendingAnimation_, pendingLoop_);
        return true;
    }
    if (key == "color") {
        glm::vec4 c;
        if (!ParseColor(value, c)) return false;
        SetTint(c);
        return true;
    }
    return false;
}

}  // namespace engine
