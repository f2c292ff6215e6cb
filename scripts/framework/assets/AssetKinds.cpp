#include "framework/assets/AssetKinds.h"

#include <array>
#include <optional>

#include <boost/json.hpp>

#include "engine/assets/Bundle.h"
#include "engine/platform/Log.h"

namespace scripts {
namespace {

namespace json = boost::json;

struct PictureMeta {
    std::array<int, 4> slice{};
    std::optional<glm::vec2> pivot;  // pixels from the top-left corner
    struct Cut {
        std::string name;
        int x, y, w, h;
    };
    std::vector<Cut> cuts;
};

std::optional<std::vector<double>> Numbers(const json::value* v, size_t count) {
    if (!v || !v->is_array() || v->as_array().size() != count) return std::nullopt;
    std::vector<double> out;
    for (const json::value& n : v->as_array()) {
        if (!n.is_number()) return std::nullopt;
        out.push_back(n.to_number<double>());
    }
    return out;
}

// Reads the metadata and checks it against the picture's size; null with a logged error when it
// does not fit.
std::optional<PictureMeta> ParseMeta(std::string_view text, int width, int height, std::string_view name) {
    PictureMeta meta;
    if (text.empty()) return meta;
    auto fail = [&](std::string_view why) {
        engine::Log::Error("picture {}: {}", name, why);
        return std::nullopt;
    };
    json::error_code ec;
    json::value root = json::parse(json::string_view(text.data(), text.size()), ec);
    if (ec || !root.is_object()) return fail("its metadata is not a JSON object");
    const json::object& o = root.as_object();
    if (const json::value* s = o.if_contains("slice")) {
        auto n = Numbers(s, 4);
        if (!n) return fail("slice is not four numbers");
        for (int i = 0; i < 4; ++i) meta.slice[i] = static_cast<int>((*n)[i]);
        const auto [l, t, r, b] = meta.slice;
        if (l < 0 || t < 0 || r < 0 || b < 0 || l + r > width || t + b > height)
            return fail("slice does not fit the picture");
    }
    if (const json::value* p = o.if_contains("pivot")) {
        auto n = Numbers(p, 2);
        if (!n) return fail("pivot is not two numbers");
        meta.pivot = glm::vec2{static_cast<float>((*n)[0]), static_cast<float>((*n)[1])};
    }
    if (const json::value* s = o.if_contains("sprites")) {
        if (!s->is_object()) return fail("sprites is not an object");
        for (const auto& [key, rect] : s->as_object()) {
            auto n = Numbers(&rect, 4);
            if (!n) return fail("a sprite is not four numbers");
            PictureMeta::Cut cut{std::string(key), static_cast<int>((*n)[0]), static_cast<int>((*n)[1]),
                                 static_cast<int>((*n)[2]), static_cast<int>((*n)[3])};
            if (cut.x < 0 || cut.y < 0 || cut.w <= 0 || cut.h <= 0 || cut.x + cut.w > width ||
                cut.y + cut.h > height)
                return fail("a sprite lies outside the picture");
            meta.cuts.push_back(std::move(cut));
        }
    }
    return meta;
}

struct Decoded {
    std::shared_ptr<engine::Picture> picture;
    PictureMeta meta;
};

std::optional<Decoded> Decode(const engine::Bundle& bundle, std::string_view asset) {
    std::string entry = std::string(asset) + ".png";
    std::optional<std::string> png = bundle.Read(entry);
    if (!png) return std::nullopt;
    std::string name = bundle.Name() + "/" + std::string(asset);
    auto picture = engine::Picture::FromBytes(*png, name);
    if (!picture) return std::nullopt;
    std::optional<std::string> text = bundle.Read(std::string(asset) + ".json");
    auto meta = ParseMeta(text ? *text : std::string(), picture->Width(), picture->Height(), name);
    if (!meta) return std::nullopt;
    return Decoded{std::move(picture), std::move(*meta)};
}

engine::SpritePtr Whole(const Decoded& d, std::string_view asset) {
    auto sprite = engine::Sprite::Whole(d.picture, std::string(asset));
    sprite->slice = d.meta.slice;
    if (d.meta.pivot && d.picture->Width() > 0 && d.picture->Height() > 0) {
        const float w = static_cast<float>(d.picture->Width()), h = static_cast<float>(d.picture->Height());
        // Sprites measure their pivot from the lower-left corner, as fractions of their size.
        sprite->pivot = {d.meta.pivot->x / w, 1 - d.meta.pivot->y / h};
    }
    return sprite;
}

}  // namespace

engine::SpritePtr SkeletonAsset::Picture(std::string_view name) const {
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Sprite> AssetKind<engine::Sprite>::Read(const engine::Bundle& bundle,
                                                                std::string_view asset) {
    auto decoded = Decode(bundle, asset);
    return decoded ? Whole(*decoded, asset) : nullptr;
}

std::shared_ptr<SpriteSheet> AssetKind<SpriteSheet>::Read(const engine::Bundle& bundle,
                                                          std::string_view asset) {
    auto decoded = Decode(bundle, asset);
    if (!decoded) return nullptr;
    auto sheet = std::make_shared<SpriteSheet>();
    if (decoded->meta.cuts.empty()) {
        sheet->sprites.push_back(Whole(*decoded, asset));
        return sheet;
    }
    for (const PictureMeta::Cut& cut : decoded->meta.cuts) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->picture = decoded->picture;
        sprite->name = cut.name;
        sprite->x = cut.x;
        sprite->y = cut.y;
        sprite->w = cut.w;
        sprite->h = cut.h;
        sheet->sprites.push_back(std::move(sprite));
    }
    return sheet;
}

std::shared_ptr<TemplateAsset> AssetKind<TemplateAsset>::Read(const engine::Bundle& bundle,
                                                              std::string_view asset) {
    std::optional<std::string> xml = bundle.Read(std::string(asset) + ".xml");
    if (!xml) return nullptr;
    return std::make_shared<TemplateAsset>(TemplateAsset{std::string(asset), std::move(*xml)});
}

std::shared_ptr<SoundClip> AssetKind<SoundClip>::Read(const engine::Bundle& bundle, std::string_view asset) {
    for (const char* suffix : {".ogg", ".wav"}) {
        if (std::optional<std::string> bytes = bundle.Read(std::string(asset) + suffix))
            return std::make_shared<SoundClip>(SoundClip{std::string(asset), std::move(*bytes)});
    }
    return nullptr;
}

std::shared_ptr<SkeletonAsset> AssetKind<SkeletonAsset>::Read(const engine::Bundle& bundle,
                                                              std::string_view asset) {
    std::optional<std::string> text = bundle.Read(std::string(asset) + ".rig");
    if (!text) return nullptr;
    auto data = engine::SkeletonData::Parse(*text);
    if (!data) {
        engine::Log::Error("skeleton {}/{} cannot be read", bundle.Name(), asset);
        return nullptr;
    }
    auto skeleton = std::make_shared<SkeletonAsset>();
    for (const std::string& picture : data->Pictures()) {
        engine::SpritePtr sprite = AssetKind<engine::Sprite>::Read(bundle, picture);
        if (!sprite) engine::Log::Error("skeleton {}/{} lacks its picture {}", bundle.Name(), asset, picture);
        skeleton->pictures.emplace(picture, std::move(sprite));
    }
    skeleton->data = std::move(data);
    return skeleton;
}

}  // namespace scripts
