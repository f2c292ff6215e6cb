/*
 * Derives bundle and asset names from resource paths and scene names, and compares names without
 * regard to ASCII case. Letters are shifted by arithmetic, so the locale has no effect and UTF-8
 * bytes pass unchanged.
 */
#include "engine/assets/ResourcePath.h"

#include <algorithm>

namespace engine {

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Given both ends, std::equal returns false for different lengths instead of reading past the
    // shorter text.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

ResourceName SplitResourcePath(std::string_view path) {
    std::string lower = LowerAscii(path);
    size_t slash = lower.rfind('/');
    if (slash == std::string::npos) return {"", lower};
    std::string bundle = lower.substr(0, slash);
    std::replace(bundle.begin(), bundle.end(), '/', '.');
    // "pages/" gives the bundle "pages.ab" and an empty asset.
    return {bundle + ".ab", lower.substr(slash + 1)};
}

std::string SceneBundleName(std::string_view scene) {
    return LowerAscii(scene) + ".scene";
}

std::string SceneResourceBundleName(std::string_view scene) {
    return "scenes." + LowerAscii(scene) + ".res.ab";
}

}  // namespace engine
