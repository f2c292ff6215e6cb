/*
 * Holds the components that put pictures and shapes on the screen, along with the canvas and
 * sorting flags on their nodes. Setters store a value and call MarkChanged; Draw later reads the
 * stored values and issues boxes, fills or triangles to the DrawContext in the node's local space.
 * Local y grows upwards while v in a picture grows downwards, so Box is given the v of the upper
 * edge first and much of the arithmetic flips between the two. HitTest answers the event system's
 * raycast in the same local space.
 */
#include "engine/ui/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct Uv {
    float u0, v0, u1, v1;
};
// Turns the frame's pixel rectangle into fractions of its picture: x 64 and width 32 in a picture
// 256 wide give u from 0.25 to 0.375. Without a sprite or picture it covers the full 0 to 1.
Uv UvOf(const engine::SpriteFrame* s) {
    if (!s || !s->picture) return {0, 0, 1, 1};
    float W = static_cast<float>(s->picture->Width()), H = static_cast<float>(s->picture->Height());
    return {static_cast<float>(s->x) / W, static_cast<float>(s->y) / H, static_cast<float>(s->x + s->w) / W,
            static_cast<float>(s->y + s->h) / H};
}
}  // namespace

Node Canvas::Create(std::string_view name, int order) {
    Node n = Node::CreateUI(name);
    n.Add<Canvas>()->sortingOrder = order;
    return n;
}

// Replaces whatever rectangle the node had with the fixed canvas size, centred on the origin.
void Canvas::Awake() {
    Node n = GetNode();
    n.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    n.SetPivot({0.5f, 0.5f});
    n.SetSize({Screen::kCanvasWidth, Screen::kCanvasHeight});
    n.SetPosition({0, 0, 0});
    if (NodeData* d = n.Data()) {
        d->isCanvas = true;
        // The flag is written straight into the node data, so the transform has to be marked by
        // hand.
        World::Current()->DirtyTransform(d);
    }
}

void Canvas::OnDestroy() {
    if (NodeData* d = GetNode().Data()) d->isCanvas = false;
}

void CanvasGroup::SetAlpha(float a) {
    if (a == alpha_) return;
    alpha_ = a;
    MarkChanged();
}

// Several names share one look, and an unknown name becomes Normal. MaterialForLook is therefore
// no exact inverse: "Lit" comes back as "Custom/LightShader1".
Look LookForMaterial(std::string_view m) {
    if (m == "Custom/ImageGrayShader") return Look::Grey;
    if (m == "Custom/LightShader1" || m == "Lit" || m == "Legacy Shaders/VertexLit") return Look::Lit;
    return Look::Normal;
}

const char* MaterialForLook(Look look) {
    switch (look) {
        case Look::Grey:
            return "Custom/ImageGrayShader";
        case Look::Lit:
            return "Custom/LightShader1";
        default:
            return "UI/Default";
    }
}

Image::Image() {
    Want(hook::Draw | hook::HitTarget);
}

void Image::SetSprite(SpritePtr sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    if (sprite_ && spriteName_.empty()) spriteName_ = sprite_->name;
    MarkChanged();
    // The sprite decides PreferredSize, so the layout must run again; a colour or look change only
    // needs redrawing.
    if (NodeData* d = GetNode().Data()) World::Current()->RequestLayout(d);
}

void Image::SetColor(glm::vec4 c) {
    if (c == color_) return;
    color_ = c;
    MarkChanged();
}

void Image::SetLook(Look look) {
    if (look == look_) return;
    look_ = look;
    MarkChanged();
}

void Image::SetType(Type t) {
    type_ = t;
    MarkChanged();
}

void Image::SetFillMethod(FillMethod f) {
    fill_ = f;
    MarkChanged();
}

void Image::SetFillAmount(float f) {
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing.
    f = std::clamp(f, 0.f, 1.f);
    if (f == fillAmount_) return;
    fillAmount_ = f;
    MarkChanged();
}

void Image::SetNativeSize() {
    if (sprite_) GetNode().SetSize({static_cast<float>(sprite_->w), static_cast<float>(sprite_->h)});
}

glm::vec2 Image::PreferredSize() const {
    // Negative rather than zero, so that a missing sprite differs from an empty size.
    if (!sprite_) return {-1, -1};
    return {static_cast<float>(sprite_->w), static_cast<float>(sprite_->h)};
}

