#include "engine/ui/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphics.h"

namespace engine {

namespace {
float GroupAlpha(const NodeData* d) {
    if (!(d->wants & hook::GroupInfo)) return 1;
    for (auto& c : d->comps)
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && !c->Removed()) return g->Alpha();
    return 1;
}

bool HasMask(const NodeData* d) {
    if (!(d->wants & hook::GroupInfo)) return false;
    for (auto& c : d->comps)
        if (dynamic_cast<RectMask*>(c.get()) && !c->Removed() && c->Enabled()) return true;
    return false;
}

int CanvasOrder(const NodeData* d) {
    for (auto& c : d->comps)
        if (auto* cv = dynamic_cast<Canvas*>(c.get())) return cv->sortingOrder;
    return 0;
}

Rect CanvasBox(const World& w, const NodeData* d) {
    const glm::mat3& m = w.WorldMatrix(d);
    Rect r = w.LocalRect(d);
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (glm::vec2 p : {glm::vec2{r.x, r.y}, glm::vec2{r.x + r.w, r.y}, glm::vec2{r.x, r.y + r.h},
                        glm::vec2{r.x + r.w, r.y + r.h}}) {
        glm::vec3 c = m * glm::vec3(p, 1.f);
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ApplyClip(DrawContext& ctx, const std::optional<Rect>& clip) {
    if (!ctx.renderer) return;
    if (!clip) {
        ctx.renderer->SetClip(nullptr);
        return;
    }
    const Screen& s = *ctx.screen;
    float k = s.Scale();
    glm::vec2 off = s.Offset();
    float H = static_cast<float>(s.Pixels().y);
    int x0 = static_cast<int>(std::floor(off.x + k * (clip->x + Screen::kCanvasWidth / 2)));
    int x1 = static_cast<int>(std::ceil(off.x + k * (clip->x + clip->w + Screen::kCanvasWidth / 2)));
    int y0 = static_cast<int>(std::floor(H - (off.y + k * (clip->y + clip->h + Screen::kCanvasHeight / 2))));
    int y1 = static_cast<int>(std::ceil(H - (off.y + k * (clip->y + Screen::kCanvasHeight / 2))));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    ctx.renderer->SetClip(&r);
}

// Boxes in output pixels: x0, y0, x1, y1, empty when x1 < x0.
constexpr glm::vec4 kNoBox{0, 0, -1, -1};

bool Empty(const glm::vec4& b) {
    return b.z < b.x;
}

glm::vec4 Join(const glm::vec4& a, const glm::vec4& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

// Draws a node's own picture, noting what it drew on the node when `frame` is set.
void DrawOwn(const NodeData* d, DrawContext& ctx, uint32_t frame) {
    ctx.drawn.Reset();
    d->drawer->Draw(ctx);
    if (!frame) return;
    d->drawnOwn = ctx.drawn.box;
    d->drawnDigest = ctx.drawn.digest;
}

// Notes on a node that it drew nothing of its own in `frame`.
void DrewNothing(const NodeData* d, uint32_t frame) {
    if (!frame) return;
    d->drawnFrame = frame;
    d->drawnOwn = d->drawnTree = kNoBox;
    d->drawnDigest = DrawContext::Drawn::kEmptyDigest;
}

void DrawVeilBeyond(const World& w, const NodeData* d, DrawContext& ctx, const std::optional<Rect>& clip);

// Draws a subtree. While `from` is set, nothing is drawn until that node: a picture that hides
// the whole canvas, so that all drawn before it would be painted over. With `frame` set, each
// node reached notes what it and its subtree drew (see NodeData::drawnFrame).
glm::vec4 DrawUI(const World& w, const NodeData* d, DrawContext& ctx, float alpha,
                 const std::optional<Rect>& clip, const NodeData*& from, uint32_t frame) {
    if (!d->activeSelf || d->dead) return kNoBox;
    if (from) {
        if (d == from)
            from = nullptr;
        else if (d->drawWalk == from->drawWalk && d->drawTo <= from->drawFrom)
            return kNoBox;  // all before it
    }
    DrewNothing(d, frame);
    float a = alpha * GroupAlpha(d);
    if (a <= 0.001f) return kNoBox;  // a transparent subtree costs nothing
    if (!from && d->drawer && d->drawer->IsActive()) {
        bool visible = !clip || !d->hasRect || CanvasBox(w, d).Overlaps(*clip);
        if (visible) {
            ctx.matrix = w.WorldMatrix(d);
            ctx.alpha = a;
            ctx.clip = clip;
            ApplyClip(ctx, clip);
            DrawOwn(d, ctx, frame);
            DrawVeilBeyond(w, d, ctx, clip);
        }
    }
    glm::vec4 tree = d->drawnOwn;
    if (!frame) tree = kNoBox;
    if (d->children.empty()) {
        if (frame) d->drawnTree = tree;
        return tree;
    }
    std::optional<Rect> inner = clip;
    if (d->hasRect && HasMask(d)) {
        Rect box = CanvasBox(w, d);
        inner = clip ? clip->Intersect(box) : box;
        if (inner->w <= 0 || inner->h <= 0) {
            if (frame) d->drawnTree = tree;
            return tree;
        }
    }
    for (const NodeData* k : d->children) tree = Join(tree, DrawUI(w, k, ctx, a, inner, from, frame));
    if (frame) d->drawnTree = tree;
    return tree;
}

const Rect kCanvasArea{-Screen::kCanvasWidth / 2, -Screen::kCanvasHeight / 2, Screen::kCanvasWidth,
                       Screen::kCanvasHeight};

Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The canvas box of all that a subtree draws (none when it draws nothing); false when that is
// not known: only images keep to their rectangles.
bool SubtreeBox(const World& w, const NodeData* d, std::optional<Rect>& box) {
    if (!d->activeSelf || d->dead) return true;
    if (d->drawer && d->drawer->IsActive()) {
        if (!d->hasRect || !dynamic_cast<const Image*>(d->drawer)) return false;
        Rect b = CanvasBox(w, d);
        box = box ? Union(*box, b) : b;
    }
    for (const NodeData* k : d->children)
        if (!SubtreeBox(w, k, box)) return false;
    return true;
}

// Whether `holds` is true of every pixel (its four RGBA bytes) of a sprite whose picture can be
// read in place; false for one that cannot.
template <typename Holds>
bool EveryPixel(const SpriteFrame& sprite, Holds holds) {
    SDL_Surface* s = sprite.picture ? sprite.picture->Surface() : nullptr;
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(s) || sprite.w <= 0 ||
        sprite.h <= 0 || sprite.x < 0 || sprite.y < 0 || sprite.x + sprite.w > s->w ||
        sprite.y + sprite.h > s->h)
        return false;
    for (int y = sprite.y; y < sprite.y + sprite.h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = sprite.x; x < sprite.x + sprite.w; ++x)
            if (!holds(row + static_cast<ptrdiff_t>(x) * 4)) return false;
    }
    return true;
}

// Whether every pixel of a sprite is opaque, found once per sprite.
bool OpaqueSprite(const SpriteFrame& sprite) {
    if (sprite.opaque < 0)
        sprite.opaque = EveryPixel(sprite, [](const Uint8* p) { return p[3] == 255; }) ? 1 : 0;
    return sprite.opaque > 0;
}

// Whether every pixel of a sprite that shows is dark, found once per sprite: a shade laid over
// what lies beneath to dim it, not a picture of anything.
bool ShadeSprite(const SpriteFrame& sprite) {
    constexpr int kDarkest = 64;  // the brightest channel a shade may have
    if (sprite.shade < 0)
        sprite.shade = EveryPixel(sprite,
                                  [](const Uint8* p) {
                                      return p[3] == 0 || std::max({p[0], p[1], p[2]}) <= kDarkest;
                                  })
                           ? 1
                           : 0;
    return sprite.shade > 0;
}

// An image that paints every pixel of its rectangle, upright.
bool OpaqueCover(const World& w, const NodeData* d) {
    if (!d->hasRect || !d->drawer || !d->drawer->IsActive()) return false;
    auto* im = dynamic_cast<const Image*>(d->drawer);
    if (!im || im->Color().a < 1 || im->preserveAspect || !im->Sprite()) return false;
    if (im->GetType() == Image::Type::Filled && im->FillAmount() < 1) return false;
    const glm::mat3& m = w.WorldMatrix(d);
    if (m[0].y != 0 || m[1].x != 0) return false;
    return OpaqueSprite(*im->Sprite());
}

// A veil: an upright dark picture or colour laid over the whole canvas that lets it show through
// (the dimming behind a dialog, a fight result's shade). Drawn alone it would stop at the canvas edge
// and leave the bars beside it bright; so the bars get what the veil holds at the canvas edge,
// each row or column of the edge drawn out to the edge of the output, and the corners the veil's
// corner. Drawn after the veil itself, straight to the output: it is not part of the node's box,
// and a frame that redraws a part of the canvas clips it away.
void DrawVeilBeyond(const World& w, const NodeData* d, DrawContext& ctx, const std::optional<Rect>& clip) {
    if (!ctx.renderer || ctx.dry || !d->hasRect) return;
    const Screen& screen = *ctx.screen;
    const float k = screen.Scale();
    const glm::vec2 off = screen.Offset();
    const glm::ivec2 px = screen.Pixels();
    const float H = static_cast<float>(px.y);
    const float x0 = off.x, x1 = off.x + Screen::kCanvasWidth * k;
    const float y0 = H - off.y - Screen::kCanvasHeight * k, y1 = H - off.y;
    const float X = static_cast<float>(px.x);
    if (x0 < 0.5f && y0 < 0.5f && x1 > X - 0.5f && y1 > H - 0.5f) return;  // no bars
    auto* im = dynamic_cast<const Image*>(d->drawer);
    if (!im || im->preserveAspect || im->GetType() == Image::Type::Filled) return;
    const SpritePtr& sprite = im->Sprite();
    if (im->GetType() == Image::Type::Sliced && sprite && sprite->Sliced()) return;
    const glm::mat3& m = w.WorldMatrix(d);
    if (m[0].y != 0 || m[1].x != 0 || m[0].x <= 0 || m[1].y <= 0) return;
    if (clip && !Within(kCanvasArea, *clip)) return;
    const Rect box = CanvasBox(w, d);
    if (!Within(kCanvasArea, box) || OpaqueCover(w, d)) return;
    // Only a shade: a layer of the scene's own picture (a landscape's ground) stops at the edge.
    constexpr float kDarkest = 0.25f;
    const glm::vec4 c = im->Color();
    if (sprite ? !ShadeSprite(*sprite) : std::max({c.r, c.g, c.b}) > kDarkest) return;
    const float a = c.a * ctx.alpha;
    if (a <= 0.002f) return;
    auto u8 = [](float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.f, 1.f) * 255)); };
    const SDL_Color color{u8(c.r), u8(c.g), u8(c.b), u8(a)};
    SDL_Texture* tex = sprite ? ctx.TextureOf(sprite->picture.get(), im->GetLook()) : nullptr;
    if (sprite && !tex) return;
    if (!tex) tex = ctx.renderer->White();
    // The texel of the veil's picture under a canvas point, as a one-texel span of texture
    // coordinates (so that a copy takes exactly that texel).
    const float W = sprite && sprite->picture ? static_cast<float>(sprite->picture->Width()) : 1;
    const float Ht = sprite && sprite->picture ? static_cast<float>(sprite->picture->Height()) : 1;
    const float sx = sprite ? static_cast<float>(sprite->x) : 0,
                sy = sprite ? static_cast<float>(sprite->y) : 0;
    const float sw = sprite ? static_cast<float>(sprite->w) : 1,
                sh = sprite ? static_cast<float>(sprite->h) : 1;
    auto texelU = [&](float cx) {
        const float t = std::floor(sx + (cx - box.x) / box.w * sw);
        return std::clamp(t, sx, sx + sw - 1);
    };
    auto texelV = [&](float cy) {  // canvas y runs up, picture rows down
        const float t = std::floor(sy + (box.y + box.h - cy) / box.h * sh);
        return std::clamp(t, sy, sy + sh - 1);
    };
    const float left = -Screen::kCanvasWidth / 2, right = Screen::kCanvasWidth / 2;
    const float top = Screen::kCanvasHeight / 2, bottom = -Screen::kCanvasHeight / 2;
    // Half a canvas pixel inside the edge: the veil's own outermost drawn row or column.
    const float inL = left + 0.5f, inR = right - 0.5f, inT = top - 0.5f, inB = bottom + 0.5f;
    // One rectangle of the output with the texture span from (ua, va) to (ub, vb), in texels.
    auto put = [&](float px0, float py0, float px1, float py1, float ua, float va, float ub, float vb) {
        if (px1 - px0 < 0.5f || py1 - py0 < 0.5f) return;
        const SDL_FPoint pos[4] = {{px0, py1}, {px0, py0}, {px1, py0}, {px1, py1}};
        const SDL_FPoint uv[4] = {{ua / W, vb / Ht}, {ua / W, va / Ht}, {ub / W, va / Ht}, {ub / W, vb / Ht}};
        ctx.renderer->Quad(tex, pos, uv, color);
    };
    const float uL = texelU(inL), uR = texelU(inR), vT = texelV(inT), vB = texelV(inB);
    // The rows of the picture that the canvas shows, top to bottom, and its columns.
    const float vTop = texelV(top), vBottom = texelV(bottom) + 1;
    const float uLeft = texelU(left), uRight = texelU(right) + 1;
    ctx.renderer->SetClip(nullptr);
    put(0, y0, x0, y1, uL, vTop, uL + 1, vBottom);  // left
    put(x1, y0, X, y1, uR, vTop, uR + 1, vBottom);  // right
    put(x0, 0, x1, y0, uLeft, vT, uRight, vT + 1);  // above
    put(x0, y1, x1, H, uLeft, vB, uRight, vB + 1);  // below
    put(0, 0, x0, y0, uL, vT, uL + 1, vT + 1);      // the corners
    put(x1, 0, X, y0, uR, vT, uR + 1, vT + 1);
    put(0, y1, x0, H, uL, vB, uL + 1, vB + 1);
    put(x1, y1, X, H, uR, vB, uR + 1, vB + 1);
    ctx.renderer->Flush();
    ApplyClip(ctx, clip);
}

