/*
 * Turns a bundle's PNG entry and its optional JSON metadata into a Picture, and keeps recently
 * loaded ones for reuse. LoadPicture reads the bytes, looks for a kept picture under a key made
 * from name and content, and otherwise calls DecodePicture. That tries the fast decoder for plain
 * RGBA files first, falls back to SDL_image, and then checks the metadata against the decoded
 * size. The kept pictures live in one process-wide Recent, whose list, index and byte count change
 * together under its lock; decoding runs outside that lock.
 */
#include "engine/assets/Picture.h"

#include "engine/assets/Bundle.h"
#include "engine/assets/ResourcePath.h"
#include "engine/platform/Log.h"

#include <SDL_image.h>
#include <libdeflate.h>
#include <boost/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace engine {
namespace json = boost::json;
namespace {

// Reads an array of `count` numbers; integers when `whole`.
bool ReadNumbers(const json::value& value, size_t count, bool whole, double* out) {
    // On failure `out` may be partly filled, so callers must not use it unless the result is true.
    const json::array* array = value.if_array();
    if (!array || array->size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        const json::value& item = (*array)[i];
        if (!item.is_number()) return false;
        std::error_code ec;
        double number = item.to_number<double>(ec);
        if (ec || !std::isfinite(number)) return false;
        // The range test makes the callers' casts to int well defined: 3.0 passes, while 3.5 and
        // 2147483648 are refused.
        if (whole && (number != std::floor(number) || std::fabs(number) > INT_MAX)) return false;
        out[i] = number;
    }
    return true;
}

// Needs the decoded size, so it runs after the pixels are read. Insets may meet and leave no
// middle, but a sprite must have a positive width and height.
bool CheckMeta(const PictureMeta& meta, int width, int height, std::string_view name) {
    if (meta.slice) {
        const SliceInsets& s = *meta.slice;
        if (s.left < 0 || s.top < 0 || s.right < 0 || s.bottom < 0 || s.left + s.right > width ||
            s.top + s.bottom > height) {
            Log::Error("picture {}: slice {} {} {} {} does not fit {}x{}", name, s.left, s.top, s.right,
                       s.bottom, width, height);
            return false;
        }
    }
    for (const Sprite& sprite : meta.sprites) {
        const SDL_Rect& r = sprite.rect;
        // The size is subtracted from the picture's side instead of being added to x or y, so
        // large figures cannot overflow. In a picture 100 wide, a sprite with x 90 and w 20 fails
        // because 90 > 80.
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x > width - r.w || r.y > height - r.h) {
            Log::Error("picture {}: sprite {} lies outside {}x{}", name, sprite.name, width, height);
            return false;
        }
    }
    return true;
}

// Each byte is widened before the shift, so a high first byte never reaches a sign bit. Bytes 00
// 00 01 02 give 258.
uint32_t BigEndian32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The left, up and upper-left neighbour as the Paeth filter weighs them.
unsigned char Paeth(int a, int b, int c) {
    // The estimate can fall below 0 or above 255, hence int. For a=10, b=20, c=15 it is 15, the
    // distances are 5, 5 and 0, and c is chosen. Ties go to left, then up, then the corner, an
    // order the encoder also relied on.
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
    return static_cast<unsigned char>(pb <= pc ? b : c);
}

