/*
 * Builds assets from the entries of an open bundle, with one reader for each kind. Sprites and
 * sheets start from the same decoded picture, and the rig reader calls the sprite reader for its
 * parts, while templates, sounds and rigs are read as entries with their own suffix. The readers
 * keep no state between calls, so holding on to a result is up to the caller.
 */
#include "framework/assets/AssetKinds.h"

#include <optional>

#include "engine/assets/Bundle.h"
#include "engine/assets/Picture.h"
#include "engine/platform/Log.h"

namespace scripts {

// Null has two causes: the rig names no such picture, or it does but the bundle lacked it and a
// null was stored.
engine::SpritePtr SkeletonAsset::Picture(std::string_view name) const {
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : it->second;
}

std::shared_ptr<engine::SpriteFrame> AssetKind<engine::SpriteFrame>::Read(const engine::Bundle& bundle,
                                                                          std::string_view asset) {
    std::shared_ptr<const engine::Picture> picture = engine::LoadPicture(bundle, asset);
    return picture ? engine::SpriteOf(picture, std::string(asset)) : nullptr;
}

std::shared_ptr<SpriteSheet> AssetKind<SpriteSheet>::Read(const engine::Bundle& bundle,
                                                          std::string_view asset) {
    std::shared_ptr<const engine::Picture> picture = engine::LoadPicture(bundle, asset);
    if (!picture) return nullptr;
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->sprites = engine::SheetOf(picture);
    // An uncut picture still gives a list of one; `whole` lets a caller tell it from a sheet with
    // a single cut.
    if (sheet->sprites.empty()) {
        sheet->sprites.push_back(engine::SpriteOf(picture, std::string(asset)));
        sheet->whole = true;
    }
    return sheet;
}

std::shared_ptr<TemplateAsset> AssetKind<TemplateAsset>::Read(const engine::Bundle& bundle,
                                                              std::string_view asset) {
    std::optional<std::string> xml = bundle.Read(std::string(asset) + ".xml");
    if (!xml) return nullptr;
    return std::make_shared<TemplateAsset>(TemplateAsset{std::string(asset), std::move(*xml)});
}

std::shared_ptr<engine::Sound> AssetKind<engine::Sound>::Read(const engine::Bundle& bundle,
                                                              std::string_view asset) {
    for (const char* suffix : {".ogg", ".wav"}) {
        const std::string entry = std::string(asset) + suffix;
        std::optional<std::string> bytes = bundle.Read(entry);
        // Only a missing entry leads on to the next suffix. An empty ".ogg" ends the search with
        // null, even when a ".wav" is there.
        if (!bytes) continue;
        const std::string name = bundle.Name() + "/" + entry;
        if (bytes->empty()) {
            engine::Log::Error("sound {} is empty", name);
            return nullptr;
        }
        return engine::Sound::FromBytes(std::move(*bytes), name);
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
        engine::SpritePtr sprite = AssetKind<engine::SpriteFrame>::Read(bundle, picture);
        // A missing part does not fail the rig: it is logged and kept as a null entry.
        if (!sprite) engine::Log::Error("skeleton {}/{} lacks its picture {}", bundle.Name(), asset, picture);
        skeleton->pictures.emplace(picture, std::move(sprite));
    }
    // Moved only after the loop, which still reads the picture names from `data`.
    skeleton->data = std::move(data);
    return skeleton;
}

}  // namespace scripts