// The opaque pictures of the canvases in drawing order, found by one walk of the canvases. The
// walk stamps every node it reaches with its place in that order and the end of its subtree's.
struct Covers {
    struct Cover {
        uint32_t order;
        Rect box;  // in canvas units, within the clip
    };
    std::vector<Cover> list;
    const NodeData* whole{};  // the last one that hides the whole canvas
    uint32_t walk{};
};

void WalkCovers(const World& w, const NodeData* d, float alpha, const std::optional<Rect>& clip, Covers& cs,
                uint32_t& order) {
    if (!d->activeSelf || d->dead) return;
    d->drawWalk = cs.walk;
    d->drawFrom = order++;
    d->drawTo = order;
    float a = alpha * GroupAlpha(d);
    if (a <= 0.001f) return;
    if (a >= 1 && OpaqueCover(w, d)) {
        Rect b = CanvasBox(w, d);
        if (clip) b = clip->Intersect(b);
        // A picture this small would hide little, and every changed node would search it.
        constexpr float kSmallest = 48 * 48;
        if (b.w * b.h >= kSmallest) {
            cs.list.push_back({d->drawFrom, b});
            if (Within(kCanvasArea, b)) cs.whole = d;
        }
    }
    std::optional<Rect> inner = clip;
    if (d->hasRect && HasMask(d)) {
        Rect box = CanvasBox(w, d);
        inner = clip ? clip->Intersect(box) : box;
        if (inner->w <= 0 || inner->h <= 0) return;
    }
    for (const NodeData* k : d->children) WalkCovers(w, k, a, inner, cs, order);
    d->drawTo = order;
}

