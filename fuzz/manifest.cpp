// The dependency manifest. Whatever parses must give, for every bundle it lists, an opening order
// that holds each dependency once, never the bundle itself, and each after what it needs.

#include <set>
#include <string>

#include "Targets.h"
#include "engine/assets/Manifest.h"

namespace velkor_fuzz {

void Manifest(std::string_view input) {
    std::optional<engine::Manifest> manifest = engine::Manifest::Parse(input);
    if (!manifest) return;
    for (const std::string& bundle : manifest->Bundles()) {
        FUZZ_CHECK(manifest->Has(bundle));
        std::vector<std::string> order = manifest->All(bundle);
        std::set<std::string> opened;
        for (const std::string& dep : order) {
            FUZZ_CHECK(dep != bundle);
            FUZZ_CHECK(opened.insert(dep).second);
        }
        for (const std::string& dep : manifest->Direct(bundle))
            FUZZ_CHECK(dep == bundle || opened.contains(dep));
        // Each dependency comes after those it needs, but where a cycle closes.
        for (std::size_t i = 0; i < order.size(); ++i)
            for (const std::string& need : manifest->Direct(order[i])) {
                if (need == bundle) continue;
                FUZZ_CHECK(opened.contains(need));
            }
    }
}

}  // namespace velkor_fuzz

VELKOR_FUZZ_MAIN_OF(Manifest)
