#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr const char* kPackagedFont = "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf";
constexpr int kPage = 1024;
// How much a small glyph's stems are widened, in pixels (see Darkened).
constexpr float kStemDarkening = 0.3f;

std::shared_ptr<FontFace>& DefaultSlot() {
    static std::shared_ptr<FontFace> face;
    return face;
}

// A few pixels high, a stroke is narrower than a pixel and its coverage reads grey against the
// page. Raising partial coverage (a gamma of 1/1.6 on the alpha) gives small text its weight
// back; full and empty pixels stay as they are.
void LiftCoverage(SDL_Surface& glyph) {
    static const std::array<uint8_t, 256> lift = [] {
        std::array<uint8_t, 256> table{};
        for (size_t a = 0; a < table.size(); ++a)
            table[a] =
                static_cast<uint8_t>(std::lround(255.0 * std::pow(static_cast<double>(a) / 255.0, 1 / 1.6)));
        return table;
    }();
    if (SDL_MUSTLOCK(&glyph) && SDL_LockSurface(&glyph) != 0) return;
    auto* rows = static_cast<uint8_t*>(glyph.pixels);
    for (int y = 0; y < glyph.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(y) * glyph.pitch);
        for (int x = 0; x < glyph.w; ++x) {
            const uint32_t a = row[x] >> 24;
            row[x] = (row[x] & 0x00ffffffu) | (static_cast<uint32_t>(lift[a]) << 24);
        }
    }
    if (SDL_MUSTLOCK(&glyph)) SDL_UnlockSurface(&glyph);
}

// Darkens the stems of a glyph rasterised a few pixels high, where a stroke is about a pixel wide
// and reads lighter than the same stroke drawn larger: each pixel gains `amount` of the coverage
// of its neighbour to the left and above, as if the outline were grown by that much to the right
// and downwards. The picture grows by a pixel to the right and below to hold it.
SDL_Surface* Darkened(SDL_Surface* glyph, float amount) {
    SDL_Surface* plain = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!plain) return nullptr;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, plain->w + 1, plain->h + 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out || (SDL_MUSTLOCK(plain) && SDL_LockSurface(plain) != 0)) {
        SDL_FreeSurface(plain);
        if (out) SDL_FreeSurface(out);
        return nullptr;
    }
    const auto alpha = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= plain->w || y >= plain->h) return 0;
        const auto* row =
            static_cast<const uint8_t*>(plain->pixels) + static_cast<ptrdiff_t>(y) * plain->pitch;
        return static_cast<int>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
    };
    const int gain = static_cast<int>(std::lround(amount * 256));
    for (int y = 0; y < out->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                static_cast<ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            const int a = alpha(x, y) + (std::max(alpha(x - 1, y), alpha(x, y - 1)) * gain >> 8);
            row[x] = 0x00ffffffu | (static_cast<uint32_t>(std::min(a, 255)) << 24);
        }
    }
    if (SDL_MUSTLOCK(plain)) SDL_UnlockSurface(plain);
    SDL_FreeSurface(plain);
    return out;
}

// An outlined glyph: the plain glyph's coverage grown by `r` pixels on every side. A pixel at a
// distance d from a pixel of coverage c is covered c + r - d, up to full: the edge of the plain
// glyph lies about c - 1/2 inside that pixel, so the grown edge lies r further out, and keeps
// its antialiasing. Much cheaper than stroking the glyph's curves, and it matches that within a
// shade, since both grow the shape by a disc.
SDL_Surface* Grown(SDL_Surface* glyph, int r) {
    SDL_Surface* plain = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!plain) return nullptr;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, plain->w + 2 * r, plain->h + 2 * r, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out || (SDL_MUSTLOCK(plain) && SDL_LockSurface(plain) != 0)) {
        SDL_FreeSurface(plain);
        if (out) SDL_FreeSurface(out);
        return nullptr;
    }
    struct Tap {
        int dx, dy, reach;  // reach: (r - distance) in 1/255ths, added to the coverage found there
    };
    std::vector<Tap> taps;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const double reach = r - std::sqrt(static_cast<double>(dx * dx + dy * dy));
            if (reach > -1) taps.push_back({dx, dy, static_cast<int>(std::lround(reach * 255))});
        }
    std::ranges::sort(taps, std::greater{}, &Tap::reach);  // the strongest first, to stop early
    const auto alpha = [&](int x, int y) {
        const auto* row =
            static_cast<const uint8_t*>(plain->pixels) + static_cast<ptrdiff_t>(y) * plain->pitch;
        return static_cast<int>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
    };
    for (int y = 0; y < out->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                static_cast<ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            int best = 0;
            for (const Tap& t : taps) {
                const int sx = x - r + t.dx, sy = y - r + t.dy;
                if (sx < 0 || sy < 0 || sx >= plain->w || sy >= plain->h) continue;
                const int c = alpha(sx, sy);
                if (c > 0) best = std::max(best, c + t.reach);
                if (best >= 255) break;
            }
            row[x] = 0x00ffffffu | (static_cast<uint32_t>(std::clamp(best, 0, 255)) << 24);
        }
    }
    if (SDL_MUSTLOCK(plain)) SDL_UnlockSurface(plain);
    SDL_FreeSurface(plain);
    return out;
}

bool InitTtf() {
    static bool ok = TTF_Init() == 0;
    return ok;
}
}  // namespace