int OwnOrder(const Component* c) {
    if (auto* s = dynamic_cast<const SpriteRenderer*>(c)) return s->sortingOrder;
    if (auto* t = dynamic_cast<const TileMap*>(c)) return t->sortingOrder;
    return 0;
}

struct WorldItem {
    int key;
    size_t seq;
    const NodeData* node;
    bool group;
};

void CollectScope(const NodeData* d, bool isScopeRoot, std::vector<WorldItem>& out) {
    if (!d->activeSelf || d->dead || d->isCanvas) return;
    if (d->sortingGroup && !isScopeRoot) {
        out.push_back({d->sortingOrder, out.size(), d, true});
        return;
    }
    if (d->drawer && d->drawer->IsActive()) out.push_back({OwnOrder(d->drawer), out.size(), d, false});
    for (const NodeData* k : d->children) CollectScope(k, false, out);
}

void DrawScope(const World& w, std::vector<WorldItem> items, DrawContext& ctx, const glm::mat3& cam,
               uint32_t frame) {
    std::stable_sort(items.begin(), items.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.key < b.key; });
    for (const WorldItem& it : items) {
        if (it.group) {
            std::vector<WorldItem> inner;
            CollectScope(it.node, true, inner);
            DrawScope(w, std::move(inner), ctx, cam, frame);
            continue;
        }
        ctx.matrix = cam * w.WorldMatrix(it.node);
        ctx.alpha = 1;
        DrawOwn(it.node, ctx, frame);
    }
}

// Before the world is drawn: notes on each node that would be drawn that it drew nothing yet.
void ClearWorldNotes(const NodeData* d, uint32_t frame) {
    if (!d->activeSelf || d->dead || d->isCanvas) return;
    DrewNothing(d, frame);
    for (const NodeData* k : d->children) ClearWorldNotes(k, frame);
}

