/*
 * Turns encoded images, files or flat colours into pictures held in memory, and those into
 * textures as they are drawn. The factories all end in one conversion to 32-bit RGBA, the layout
 * the tinting code relies on. A texture is built per look on first request and kept until the
 * picture dies or another renderer asks. Sprites by path come from one replaceable loader shared
 * by the whole program.
 */
#include "engine/render/Picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
SpriteLoader& Loader() {
    // Built on first call, so a loader can be installed even during static initialisation.
    static SpriteLoader loader;
    return loader;
}

// Returns a new surface the caller must free, or null; alpha is left as it was.
SDL_Surface* Variant(SDL_Surface* src, Look look) {
    SDL_Surface* out = SDL_DuplicateSurface(src);
    if (!out) return nullptr;
    SDL_LockSurface(out);
    auto* px = static_cast<uint8_t*>(out->pixels);
    for (int y = 0; y < out->h; ++y) {
        auto* row = px + y * out->pitch;
        for (int x = 0; x < out->w; ++x) {
            uint8_t* p = row + x * 4;  // RGBA32 byte order: r, g, b, a
            if (look == Look::Grey) {
                // The weights add up to 1000, so white stays 255; (200, 100, 50) gives 124200 /
                // 1000 = 124.
                auto g = static_cast<uint8_t>((p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000);
                p[0] = p[1] = p[2] = g;
            } else {
                // Worked out in int and capped before narrowing: 100 becomes 154, while 200 would
                // reach 284 and stops at 255.
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255, p[c] * 13 / 10 + 24));
            }
        }
    }
    SDL_UnlockSurface(out);
    return out;
}
}  // namespace

Picture::~Picture() {
    for (auto* t : textures_)
        if (t) SDL_DestroyTexture(t);
    if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Picture> Picture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // The source is freed whether or not the conversion worked, so callers must not touch it
    // again.
    SDL_FreeSurface(surface);
    if (!rgba) {
        spdlog::error("picture {}: {}", name, SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<Picture> p(new Picture());
    p->surface_ = rgba;
    p->w_ = rgba->w;
    p->h_ = rgba->h;
    p->name_ = std::move(name);
    return p;
}

std::shared_ptr<Picture> Picture::FromBytes(std::string_view bytes, std::string name) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 has SDL_image close the stream, on failure too.
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        spdlog::error("picture {} cannot be decoded: {}", name, IMG_GetError());
        return nullptr;
    }
    return FromSurface(s, std::move(name));
}

std::shared_ptr<Picture> Picture::FromFile(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        spdlog::error("picture {} cannot be read: {}", path, IMG_GetError());
        return nullptr;
    }
    return FromSurface(s, path);
}

std::shared_ptr<Picture> Picture::Solid(int w, int h, uint32_t rgba, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // The colour is packed as 0xRRGGBBAA, so 0xff0000ff is opaque red.
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                             static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)));
    return FromSurface(s, std::move(name));
}

SDL_Texture* Picture::Texture(SDL_Renderer* r, Look look) {
    if (!r || !surface_) return nullptr;
    // Textures belong to the renderer that made them, so a new one discards every look.
    if (owner_ != r) {
        for (auto*& t : textures_)
            if (t) {
                SDL_DestroyTexture(t);
                t = nullptr;
            }
        owner_ = r;
    }
    auto& slot = textures_[static_cast<size_t>(look)];
    // A failed creation leaves the slot null, and the next call tries again.
    if (!slot) {
        SDL_Surface* src = look == Look::Normal ? surface_ : Variant(surface_, look);
        slot = SDL_CreateTextureFromSurface(r, src);
        if (slot) {
            SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(slot, SDL_ScaleModeLinear);
        }
        if (src != surface_) SDL_FreeSurface(src);
    }
    return slot;
}

SpritePtr Sprite::Whole(std::shared_ptr<Picture> picture, std::string name) {
    if (!picture) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->w = picture->Width();
    s->h = picture->Height();
    s->name = name.empty() ? picture->Name() : std::move(name);
    // Moved last, since the size and name above are read through it.
    s->picture = std::move(picture);
    return s;
}

void SetSpriteLoader(SpriteLoader loader) {
    Loader() = std::move(loader);
}

SpritePtr LoadSprite(std::string_view path) {
    // Calling an empty std::function would throw, hence the test.
    return Loader() ? Loader()(path) : nullptr;
}

}  // namespace engine
