// Bundles. Whatever opens as a zip must list its entries, find each of them by any letter case,
// and read each one whole or refuse it; a damaged entry is a null, never a crash or an allocation
// beyond what the entry claims. The manifest and template entries are parsed as the loader would.

#include <cctype>
#include <string>

#include "Targets.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/Manifest.h"
#include "engine/assets/TemplateDocument.h"

namespace velkor_fuzz {

void Bundle(std::string_view input) {
    std::shared_ptr<engine::Bundle> bundle = engine::Bundle::FromBytes(std::string(input), "fuzz.ab");
    if (!bundle) return;
    for (const std::string& entry : bundle->Entries()) {
        FUZZ_CHECK(!entry.empty());
        std::string upper = entry;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        FUZZ_CHECK(bundle->Has(entry) && bundle->Has(upper));
        std::optional<std::string> bytes = bundle->Read(entry);
        if (bytes) FUZZ_CHECK(bundle->Read(upper) == bytes);
        if (entry.ends_with(".xml"))
            engine::LoadTemplateDocument(*bundle, std::string_view(entry).substr(0, entry.size() - 4));
    }
    engine::Manifest::Load(*bundle);
}

}  // namespace velkor_fuzz

VELKOR_FUZZ_MAIN_OF(Bundle)