// After it is drawn: the boxes of the subtrees from what each node drew.
glm::vec4 NoteWorldTrees(const NodeData* d) {
    if (!d->activeSelf || d->dead || d->isCanvas) return kNoBox;
    glm::vec4 tree = d->drawnOwn;
    for (const NodeData* k : d->children) tree = Join(tree, NoteWorldTrees(k));
    d->drawnTree = tree;
    return tree;
}

glm::mat3 CameraMatrix() {
    float ppu = Camera::PixelsPerUnit();
    glm::vec2 centre = Camera::Centre();
    glm::mat3 cam(1.f);
    cam[0] = {ppu, 0, 0};
    cam[1] = {0, ppu, 0};
    cam[2] = {-centre.x * ppu, -centre.y * ppu, 1};
    return cam;
}
}  // namespace

std::vector<NodeData*> CanvasRoots(const World& w) {
    std::vector<NodeData*> out;
    for (NodeData* d : const_cast<World&>(w).SceneRoot().children)
        if (d->isCanvas) out.push_back(d);
    std::stable_sort(out.begin(), out.end(),
                     [](NodeData* a, NodeData* b) { return CanvasOrder(a) < CanvasOrder(b); });
    return out;
}

namespace {
Covers FindCovers(const World& w) {
    static uint32_t walks = 0;
    Covers cs;
    cs.walk = ++walks;
    uint32_t order = 0;
    for (const NodeData* c : CanvasRoots(w)) WalkCovers(w, c, 1, kCanvasArea, cs, order);
    return cs;
}

// Whether nothing drawn within a node can be seen, wherever it lies: it is hidden, within a
// transparent group, or drawn before a picture over the whole canvas (nothing is drawn beyond
// the canvas). That holds of the frame last drawn too, as any change that ended it was seen.
// The node's own flag and group count only with `self`: when they are what changed, it was
// seen before. Sets `top` to the node's top-level ancestor.
bool HiddenWherever(World& w, const NodeData* d, bool self, const Covers& covers, const NodeData*& top) {
    top = d;
    float alpha = 1;
    for (const NodeData* p = d; p && p != &w.SceneRoot(); p = p->parent) {
        if (p != d || self) {
            if (!p->activeSelf || p->dead) return true;
            alpha *= GroupAlpha(p);
            if (alpha <= 0.001f) return true;
        }
        top = p;
    }
    // The world is drawn before every canvas.
    if (!top->isCanvas) return covers.whole != nullptr;
    return covers.whole && d->drawWalk == covers.walk && d->drawTo <= covers.whole->drawFrom;
}

enum class Sight {
    Seen,
    Hidden,   // wherever it lies
    Covered,  // as it lies now: off the canvas, beneath an opaque image, or drawing nothing
};

// Whether a change marked on a node can be seen. A change within the node (see
// World::ChangedWithin) may have moved anything drawn inside it, so only where the node lies
// counts. Unknown drawings count as seen, and so do those that only a search of the covers,
// when it is not wanted, could find covered.
Sight SightOf(World& w, const NodeData* d, bool within, const Covers& covers, bool search) {
    const NodeData* top = nullptr;
    if (HiddenWherever(w, d, within, covers, top)) return Sight::Hidden;
    if (within || !top->isCanvas) return Sight::Seen;
    std::optional<Rect> box;
    if (!SubtreeBox(w, d, box)) return Sight::Seen;
    if (!box || !box->Overlaps(kCanvasArea)) return Sight::Covered;
    if (!search || d->drawWalk != covers.walk) return Sight::Seen;  // not reached by the walk: not known
    // What lies beyond the canvas is never drawn, so only the part within it needs a cover.
    const Rect inCanvas = box->Intersect(kCanvasArea);
    const bool covered = std::any_of(covers.list.begin(), covers.list.end(), [&](const Covers::Cover& c) {
        return c.order >= d->drawTo && Within(inCanvas, c.box);
    });
    return covered ? Sight::Covered : Sight::Seen;
}
}  // namespace

namespace {
// What a subtree would draw now, set against what it drew in the frame numbered `last`.
struct Measure {
    glm::vec4 box{kNoBox};     // all that it would draw now, in output pixels
    glm::vec4 damage{kNoBox};  // where what it draws changed: where each changed picture was and is
    bool known{true};          // false: too large to measure
    bool looks{};              // a picture would look different, not only lie elsewhere
    float moved{};             // the most that a corner of any picture's box moved, in output pixels
    int nodes{};
};

// A subtree larger than this is not worth measuring: its frame is drawn whole.
constexpr int kMostMeasured = 256;

struct Measuring {
    const World& w;
    DrawContext& ctx;
    glm::mat3 cam;
    uint32_t last;
    Measure m;

    // What a node drew in the frame last drawn: nothing if that frame did not reach it.
    bool Drew(const NodeData* d) const { return d->drawnFrame == last; }
    void Gone(const NodeData* d) {
        if (Drew(d) && !Empty(d->drawnTree)) {
            m.looks = true;
            m.damage = Join(m.damage, d->drawnTree);
        }
    }

