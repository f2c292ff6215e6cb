#pragma once
// Small node helpers of the hero pages.

#include <string_view>

#include "engine/core/ChildAt.h"
#include "engine/core/Node.h"

namespace scripts::heronodes {

// The descendant at a path of names joined by "/", active or not; empty when there is none.
inline engine::Node At(engine::Node node, std::string_view path) {
    return engine::ChildAt(node, path);
}

}  // namespace scripts::heronodes
