/*
 * Keeps two maps per engine under the same names: a queue of waiting nodes and the source to
 * clone. Get takes from the front and falls back on a clone, while Back appends, so the node that
 * has waited longest is reused first. Without a current engine nothing is stored and Get returns
 * an empty handle.
 */
#include "framework/ui/UniPool.h"

#include <deque>
#include <map>
#include <string>

#include "engine/core/Engine.h"

namespace scripts {
namespace {

struct Pools {
    explicit Pools(engine::Engine&) {}
    std::map<std::string, std::deque<engine::Node>, std::less<>> pool;
    std::map<std::string, engine::Node, std::less<>> originalTransforms;
};

Pools* Current() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->Service<Pools>() : nullptr;
}

}  // namespace

void UniPool::Init(std::string_view name, engine::Node node, int count) {
    Pools* pools = Current();
    if (pools == nullptr) return;
    auto& list = pools->pool[std::string(name)];
    // A second Init under the same name replaces the source but keeps the nodes already waiting
    // and adds its copies behind them. The source itself never enters the queue here.
    pools->originalTransforms.insert_or_assign(std::string(name), node);
    for (int i = 1; i < count; ++i) list.push_back(node.Clone());
}

engine::Node UniPool::Get(std::string_view name) {
    Pools* pools = Current();
    if (pools == nullptr) return {};
    auto it = pools->pool.find(name);
    if (it == pools->pool.end()) return {};
    while (!it->second.empty()) {
        engine::Node node = it->second.front();
        it->second.pop_front();
        if (node) return node;
    }
    auto source = pools->originalTransforms.find(name);
    return source == pools->originalTransforms.end() ? engine::Node() : source->second.Clone();
}

void UniPool::Back(std::string_view name, engine::Node node) {
    if (Pools* pools = Current()) pools->pool[std::string(name)].push_back(node);
}

int UniPool::Count(std::string_view name) {
    Pools* pools = Current();
    if (pools == nullptr) return 0;
    auto it = pools->pool.find(name);
    return it == pools->pool.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace scripts