    void Visit(const NodeData* d, float alpha, const std::optional<Rect>& clip, bool canvas) {
        if (!canvas && d->isCanvas) return;
        if (!d->activeSelf || d->dead) return Gone(d);
        if (++m.nodes > kMostMeasured) {
            m.known = false;
            return;
        }
        const float a = canvas ? alpha * GroupAlpha(d) : 1;
        if (a <= 0.001f) return Gone(d);
        glm::vec4 now = kNoBox;
        uint64_t digest = DrawContext::Drawn::kEmptyDigest;
        float partsMoved = 0;
        if (d->drawer && d->drawer->IsActive() &&
            (!canvas || !clip || !d->hasRect || CanvasBox(w, d).Overlaps(*clip))) {
            ctx.matrix = canvas ? w.WorldMatrix(d) : cam * w.WorldMatrix(d);
            ctx.alpha = a;
            ctx.clip = canvas ? clip : std::nullopt;
            ctx.drawn.Reset();
            d->drawer->Draw(ctx);
            now = ctx.drawn.box;
            digest = ctx.drawn.digest;
            partsMoved = ctx.drawn.partsMoved;
        }
        const glm::vec4 was = Drew(d) ? d->drawnOwn : kNoBox;
        const uint64_t wasDigest = Drew(d) ? d->drawnDigest : DrawContext::Drawn::kEmptyDigest;
        if (digest != wasDigest || Empty(now) != Empty(was)) {
            m.looks = true;
            m.damage = Join(m.damage, Join(was, now));
        } else if (!Empty(now) && (now != was || partsMoved > 0)) {
            const glm::vec4 delta = glm::abs(now - was);
            m.moved = std::max({m.moved, delta.x, delta.y, delta.z, delta.w, partsMoved});
            m.damage = Join(m.damage, Join(was, now));
        }
        m.box = Join(m.box, now);
        if (d->children.empty()) return;
        std::optional<Rect> inner = clip;
        if (canvas && d->hasRect && HasMask(d)) {
            Rect box = CanvasBox(w, d);
            inner = clip ? clip->Intersect(box) : box;
            if (inner->w <= 0 || inner->h <= 0) {
                for (const NodeData* k : d->children) Gone(k);
                return;
            }
        }
        for (const NodeData* k : d->children) Visit(k, a, inner, canvas);
    }
};

// Measures the subtree of `d` as DrawScene would draw it now, without drawing.
Measure MeasureTree(World& w, const NodeData* d, Renderer* renderer, uint32_t last) {
    DrawContext ctx;
    ctx.renderer = renderer;
    ctx.screen = &GetScreen();
    ctx.dry = true;
    // What lies above the node: its canvas or the world, the groups' alpha and the masks' clip.
    const NodeData* top = d;
    float alpha = 1;
    std::optional<Rect> clip = kCanvasArea;
    for (const NodeData* p = d->parent; p && p != &w.SceneRoot(); p = p->parent) {
        alpha *= GroupAlpha(p);
        if (p->hasRect && HasMask(p)) clip = clip->Intersect(CanvasBox(w, p));
        top = p;
    }
    const bool canvas = top->isCanvas;
    Measuring run{w, ctx, CameraMatrix(), last, {}};
    if (canvas && (clip->w <= 0 || clip->h <= 0)) return run.m;
    run.Visit(d, alpha, clip, canvas);
    return run.m;
}
}  // namespace

namespace {
// The child of the last canvas drawn that is drawn last of all: a page over the rest.
const NodeData* DrawnLast(const World& w) {
    const std::vector<NodeData*> roots = CanvasRoots(w);
    if (roots.empty() || !roots.back()->activeSelf) return nullptr;
    const auto& kids = roots.back()->children;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if ((*it)->activeSelf && !(*it)->dead) return *it;
    return nullptr;
}

bool IsWithin(const NodeData* d, const NodeData* top) {
    for (; d; d = d->parent)
        if (d == top) return true;
    return false;
}

// Whether a node drew over the whole canvas in the frame `last`.
bool FullCanvas(const NodeData* d, uint32_t last, const Screen& screen) {
    if (!last || d->drawnFrame != last || Empty(d->drawnTree)) return false;
    const float k = screen.Scale();
    const glm::vec2 off = screen.Offset();
    const float H = static_cast<float>(screen.Pixels().y);
    const glm::vec4& b = d->drawnTree;
    return b.x <= off.x + 0.5f && b.z >= off.x + Screen::kCanvasWidth * k - 0.5f &&
           b.y <= H - off.y - Screen::kCanvasHeight * k + 0.5f && b.w >= H - off.y - 0.5f;
}

// Moves the notes of what was drawn in frame `was` to frame `now`, for all drawn before `top`,
// which that frame kept and did not draw again.
void Restamp(const NodeData* d, const NodeData* top, uint32_t was, uint32_t now) {
    if (d == top) return;
    if (d->drawnFrame == was) d->drawnFrame = now;
    for (const NodeData* k : d->children) {
        if (k == top) return;
        Restamp(k, top, was, now);
    }
}

// The rectangles to redraw for the boxes that changed, in whole output pixels with a pixel's
// margin for filtering, within `area`. Boxes that overlap or nearly touch are drawn as one, so
// that no pixel lies in two rectangles and each is worth its own pass over the scene; beyond
// kMostRects, the two whose union adds least become one. Many changes at once (more than
// kMostSorted) are drawn in one rectangle around them all, which then spares the search.
std::vector<SDL_Rect> DamagedRects(const std::vector<glm::vec4>& boxes, const glm::vec4& area) {
    constexpr float kNear = 16;  // output pixels apart, or less: one rectangle
    constexpr size_t kMostRects = 6;
    constexpr size_t kMostSorted = 32;
    std::vector<glm::vec4> all;
    if (boxes.size() > kMostSorted) {
        glm::vec4 box = kNoBox;
        for (const glm::vec4& b : boxes) box = Join(box, b);
        all.push_back(box);
    }
    std::vector<glm::vec4> rects;
    for (const glm::vec4& b : all.empty() ? boxes : all) {
        const glm::vec4 r{std::max(std::floor(b.x) - 1, std::floor(area.x)),
                          std::max(std::floor(b.y) - 1, std::floor(area.y)),
                          std::min(std::ceil(b.z) + 1, std::ceil(area.z)),
                          std::min(std::ceil(b.w) + 1, std::ceil(area.w))};
        if (r.z > r.x && r.w > r.y) rects.push_back(r);
    }
    auto near = [](const glm::vec4& a, const glm::vec4& b) {
        return a.x <= b.z + kNear && b.x <= a.z + kNear && a.y <= b.w + kNear && b.y <= a.w + kNear;
    };
    auto area2 = [](const glm::vec4& r) { return (r.z - r.x) * (r.w - r.y); };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (near(rects[i], rects[j])) {
                    rects[i] = Join(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<ptrdiff_t>(j));
                    merged = true;
                    break;
                }
        if (!merged && rects.size() > kMostRects) {
            size_t bi = 0, bj = 1;
            float least = std::numeric_limits<float>::max();
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    const float grows = area2(Join(rects[i], rects[j])) - area2(rects[i]) - area2(rects[j]);
                    if (grows < least) {
                        least = grows;
                        bi = i;
                        bj = j;
                    }
                }
            rects[bi] = Join(rects[bi], rects[bj]);
            rects.erase(rects.begin() + static_cast<ptrdiff_t>(bj));
            merged = true;
        }
    }
    std::vector<SDL_Rect> out;
    out.reserve(rects.size());
    for (const glm::vec4& r : rects)
        out.push_back({static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.z - r.x),
                       static_cast<int>(r.w - r.y)});
    return out;
}

