#pragma once
// Named pools of node copies, for code that makes and drops many nodes of one kind. A pool keeps
// the nodes given back to it and a source node that is copied when it runs dry. The pools belong
// to the current engine and end with it. Main thread only.
//
//   UniPool::Init("arrow", arrowTemplate, 10);   // nine copies wait
//   engine::Node arrow = UniPool::Get("arrow");
//   UniPool::Back("arrow", arrow);

#include <string_view>

#include "engine/core/Node.h"

namespace scripts {

class UniPool {
public:
    // Makes the pool when missing, makes `node` its source, and adds `count` − 1 copies of it to
    // the pool (none for a count below 2). Copies are made at the top level of the scene.
    static void Init(std::string_view name, engine::Node node, int count);
    // The first waiting node, taken out of the pool; a new copy of the source node when none
    // waits. Nodes destroyed while they waited are passed over. An empty handle for a pool that
    // was never made, or whose source is gone.
    static engine::Node Get(std::string_view name);
    // Puts the node at the end of the pool, as it is: it is neither moved nor deactivated. A
    // pool that was never made is made, without a source.
    static void Back(std::string_view name, engine::Node node);
    // How many nodes wait in the pool, dead ones included.
    static int Count(std::string_view name);
};

}  // namespace scripts
