#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Bundle;

// Which bundles each bundle needs. Read from the entry "manifest.json" of the manifest bundle:
//   {"bundles": {"pages.pagehero.ab": {"deps": ["imgs.common.ab", ...]}, ...}}
// Bundle names are matched without regard to letter case and given back lower-cased.
class Manifest {
public:
    // Null, with a logged error, when the text is not a manifest of this shape.
    static std::optional<Manifest> Parse(std::string_view json);
    // Reads the manifest entry of the manifest bundle; null with a logged error when it is
    // missing or broken.
    static std::optional<Manifest> Load(const Bundle& manifestBundle);

    // The bundle's own dependencies in the manifest's order; empty for a bundle not listed.
    const std::vector<std::string>& Direct(std::string_view bundle) const;
    // Every bundle it needs, directly or through others, each once, each after the bundles it
    // needs itself (an order in which they can be opened), the direct ones taken in the
    // manifest's order. A cycle is cut where it closes; the bundle itself is never included.
    std::vector<std::string> All(std::string_view bundle) const;

    bool Has(std::string_view bundle) const;
    // Every listed bundle, sorted.
    std::vector<std::string> Bundles() const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> deps_;
};

}  // namespace engine