// The picture that the bars beside the canvas continue: the last of the canvases' that hides the
// whole canvas, which is what fills it (a page's own ground over the city); null when that is a
// plain colour. Without one, the world's picture drawn first of those as tall as the canvas (a
// fight's sky); null if none.
const SpriteFrame* Backdrop(const World& w, const Covers& covers, const Screen& screen) {
    if (covers.whole) {
        auto* im = dynamic_cast<const Image*>(covers.whole->drawer);
        return im && im->Sprite() && im->Sprite()->picture ? im->Sprite().get() : nullptr;
    }
    const float tall = Screen::kCanvasHeight * screen.Scale() - 1;
    const SpriteFrame* best = nullptr;
    int order = 0;
    std::vector<const NodeData*> todo;
    for (const NodeData* d : const_cast<World&>(w).SceneRoot().children)
        if (!d->isCanvas) todo.push_back(d);
    while (!todo.empty()) {
        const NodeData* d = todo.back();
        todo.pop_back();
        if (!d->activeSelf || d->dead) continue;
        if (auto* sr = dynamic_cast<const SpriteRenderer*>(d->drawer);
            sr && sr->IsActive() && sr->Sprite() && sr->Sprite()->picture && !Empty(d->drawnOwn) &&
            d->drawnOwn.w - d->drawnOwn.y >= tall && (!best || sr->sortingOrder < order)) {
            best = sr->Sprite().get();
            order = sr->sortingOrder;
        }
        for (const NodeData* k : d->children) todo.push_back(k);
    }
    return best;
}
}  // namespace

DrawStats DrawScene(World& w, Renderer* renderer, const NodeData* from) {
    static uint32_t frames = 0;
    // Only a frame that reaches a renderer notes what it drew.
    const uint32_t frame = renderer ? ++frames : 0;
    DrawContext ctx;
    ctx.renderer = renderer;
    ctx.screen = &GetScreen();
    int calls0 = renderer ? renderer->DrawCalls() : 0;
    int dropped0 = renderer ? renderer->QuadsDropped() : 0;
    // Nothing draws into the bars beside the canvas, and what lies outside it costs nothing.
    const Rect canvasArea = kCanvasArea;
    ApplyClip(ctx, canvasArea);
    if (!from) {
        // The world through the main camera.
        std::vector<WorldItem> items;
        for (const NodeData* d : w.SceneRoot().children)
            if (!d->isCanvas) {
                ClearWorldNotes(d, frame);
                CollectScope(d, false, items);
            }
        DrawScope(w, std::move(items), ctx, CameraMatrix(), frame);
        if (frame)
            for (const NodeData* d : w.SceneRoot().children) NoteWorldTrees(d);
    }
    const bool over = from != nullptr;
    for (const NodeData* c : CanvasRoots(w)) DrawUI(w, c, ctx, 1, canvasArea, from, frame);
    // A frame drawn from a picture that its walk never reached drew nothing over what lay there:
    // what should lie above it stays beneath, or the frame shows what it covered.
    if (over && from) Log::Error("painter: a frame drawn from {} never reached it", from->name);
    if (renderer) {
        renderer->SetClip(nullptr);
        renderer->Flush();
    }
    DrawStats st;
    st.quads = ctx.quads;
    st.drawCalls = renderer ? renderer->DrawCalls() - calls0 : 0;
    st.dropped = renderer ? renderer->QuadsDropped() - dropped0 : 0;
    st.frame = frame;
    return st;
}

Painter::Painter(Engine& engine) : engine_(engine) {
    engine_.AddHook(Phase::Draw, [this](float) { DrawIfNeeded(); });
}

void Painter::SetRenderer(Renderer* r) {
    renderer_ = r;
    force_ = true;
}

void Painter::RequestShot(std::string path) {
    shots_.push_back(std::move(path));
    force_ = true;
}

void Painter::OverlayText(std::string text, int x, int y, int size, glm::vec4 color) {
    overlay_.push_back({std::move(text), x, y, size, color});
}

