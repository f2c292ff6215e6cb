#include "engine/render/Renderer.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Without a Wayland session, probing for one only prints noise; X11 (or a driver asked
    // for by name) is what is left.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}
}  // namespace

namespace {
std::vector<Renderer*>& LiveRenderers() {
    static std::vector<Renderer*> all;
    return all;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Whether the box from (x0, y0) to (x1, y1) reaches into the rectangle, its edges included.
bool Reaches(float x0, float y0, float x1, float y1, const SDL_Rect& c) {
    return !(x1 < static_cast<float>(c.x) || y1 < static_cast<float>(c.y) ||
             x0 > static_cast<float>(c.x + c.w) || y0 > static_cast<float>(c.y + c.h));
}
}  // namespace

void Renderer::ForgetTexture(SDL_Texture* texture) {
    if (!texture) return;
    for (Renderer* r : LiveRenderers()) r->Forget(texture);
}

void Renderer::Forget(SDL_Texture* texture) {
    if (texture == backdropFrom_) SetBackdrop(nullptr, {});
    for (auto it = scaled_.begin(); it != scaled_.end();)
        if (std::get<0>(it->first) == texture) {
            SDL_DestroyTexture(it->second.texture);
            scaledBytes_ -= it->second.bytes;
            it = scaled_.erase(it);
        } else {
            ++it;
        }
}

SDL_Texture* Renderer::ScaledCopy(SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
    const ScaledKey key{texture, src.x, src.y, src.w, src.h, w, h};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.used = ++uses_;
        return it->second.texture;
    }
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (bytes > kMostScaledBytes / 2) return nullptr;
    while (scaledBytes_ + bytes > kMostScaledBytes && !scaled_.empty()) {
        auto oldest = std::min_element(scaled_.begin(), scaled_.end(), [](const auto& a, const auto& b) {
            return a.second.used < b.second.used;
        });
        SDL_DestroyTexture(oldest->second.texture);
        scaledBytes_ -= oldest->second.bytes;
        scaled_.erase(oldest);
    }
    SDL_Texture* out = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!out) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(texture, &scale);
    // SDL stretches straight from one picture into another only when both have the same pixel
    // format; from any other it converts the piece, stretches it into a picture of its own and
    // copies that over, two passes over the drawn size where one does. The piece is therefore
    // brought into the copy's format first, at its own size, which gives the same pixels.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    SDL_Texture* piece = texture;
    SDL_Rect from = src;
    bool ok = true;
    if (format != SDL_PIXELFORMAT_ARGB8888) {
        piece =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const SDL_Rect own{0, 0, src.w, src.h};
        ok = piece && SDL_SetRenderTarget(renderer_, piece) == 0 &&
             SDL_RenderCopy(renderer_, texture, &src, &own) == 0;
        from = own;
        if (piece) SDL_SetTextureScaleMode(piece, scale);
    }
    if (ok) {
        SDL_SetTextureBlendMode(piece, SDL_BLENDMODE_NONE);
        ok = SDL_SetRenderTarget(renderer_, out) == 0;
    }
    if (ok) {
        const SDL_Rect all{0, 0, w, h};
        ok = SDL_RenderCopy(renderer_, piece, &from, &all) == 0;
    }
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetRenderTarget(renderer_, target);
    if (piece && piece != texture) SDL_DestroyTexture(piece);
    SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
    if (!ok) {
        SDL_DestroyTexture(out);
        return nullptr;
    }
    SDL_SetTextureBlendMode(out, mode);
    scaled_[key] = {out, bytes, ++uses_};
    scaledBytes_ += bytes;
    return out;
}

