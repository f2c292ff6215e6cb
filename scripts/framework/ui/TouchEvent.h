#pragma once
// What every click, long-press and drag handler receives.

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Node.h"
#include "engine/ui/EventSystem.h"

namespace scripts {

struct TouchEvent {
    // The pointer in the coordinates of the root canvas (origin at its centre, y up), z = 0; zero
    // for a click that did not come from the pointer (the tutorial's pass-through).
    glm::vec3 position{};
    // The node that carries the touched widget; for a bound button, the node whose name holds "@".
    engine::Node sender;
    // The engine's pointer event as it stood; empty for clicks that no pointer made.
    engine::PointerEvent evnt;

    // The sender's data as text: for a bound button the part of its name after "@" ("btnRich@1"
    // gives "1", "btnBack@" gives ""); "" when the data is no text.
    std::string Data() const;
    // That text as a whole number (the tab index of "_tab@2"); -1 when it is none.
    int Index() const;
};

}  // namespace scripts