bool Painter::DrawOver(const NodeData* top, const std::vector<World::Touch>& touched,
                       const std::vector<uint8_t>& sights) {
    World& world = engine_.GetWorld();
    // Every change lies within the page drawn last, or is its coming, or is a picture beneath it
    // that moved by less than a pixel and waits.
    const float pixel = GetScreen().PixelsPerWindowPixel();
    std::vector<Waiting> waiting;
    bool any = false;
    for (size_t i = 0; i < touched.size(); ++i) {
        const World::Touch& t = touched[i];
        const NodeData* d = world.Resolve(t.slot, t.id);
        const auto sight = static_cast<Sight>(sights[i]);
        if (!d || sight == Sight::Hidden) continue;
        if (IsWithin(d, top)) {
            if (!t.within) {
                const Measure m = MeasureTree(world, d, renderer_, lastFrame_);
                if (m.known && !m.looks && m.moved > 0 && m.moved < pixel * 0.999f) {
                    waiting.push_back({d->slot, d->id});
                    continue;
                }
            }
            any = true;
            continue;
        }
        // What is covered may lie beneath the page, and show when the page fades.
        if (sight == Sight::Covered) return false;
        if (d == top->parent && t.within && !t.own && !t.children && !t.reordered && t.childId == top->id &&
            Empty(t.left)) {
            any = true;
            continue;
        }
        if (t.within) return false;
        const Measure m = MeasureTree(world, d, renderer_, lastFrame_);
        if (!m.known || m.looks || m.moved <= 0 || m.moved >= pixel * 0.999f) return false;
        waiting.push_back({d->slot, d->id});
    }
    // What waited beneath the page and stopped is drawn where it came to rest.
    for (const Waiting& w : waiting_) {
        const NodeData* d = world.Resolve(w.slot, w.id);
        const bool marked =
            std::any_of(touched.begin(), touched.end(), [&](const World::Touch& t) { return t.id == w.id; });
        if (d && !marked && !IsWithin(d, top) && !FullCanvas(top, lastFrame_, GetScreen())) return false;
    }
    if (!any) return false;
    // The copy kept of all beneath the page serves while nothing beneath has been drawn since;
    // a page that drew nothing in the last frame has all beneath it there.
    if (keptFor_ == top->id && keptFrame_ == lastFrame_) {
        if (!renderer_->BeginKept()) return false;
    } else if (top->drawnFrame != lastFrame_ && renderer_->Keep()) {
        renderer_->BeginOver();
    } else {
        return false;
    }
    // What lies above the page keeps its notes of all it holds.
    struct Above {
        const NodeData* node;
        glm::vec4 own, tree;
        uint64_t digest;
    };
    std::vector<Above> above;
    for (const NodeData* p = top->parent; p && p != &world.SceneRoot(); p = p->parent)
        above.push_back({p, p->drawnOwn, p->drawnTree, p->drawnDigest});
    const uint32_t was = lastFrame_;
    stats_ = DrawScene(world, renderer_, top);
    stats_.part = true;
    lastFrame_ = stats_.frame;
    world.SetDrawnFrame(lastFrame_);
    for (const Above& a : above) {
        a.node->drawnOwn = a.own;
        a.node->drawnDigest = a.digest;
        a.node->drawnTree = Join(a.tree, a.node->drawnTree);
    }
    for (const NodeData* d : world.SceneRoot().children) Restamp(d, top, was, lastFrame_);
    keptFor_ = top->id;
    keptFrame_ = lastFrame_;
    lastChangedAll_ = false;
    waiting_ = std::move(waiting);
    FinishFrame();
    return true;
}

void Painter::FinishFrame() {
    renderer_->Flush();
    for (const std::string& path : shots_) renderer_->SavePng(path);
    shots_.clear();
    renderer_->Present();
    ++drawn_;
}

std::vector<Node> Painter::SeenChanges() const {
    std::vector<Node> out;
    const World& world = engine_.GetWorld();
    for (const Waiting& s : seen_)
        if (const NodeData* d = world.Resolve(s.slot, s.id)) out.push_back(world.Handle(d));
    return out;
}

