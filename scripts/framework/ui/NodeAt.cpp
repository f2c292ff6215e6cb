/*
 * Looks up nodes by path and keeps a record of the lookups that failed. NodeAt names an owner for
 * each miss through OwnerOf and notes the pair in the engine's MissedPaths service, which
 * MissedNodePaths later filters by that same owner name.
 */
#include "framework/ui/NodeAt.h"

#include <utility>

#include "engine/core/ChildAt.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "framework/ui/UniBehaviour.h"

namespace scripts {

namespace {

// The misses of one engine, so that each run (and each test) starts without any.
struct MissedPaths {
    explicit MissedPaths(engine::Engine&) {}
    std::vector<std::pair<std::string, std::string>> seen;  // page class, path

    // True only the first time a pair is seen, which is what limits the logging: a second miss of
    // the same path on the same page adds nothing.
    bool Note(std::string_view page, std::string_view path) {
        for (const auto& [p, at] : seen)
            if (p == page && at == path) return false;
        seen.emplace_back(page, path);
        return true;
    }
};

std::string OwnerOf(engine::Node root) {
    for (engine::Node at = root; at; at = at.Parent())
        if (const auto* behaviour = at.Get<UniBehaviour>()) return behaviour->GetClass().name;
    engine::Node top = root;
    while (top.Parent()) top = top.Parent();
    return top.Name();
}

}  // namespace

engine::Node NodeAt(engine::Node root, std::string_view path) {
    engine::Node found = engine::ChildAt(root, path);
    // An empty root gives an empty node without a report, as there is no owner to charge.
    if (found || !root) return found;
    const std::string owner = OwnerOf(root);
    engine::Engine* engine = engine::Engine::Current();
    // Without a running engine there is nowhere to note the miss, so each one is logged.
    if (engine == nullptr || engine->Service<MissedPaths>().Note(owner, path))
        engine::Log::Error("{}: 找不到节点{}", owner, path);
    return found;
}

std::vector<std::string> MissedNodePaths(std::string_view pageClass) {
    std::vector<std::string> paths;
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) return paths;
    for (const auto& [page, path] : engine->Service<MissedPaths>().seen)
        if (page == pageClass) paths.push_back(path);
    return paths;
}

}  // namespace scripts