// Tests the whole rectangle whatever the colour's alpha, the sprite's clear pixels or the fill
// amount. The invisible catcher in build::Scroll depends on this.
bool Image::HitTest(glm::vec2 p) const {
    if (!raycastTarget) return false;
    return GetNode().LocalRect().Contains(p);
}

void Image::Draw(DrawContext& ctx) const {
    Rect r = GetNode().LocalRect();
    SDL_Texture* tex = sprite_ ? ctx.TextureOf(sprite_->picture.get(), look_) : nullptr;
    // A null texture draws a plain coloured box, which is right without a sprite but not for a
    // sprite whose texture is missing. With no renderer at all, drawing goes on.
    if (sprite_ && !tex && ctx.renderer) return;
    Uv uv = UvOf(sprite_.get());
    if (type_ == Type::Filled) {
        DrawFilled(ctx, tex, r);
        return;
    }
    // A sliced image whose sprite has no insets falls through to the plain box below.
    if (type_ == Type::Sliced && sprite_ && sprite_->Sliced()) {
        const auto& s = *sprite_;
        float L = static_cast<float>(s.slice[0]), T = static_cast<float>(s.slice[1]);
        float R = static_cast<float>(s.slice[2]), B = static_cast<float>(s.slice[3]);
        // Borders wider than the rectangle together are shrunk to fit: left and right 20 in a
        // width of 30 give 0.75, so 15 each and an empty middle.
        float kx = (L + R) > r.w && L + R > 0 ? r.w / (L + R) : 1.f;
        float ky = (T + B) > r.h && T + B > 0 ? r.h / (T + B) : 1.f;
        float xs[4] = {r.x, r.x + L * kx, r.x + r.w - R * kx, r.x + r.w};
        // Runs from bottom to top, so `vs` below starts at the picture's lower edge and falls. The
        // texture coordinates use the unshrunk insets, so a squeezed corner still shows its whole
        // picture.
        float ys[4] = {r.y, r.y + B * ky, r.y + r.h - T * ky, r.y + r.h};
        float W = static_cast<float>(s.picture->Width()), H = static_cast<float>(s.picture->Height());
        float us[4] = {static_cast<float>(s.x) / W, (static_cast<float>(s.x) + L) / W,
                       (static_cast<float>(s.x + s.w) - R) / W, static_cast<float>(s.x + s.w) / W};
        float vs[4] = {static_cast<float>(s.y + s.h) / H, (static_cast<float>(s.y + s.h) - B) / H,
                       (static_cast<float>(s.y) + T) / H, static_cast<float>(s.y) / H};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                ctx.Box(tex, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, us[i], vs[j + 1],
                        us[i + 1], vs[j], color_);
        return;
    }
    // Shrinks the longer side and centres the result: a square sprite in 200 by 100 becomes 100
    // wide, moved right by 50. Filled and sliced images have returned before this.
    if (preserveAspect && sprite_ && sprite_->w > 0 && sprite_->h > 0) {
        float aspect = static_cast<float>(sprite_->w) / static_cast<float>(sprite_->h);
        if (r.w / r.h > aspect) {
            float w = r.h * aspect;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            float h = r.w / aspect;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }
    ctx.Box(tex, r, uv.u0, uv.v0, uv.u1, uv.v1, color_);
}

void Image::DrawFilled(DrawContext& ctx, SDL_Texture* tex, const Rect& r) const {
    Uv uv = UvOf(sprite_.get());
    float f = fillAmount_;
    if (f <= 0) return;
    if (fill_ == FillMethod::Horizontal) {
        // Rectangle and texture range are cut by the same share, so the picture is uncovered
        // rather than squeezed. At 0.25 a width of 200 shows 50 and the first quarter of the u
        // range, or the last quarter from the other origin.
        float w = r.w * f, du = (uv.u1 - uv.u0) * f;
        if (fillOrigin == 0)
            ctx.Box(tex, {r.x, r.y, w, r.h}, uv.u0, uv.v0, uv.u0 + du, uv.v1, color_);
        else
            ctx.Box(tex, {r.x + r.w - w, r.y, w, r.h}, uv.u1 - du, uv.v0, uv.u1, uv.v1, color_);
        return;
    }
    if (fill_ == FillMethod::Vertical) {
        float h = r.h * f, dv = (uv.v1 - uv.v0) * f;
        // Origin 0 fills from the bottom, where the picture's v is largest, so the range kept ends
        // at v1.
        if (fillOrigin == 0)
            ctx.Box(tex, {r.x, r.y, r.w, h}, uv.u0, uv.v1 - dv, uv.u1, uv.v1, color_);
        else
            ctx.Box(tex, {r.x, r.y + r.h - h, r.w, h}, uv.u0, uv.v0, uv.u1, uv.v0 + dv, color_);
        return;
    }
    // Radial: a fan from the centre over the rectangle's edge, from the top, clockwise.
    glm::vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    // Finds where a ray from the centre leaves the rectangle: the nearer of its meetings with a
    // vertical and a horizontal side. A ray parallel to a side gets a huge distance for it, so the
    // other side decides.
    auto edge = [&](float deg) {
        float a = glm::radians(deg);
        glm::vec2 d{std::cos(a), std::sin(a)};
        float tx = std::abs(d.x) > 1e-6f ? (r.w / 2) / std::abs(d.x) : 1e9f;
        float ty = std::abs(d.y) > 1e-6f ? (r.h / 2) / std::abs(d.y) : 1e9f;
        return c + d * std::min(tx, ty);
    };
    auto toUv = [&](glm::vec2 p) {
        float fu = (p.x - r.x) / r.w, fv = (p.y - r.y) / r.h;
        return SDL_FPoint{uv.u0 + (uv.u1 - uv.u0) * fu, uv.v1 - (uv.v1 - uv.v0) * fv};
    };
    // With y upwards, falling angles run clockwise; any origin but 0 sweeps the other way.
    float dir = fillOrigin == 0 ? -1.f : 1.f;
    float start = 90, sweep = 360 * f;
    std::vector<float> angles{0};
    float cornerAngles[4] = {glm::degrees(std::atan2(r.h, r.w)), 180 - glm::degrees(std::atan2(r.h, r.w)),
                             180 + glm::degrees(std::atan2(r.h, r.w)),
                             360 - glm::degrees(std::atan2(r.h, r.w))};
    // The fan needs a point at each corner it passes, or a triangle would cut straight across it.
    // In a square at half fill, the corner at 45 degrees lies 45 into the clockwise sweep and the
    // one at 315 lies 135 in, giving steps 0, 45, 135, 180. Adding 720 keeps fmod's argument
    // positive.
    for (float ca : cornerAngles) {
        float rel = std::fmod((ca - start) * dir + 720, 360.f);
        // Strict bounds leave out corners that fall on the start or end, which would only add
        // empty triangles.
        if (rel > 0 && rel < sweep) angles.push_back(rel);
    }
    angles.push_back(sweep);
    // The corners were collected by their own angle, not by their place in the sweep.
    std::sort(angles.begin(), angles.end());
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        glm::vec2 a = edge(start + dir * angles[i]), b = edge(start + dir * angles[i + 1]);
        glm::vec2 pts[3] = {c, a, b};
        SDL_FPoint uvs[3] = {toUv(c), toUv(a), toUv(b)};
        ctx.Triangle(tex, pts, uvs, color_);
    }
}