bool Painter::DrawIfNeeded() {
    auto overlay = std::move(overlay_);
    overlay_.clear();
    auto touched = engine_.GetWorld().TakeTouched();
    seen_.clear();
    if (!renderer_) return false;
    Screen& screen = engine_.Service<Screen>();
    bool resized = renderer_->SyncSize(screen);
    if (resized) renderer_->Atlas().Clear();  // glyphs are rasterised for the old size
    World& world = engine_.GetWorld();
    const uint64_t v = world.WholeVersion();
    const bool changed = force_ || resized || v != lastVersion_ || overlay != lastOverlay_;
    if (!changed && touched.empty() && waiting_.empty()) return false;
    // Beneath a page drawn last over the whole canvas, what lies there stands as it was drawn
    // until the page changes or goes: a change beneath it alone draws no frame.
    const NodeData* top = DrawnLast(world);
    const bool overAll = !changed && top && FullCanvas(top, lastFrame_, screen);
    auto beneath = [&](const NodeData* d) {
        // A change among what holds the page may bring something over it.
        return overAll && !IsWithin(d, top) && !IsWithin(top, d);
    };
    // A still page over a scene that moves (clouds drifting beneath it) costs no search.
    if (overAll &&
        std::all_of(touched.begin(), touched.end(),
                    [&](const World::Touch& t) {
                        const NodeData* d = world.Resolve(t.slot, t.id);
                        return !d || beneath(d);
                    }) &&
        std::all_of(waiting_.begin(), waiting_.end(), [&](const Waiting& w) {
            const NodeData* d = world.Resolve(w.slot, w.id);
            return !d || beneath(d);
        })) {
        waiting_.clear();
        return false;
    }
    // A change confined to nodes that cannot be seen draws nothing: hidden wherever they lie, or
    // covered where they lie now and in the frame last drawn (they may have moved). A frame drawn
    // for a change of everything does not search the covers for what it notes, so what only they
    // cover may draw once more.
    const Covers covers = FindCovers(world);
    struct Change {
        const NodeData* node;
        bool within;
        bool stopped;  // waited for a pixel's movement and was not marked again
        glm::vec4 left{kNoBox};
        bool reordered{};
    };
    std::vector<Change> changes;
    std::vector<uint64_t> covered;
    std::vector<uint8_t> sights;
    sights.reserve(touched.size());
    for (const World::Touch& t : touched) {
        // A node gone since was taken from its parent, which that marked.
        NodeData* d = world.Resolve(t.slot, t.id);
        const Sight sight = d && !beneath(d) ? SightOf(world, d, t.within, covers, !changed) : Sight::Hidden;
        sights.push_back(static_cast<uint8_t>(sight));
        if (sight == Sight::Seen) seen_.push_back({t.slot, t.id});
        if (sight == Sight::Covered) covered.push_back(t.id);
        auto wasCovered = std::find(covered_.begin(), covered_.end(), t.id) != covered_.end();
        // Covered now but not before: where it was must be drawn again.
        if (sight == Sight::Seen || (sight == Sight::Covered && !wasCovered))
            changes.push_back({d, t.within, false, t.left, t.reordered});
    }
    // A page drawn last that holds a picture over the whole canvas is drawn from that picture.
    if (!changed && overlay.empty() && top && !(covers.whole && IsWithin(covers.whole, top)) &&
        renderer_->Retains() && lastFrame_ && DrawOver(top, touched, sights)) {
        covered_ = std::move(covered);
        return true;
    }
    // What waited for a pixel's movement and was not marked again has stopped: it is drawn where
    // it came to rest. What was marked again is judged again, by all it moved.
    for (const Waiting& was : waiting_) {
        NodeData* d = world.Resolve(was.slot, was.id);
        const bool marked = std::any_of(touched.begin(), touched.end(),
                                        [&](const World::Touch& t) { return t.id == was.id; });
        if (d && !marked && !beneath(d)) changes.push_back({d, false, true, kNoBox, false});
    }
    waiting_.clear();
    bool whole = changed || !renderer_->Retains() || lastFrame_ == 0;
    bool draw = changed;
    std::vector<glm::vec4> damage;  // one box for each change that draws anything
    std::vector<Waiting> waiting;
    if (!changed) {
        const float pixel = screen.PixelsPerWindowPixel();
        for (const Change& c : changes) {
            const Measure m = MeasureTree(world, c.node, renderer_, lastFrame_);
            if (!m.known) {
                whole = draw = true;
                break;
            }
            glm::vec4 box = Join(m.damage, c.left);
            // Children that changed their order may each look the same, and a change that neither
            // moved nor changed a picture changed what is not measured (the order of drawing): all
            // of the node is drawn.
            if (c.reordered || (!m.looks && m.moved == 0 && Empty(c.left)))
                box = Join(Join(box, m.box), c.node->drawnFrame == lastFrame_ ? c.node->drawnTree : kNoBox);
            if (!Empty(box)) damage.push_back(box);
            if (!c.within && !c.stopped && !m.looks && m.moved > 0 && m.moved < pixel * 0.999f)
                waiting.push_back({c.node->slot, c.node->id});
            else
                draw = true;
        }
        if (!draw) {
            waiting_ = std::move(waiting);
            return false;
        }
        if (!whole && damage.empty()) {
            // Nothing that changed draws anything, where it was or where it is.
            covered_ = std::move(covered);
            return false;
        }
    }
    covered_ = std::move(covered);
    force_ = false;
    lastVersion_ = v;
    lastOverlay_ = overlay;
    auto u8 = [](float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.f, 1.f) * 255)); };
    const SDL_Color canvasColor{u8(background.r), u8(background.g), u8(background.b), 255};
    // The parts to redraw; when they are most of the canvas, the whole frame.
    std::vector<SDL_Rect> part;
    if (!whole) {
        const float k = screen.Scale();
        const glm::vec2 off = screen.Offset();
        const float H = static_cast<float>(screen.Pixels().y);
        const glm::vec4 area{off.x, H - off.y - Screen::kCanvasHeight * k, off.x + Screen::kCanvasWidth * k,
                             H - off.y};
        part = DamagedRects(damage, area);
        constexpr double kMostPart = 0.5;
        double sum = 0;
        for (const SDL_Rect& r : part) sum += static_cast<double>(r.w) * r.h;
        if (sum > kMostPart * (area.z - area.x) * (area.w - area.y)) part.clear();
    }
    if (!part.empty())
        renderer_->BeginPart(canvasColor, part);
    else {
        // The bars beside the canvas continue the scene's backdrop.
        const SpriteFrame* back = Backdrop(world, covers, screen);
        renderer_->SetBackdrop(back ? back->picture->Get(renderer_->Sdl(), Look::Normal) : nullptr,
                               back ? SDL_Rect{back->x, back->y, back->w, back->h} : SDL_Rect{});
        // A frame that changes everything after one that did is not kept: such runs (a fight)
        // need nothing of the frame before, and the copy would cost every one of them.
        renderer_->Begin(SDL_Color{u8(bars.r), u8(bars.g), u8(bars.b), 255}, canvasColor, screen,
                         !(changed && lastChangedAll_));
    }
    stats_ = DrawScene(world, renderer_, covers.whole);
    stats_.part = !part.empty();
    stats_.parts = static_cast<int>(part.size());
    lastChangedAll_ = changed;
    lastFrame_ = stats_.frame;
    world.SetDrawnFrame(lastFrame_);
    if (!overlay.empty()) {
        auto face = FontFace::Default();
        for (const Overlay& o : overlay) {
            if (!face) break;
            float pen = static_cast<float>(o.x);
            for (char32_t cp : Utf8To32(o.text)) {
                const GlyphAtlas::Glyph* g = renderer_->Atlas().Get(*face, cp, o.size, 0);
                float adv = face->Advance(cp, o.size);
                if (g) {
                    SDL_FPoint pos[4] = {{pen, static_cast<float>(o.y + g->h)},
                                         {pen, static_cast<float>(o.y)},
                                         {pen + static_cast<float>(g->w), static_cast<float>(o.y)},
                                         {pen + static_cast<float>(g->w), static_cast<float>(o.y + g->h)}};
                    const float P = 1024;
                    float u0 = static_cast<float>(g->x) / P, v0 = static_cast<float>(g->y) / P;
                    float u1 = static_cast<float>(g->x + g->w) / P, v1 = static_cast<float>(g->y + g->h) / P;
                    SDL_FPoint uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
                    renderer_->Quad(g->texture, pos, uv,
                                    SDL_Color{u8(o.color.r), u8(o.color.g), u8(o.color.b), u8(o.color.a)});
                }
                pen += adv;
            }
        }
    }
    FinishFrame();
    return true;
}

}  // namespace engine
