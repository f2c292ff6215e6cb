/*
 * Finds sprites, sheets, rigs and sounds in bundles under one folder. The constructor installs
 * three engine-wide loaders that split a resource path into bundle and asset, get the bundle from
 * BundleOf and decode what it holds; LoadSound takes the same road when called directly.
 * BundleOf's cache is the state they share. A path that leads nowhere gives a null pointer or an
 * empty list.
 */
#include "Assets.h"

#include <algorithm>

#include "engine/assets/Picture.h"
#include "engine/assets/ResourcePath.h"
#include "engine/render/Texture.h"
#include "engine/ui/SkeletonView.h"

namespace velkor {

PackedAssets::PackedAssets(std::filesystem::path folder) : folder_(std::move(folder)) {
    engine::SetSpriteLoader([this](std::string_view path) -> engine::SpritePtr {
        auto name = engine::SplitResourcePath(path);
        const engine::Bundle* b = BundleOf(name.bundle);
        if (!b || name.asset.empty()) return nullptr;
        auto picture = engine::LoadPicture(*b, name.asset);
        return picture ? engine::SpriteOf(picture, std::string(path)) : nullptr;
    });
    engine::SetSheetLoader([this](std::string_view path) -> std::vector<engine::SpritePtr> {
        auto name = engine::SplitResourcePath(path);
        const engine::Bundle* b = BundleOf(name.bundle);
        if (!b || name.asset.empty()) return {};
        auto picture = engine::LoadPicture(*b, name.asset);
        if (!picture) return {};
        auto sheet = engine::SheetOf(picture);
        // Sub-pictures NAME_0, NAME_1... by their number.
        auto number = [](const engine::SpritePtr& s) {
            // "hero_10" gives 10 and "hero_2" gives 2, so 2 sorts first, where text order would
            // put 10 first. Without an underscore the number is 0.
            size_t u = s->name.rfind('_');
            return u == std::string::npos ? 0 : std::atoi(s->name.c_str() + u + 1);
        };
        std::stable_sort(sheet.begin(), sheet.end(),
                         [&](auto& a, auto& b2) { return number(a) < number(b2); });
        return sheet;
    });
    engine::SetRigLoader([this](std::string_view path) -> std::shared_ptr<const engine::SkeletonData> {
        auto name = engine::SplitResourcePath(path);
        const engine::Bundle* b = BundleOf(name.bundle);
        if (!b) return nullptr;
        auto text = b->Read(name.asset + ".rig");
        return text ? engine::SkeletonData::Parse(*text) : nullptr;
    });
}

// The loaders hold a bare `this`, so they are taken out before bundles_ is destroyed.
PackedAssets::~PackedAssets() {
    engine::SetSpriteLoader(nullptr);
    engine::SetSheetLoader(nullptr);
    engine::SetRigLoader(nullptr);
}

bool PackedAssets::Present() const {
    return std::filesystem::exists(folder_ / engine::kPlatformName);
}

const engine::Bundle* PackedAssets::BundleOf(const std::string& name) {
    if (name.empty()) return nullptr;
    // A missing bundle is cached as null too, so the disk is asked once per name and a bundle
    // added later goes unnoticed.
    auto it = bundles_.find(name);
    if (it == bundles_.end()) {
        std::shared_ptr<engine::Bundle> b;
        if (std::filesystem::exists(folder_ / name)) b = engine::Bundle::Open(folder_ / name);
        it = bundles_.emplace(name, b).first;
    }
    return it->second.get();
}

std::shared_ptr<engine::Sound> PackedAssets::LoadSound(std::string_view path) {
    auto name = engine::SplitResourcePath(path);
    const engine::Bundle* b = BundleOf(name.bundle);
    if (!b) return nullptr;
    // The order decides: with both files present, the .ogg is played.
    for (const char* ext : {".ogg", ".wav"})
        if (auto bytes = b->Read(name.asset + ext))
            return engine::Sound::FromBytes(std::move(*bytes), std::string(path));
    return nullptr;
}

}  // namespace velkor