SpriteRenderer::SpriteRenderer() {
    Want(hook::Draw);
}

void SpriteRenderer::SetSprite(SpritePtr sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    if (sprite_ && spriteName_.empty()) spriteName_ = sprite_->name;
    MarkChanged();
}

void SpriteRenderer::SetColor(glm::vec4 c) {
    if (c == color_) return;
    color_ = c;
    MarkChanged();
}

void SpriteRenderer::SetLook(Look look) {
    if (look == look_) return;
    look_ = look;
    MarkChanged();
}

// In world units, without the node's own scale.
glm::vec2 SpriteRenderer::WorldSize() const {
    if (!sprite_) return {0, 0};
    return glm::vec2(static_cast<float>(sprite_->w), static_cast<float>(sprite_->h)) / kPixelsPerUnit;
}

void SpriteRenderer::Draw(DrawContext& ctx) const {
    if (!sprite_) return;
    SDL_Texture* tex = ctx.TextureOf(sprite_->picture.get(), look_);
    glm::vec2 size = WorldSize();
    // Places the sprite's pivot on the node's origin: pivot (0.5, 0) centres it sideways and
    // stands it on y 0.
    Rect r{-sprite_->pivot.x * size.x, -sprite_->pivot.y * size.y, size.x, size.y};
    Uv uv = UvOf(sprite_.get());
    // Swapping the coordinates mirrors the picture inside the same rectangle, so the rectangle
    // does not move even with an off-centre pivot.
    if (flipX) std::swap(uv.u0, uv.u1);
    if (flipY) std::swap(uv.v0, uv.v1);
    ctx.Box(tex, r, uv.u0, uv.v0, uv.u1, uv.v1, color_);
}

