#pragma once
// Small node helpers of the hero pages.

#include <string_view>

#include "engine/core/Node.h"

namespace scripts::heronodes {

// The descendant at a path of names joined by "/", active or not; empty when there is none.
inline engine::Node At(engine::Node node, std::string_view path) {
    while (node && !path.empty()) {
        std::size_t slash = path.find('/');
        node = node.FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

}  // namespace scripts::heronodes
