#pragma once
// Small node helpers of the hero pages.

#include <string_view>

#include "engine/core/Node.h"
#include "framework/ui/NodeAt.h"

namespace scripts::heronodes {

// The descendant at a path of names joined by "/", active or not; empty, and the miss logged,
// when there is none.
inline engine::Node At(engine::Node node, std::string_view path) {
    return NodeAt(node, path);
}

}  // namespace scripts::heronodes