// The order is kept in the node data rather than in this component; a node without data reads as
// 0.
int SortingGroup::Order() const {
    NodeData* d = GetNode().Data();
    return d ? d->sortingOrder : 0;
}

void SortingGroup::SetOrder(int order) {
    if (NodeData* d = GetNode().Data()) {
        if (d->sortingOrder == order) return;
        d->sortingOrder = order;
        MarkChanged();
    }
}

void SortingGroup::Awake() {
    if (NodeData* d = GetNode().Data()) d->sortingGroup = true;
}

void SortingGroup::OnDestroy() {
    if (NodeData* d = GetNode().Data()) d->sortingGroup = false;
}

HoleMask::HoleMask() {
    Want(hook::Draw | hook::HitTarget);
}

void HoleMask::Set(glm::vec2 c, float r) {
    centre = c;
    radius = r;
    MarkChanged();
}

// False lets the raycast go on to what lies behind the hole. The rim belongs to the hole: with
// radius 50, a point offset by (30, 40) gives 2500, which is not greater than 2500.
bool HoleMask::HitTest(glm::vec2 p) const {
    if (!GetNode().LocalRect().Contains(p)) return false;
    if (catchInHole) return true;
    // A closed hole (radius 0) lets nothing through, not even at its centre.
    glm::vec2 d = p - centre;
    return radius <= 0 || d.x * d.x + d.y * d.y > radius * radius;
}

