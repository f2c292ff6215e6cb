#pragma once

#include <string_view>

#include "engine/core/Node.h"

namespace engine {

// The node at a path of child names joined by "/", active or not; "" is `node` itself. Null when a
// name on the way is missing. Unlike Node::Find, it reaches parts a page has hidden.
inline Node ChildAt(Node node, std::string_view path) {
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = node.FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

}  // namespace engine
