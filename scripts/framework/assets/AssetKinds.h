#pragma once
// The kinds of asset that UniAsset loads, and how each is read from the entries of its bundle.
// Each reader is given the bundle, its name and the asset name (lower-cased), and gives a new
// asset, or null when the bundle holds no such asset (without a log) or it is damaged (with one).
//
//   engine::Sprite   "NAME.png", with the optional "NAME.json" ({"slice":[l,t,r,b]},
//                    {"pivot":[x,y]} in pixels from the top-left corner): the whole picture
//   SpriteSheet      the same entries: the sub-pictures that "sprites" cuts from it, in the order
//                    of the file, or the whole picture when it is not cut
//   TemplateAsset    "NAME.xml", a resolved template
//   SoundClip        "NAME.ogg", else "NAME.wav"
//   SkeletonAsset    "NAME.rig", with every part picture it names from the same bundle
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {
class Bundle;
}

namespace scripts {

struct SpriteSheet {
    std::vector<engine::SpritePtr> sprites;
};

struct TemplateAsset {
    std::string name;
    std::string xml;
};

// A sound as packed: the encoded bytes, for the sound device to decode.
struct SoundClip {
    std::string name;
    std::string bytes;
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
struct AssetKind<engine::Sprite> {
    static std::shared_ptr<engine::Sprite> Read(const engine::Bundle& bundle, std::string_view asset);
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
struct AssetKind<SoundClip> {
    static std::shared_ptr<SoundClip> Read(const engine::Bundle& bundle, std::string_view asset);
};
template <>
struct AssetKind<SkeletonAsset> {
    static std::shared_ptr<SkeletonAsset> Read(const engine::Bundle& bundle, std::string_view asset);
};

}  // namespace scripts
