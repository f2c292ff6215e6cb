/*
 * Turns the manifest's JSON into a table from bundle name to direct dependencies, and answers from
 * it which bundles another one needs. Load takes the text out of a bundle and hands it to Parse,
 * which gives either a whole manifest or none. Names are lower-cased when stored and again when
 * asked for, so look-ups ignore ASCII letter case.
 */
#include "engine/assets/Manifest.h"

#include "engine/assets/Bundle.h"
#include "engine/assets/ResourcePath.h"
#include "engine/platform/Log.h"

#include <boost/json.hpp>

#include <set>

namespace engine {
namespace json = boost::json;

std::optional<Manifest> Manifest::Parse(std::string_view text) {
    std::error_code ec;
    json::value root = json::parse(text, ec);
    if (ec) {
        Log::Error("manifest is not JSON: {}", ec.message());
        return std::nullopt;
    }
    const json::object* object = root.if_object();
    const json::value* bundles = object ? object->if_contains("bundles") : nullptr;
    if (!bundles || !bundles->is_object()) {
        Log::Error("manifest has no \"bundles\" object");
        return std::nullopt;
    }
    Manifest manifest;
    for (const auto& [name, entry] : bundles->as_object()) {
        std::vector<std::string> deps;
        // An entry that is no object, or has no "deps", counts as a bundle without dependencies;
        // only a "deps" of the wrong type fails the parse.
        const json::value* list = entry.is_object() ? entry.as_object().if_contains("deps") : nullptr;
        if (list && !list->is_array()) {
            Log::Error("manifest: deps of {} is not a list", std::string_view(name));
            return std::nullopt;
        }
        if (list) {
            for (const json::value& dep : list->as_array()) {
                if (!dep.is_string()) {
                    Log::Error("manifest: a dependency of {} is not a name", std::string_view(name));
                    return std::nullopt;
                }
                deps.push_back(LowerAscii(dep.as_string()));
            }
        }
        // Of two names that differ only in letter case, the later one replaces the earlier.
        manifest.deps_[LowerAscii(name)] = std::move(deps);
    }
    return manifest;
}

std::optional<Manifest> Manifest::Load(const Bundle& manifestBundle) {
    std::optional<std::string> text = manifestBundle.Read(kManifestEntry);
    if (!text) {
        Log::Error("bundle {} holds no readable {}", manifestBundle.Name(), kManifestEntry);
        return std::nullopt;
    }
    return Parse(*text);
}

const std::vector<std::string>& Manifest::Direct(std::string_view bundle) const {
    // Static, so that the reference returned for an unknown bundle stays valid.
    static const std::vector<std::string> none;
    auto it = deps_.find(LowerAscii(bundle));
    return it == deps_.end() ? none : it->second;
}

std::vector<std::string> Manifest::All(std::string_view bundle) const {
    // Depth-first, with the path kept on an explicit stack: a chain of tens of thousands of
    // bundles must not run the call stack out.
    struct Step {
        // These pointers, like the views in `seen`, refer to `root` and to strings inside deps_,
        // neither of which changes during the walk.
        const std::string* name;
        const std::vector<std::string>* deps;
        std::size_t next = 0;
    };
    std::string root = LowerAscii(bundle);
    std::vector<std::string> order;
    std::set<std::string_view> seen{root};
    std::vector<Step> path{{&root, &Direct(root)}};
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next == step.deps->size()) {
            // A bundle is listed once all its dependencies are done, so they come before it. With
            // a needing b and c, and both needing d, All("a") gives d, b, c. The size test keeps
            // the root itself out.
            if (path.size() > 1) order.push_back(*step.name);
            path.pop_back();
            continue;
        }
        const std::string& dep = (*step.deps)[step.next++];
        // Skips what was already met, which lists a shared dependency once and ends cycles: with a
        // and b needing each other, All("a") gives just b.
        if (!seen.insert(dep).second) continue;
        // May reallocate the path and leave `step` dangling, so its `next` was advanced beforehand
        // and it is not used again in this round.
        path.push_back({&dep, &Direct(dep)});
    }
    return order;
}

bool Manifest::Has(std::string_view bundle) const {
    return deps_.find(LowerAscii(bundle)) != deps_.end();
}

std::vector<std::string> Manifest::Bundles() const {
    std::vector<std::string> names;
    for (const auto& entry : deps_) names.push_back(entry.first);
    return names;
}

}  // namespace engine
