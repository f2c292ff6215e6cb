#pragma once

#include "tools/pack/Pack.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

enum class SourceKind { Picture, Sheet, Template, Score, Copy };

// One resource found in the source folder.
struct SourceItem {
    SourceKind kind = SourceKind::Copy;
    std::string resourcePath;  // as written, without extension: "imgs/common/VIPNumber"
    std::string bundle;        // "imgs.common.ab", or "NAME.scene" for a scene
    std::string asset;         // "vipnumber"
    std::string extension;     // of the source, lower-cased: ".svg", ".xml", ".wav", ... ("" for a sheet)
    std::vector<std::filesystem::path> files;  // relative to the source folder; a sheet's in sprite order
    std::vector<std::string> spriteNames;      // a sheet's: "VIPNumber_0", ...
    bool scene = false;
};

struct Scan {
    std::vector<SourceItem> items;  // sorted by bundle, then asset
    std::vector<PackError> errors;
};

Scan ScanSources(const std::filesystem::path& root);

// Whether the picture at `resourcePath` ("imgs/props/honor") is the icon of a thing the player
// holds or earns: an item, a currency, a ticket or a task kind. Such a picture shows the thing
// itself and draws no character. These are everything in imgs/props and imgs/item, and the
// currency and task icons that pages keep under the names listed in Sources.cpp.
bool IsThingIcon(std::string_view resourcePath);

}  // namespace pack
