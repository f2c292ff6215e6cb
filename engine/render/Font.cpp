#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
constexpr const char* kPackagedFont = "/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Regular.ttf";
constexpr int kPage = 1024;

std::shared_ptr<FontFace>& DefaultSlot() {
    static std::shared_ptr<FontFace> face;
    return face;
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
    if (!f->At(16, 0)) {
        spdlog::error("font cannot be opened: {}", TTF_GetError());
        return nullptr;
    }
    return f;
}

TTF_Font* FontFace::At(int px, int outline) {
    if (px < 1) px = 1;
    uint64_t key = (static_cast<uint64_t>(px) << 16) | static_cast<uint64_t>(outline);
    auto it = sizes_.find(key);
    if (it != sizes_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (font) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(font, outline);
    }
    sizes_[key] = font;
    return font;
}

float FontFace::Advance(uint32_t cp, int px) {
    uint64_t key = (static_cast<uint64_t>(px) << 32) | cp;
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    int adv = 0;
    TTF_Font* f = At(px, 0);
    if (f && TTF_GlyphMetrics32(f, cp, nullptr, nullptr, nullptr, nullptr, &adv) != 0) adv = px / 2;
    advances_[key] = static_cast<float>(adv);
    return static_cast<float>(adv);
}

int FontFace::Ascent(int px) {
    TTF_Font* f = At(px, 0);
    return f ? TTF_FontAscent(f) : px;
}

int FontFace::LineHeight(int px) {
    TTF_Font* f = At(px, 0);
    return f ? TTF_FontHeight(f) : px;
}

bool FontFace::Has(uint32_t cp) {
    TTF_Font* f = At(16, 0);
    return f && TTF_GlyphIsProvided32(f, cp);
}

GlyphAtlas::~GlyphAtlas() {
    Clear();
}

void GlyphAtlas::Clear() {
    for (auto& p : pages_) SDL_DestroyTexture(p.texture);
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
    TTF_Font* f = face.At(px, outline);
    SDL_Surface* s = f ? TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255}) : nullptr;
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
