/*
 * Turns decoded pixels into SDL textures, made on demand and cached per look, and wraps them as
 * sprites. The factories yield an object around a CPU surface, either owned after conversion to
 * RGBA32 or borrowed from a picture that it keeps alive. Get uploads that surface when a look is
 * first wanted, for one renderer at a time. Live objects sit in a shared set, so a renderer being
 * torn down can be detached from them. Lookups by path go through replaceable loader functions.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <SDL_image.h>
#include <spdlog/spdlog.h>
#include <cstddef>
#include <unordered_set>

#include "engine/assets/Picture.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
SpriteLoader& Loader() {
    static SpriteLoader loader;
    return loader;
}

// Returns a recoloured copy that the caller must free, or null when the copy fails. The source has
// to be 4 bytes a pixel in RGBA32 order; alpha is left as it was.
SDL_Surface* Variant(SDL_Surface* src, Look look) {
    SDL_Surface* out = SDL_DuplicateSurface(src);
    if (!out) return nullptr;
    SDL_LockSurface(out);
    auto* px = static_cast<uint8_t*>(out->pixels);
    for (int y = 0; y < out->h; ++y) {
        auto* row = px + static_cast<std::ptrdiff_t>(y) * out->pitch;
        for (int x = 0; x < out->w; ++x) {
            uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;  // RGBA32 byte order: r, g, b, a
            if (look == Look::Grey) {
                // The weights add up to 1000, so white stays 255; pure red gives 255 * 299 / 1000
                // = 76.
                auto g = static_cast<uint8_t>((p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000);
                p[0] = p[1] = p[2] = g;
            } else {
                // Brightens by 1.3 and adds 24, so black becomes 24, 100 becomes 154, and 178 or
                // more clamps to 255.
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min(255, p[c] * 13 / 10 + 24));
            }
        }
    }
    SDL_UnlockSurface(out);
    return out;
}
}  // namespace

namespace {
// Every live texture, so that a renderer going away can take its textures back.
std::unordered_set<Texture*>& Live() {
    static std::unordered_set<Texture*> live;
    return live;
}
}  // namespace

Texture::Texture() {
    Live().insert(this);
}

std::size_t Texture::LiveCount() {
    return Live().size();
}

void Texture::ForgetRenderer(SDL_Renderer* r) {
    for (Texture* t : Live())
        if (t->owner_ == r) {
            // The handles are dropped without SDL_DestroyTexture, so the destructor and Get will
            // not destroy them a second time.
            t->textures_ = {};
            t->owner_ = nullptr;
        }
}

Texture::~Texture() {
    Live().erase(this);
    for (auto* t : textures_)
        if (t) {
            Renderer::ForgetTexture(t);
            SDL_DestroyTexture(t);
        }
    // Borrowed pixels belong to the picture, whose reference is released with shared_ after this
    // body.
    if (surface_ && !shared_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::FromPicture(std::shared_ptr<const Picture> picture, std::string name) {
    if (!picture || !picture->surface) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->surface_ = picture->surface.get();
    t->w_ = picture->Width();
    t->h_ = picture->Height();
    t->name_ = std::move(name);
    // Moved last because the size is read through picture above; holding it keeps surface_ valid.
    t->shared_ = std::move(picture);
    return t;
}

SpritePtr SpriteOf(const std::shared_ptr<const Picture>& picture, const std::string& name) {
    auto tex = Texture::FromPicture(picture, name);
    if (!tex) return nullptr;
    auto s = SpriteFrame::Whole(tex, name);
    if (picture->meta.slice) {
        const SliceInsets& i = *picture->meta.slice;
        s->slice = {i.left, i.top, i.right, i.bottom};
    }
    // The pivot turns from pixels into fractions with the vertical axis flipped: (25, 10) in a 100
    // by 50 picture becomes (0.25, 0.8). An empty picture keeps the centre, which avoids dividing
    // by zero.
    if (picture->meta.pivot && s->w > 0 && s->h > 0)
        s->pivot = {picture->meta.pivot->x / static_cast<float>(s->w),
                    1 - picture->meta.pivot->y / static_cast<float>(s->h)};
    return s;
}

std::vector<SpritePtr> SheetOf(const std::shared_ptr<const Picture>& picture) {
    std::vector<SpritePtr> out;
    auto tex = Texture::FromPicture(picture);
    if (!tex) return out;
    for (const Sprite& sub : picture->meta.sprites) {
        auto s = std::make_shared<SpriteFrame>();
        // Frames of one call share this texture, so the sheet is uploaded once per look.
        s->picture = tex;
        s->name = sub.name;
        s->x = sub.rect.x;
        s->y = sub.rect.y;
        s->w = sub.rect.w;
        s->h = sub.rect.h;
        out.push_back(std::move(s));
    }
    return out;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    // Conversion makes a new surface, so the one passed in is freed at once, on failure too, and
    // callers never free it themselves.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        spdlog::error("picture {}: {}", name, SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<Texture> p(new Texture());
    p->surface_ = rgba;
    p->w_ = rgba->w;
    p->h_ = rgba->h;
    p->name_ = std::move(name);
    return p;
}

std::shared_ptr<Texture> Texture::FromBytes(std::string_view bytes, std::string name) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close rw whether or not decoding succeeds.
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        spdlog::error("picture {} cannot be decoded: {}", name, IMG_GetError());
        return nullptr;
    }
    return FromSurface(s, std::move(name));
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        spdlog::error("picture {} cannot be read: {}", path, IMG_GetError());
        return nullptr;
    }
    return FromSurface(s, path);
}

std::shared_ptr<Texture> Texture::Solid(int w, int h, uint32_t rgba, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // The colour is read as 0xRRGGBBAA: 0xFF800040 gives red 255, green 128, blue 0, alpha 64.
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                             static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)));
    return FromSurface(s, std::move(name));
}

SDL_Texture* Texture::Get(SDL_Renderer* r, Look look) {
    if (!r || !surface_) return nullptr;
    // A new renderer cannot use the old one's textures, so they are destroyed here; a renderer
    // that goes away has to be passed to ForgetRenderer first, or these pointers would be stale.
    if (owner_ != r) {
        for (auto*& t : textures_)
            if (t) {
                Renderer::ForgetTexture(t);
                SDL_DestroyTexture(t);
                t = nullptr;
            }
        owner_ = r;
    }
    auto& slot = textures_[static_cast<size_t>(look)];
    // A failed upload leaves the slot null, so the next call tries again.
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

SpritePtr SpriteFrame::Whole(std::shared_ptr<Texture> picture, const std::string& name) {
    if (!picture) return nullptr;
    auto s = std::make_shared<SpriteFrame>();
    s->w = picture->Width();
    s->h = picture->Height();
    // The name is read before picture is moved from below.
    s->name = name.empty() ? picture->Name() : name;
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

namespace engine {

namespace {
SheetLoader& Sheets() {
    static SheetLoader loader;
    return loader;
}
}  // namespace

void SetSheetLoader(SheetLoader loader) {
    Sheets() = std::move(loader);
}

std::vector<SpritePtr> LoadSheet(std::string_view path) {
    return Sheets() ? Sheets()(path) : std::vector<SpritePtr>{};
}

}  // namespace engine