// Undoes the row filters in place: row r of the inflated stream (its filter byte, then `stride`
// bytes) becomes row r of a picture `stride` bytes wide at the front of the buffer. Each byte is
// written no later than it is read, and the row above is already whole. False for an unknown
// filter.
bool Unfilter(unsigned char* data, int width, int height) {
    constexpr int kPixel = 4;
    const size_t stride = static_cast<size_t>(width) * kPixel;
    for (size_t r = 0; r < static_cast<size_t>(height); ++r) {
        // The input gains one byte per row on the output. At width 2 the stride is 8: row 1 has
        // its filter byte at 9 and its pixels from 10, and is written from 8.
        const unsigned char* in = data + r * (stride + 1);
        const unsigned char filter = *in++;
        unsigned char* out = data + r * stride;
        // The first row has no row above, and the filters then count those neighbours as 0.
        const unsigned char* up = r > 0 ? out - stride : nullptr;
        switch (filter) {
            case 0:
                // Source and target overlap, which memcpy does not allow.
                std::memmove(out, in, stride);
                break;
            case 1:
                // The left neighbour is the same channel of the previous pixel, four bytes back,
                // and is read from the finished output. Sums wrap modulo 256, as PNG filtering
                // requires: 200 + 100 gives 44.
                for (size_t i = 0; i < stride; ++i)
                    out[i] = static_cast<unsigned char>(in[i] + (i >= kPixel ? out[i - kPixel] : 0));
                break;
            case 2:
                for (size_t i = 0; i < stride; ++i)
                    out[i] = static_cast<unsigned char>(in[i] + (up ? up[i] : 0));
                break;
            case 3:
                for (size_t i = 0; i < stride; ++i) {
                    const int left = i >= kPixel ? out[i - kPixel] : 0;
                    const int above = up ? up[i] : 0;
                    // The sum is taken as int so that its ninth bit survives the halving: 255 and
                    // 254 average to 254.
                    out[i] = static_cast<unsigned char>(in[i] + ((left + above) >> 1));
                }
                break;
            case 4:
                for (size_t i = 0; i < stride; ++i) {
                    const int left = i >= kPixel ? out[i - kPixel] : 0;
                    const int above = up ? up[i] : 0;
                    // The corner exists only with both a row above and a pixel to the left.
                    const int corner = up && i >= kPixel ? up[i - kPixel] : 0;
                    out[i] = static_cast<unsigned char>(in[i] + Paeth(left, above, corner));
                }
                break;
            default:
                return false;
        }
    }
    return true;
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Reads the PNGs that the asset build writes: 8-bit RGBA, not interlaced, every chunk's checksum
// right. Their pixels are inflated in one pass straight into the picture's own memory, several
// times faster than SDL_image reads them, which matters most when a page opens. Null for
// anything else, damaged bytes included: SDL_image then reads it, or says what is wrong.
std::shared_ptr<Picture> DecodeRgbaPng(std::string_view bytes) {
    constexpr size_t kSignature = 8;
    // Bounds the sizes computed below: at 16384 a side the inflated data is 16384 * 65537 bytes,
    // about 1 GiB, and width, height and stride fit an int. Larger pictures are left to the other
    // decoder.
    constexpr uint32_t kLargestSide = 1u << 14;
    static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", kSignature);
    if (!bytes.starts_with(kPng)) return nullptr;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    uint32_t width = 0, height = 0;
    std::string_view idat;  // one chunk's data in place, or the chunks joined in `joined`
    std::string joined;
    int idats = 0;
    bool ended = false;
    // Walks the chunks until IEND; bytes after it are not looked at. Data that stops before IEND
    // fails the size test at the top of the loop.
    for (size_t at = kSignature; !ended;) {
        // A chunk has 12 bytes besides its data: length, type and checksum, four each. `at` never
        // passes `size`, so the subtraction cannot wrap.
        if (size - at < 12) return nullptr;
        const uint32_t length = BigEndian32(data + at);
        // Must come before the checksum is read, since it proves that the data and the checksum
        // lie inside the buffer. Subtracting avoids the overflow that adding to a huge length
        // could cause.
        if (length > size - at - 12) return nullptr;
        const unsigned char* type = data + at + 4;
        const unsigned char* body = type + 4;
        // The checksum covers the type and the data but not the length field, hence length + 4
        // from `type`.
        if (libdeflate_crc32(0, type, length + 4) != BigEndian32(body + length)) return nullptr;
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        // The header has to be the first chunk. A later IHDR falls through to the critical-chunk
        // test below and is refused.
        if (at == kSignature) {
            // Bit depth 8, colour type 6 (RGBA), standard compression and filters, no interlace.
            static constexpr unsigned char kRgba8[] = {8, 6, 0, 0, 0};
            if (name != "IHDR" || length != 13 || std::memcmp(body + 8, kRgba8, 5) != 0) return nullptr;
            width = BigEndian32(body);
            height = BigEndian32(body + 4);
            if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return nullptr;
        } else if (name == "IDAT") {
            const std::string_view part(reinterpret_cast<const char*>(body), length);
            // A single IDAT is used where it lies, without a copy. From the second on the parts
            // are joined, because the zlib stream runs across chunk borders.
            if (++idats == 1) {
                idat = part;
            } else {
                // `idat` still views the first chunk here, so this copies that chunk before the
                // second is appended.
                if (idats == 2) joined = idat;
                joined += part;
                // Appending may move the string's memory, so the view is taken again each time.
                idat = joined;
            }
        } else if (name == "IEND") {
            ended = true;
        } else if (name != "PLTE" && (name[0] & 0x20) == 0) {
            return nullptr;  // a critical chunk not read here
        }
        at += 12 + static_cast<size_t>(length);
    }
    if (idats == 0) return nullptr;
    const size_t stride = static_cast<size_t>(width) * 4;
    // Each row carries one filter byte before its pixels: a 2x3 picture inflates to 3 * (8 + 1) =
    // 27 bytes.
    const size_t inflated = static_cast<size_t>(height) * (stride + 1);
    // One decompressor per thread, reused between pictures: it holds working state that two
    // threads must not share at once.
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) return nullptr;
    // Left uninitialised because a successful decompression writes the whole buffer.
    auto pixels = std::make_unique_for_overwrite<unsigned char[]>(inflated);
    // Without a place for the size it gives, the stream must fill the buffer exactly.
    if (libdeflate_zlib_decompress(decompressor.get(), idat.data(), idat.size(), pixels.get(), inflated,
                                   nullptr) != LIBDEFLATE_SUCCESS)
        return nullptr;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    if (!Unfilter(pixels.get(), w, h)) return nullptr;
    auto picture = std::make_shared<Picture>();
    // The surface borrows this memory and will not free it.
    picture->surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.get(), w, h, 32, static_cast<int>(stride), SDL_PIXELFORMAT_RGBA32));
    if (!picture->surface) return nullptr;
    // Moving the owner does not move the bytes, so the surface's pointer stays valid.
    picture->pixels = std::move(pixels);
    return picture;
}