void HoleMask::Draw(DrawContext& ctx) const {
    const Rect r = GetNode().LocalRect();
    if (r.w <= 0 || r.h <= 0) return;
    if (radius <= 0 || !r.Contains(centre)) {
        // A closed hole, or one outside the rectangle, leaves nothing of the rectangle to see
        // through: one plain fill, far cheaper to rasterise than the sectors.
        ctx.Fill(r, color);
        return;
    }
    // The sectors span the whole rectangle: a plain band beside them would meet them along an edge
    // that the renderer rounds one way for a band and another for a sector, and at a fractional
    // edge (a canvas scaled by a fraction) a hairline seam would open or darken twice.
    // The rectangle less the circle, cut into sectors around the centre: each runs from the
    // circle (or the edge, where the circle reaches past it) out to where its two rays leave the
    // rectangle, taking in the rectangle's corner that lies between them. The sectors only touch,
    // so no part is darkened twice.
    const int n = 72;
    const float pi = std::numbers::pi_v<float>;
    // Distance along a unit direction to the first side it heads for. Components near zero are
    // skipped, which avoids dividing by them; the other one then decides. The centre is inside the
    // rectangle here, as the test above returned otherwise.
    auto exitAlong = [&](glm::vec2 d) {
        float t = std::numeric_limits<float>::max();
        if (d.x > 1e-6f) t = std::min(t, (r.x + r.w - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (r.x - centre.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (r.y + r.h - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (r.y - centre.y) / d.y);
        return std::max(t, 0.f);
    };
    // Moves atan2's negative half up by a full turn, so that corner angles compare with a0 and a1,
    // which run from 0 to 2 pi.
    auto angleOf = [&](glm::vec2 p) {
        float a = std::atan2(p.y - centre.y, p.x - centre.x);
        return a < 0 ? a + 2 * pi : a;
    };
    const glm::vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    SDL_FPoint uv[4] = {{0, 0}, {0, 0}, {1, 1}, {1, 1}};
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * pi * static_cast<float>(i) / n;
        // Stays at 2 pi for the last sector, where the corner test needs an upper bound above a0;
        // only the direction uses the wrapped b1.
        float a1 = 2 * pi * static_cast<float>(i + 1) / n;
        // The last sector ends on the very ray the first one starts from: the cosine and sine of
        // 2 pi are not exactly those of 0, and the sliver between would be darkened twice.
        float b1 = 2 * pi * static_cast<float>((i + 1) % n) / n;
        glm::vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(b1), std::sin(b1)};
        float e0 = exitAlong(d0), e1 = exitAlong(d1);
        // Where the circle reaches past the edge, the inner point falls on the outer one and the
        // triangles shrink to nothing on that side.
        glm::vec2 in0 = centre + d0 * std::min(radius, e0), in1 = centre + d1 * std::min(radius, e1);
        glm::vec2 out0 = centre + d0 * e0, out1 = centre + d1 * e1;
        // Without a corner between the rays this stays on out0, so t1 has no area and t2 and t3
        // alone cover the sector.
        glm::vec2 corner = out0;
        for (glm::vec2 c : corners) {
            float a = angleOf(c);
            if (a > a0 && a < a1) corner = c;
        }
        glm::vec2 t1[3] = {in0, out0, corner}, t2[3] = {in0, corner, out1}, t3[3] = {in0, out1, in1};
        ctx.Triangle(nullptr, t1, uv, color);
        ctx.Triangle(nullptr, t2, uv, color);
        ctx.Triangle(nullptr, t3, uv, color);
    }
}

TileMap::TileMap() {
    Want(hook::Draw);
}

void TileMap::Draw(DrawContext& ctx) const {
    if (columns <= 0 || cells.empty()) return;
    // Whole rows only: 10 cells in 4 columns make 2 rows, and the last 2 cells are not drawn.
    int rows = static_cast<int>(cells.size()) / columns;
    // The part of the grid in view: canvas corners brought back to local space.
    glm::mat3 inv = glm::inverse(ctx.matrix);
    // Starts inside out so that the first corner sets both. All four corners are needed because a
    // rotated map turns the view into a tilted box, whose bounds are taken.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (glm::vec2 c :
         {glm::vec2{-640, -360}, glm::vec2{640, -360}, glm::vec2{640, 360}, glm::vec2{-640, 360}}) {
        glm::vec3 l = inv * glm::vec3(c, 1.f);
        lo = glm::min(lo, glm::vec2(l));
        hi = glm::max(hi, glm::vec2(l));
    }
    // Each axis falls back to the cell size on its own when the tile size is not positive.
    const glm::vec2 size{tileSize.x > 0 ? tileSize.x : cellSize.x, tileSize.y > 0 ? tileSize.y : cellSize.y};
    // A tile larger than its cell reaches into the cells beside and above: those just out of view
    // may still show a part.
    const int reachX = static_cast<int>(std::ceil(std::max(0.f, size.x - cellSize.x) / 2 / cellSize.x));
    // A tile stands on its cell's lower edge, so all its extra height goes upwards: height 120 in
    // a cell of 50 reaches 2 cells up. Sideways it is centred, so only half the excess counts on
    // each side.
    const int reachY = static_cast<int>(std::ceil(std::max(0.f, size.y - cellSize.y) / cellSize.y));
    int c0 = std::max(0, static_cast<int>(std::floor(lo.x / cellSize.x)) - reachX);
    int c1 = std::min(columns - 1, static_cast<int>(std::floor(hi.x / cellSize.x)) + reachX);
    int r0 = std::max(0, static_cast<int>(std::floor(lo.y / cellSize.y)) - reachY);
    // No reach is added here, since tiles above the view do not extend down into it.
    int r1 = std::min(rows - 1, static_cast<int>(std::floor(hi.y / cellSize.y)));
    // Upper rows go first, so a tall tile is drawn over the row above it that it reaches into.
    for (int row = r1; row >= r0; --row)
        for (int col = c0; col <= c1; ++col) {
            int t = cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(col)];
            // An index outside `tiles`, such as -1, or a null entry leaves the cell empty.
            if (t < 0 || t >= static_cast<int>(tiles.size()) || !tiles[static_cast<size_t>(t)]) continue;
            const auto& s = tiles[static_cast<size_t>(t)];
            Uv uv = UvOf(s.get());
            ctx.Box(ctx.TextureOf(s->picture.get(), Look::Normal),
                    {(static_cast<float>(col) + 0.5f) * cellSize.x - size.x / 2,
                     static_cast<float>(row) * cellSize.y, size.x, size.y},
                    uv.u0, uv.v0, uv.u1, uv.v1, {1, 1, 1, 1});
        }
}

}  // namespace engine
