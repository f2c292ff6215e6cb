#include "libs/UniFPS.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/ui/Scene.h"

namespace scripts::libs {
namespace {

float Realtime() {
    engine::Engine* e = engine::Engine::Current();
    return e ? static_cast<float>(e->Realtime()) : 0;
}

}  // namespace

UniFPS::UniFPS() {
    Want(engine::hook::Update);
}

std::string UniFPS::Text() const {
    return fmt::format("FPS:{:.2f}", fps);
}

void UniFPS::Start() {
    lastInterval = Realtime();
    frames = 0;
}

void UniFPS::Update(float) {
    ++frames;
    const float now = Realtime();
    if (now > lastInterval + updateInterval) {
        fps = static_cast<float>(frames) / (now - lastInterval);
        frames = 0;
        lastInterval = now;
    }
    // The painter takes overlay texts for one frame at a time; it draws only when they change.
    if (engine::Engine* e = engine::Engine::Current()) {
        if (auto* painter = e->FindService<engine::Painter>())
            painter->OverlayText(Text(), 10, 10, 30, {1, 0, 0, 1});
    }
}

}  // namespace scripts::libs