// Any PNG that SDL_image reads, as RGBA.
std::shared_ptr<Picture> DecodeAnyPng(std::string_view bytes, std::string_view name) {
    // The stream reads `bytes` in place. The cast cannot lose anything because DecodePicture has
    // refused sizes above INT_MAX.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        Log::Error("picture {} cannot be read: {}", name, SDL_GetError());
        return nullptr;
    }
    // Pictures are PNG; other formats are refused rather than handed to their decoders.
    if (!IMG_isPNG(rw)) {
        SDL_RWclose(rw);
        Log::Error("picture {} is not a PNG", name);
        return nullptr;
    }
    SurfacePtr decoded(IMG_LoadPNG_RW(rw));
    // The PNG loader leaves the stream open, so it is closed here whether or not decoding
    // succeeded.
    SDL_RWclose(rw);
    if (!decoded) {
        Log::Error("picture {} is corrupt: {}", name, IMG_GetError());
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    // Most packed pictures decode as RGBA already; those are kept as they are, not copied.
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(decoded.get()) &&
        SDL_HasColorKey(decoded.get()) == SDL_FALSE)
        picture->surface = std::move(decoded);
    else
        picture->surface.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    // Only a failed conversion leads here, as `decoded` was not null.
    if (!picture->surface) {
        Log::Error("picture {} cannot be converted: {}", name, SDL_GetError());
        return nullptr;
    }
    return picture;
}

}  // namespace

// Scans in file order, so the first of two names differing only in case wins. The pointer leads
// into `meta.sprites` and lasts no longer than that vector's contents.
const Sprite* Picture::FindSprite(std::string_view name) const {
    for (const Sprite& sprite : meta.sprites) {
        if (EqualsIgnoreCase(sprite.name, name)) return &sprite;
    }
    return nullptr;
}

// Checks shape only; whether the figures fit the picture is for CheckMeta. Unknown members are
// ignored, but a known one of the wrong kind, null included, rejects the whole text.
std::optional<PictureMeta> ParsePictureMeta(std::string_view text, std::string_view name) {
    std::error_code ec;
    json::value root = json::parse(text, ec);
    if (ec || !root.is_object()) {
        Log::Error("picture {}: metadata is not a JSON object", name);
        return std::nullopt;
    }
    const json::object& object = root.as_object();
    PictureMeta meta;
    double n[4];
    if (const json::value* slice = object.if_contains("slice")) {
        if (!ReadNumbers(*slice, 4, true, n)) {
            Log::Error("picture {}: slice is not four whole numbers", name);
            return std::nullopt;
        }
        meta.slice = SliceInsets{static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                                 static_cast<int>(n[3])};
    }
    if (const json::value* sprites = object.if_contains("sprites")) {
        if (!sprites->is_object()) {
            Log::Error("picture {}: sprites is not an object", name);
            return std::nullopt;
        }
        for (const auto& [spriteName, rect] : sprites->as_object()) {
            if (!ReadNumbers(rect, 4, true, n)) {
                Log::Error("picture {}: sprite {} is not four whole numbers", name,
                           std::string_view(spriteName));
                return std::nullopt;
            }
            meta.sprites.push_back(
                {std::string(spriteName), SDL_Rect{static_cast<int>(n[0]), static_cast<int>(n[1]),
                                                   static_cast<int>(n[2]), static_cast<int>(n[3])}});
        }
    }
    if (const json::value* pivot = object.if_contains("pivot")) {
        // Unlike the insets and rectangles, a pivot may have fractions, such as 12.5.
        if (!ReadNumbers(*pivot, 2, false, n)) {
            Log::Error("picture {}: pivot is not two numbers", name);
            return std::nullopt;
        }
        meta.pivot = SDL_FPoint{static_cast<float>(n[0]), static_cast<float>(n[1])};
    }
    return meta;
}

