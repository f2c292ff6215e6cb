#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Bundle;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Nine-slice insets in pixels: the borders that keep their size when the picture is stretched.
struct SliceInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const SliceInsets&) const = default;
};

// One sub-picture of a sheet: its name ("VIPNumber_0") and its rectangle in pixels.
struct Sprite {
    std::string name;
    SDL_Rect rect{};
};

// What a picture's ".json" entry says of it:
//   {"slice":[l,t,r,b], "sprites":{"NAME_0":[x,y,w,h], ...}, "pivot":[x,y]}
// every member optional. All figures are pixels, measured from the top-left corner. Sprites keep
// the order of the file.
struct PictureMeta {
    std::optional<SliceInsets> slice;
    std::vector<Sprite> sprites;
    std::optional<SDL_FPoint> pivot;
};

// A decoded picture: pixels in SDL_PIXELFORMAT_RGBA32 and its metadata, checked against its size
// (insets that fit, sprites inside the picture).
struct Picture {
    // The memory of the surface's pixels when the decoder made it itself and the surface only
    // points at it; null when the surface owns its pixels. Declared first, to outlive the surface.
    std::unique_ptr<unsigned char[]> pixels;
    SurfacePtr surface;
    PictureMeta meta;

    int Width() const { return surface ? surface->w : 0; }
    int Height() const { return surface ? surface->h : 0; }
    // The sprite of that name, without regard to letter case; null when there is none.
    const Sprite* FindSprite(std::string_view name) const;
};

// Reads the metadata text; null with a logged error when it is not of the shape above. `name`
// is for the log.
std::optional<PictureMeta> ParsePictureMeta(std::string_view json, std::string_view name);

// Decodes PNG bytes and metadata text (empty for none). Null, with a logged error, when the bytes
// are not a PNG, are truncated or corrupt, or the metadata is broken or out of its bounds.
std::shared_ptr<Picture> DecodePicture(std::string_view bytes, std::string_view metaJson,
                                       std::string_view name);

// Decodes the entries "ASSET.png" and, when present, "ASSET.json" of the bundle. Null without a
// log when the bundle has no such picture; null with one when it is damaged (each time).
//
// The pictures loaded lately are kept, up to kRecentPictureBytes of pixels, after their last
// user lets go: pages open and close over the same faces, figures and frames, and decoding is
// most of what opening one costs. Loading the same entry, with the same bytes, of a bundle of
// the same name gives the picture kept, shared; a bundle replaced by other bytes is decoded
// anew. The least recently loaded go first; a picture of more than a quarter of the budget is not
// kept. Safe to call from several threads at once.
std::shared_ptr<const Picture> LoadPicture(const Bundle& bundle, std::string_view asset);
inline constexpr size_t kRecentPictureBytes = 24u << 20;
// The pixels kept now, those in use included; and a way to let go of them all.
size_t RecentPictureBytes();
void ForgetRecentPictures();

}  // namespace engine
