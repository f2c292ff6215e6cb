#pragma once
// Removing nodes as the node utilities do, for the skeleton wrapper and the frame animations.
// Timers and tweens owned by a removed node end with it.
#include "engine/core/Node.h"

namespace scripts::freeing {

// With a fade time above 0, a UI node fades its canvas group (added when missing) to 0 and a
// world sprite its alpha, and the node is destroyed when the fade ends; any other node, or a fade
// time of 0, is destroyed at once. The node stays live, found and drawn while it fades.
void Free(engine::Node node, float fadeOutTime);

// Destroys the node's children at once, the last first.
void ClearChildren(engine::Node node);

}  // namespace scripts::freeing
