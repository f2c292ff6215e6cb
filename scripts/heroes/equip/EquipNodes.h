#pragma once
// The node below `node` by a path of names joined by "/", active or not; empty, and the miss
// logged, when one is missing.
// The equipment pages show and hide marks and panels that start hidden, which Node::Find, looking
// among active nodes only, would not reach.

#include <string_view>

#include "engine/core/Node.h"
#include "framework/ui/NodeAt.h"

namespace scripts {

inline engine::Node At(engine::Node node, std::string_view path) {
    return NodeAt(node, path);
}

}  // namespace scripts
