#pragma once
// BackKey: what the back key (Escape on the desktop) does on the canvas before anything else. It
// presses the front-most control that closes, goes back or cancels, as a finger would: the
// control must be on screen, visible, and the one that a tap at its centre would reach, so that a
// veil, a dialog above it or the tutorial's mask keeps it as out of reach as it keeps a finger.
// A closing control is a clickable node whose name, without its leading "_" and what follows "@",
// contains "Close" or is "btnBack", "btnCancel" or "btnEventCancel"; a "btnBack" on a scene
// controller's own page ("Canvas/Scene…") is left alone, since it leaves the scene (logs out,
// leaves the world map) rather than closing something above it.
//
// The press is a real pointer press and release at the control's centre, queued for the next
// frame, so that the control's own click, its guard against quick repeats and its sound all
// apply. Main thread only.

#include <string_view>

#include "engine/core/Node.h"

namespace scripts {

class BackKey {
public:
    // The control that the back key would press now; empty when nothing on the canvas closes.
    static engine::Node Target();
    // Presses Target(); false, pressing nothing, when there is none.
    static bool Press();
    // Whether `name` names a closing control (see above).
    static bool Closes(std::string_view name);
};

}  // namespace scripts
