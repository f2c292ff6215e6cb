#pragma once
// Finding a node of a page by its path. A path that finds nothing is a template and its code out of
// step (a renamed node, "scrollview" for "scrollView"), and the empty node it gives makes every
// setter do nothing, so the miss is logged at error level, once per page class and path, and kept
// for the page audit. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace scripts {

// The node at a path of child names joined by "/" below `root`, active or not ("" is `root`
// itself); empty when a name on the way is missing. The miss is charged to the class of the
// nearest page or view at or above `root`, or to the name of the topmost node when none holds one.
engine::Node NodeAt(engine::Node root, std::string_view path);

// The paths that found nothing for a page class in the running engine, in the order missed.
std::vector<std::string> MissedNodePaths(std::string_view pageClass);

}  // namespace scripts
