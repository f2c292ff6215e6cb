#include "engine/assets/Picture.h"

#include "engine/assets/Bundle.h"
#include "engine/assets/ResourcePath.h"
#include "engine/platform/Log.h"

#include <SDL_image.h>
#include <boost/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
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
    const json::array* array = value.if_array();
    if (!array || array->size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        const json::value& item = (*array)[i];
        if (!item.is_number()) return false;
        std::error_code ec;
        double number = item.to_number<double>(ec);
        if (ec || !std::isfinite(number)) return false;
        if (whole && (number != std::floor(number) || std::fabs(number) > INT_MAX)) return false;
        out[i] = number;
    }
    return true;
}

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
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x > width - r.w || r.y > height - r.h) {
            Log::Error("picture {}: sprite {} lies outside {}x{}", name, sprite.name, width, height);
            return false;
        }
    }
    return true;
}

}  // namespace

const Sprite* Picture::FindSprite(std::string_view name) const {
    for (const Sprite& sprite : meta.sprites) {
        if (EqualsIgnoreCase(sprite.name, name)) return &sprite;
    }
    return nullptr;
}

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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        Log::Error("picture {} cannot be read: {}", name, SDL_GetError());
        return nullptr;
    }
    // Packed pictures are PNG; other formats are refused rather than handed to their decoders.
    if (!IMG_isPNG(rw)) {
        SDL_RWclose(rw);
        Log::Error("picture {} is not a PNG", name);
        return nullptr;
    }
    SurfacePtr decoded(IMG_LoadPNG_RW(rw));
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
    if (!picture->surface) {
        Log::Error("picture {} cannot be converted: {}", name, SDL_GetError());
        return nullptr;
    }
    if (!metaJson.empty()) {
        std::optional<PictureMeta> meta = ParsePictureMeta(metaJson, name);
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
Recent& Recents() {
    static Recent recent;
    return recent;
}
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
    std::ranges::transform(key, key.begin(), [](unsigned char c) { return std::tolower(c); });
    key += fmt::format("\n{}:{:x}:{:x}", bytes->size(), std::hash<std::string_view>{}(*bytes),
                       std::hash<std::string_view>{}(meta));
    Recent& recent = Recents();
    {
        std::lock_guard hold(recent.lock);
        if (auto it = recent.byKey.find(key); it != recent.byKey.end()) {
            recent.order.splice(recent.order.end(), recent.order, it->second);
            return it->second->second;
        }
    }
    std::shared_ptr<const Picture> picture = DecodePicture(*bytes, meta, label);
    if (!picture || PixelBytes(*picture) > kRecentPictureBytes / 4) return picture;
    std::lock_guard hold(recent.lock);
    if (recent.byKey.contains(key)) return picture;  // loaded meanwhile on another thread
    recent.order.emplace_back(std::move(key), picture);
    recent.byKey[recent.order.back().first] = std::prev(recent.order.end());
    recent.bytes += PixelBytes(*picture);
    while (recent.bytes > kRecentPictureBytes) {
        auto& [oldest, kept] = recent.order.front();
        recent.bytes -= PixelBytes(*kept);
        recent.byKey.erase(oldest);
        recent.order.pop_front();
    }
    return picture;
}

size_t RecentPictureBytes() {
    std::lock_guard hold(Recents().lock);
    return Recents().bytes;
}

void ForgetRecentPictures() {
    Recent& recent = Recents();
    std::lock_guard hold(recent.lock);
    recent.byKey.clear();
    recent.order.clear();
    recent.bytes = 0;
}

}  // namespace engine
