#pragma once
// The node below `node` by a path of names joined by "/", active or not; empty when one is missing.
// The equipment pages show and hide marks and panels that start hidden, which Node::Find, looking
// among active nodes only, would not reach.

#include <string_view>

#include "engine/core/Node.h"

namespace scripts {

inline engine::Node At(engine::Node node, std::string_view path) {
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = node.FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

}  // namespace scripts
