#pragma once
// The one engine of a fuzzer program (and of the replay, which runs every target in one program),
// on a stepped clock, with a canvas for the nodes that a target builds and destroys again.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"

namespace velkor_fuzz {

struct Stage {
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();

    static Stage& Get() {
        static Stage stage;
        return stage;
    }
};

}  // namespace velkor_fuzz
