// Typed JSON records. A first line that names a record or message type picks it; otherwise the
// first byte picks one of every type. The rest is read as that type. What reads must write back to a text
// that reads again to the same text, so the reader and the writer never disagree on what a record holds.

#include <string>

#include "Targets.h"
#include "records/Json.h"
#include "records/Registry.h"

namespace velkor_fuzz {

void Json(std::string_view input) {
    if (input.empty()) return;
    const scripts::RecordType* named = nullptr;
    if (std::size_t eol = input.find('\n'); eol != std::string_view::npos && eol < 64)
        named = scripts::FindType(input.substr(0, eol));
    std::span<const scripts::RecordType* const> types = scripts::AllTypes();
    const scripts::RecordType& type =
        named ? *named : *types[static_cast<unsigned char>(input[0]) % types.size()];
    input.remove_prefix(named ? input.find('\n') + 1 : 1);

    scripts::JsonError error;
    std::shared_ptr<void> record = scripts::ReadJson(type, input, &error);
    if (!record) {
        FUZZ_CHECK(!error.what.empty());
        return;
    }
    std::string written;
    scripts::WriteJson(type, record.get(), written);
    std::shared_ptr<void> again = scripts::ReadJson(type, written, &error);
    FUZZ_CHECK(again != nullptr);
    std::string rewritten;
    scripts::WriteJson(type, again.get(), rewritten);
    FUZZ_CHECK(rewritten == written);
}

}  // namespace velkor_fuzz

VELKOR_FUZZ_MAIN_OF(Json)