std::shared_ptr<Picture> DecodePicture(std::string_view bytes, std::string_view metaJson,
                                       std::string_view name) {
    if (bytes.empty() || bytes.size() > INT_MAX) {
        Log::Error("picture {} is empty", name);
        return nullptr;
    }
    // The fast decoder logs nothing when it declines, so the reason for a failure comes from the
    // second one.
    std::shared_ptr<Picture> picture = DecodeRgbaPng(bytes);
    if (!picture) picture = DecodeAnyPng(bytes, name);
    if (!picture) return nullptr;
    if (!metaJson.empty()) {
        std::optional<PictureMeta> meta = ParsePictureMeta(metaJson, name);
        // Broken metadata discards the decoded picture too, so a caller never gets one without the
        // metadata it was packed with.
        if (!meta || !CheckMeta(*meta, picture->Width(), picture->Height(), name)) return nullptr;
        picture->meta = std::move(*meta);
    }
    return picture;
}

namespace {
// The pictures loaded lately, least recently loaded first, and the bytes of their pixels.
struct Recent {
    std::mutex lock;
    std::list<std::pair<std::string, std::shared_ptr<const Picture>>> order;
    std::unordered_map<std::string, decltype(order)::iterator> byKey;
    size_t bytes = 0;
};
// Built on first use, which the language makes safe between threads.
Recent& Recents() {
    static Recent recent;
    return recent;
}
// Four bytes per RGBA32 pixel. The same figure is added on keeping and subtracted on dropping, so
// the total stays exact.
size_t PixelBytes(const Picture& p) {
    return static_cast<size_t>(p.Width()) * static_cast<size_t>(p.Height()) * 4;
}
}  // namespace

std::shared_ptr<const Picture> LoadPicture(const Bundle& bundle, std::string_view asset) {
    std::string png = std::string(asset) + ".png";
    if (!bundle.Has(png)) return nullptr;
    std::string label = bundle.Name() + "/" + png;
    std::optional<std::string> bytes = bundle.Read(png);
    if (!bytes) return nullptr;  // Read has said why
    std::string meta;
    std::string metaEntry = std::string(asset) + ".json";
    if (bundle.Has(metaEntry)) {
        std::optional<std::string> text = bundle.Read(metaEntry);
        if (!text) return nullptr;
        meta = std::move(*text);
    }
    // The same name with the same bytes is the same picture, whichever bundle object holds it;
    // an update that replaces the bundle changes the bytes, and so the key.
    std::string key = label;
    // Lower-cased so that requests differing only in letter case share one entry.
    std::ranges::transform(key, key.begin(), [](unsigned char c) { return std::tolower(c); });
    // The metadata's hash is part of the key, so a change to the sprites or insets alone also
    // leads to a new decode.
    key += fmt::format("\n{}:{:x}:{:x}", bytes->size(), std::hash<std::string_view>{}(*bytes),
                       std::hash<std::string_view>{}(meta));
    Recent& recent = Recents();
    {
        // Held for the lookup only, so other threads can use the kept pictures while this one
        // decodes.
        std::lock_guard hold(recent.lock);
        if (auto it = recent.byKey.find(key); it != recent.byKey.end()) {
            // Moves the entry to the newest end without copying it, so a hit counts as a fresh
            // load when pictures are dropped.
            recent.order.splice(recent.order.end(), recent.order, it->second);
            return it->second->second;
        }
    }
    std::shared_ptr<const Picture> picture = DecodePicture(*bytes, meta, label);
    // The limit is 6291456 bytes, exactly a 1536x1024 picture, which is still kept. Larger ones
    // are returned without being kept, so that one picture cannot push out most of the others.
    if (!picture || PixelBytes(*picture) > kRecentPictureBytes / 4) return picture;
    std::lock_guard hold(recent.lock);
    if (recent.byKey.contains(key)) return picture;  // loaded meanwhile on another thread
    recent.order.emplace_back(std::move(key), picture);
    recent.byKey[recent.order.back().first] = std::prev(recent.order.end());
    recent.bytes += PixelBytes(*picture);
    // Drops from the oldest end. The new picture is last and within a quarter of the budget, so
    // the loop ends before reaching it.
    while (recent.bytes > kRecentPictureBytes) {
        auto& [oldest, kept] = recent.order.front();
        recent.bytes -= PixelBytes(*kept);
        // The index goes first: `oldest` refers to the string inside the list node that pop_front
        // destroys.
        recent.byKey.erase(oldest);
        recent.order.pop_front();
    }
    return picture;
}

size_t RecentPictureBytes() {
    std::lock_guard hold(Recents().lock);
    return Recents().bytes;
}

// Releases only the references held here; pictures still in use live on with their users.
void ForgetRecentPictures() {
    Recent& recent = Recents();
    std::lock_guard hold(recent.lock);
    recent.byKey.clear();
    recent.order.clear();
    recent.bytes = 0;
}

}  // namespace engine