FontFace::~FontFace() {
    if (TTF_WasInit())
        for (auto& [k, f] : sizes_) TTF_CloseFont(f);
}

std::shared_ptr<FontFace> FontFace::Default() {
    auto& slot = DefaultSlot();
    if (!slot) slot = FromFile(kPackagedFont);
    return slot;
}

void FontFace::SetDefaultFont(std::shared_ptr<FontFace> face) {
    DefaultSlot() = std::move(face);
}

std::shared_ptr<FontFace> FontFace::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        spdlog::error("font {} cannot be read", path);
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    auto f = FromBytes(ss.str());
    if (f) f->path_ = path;
    return f;
}

std::shared_ptr<FontFace> FontFace::FromBytes(std::string bytes) {
    if (!InitTtf() || bytes.empty()) return nullptr;
    std::shared_ptr<FontFace> f(new FontFace());
    f->bytes_ = std::move(bytes);
    if (!f->At(16)) {
        spdlog::error("font cannot be opened: {}", TTF_GetError());
        return nullptr;
    }
    return f;
}

TTF_Font* FontFace::At(int px) {
    return Open(px, false);
}

TTF_Font* FontFace::Raster(int px) {
    return Open(px, px < kSmallRaster);
}

TTF_Font* FontFace::Open(int px, bool fullHinting) {
    if (px < 1) px = 1;
    uint64_t key = (static_cast<uint64_t>(px) << 1) | static_cast<uint64_t>(fullHinting);
    auto it = sizes_.find(key);
    if (it != sizes_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (font) TTF_SetFontHinting(font, fullHinting ? TTF_HINTING_NORMAL : TTF_HINTING_LIGHT);
    sizes_[key] = font;
    return font;
}

float FontFace::Advance(uint32_t cp, int px) {
    uint64_t key = (static_cast<uint64_t>(px) << 32) | cp;
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    int adv = 0;
    TTF_Font* f = At(px);
    if (f && TTF_GlyphMetrics32(f, cp, nullptr, nullptr, nullptr, nullptr, &adv) != 0) adv = px / 2;
    advances_[key] = static_cast<float>(adv);
    return static_cast<float>(adv);
}

int FontFace::Ascent(int px) {
    TTF_Font* f = At(px);
    return f ? TTF_FontAscent(f) : px;
}

int FontFace::LineHeight(int px) {
    TTF_Font* f = At(px);
    return f ? TTF_FontHeight(f) : px;
}

bool FontFace::Has(uint32_t cp) {
    TTF_Font* f = At(16);
    return f && TTF_GlyphIsProvided32(f, cp);
}

GlyphAtlas::~GlyphAtlas() {
    Clear();
}

void GlyphAtlas::Clear() {
    for (auto& p : pages_) {
        Renderer::ForgetTexture(p.texture);
        SDL_DestroyTexture(p.texture);
    }
    pages_.clear();
    glyphs_.clear();
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(FontFace& face, uint32_t cp, int px, int outline) {
    auto [fit, inserted] = faceIds_.try_emplace(&face, static_cast<uint32_t>(faceIds_.size()));
    (void)inserted;
    uint64_t key = (static_cast<uint64_t>(fit->second) << 56) ^ (static_cast<uint64_t>(px) << 40) ^
                   (static_cast<uint64_t>(outline) << 32) ^ cp;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second.texture ? &it->second : nullptr;
    Glyph g;
    TTF_Font* f = face.Raster(px);
    SDL_Surface* s = f ? TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255}) : nullptr;
    if (s && px < FontFace::kSmallRaster) {
        SDL_Surface* dark = Darkened(s, kStemDarkening);
        SDL_FreeSurface(s);
        s = dark;
    }
    if (s && outline > 0) {
        SDL_Surface* grown = Grown(s, outline);
        SDL_FreeSurface(s);
        s = grown;
    }
    if (s && renderer_) {
        if (s->w + 2 > kPage || s->h + 2 > kPage) {
            SDL_FreeSurface(s);
            glyphs_[key] = g;
            return nullptr;
        }
        if (pages_.empty() || pages_.back().y + s->h + 2 > kPage ||
            (pages_.back().x + s->w + 2 > kPage && pages_.back().y + pages_.back().rowH + s->h + 2 > kPage)) {
            Page p;
            p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          kPage, kPage);
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            std::vector<uint32_t> clear(static_cast<size_t>(kPage) * kPage, 0);
            SDL_UpdateTexture(p.texture, nullptr, clear.data(), kPage * 4);
            pages_.push_back(p);
        }
        Page& p = pages_.back();
        if (p.x + s->w + 2 > kPage) {
            p.x = 0;
            p.y += p.rowH;
            p.rowH = 0;
        }
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Rect dst{p.x + 1, p.y + 1, s->w, s->h};
        if (conv && px < FontFace::kSmallRaster) LiftCoverage(*conv);
        if (conv) {
            SDL_UpdateTexture(p.texture, &dst, conv->pixels, conv->pitch);
            SDL_FreeSurface(conv);
        }
        g.texture = p.texture;
        g.x = dst.x;
        g.y = dst.y;
        g.w = s->w;
        g.h = s->h;
        g.offset = outline;
        p.x += s->w + 2;
        p.rowH = std::max(p.rowH, s->h + 2);
    }
    if (s) SDL_FreeSurface(s);
    auto& slot = glyphs_[key] = g;
    return slot.texture ? &slot : nullptr;
}

}  // namespace engine