Renderer::~Renderer() {
    std::erase(LiveRenderers(), this);
    for (auto& [key, copy] : scaled_) SDL_DestroyTexture(copy.texture);
    atlas_.reset();
    if (white_) SDL_DestroyTexture(white_);
    if (frame_) SDL_DestroyTexture(frame_);
    if (kept_) SDL_DestroyTexture(kept_);
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    if (keptSurface_) SDL_FreeSurface(keptSurface_);
    scaled_.clear();
    Texture::ForgetRenderer(renderer_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (target_) SDL_FreeSurface(target_);
}

std::unique_ptr<Renderer> Renderer::OpenWindow(const std::string& title, int w, int h, bool hidden) {
    if (!InitVideo()) {
        std::fprintf(stderr, "velkor: no display to open a window on (%s)\n", SDL_GetError());
        return nullptr;
    }
    // SDL falls back on drawing into memory when it finds no display; a window is only
    // wanted there when that driver was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the variable SDL_VIDEODRIVER too
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
        std::fprintf(stderr, "velkor: no display to open a window on\n");
        return nullptr;
    }
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* win =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {
        std::fprintf(stderr, "velkor: no display to open a window on (%s)\n", SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(win, 320, 180);
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        std::fprintf(stderr, "velkor: cannot draw in the window (%s)\n", SDL_GetError());
        SDL_DestroyWindow(win);
        return nullptr;
    }
    std::unique_ptr<Renderer> out(new Renderer());
    LiveRenderers().push_back(out.get());
    out->window_ = win;
    out->renderer_ = r;
    SDL_RendererInfo info;
    out->software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    out->atlas_ = std::make_unique<GlyphAtlas>(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return out;
}

std::unique_ptr<Renderer> Renderer::Offscreen(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    std::unique_ptr<Renderer> out(new Renderer());
    LiveRenderers().push_back(out.get());
    out->target_ = s;
    out->renderer_ = r;
    out->software_ = true;
    out->atlas_ = std::make_unique<GlyphAtlas>(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return out;
}

glm::ivec2 Renderer::OutputSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

bool Renderer::SyncSize(Screen& screen) {
    glm::ivec2 px = OutputSize();
    glm::ivec2 win = px;
    if (window_) SDL_GetWindowSize(window_, &win.x, &win.y);
    bool changed = px != size_;
    size_ = px;
    if (changed || screen.Pixels() != px) screen.SetSize(px, win);
    return changed;
}

void Renderer::Target() {
    if (!window_) return;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return;
    int w = 0, h = 0;
    if (frame_) SDL_QueryTexture(frame_, nullptr, nullptr, &w, &h);
    if (!frame_ || w != size_.x || h != size_.y) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = size_.x > 0 && size_.y > 0 ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                                SDL_TEXTUREACCESS_TARGET, size_.x, size_.y)
                                            : nullptr;
        if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    }
    if (frame_ && SDL_SetRenderTarget(renderer_, frame_) != 0) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    kept_frame_ = frame_ != nullptr;
}

bool Renderer::Keep() {
    if (target_) {
        SDL_RenderFlush(renderer_);
        if (keptSurface_ && (keptSurface_->w != target_->w || keptSurface_->h != target_->h)) {
            SDL_FreeSurface(keptSurface_);
            keptSurface_ = nullptr;
        }
        if (!keptSurface_)
            keptSurface_ =
                SDL_CreateRGBSurfaceWithFormat(0, target_->w, target_->h, 32, target_->format->format);
        if (!keptSurface_) return false;
        SDL_SetSurfaceBlendMode(keptSurface_, SDL_BLENDMODE_NONE);
        SDL_SetSurfaceBlendMode(target_, SDL_BLENDMODE_NONE);
        const bool ok = SDL_BlitSurface(target_, nullptr, keptSurface_, nullptr) == 0;
        SDL_SetSurfaceBlendMode(target_, SDL_BLENDMODE_BLEND);
        return ok;
    }
    if (!frame_ || !kept_frame_) return false;
    int w = 0, h = 0;
    if (kept_) SDL_QueryTexture(kept_, nullptr, nullptr, &w, &h);
    if (kept_ && (w != size_.x || h != size_.y)) {
        SDL_DestroyTexture(kept_);
        kept_ = nullptr;
    }
    if (!kept_) {
        kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size_.x,
                                  size_.y);
        if (!kept_) return false;
        SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    bool ok = SDL_SetRenderTarget(renderer_, kept_) == 0 &&
              SDL_RenderCopy(renderer_, frame_, nullptr, nullptr) == 0;
    SDL_SetRenderTarget(renderer_, frame_);
    return ok;
}

void Renderer::ResetDamage() {
    damage_.clear();
    cuts_.clear();
    clip_.reset();
}

void Renderer::BeginOver() {
    ResetCounters();
    Target();
    ResetDamage();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool Renderer::BeginKept() {
    if (target_ ? !keptSurface_ : !kept_) return false;
    BeginOver();
    if (target_) {
        SDL_RenderFlush(renderer_);
        // SDL's software renderer leaves the clip of the last draw on the surface, and a blit keeps
        // to it: the copy would come back only within that clip. The renderer sets the clip anew
        // before its next draw.
        SDL_SetClipRect(target_, nullptr);
        return SDL_BlitSurface(keptSurface_, nullptr, target_, nullptr) == 0;
    }
    return SDL_RenderCopy(renderer_, kept_, nullptr, nullptr) == 0;
}

void Renderer::BeginPart(SDL_Color canvas, const std::vector<SDL_Rect>& damage) {
    ResetCounters();
    Target();
    ResetDamage();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Texture* backdrop = inner_ ? Backdrop(*inner_) : nullptr;
    for (const SDL_Rect& d : damage)
        if (d.w > 0 && d.h > 0) {
            damage_.push_back(d);
            // Pixels that the canvas edge cuts get what Begin gave them, the bars' picture or
            // colour, and the canvas colour only the canvas.
            SDL_Rect in = d;
            const bool onCanvas = !inner_ || SDL_IntersectRect(&d, &*inner_, &in);
            if (!onCanvas || !SameRect(in, d)) {
                if (backdrop) {
                    SDL_RenderCopy(renderer_, backdrop, &d, &d);
                } else {
                    SDL_SetRenderDrawColor(renderer_, bars_.r, bars_.g, bars_.b, 255);
                    SDL_RenderFillRect(renderer_, &d);
                }
            }
            SDL_SetRenderDrawColor(renderer_, canvas.r, canvas.g, canvas.b, 255);
            if (onCanvas) SDL_RenderFillRect(renderer_, &in);
        }
    if (damage_.empty()) damage_.push_back({0, 0, 0, 0});  // nothing at all is drawn
    SetClip(nullptr);
}

void Renderer::Begin(SDL_Color bars, SDL_Color canvas, const Screen& screen, bool keep) {
    ResetCounters();
    if (keep) {
        Target();
    } else if (window_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        kept_frame_ = false;
    }
    ResetDamage();
    SDL_RenderSetClipRect(renderer_, nullptr);
    bars_ = bars;
    inner_.reset();
    const glm::vec2 off = screen.Offset();
    const float s = screen.Scale();
    const glm::ivec2 px = screen.Pixels();
    if (Screen::kCanvasWidth * s > static_cast<float>(px.x) - 0.5f &&
        Screen::kCanvasHeight * s > static_cast<float>(px.y) - 0.5f) {
        // The canvas fills the output: one clear is all.
        SDL_SetRenderDrawColor(renderer_, canvas.r, canvas.g, canvas.b, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(renderer_);
    SDL_FRect area{off.x, static_cast<float>(px.y) - off.y - Screen::kCanvasHeight * s,
                   Screen::kCanvasWidth * s, Screen::kCanvasHeight * s};
    // A pixel that the canvas edge cuts belongs to the bar: the scene covers only the pixels
    // whose centres lie on the canvas, so a canvas fill there would show as a line of its colour.
    const int x0 = static_cast<int>(std::ceil(area.x)), x1 = static_cast<int>(std::floor(area.x + area.w));
    const int y0 = static_cast<int>(std::ceil(area.y)), y1 = static_cast<int>(std::floor(area.y + area.h));
    if (SDL_Texture* backdrop = Backdrop({x0, y0, x1 - x0, y1 - y0})) {
        // Only the bars: the canvas is filled over its own area below.
        const SDL_Rect bands[] = {
            {0, 0, x0, px.y}, {x1, 0, px.x - x1, px.y}, {0, 0, px.x, y0}, {0, y1, px.x, px.y - y1}};
        for (const SDL_Rect& band : bands)
            if (band.w > 0 && band.h > 0) SDL_RenderCopy(renderer_, backdrop, &band, &band);
    }
    SDL_SetRenderDrawColor(renderer_, canvas.r, canvas.g, canvas.b, 255);
    inner_ = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRect(renderer_, &*inner_);
}

void Renderer::SetBackdrop(SDL_Texture* texture, const SDL_Rect& src) {
    if (texture == backdropFrom_ && (!texture || SameRect(src, backdropSrc_))) return;
    backdropFrom_ = texture;
    backdropSrc_ = src;
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
}

bool Renderer::FrameCanvas(const SDL_Rect& canvas) {
    const float X = static_cast<float>(size_.x), Y = static_cast<float>(size_.y);
    const float x0 = static_cast<float>(canvas.x), y0 = static_cast<float>(canvas.y);
    const float x1 = x0 + static_cast<float>(canvas.w), y1 = y0 + static_cast<float>(canvas.h);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    // A quad from a, b (along the canvas edge) out to c, d, in `tint` at alpha `nearA` on the
    // canvas side and `farA` on the other.
    auto band = [&](SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, Uint8 nearA, Uint8 farA,
                    SDL_Color tint = {0, 0, 0, 0}) {
        const int base = static_cast<int>(v.size());
        const SDL_Color n{tint.r, tint.g, tint.b, nearA}, f{tint.r, tint.g, tint.b, farA};
        v.push_back({a, n, {0, 0}});
        v.push_back({b, n, {0, 0}});
        v.push_back({c, f, {0, 0}});
        v.push_back({d, f, {0, 0}});
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    };
    // Each bar falls away into shade towards the window's edge, as a scene lit from its middle.
    constexpr Uint8 kEdgeShade = 120;
    if (x0 > 0) {
        band({x0, 0}, {x0, Y}, {0, Y}, {0, 0}, 0, kEdgeShade);
        band({x1, 0}, {x1, Y}, {X, Y}, {X, 0}, 0, kEdgeShade);
    }
    if (y0 > 0) {
        band({0, y0}, {X, y0}, {X, 0}, {0, 0}, 0, kEdgeShade);
        band({0, y1}, {X, y1}, {X, Y}, {0, Y}, 0, kEdgeShade);
    }
    // The canvas stands a little off the bars: a short shadow falls from its edge.
    const float shadow = std::max(3.f, std::round(static_cast<float>(canvas.h) / 60));
    constexpr Uint8 kShadow = 150;
    auto outline = [&](float w, Uint8 nearA, Uint8 farA, SDL_Color tint, float from) {
        const float l = x0 - from, r = x1 + from, t = y0 - from, b = y1 + from;
        if (x0 > 0) {
            band({l, t}, {l, b}, {l - w, b + w}, {l - w, t - w}, nearA, farA, tint);
            band({r, t}, {r, b}, {r + w, b + w}, {r + w, t - w}, nearA, farA, tint);
        }
        if (y0 > 0) {
            band({l, t}, {r, t}, {r + w, t - w}, {l - w, t - w}, nearA, farA, tint);
            band({l, b}, {r, b}, {r + w, b + w}, {l - w, b + w}, nearA, farA, tint);
        }
    };
    // A hairline of bronze along the edge, then the shadow beyond it.
    constexpr SDL_Color kBronze{0x9a, 0x74, 0x42, 0};
    outline(1, 200, 200, kBronze, 0);
    outline(shadow, kShadow, 0, {0, 0, 0, 0}, 1);
    if (v.empty()) return true;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                              static_cast<int>(idx.size())) == 0;
}

SDL_Texture* Renderer::Backdrop(const SDL_Rect& canvas) {
    if (!backdropFrom_ || size_.x <= 0 || size_.y <= 0) return nullptr;
    if (backdrop_ && backdropSize_ == size_ && SameRect(canvas, backdropCanvas_)) return backdrop_;
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
    // The picture brought down to a few of its colours and spread smoothly back over the output
    // reads as a soft wash of it; darkened, it stays behind the canvas. The averaging, darkening
    // and easing are done here: SDL's software renderer neither averages when it shrinks nor
    // filters a tinted copy, and a plain stretch of a few cells shows creases at their centres.
    constexpr int kGrabW = 192, kGrabH = 112, kWashW = 24, kWashH = 14;
    constexpr int kDark = 110;
    SDL_Texture* grab =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kGrabW, kGrabH);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    std::vector<uint32_t> grabbed(static_cast<size_t>(kGrabW) * kGrabH);
    bool ok = grab != nullptr;
    if (ok) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        SDL_GetTextureBlendMode(backdropFrom_, &mode);
        SDL_GetTextureScaleMode(backdropFrom_, &scale);
        // Over black, so that what the picture leaves clear comes out dark too.
        SDL_SetTextureBlendMode(backdropFrom_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(backdropFrom_, SDL_ScaleModeLinear);
        ok = SDL_SetRenderTarget(renderer_, grab) == 0 &&
             SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && SDL_RenderClear(renderer_) == 0 &&
             SDL_RenderCopy(renderer_, backdropFrom_, &backdropSrc_, nullptr) == 0 &&
             SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, grabbed.data(), kGrabW * 4) ==
                 0;
        SDL_SetTextureBlendMode(backdropFrom_, mode);
        SDL_SetTextureScaleMode(backdropFrom_, scale);
        SDL_SetRenderTarget(renderer_, target);
    }
    if (grab) SDL_DestroyTexture(grab);
    // Each wash cell the mean of its block of the grab, darkened; channels as floats.
    std::vector<float> wash(static_cast<size_t>(kWashW) * kWashH * 3);
    constexpr int kBlockW = kGrabW / kWashW, kBlockH = kGrabH / kWashH;
    for (int cy = 0; ok && cy < kWashH; ++cy)
        for (int cx = 0; cx < kWashW; ++cx) {
            float sum[3] = {0, 0, 0};
            for (int y = cy * kBlockH; y < (cy + 1) * kBlockH; ++y)
                for (int x = cx * kBlockW; x < (cx + 1) * kBlockW; ++x) {
                    const uint32_t p = grabbed[static_cast<size_t>(y) * kGrabW + static_cast<size_t>(x)];
                    sum[0] += static_cast<float>((p >> 16) & 0xff);
                    sum[1] += static_cast<float>((p >> 8) & 0xff);
                    sum[2] += static_cast<float>(p & 0xff);
                }
            for (int i = 0; i < 3; ++i)
                wash[(static_cast<size_t>(cy) * kWashW + static_cast<size_t>(cx)) * 3 +
                     static_cast<size_t>(i)] = sum[i] * kDark / (255.f * kBlockW * kBlockH);
        }
    // Spread eight times finer, eased between cell centres so that no crease shows where one
    // cell's slope meets the next; the renderer's filtering stretches that smoothly (it is not
    // tinted) over the output.
    constexpr int spreadW = kWashW * 8, spreadH = kWashH * 8;
    SDL_Surface* spread =
        ok ? SDL_CreateRGBSurfaceWithFormat(0, spreadW, spreadH, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    ok = spread != nullptr;
    if (ok) {
        const auto ease = [](float t) { return t * t * (3 - 2 * t); };
        // For each column (and row) the two cells it lies between and the eased weight of the second.
        const auto cells = [&](int n, int cellsN) {
            std::vector<std::pair<int, float>> out(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                const float at =
                    (static_cast<float>(i) + 0.5f) * static_cast<float>(cellsN) / static_cast<float>(n) -
                    0.5f;
                const float c = std::clamp(at, 0.f, static_cast<float>(cellsN - 1));
                const int c0 = std::min(static_cast<int>(c), cellsN - 2);
                out[static_cast<size_t>(i)] = {c0, ease(c - static_cast<float>(c0))};
            }
            return out;
        };
        const auto cols = cells(spreadW, kWashW), rows = cells(spreadH, kWashH);
        for (int y = 0; y < spreadH; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(spread->pixels) +
                                                    static_cast<ptrdiff_t>(y) * spread->pitch);
            const auto [r0, fy] = rows[static_cast<size_t>(y)];
            for (int x = 0; x < spreadW; ++x) {
                const auto [c0, fx] = cols[static_cast<size_t>(x)];
                uint32_t pixel = 0xff000000u;
                for (int i = 0; i < 3; ++i) {
                    const auto cell = [&](int cx, int cy) {
                        return wash[(static_cast<size_t>(cy) * kWashW + static_cast<size_t>(cx)) * 3 +
                                    static_cast<size_t>(i)];
                    };
                    const float top = cell(c0, r0) + (cell(c0 + 1, r0) - cell(c0, r0)) * fx;
                    const float bottom = cell(c0, r0 + 1) + (cell(c0 + 1, r0 + 1) - cell(c0, r0 + 1)) * fx;
                    const auto v =
                        static_cast<uint32_t>(std::lround(std::clamp(top + (bottom - top) * fy, 0.f, 255.f)));
                    pixel |= v << (16 - 8 * i);
                }
                row[x] = pixel;
            }
        }
    }
    SDL_Texture* smooth = ok ? SDL_CreateTextureFromSurface(renderer_, spread) : nullptr;
    if (spread) SDL_FreeSurface(spread);
    SDL_Texture* out = smooth ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                  SDL_TEXTUREACCESS_TARGET, size_.x, size_.y)
                              : nullptr;
    ok = out != nullptr;
    if (ok) {
        SDL_SetTextureBlendMode(smooth, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(smooth, SDL_ScaleModeLinear);
        ok = SDL_SetRenderTarget(renderer_, out) == 0 &&
             SDL_RenderCopy(renderer_, smooth, nullptr, nullptr) == 0 && FrameCanvas(canvas);
        SDL_SetRenderTarget(renderer_, target);
    }
    SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
    if (smooth) SDL_DestroyTexture(smooth);
    if (!ok) {
        if (out) SDL_DestroyTexture(out);
        backdropFrom_ = nullptr;  // plain bars, rather than trying again each frame
        return nullptr;
    }
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_NONE);
    backdrop_ = out;
    backdropSize_ = size_;
    backdropCanvas_ = canvas;
    return backdrop_;
}

