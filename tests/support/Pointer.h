#pragma once
// Pointer input for tests that drive pages the way a player's finger does, at canvas points
// (origin at the centre, y up).

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace testing_support {

// Queues a pointer event at a canvas point; the engine's next frame takes it.
inline void QueuePointer(engine::Engine& engine, engine::InputEvent::Type type, glm::vec2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = engine::GetScreen().CanvasToScreen(at);
    engine.Service<engine::Input>().Push(e);
}

// A tap at a canvas point, a frame for the press and one for the release, then time past the
// repeat guard of any button.
inline void TapAt(engine::Engine& engine, glm::vec2 at) {
    for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
        QueuePointer(engine, type, at);
        engine.Step(1.0 / 60);
    }
    engine.Run(0.6);
}

}  // namespace testing_support
