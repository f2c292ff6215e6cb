#pragma once
// A headless canvas for the widget and page tests: an engine on a stepped clock with its event
// system and input made up front, a canvas, the bus and the page services. The captured log lines
// come first so that they outlive everything that may log while it is torn down.

#include <memory>

#include "NetTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"

namespace scripts {

struct SteppedUi {
    // `n` frames of a sixtieth of a second each.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }

    net_test::LogLines log;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::EventSystem& events = engine.Service<engine::EventSystem>();
    engine::Input& input = engine.Service<engine::Input>();
    engine::Node canvas = engine::Canvas::Create();
    UniBus bus;
    PageServices services;
};

}  // namespace scripts