void Renderer::Present() {
    Flush();
    ResetDamage();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!window_) return;
    if (frame_ && kept_frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    if (frame_ && kept_frame_) SDL_SetRenderTarget(renderer_, frame_);
}

SDL_Texture* Renderer::White() {
    if (!white_) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xffffffffu);
        white_ = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    return white_;
}

template <class Draw>
void Renderer::EachClip(float x0, float y0, float x1, float y1, Draw&& draw) {
    if (cuts_.empty()) {
        draw(clip_);
        return;
    }
    for (const SDL_Rect& cut : cuts_)
        if (Reaches(x0, y0, x1, y1, cut)) {
            SDL_RenderSetClipRect(renderer_, &cut);
            draw(std::optional<SDL_Rect>(cut));
        }
}

void Renderer::Record(const DrawBatch& sent, const std::optional<SDL_Rect>& clip) {
    ++drawCalls_;
    if (!recording) return;
    recording->push_back(sent);
    recording->back().clip = clip;
}

void Renderer::Quad(SDL_Texture* texture, const SDL_FPoint pos[4], const SDL_FPoint uv[4], SDL_Color color) {
    if (color.a == 0) return;
    float x0 = std::min({pos[0].x, pos[1].x, pos[2].x, pos[3].x});
    float x1 = std::max({pos[0].x, pos[1].x, pos[2].x, pos[3].x});
    float y0 = std::min({pos[0].y, pos[1].y, pos[2].y, pos[3].y});
    float y1 = std::max({pos[0].y, pos[1].y, pos[2].y, pos[3].y});
    float cx0 = 0, cy0 = 0, cx1 = static_cast<float>(size_.x), cy1 = static_cast<float>(size_.y);
    if (clip_) {
        cx0 = static_cast<float>(clip_->x);
        cy0 = static_cast<float>(clip_->y);
        cx1 = cx0 + static_cast<float>(clip_->w);
        cy1 = cy0 + static_cast<float>(clip_->h);
    }
    auto reaches = [&](const SDL_Rect& c) { return Reaches(x0, y0, x1, y1, c); };
    if (x1 < cx0 || y1 < cy0 || x0 > cx1 || y0 > cy1 || x1 <= x0 || y1 <= y0 || cx1 <= cx0 || cy1 <= cy0 ||
        (!cuts_.empty() && std::none_of(cuts_.begin(), cuts_.end(), reaches))) {
        ++dropped_;
        return;
    }
    // Corners a rounding error apart count as one line: a node turned by a right angle reaches
    // here with a sine or cosine a hair from zero.
    auto same = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    const bool level = same(pos[0].x, pos[1].x) && same(pos[2].x, pos[3].x) && same(pos[1].y, pos[2].y) &&
                       same(pos[0].y, pos[3].y);
    // Turned by a right angle: the picture's rows run down the screen and its columns across.
    const bool upright = same(pos[0].y, pos[1].y) && same(pos[2].y, pos[3].y) && same(pos[1].x, pos[2].x) &&
                         same(pos[0].x, pos[3].x);
    if (software_ && (level || upright) && uv[0].x == uv[1].x && uv[1].y == uv[2].y) {
        // A plain rectangle goes as a copy: SDL's software geometry can crash on large ones, and
        // draws a turned one unturned.
        Flush();
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        float ux0 = std::clamp(std::min(uv[0].x, uv[2].x), 0.f, 1.f),
              ux1 = std::clamp(std::max(uv[0].x, uv[2].x), 0.f, 1.f);
        float vy0 = std::clamp(std::min(uv[1].y, uv[0].y), 0.f, 1.f),
              vy1 = std::clamp(std::max(uv[1].y, uv[0].y), 0.f, 1.f);
        SDL_Rect src{static_cast<int>(std::lround(ux0 * static_cast<float>(tw))),
                     static_cast<int>(std::lround(vy0 * static_cast<float>(th))),
                     std::max(1, static_cast<int>(std::lround((ux1 - ux0) * static_cast<float>(tw)))),
                     std::max(1, static_cast<int>(std::lround((vy1 - vy0) * static_cast<float>(th))))};
        // The software renderer cuts a rectangle's corner and size to whole pixels each on its own,
        // which opens a one-pixel gap between pieces that meet at a fractional edge (the seams of a
        // scaled nine-slice panel). Rounding both edges keeps neighbours touching; a hairline keeps
        // one pixel.
        const float rx0 = std::round(x0), ry0 = std::round(y0);
        SDL_FRect dst{rx0, ry0, std::max(1.f, std::round(x1) - rx0), std::max(1.f, std::round(y1) - ry0)};
        // The screen directions in which the picture's columns (u) and rows (v) grow: the corners
        // run from 1 to 2 along u and from 1 to 0 along v, backwards where the coordinates do.
        const float su = uv[2].x >= uv[1].x ? 1.f : -1.f, sv = uv[0].y >= uv[1].y ? 1.f : -1.f;
        const SDL_FPoint eu{(pos[2].x - pos[1].x) * su, (pos[2].y - pos[1].y) * su};
        const SDL_FPoint ev{(pos[0].x - pos[1].x) * sv, (pos[0].y - pos[1].y) * sv};
        const SDL_FRect box = dst;
        int flip = 0;
        double angle = 0;
        if (level) {
            flip = (eu.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (ev.y < 0 ? SDL_FLIP_VERTICAL : 0);
        } else {
            // A quarter turn clockwise takes the picture's columns down the screen and its rows
            // to the left; a flip before it sends either the other way. The copy is laid out
            // unturned about the same centre, so its sides swap.
            angle = 90;
            flip = (eu.y < 0 ? SDL_FLIP_HORIZONTAL : 0) | (ev.x > 0 ? SDL_FLIP_VERTICAL : 0);
            const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
            dst = {cx - dst.h / 2, cy - dst.w / 2, dst.h, dst.w};
        }
        const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
        DrawBatch made;
        made.copyTo = dst;
        made.angle = angle;
        made.color = color;
        // A plain colour looks the same at any size: it is filled, not scaled.
        if (texture == white_) {
            made.texture = texture;
            made.copyFrom = src;
            made.copyTo = box;
            made.angle = 0;
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            EachClip(x0, y0, x1, y1, [&](const std::optional<SDL_Rect>& clip) {
                SDL_RenderFillRectF(renderer_, &box);
                Record(made, clip);
            });
            return;
        }
        if (dw != src.w || dh != src.h)
            if (SDL_Texture* scaled = ScaledCopy(texture, src, dw, dh)) {
                texture = scaled;
                src = {0, 0, dw, dh};
            }
        made.texture = texture;
        made.copyFrom = src;
        made.flip = static_cast<SDL_RendererFlip>(flip);
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        EachClip(x0, y0, x1, y1, [&](const std::optional<SDL_Rect>& clip) {
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr, made.flip);
            Record(made, clip);
        });
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    Append(texture, pos, uv, 4, color, {0, 1, 2, 0, 2, 3});
}

void Renderer::Triangle(SDL_Texture* texture, const SDL_FPoint pos[3], const SDL_FPoint uv[3],
                        SDL_Color color) {
    if (color.a == 0) return;
    // SDL takes an empty clip rectangle for none.
    if (clip_ && (clip_->w <= 0 || clip_->h <= 0)) {
        ++dropped_;
        return;
    }
    Append(texture, pos, uv, 3, color, {0, 1, 2});
}

void Renderer::Append(SDL_Texture* texture, const SDL_FPoint* pos, const SDL_FPoint* uv, int n,
                      SDL_Color color, std::initializer_list<int> order) {
    if (texture != batch_.texture) Flush();
    batch_.texture = texture;
    Grow(pos, n);
    const int base = static_cast<int>(batch_.vertices.size());
    // SDL refuses a whole call for one texture coordinate a rounding error outside 0..1.
    for (int i = 0; i < n; ++i)
        batch_.vertices.push_back(SDL_Vertex{
            pos[i], color, SDL_FPoint{std::clamp(uv[i].x, 0.f, 1.f), std::clamp(uv[i].y, 0.f, 1.f)}});
    for (int i : order) batch_.indices.push_back(base + i);
}

void Renderer::SetClip(const SDL_Rect* asked) {
    // A frame that redraws a part draws nothing beyond it.
    std::optional<SDL_Rect> want;
    if (asked) want = *asked;
    std::vector<SDL_Rect> cuts;
    if (!damage_.empty()) {
        for (const SDL_Rect& d : damage_) {
            SDL_Rect cut{};
            if (!asked)
                cut = d;
            else if (!SDL_IntersectRect(asked, &d, &cut))
                continue;
            cuts.push_back(cut);
        }
        if (cuts.empty()) {
            want = SDL_Rect{damage_[0].x, damage_[0].y, 0, 0};
        } else if (cuts.size() == 1) {
            want = cuts[0];
            cuts.clear();
        } else {
            SDL_Rect box = cuts[0];
            for (const SDL_Rect& c : cuts) SDL_UnionRect(&box, &c, &box);
            want = box;
        }
    }
    auto same = [](const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
        return (!a && !b) || (a && b && SameRect(*a, *b));
    };
    if (same(want, clip_) && std::equal(cuts.begin(), cuts.end(), cuts_.begin(), cuts_.end(), SameRect))
        return;
    Flush();
    clip_ = want;
    cuts_ = std::move(cuts);
    // With several rectangles, each draw sets its own.
    SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
}

void Renderer::Grow(const SDL_FPoint* pos, int n) {
    if (batch_.vertices.empty()) {
        batchX0_ = batchX1_ = pos[0].x;
        batchY0_ = batchY1_ = pos[0].y;
    }
    for (int i = 0; i < n; ++i) {
        batchX0_ = std::min(batchX0_, pos[i].x);
        batchX1_ = std::max(batchX1_, pos[i].x);
        batchY0_ = std::min(batchY0_, pos[i].y);
        batchY1_ = std::max(batchY1_, pos[i].y);
    }
}

void Renderer::Flush() {
    if (batch_.vertices.empty()) return;
    EachClip(batchX0_, batchY0_, batchX1_, batchY1_, [&](const std::optional<SDL_Rect>& clip) {
        SDL_RenderGeometry(renderer_, batch_.texture, batch_.vertices.data(),
                           static_cast<int>(batch_.vertices.size()), batch_.indices.data(),
                           static_cast<int>(batch_.indices.size()));
        Record(batch_, clip);
    });
    batch_.vertices.clear();
    batch_.indices.clear();
    batch_.texture = nullptr;
}

bool Renderer::SavePng(const std::string& path) const {
    glm::ivec2 px = OutputSize();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px.x, px.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) spdlog::error("screenshot {}: {}", path, SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
