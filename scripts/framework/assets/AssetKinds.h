#pragma once
// The kinds of asset that UniAsset loads, and how each is read from the entries of its bundle.
// Each reader is given the bundle and the asset name (lower-cased), and gives a new asset, or
// null when the bundle holds no such asset (without a log) or it is damaged (with one).
//
//   engine::SpriteFrame  "NAME.png", with the optional "NAME.json" (engine/assets/Picture.h:
//                        insets, pivot and sheet cuts): the whole picture
//   SpriteSheet          the same entries: the sub-pictures that "sprites" cuts from it, in the
//                        order of the file, or the whole picture when it is not cut
//   TemplateAsset        "NAME.xml", a resolved template
//   engine::Sound        "NAME.ogg", else "NAME.wav": the encoded bytes, which the sound device
//                        decodes when it first plays them
//   SkeletonAsset        "NAME.rig", with every part picture it names from the same bundle
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {
class Bundle;
}

namespace scripts {

struct SpriteSheet {
    // The cuts, sharing one texture, or the whole picture alone when `whole`.
    std::vector<engine::SpritePtr> sprites;
    bool whole = false;
};

struct TemplateAsset {
    std::string name;
    std::string xml;
};

// A rig and the pictures of its parts by picture name. A picture the bundle lacks is logged
// once, when the rig is read, and its parts are not drawn.
struct SkeletonAsset {
    std::shared_ptr<const engine::SkeletonData> data;
    std::map<std::string, engine::SpritePtr, std::less<>> pictures;

    engine::SpritePtr Picture(std::string_view name) const;
};

template <class T>
struct AssetKind;

template <>
struct AssetKind<engine::SpriteFrame> {
    static std::shared_ptr<engine::SpriteFrame> Read(const engine::Bundle& bundle, std::string_view asset);
};
template <>
struct AssetKind<SpriteSheet> {
    static std::shared_ptr<SpriteSheet> Read(const engine::Bundle& bundle, std::string_view asset);
};
template <>
struct AssetKind<TemplateAsset> {
    static std::shared_ptr<TemplateAsset> Read(const engine::Bundle& bundle, std::string_view asset);
};
template <>
struct AssetKind<engine::Sound> {
    static std::shared_ptr<engine::Sound> Read(const engine::Bundle& bundle, std::string_view asset);
};
template <>
struct AssetKind<SkeletonAsset> {
    static std::shared_ptr<SkeletonAsset> Read(const engine::Bundle& bundle, std::string_view asset);
};

}  // namespace scripts
