/*
 * Lets a replacement run in place of a named method of a page class. Replace files it in one
 * process-wide table under class and method name, and Run looks there at each call, falling back
 * to the original when nothing matches.
 */
#include "framework/ui/Overrides.h"

#include "framework/ui/PageClass.h"
#include "framework/ui/UniBehaviour.h"

namespace scripts {
namespace {

// "Page" and "Open" give "Page.Open".
std::string Key(std::string_view className, std::string_view name) {
    std::string key(className);
    key += '.';
    key += name;
    return key;
}

}  // namespace

std::unordered_map<std::string, Overrides::Replacement>& Overrides::Table() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static std::unordered_map<std::string, Replacement> table;
    return table;
}

void Overrides::Replace(std::string_view className, std::string_view name, Replacement replacement) {
    // A second replacement under the same key overwrites the first.
    Table()[Key(className, name)] = std::move(replacement);
}

void Overrides::Clear() {
    Table().clear();
}

bool Overrides::Empty() {
    return Table().empty();
}

void Overrides::Run(UniBehaviour& self, std::string_view name, engine::Node sender,
                    const std::function<void()>& original) {
    auto& table = Table();
    if (table.empty()) return original();
    // Only the object's own class name is tried, not that of a base class.
    auto it = table.find(Key(self.GetClass().name, name));
    if (it == table.end()) return original();
    // A copy: the replacement may install another patch, which clears the table.
    Replacement replacement = it->second;
    // The original is handed over uncalled; it runs only if the replacement calls it.
    replacement(self, sender, original);
}

namespace detail {

void RunOverridable(UniBehaviour& self, std::string_view name, const std::function<void()>& original) {
    Overrides::Run(self, name, {}, original);
}

}  // namespace detail
}  // namespace scripts
