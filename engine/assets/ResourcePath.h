#pragma once

#include <string>
#include <string_view>

namespace engine {

// Naming of packed resources. A resource path is slash-separated and case-insensitive
// ("pages/PageHero/PageHero"). Its bundle is the lower-cased path up to its last "/", with "/"
// replaced by ".", plus ".ab" (pages.pagehero.ab); its asset name is the lower-cased last part
// (pagehero). Inside a bundle an asset is stored under its asset name plus a suffix that tells its
// kind: ".xml" template, ".png" picture with an optional ".json" of metadata, ".rig" skeleton,
// ".ogg" or ".wav" sound, ".ttf" font. Lower-casing touches ASCII letters only.

// Folder of the bundles under a data folder, and file name of the manifest bundle inside it.
inline constexpr std::string_view kPlatformName = "android";
// The entry of the manifest bundle that holds the dependency manifest.
inline constexpr std::string_view kManifestEntry = "manifest.json";
// The list of packed files with their digests, beside the bundles.
inline constexpr std::string_view kUpdateInfoFile = "updateInfo.json";

struct ResourceName {
    std::string bundle;  // empty when the path has no "/"
    std::string asset;   // empty when the path ends in "/"
};

ResourceName SplitResourcePath(std::string_view path);

// The bundle that holds scene NAME ("NAME.scene"), and the bundle of its own resources
// ("scenes.NAME.res.ab"). Both lower-cased.
std::string SceneBundleName(std::string_view scene);
std::string SceneResourceBundleName(std::string_view scene);

std::string LowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine
