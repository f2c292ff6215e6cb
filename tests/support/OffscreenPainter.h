#pragma once
// An offscreen renderer of the canvas's size that an engine's painter draws to while this lives,
// for the tests and benchmarks that draw frames or keep pictures of them. False when the machine
// gives no offscreen renderer.

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Scene.h"

namespace testing_support {

class OffscreenPainter {
public:
    explicit OffscreenPainter(engine::Engine& engine)
        : renderer_(engine::Renderer::Offscreen(static_cast<int>(engine::Screen::kCanvasWidth),
                                                static_cast<int>(engine::Screen::kCanvasHeight))),
          painter_(engine.Service<engine::Painter>()) {
        if (!renderer_) return;
        renderer_->SyncSize(engine.Service<engine::Screen>());
        painter_.SetRenderer(renderer_.get());
    }
    ~OffscreenPainter() {
        if (renderer_) painter_.SetRenderer(nullptr);
    }
    OffscreenPainter(const OffscreenPainter&) = delete;
    OffscreenPainter& operator=(const OffscreenPainter&) = delete;

    explicit operator bool() const { return renderer_ != nullptr; }
    // Draws the frame if anything changed since the last one.
    void Draw() { painter_.DrawIfNeeded(); }
    // Draws the frame as it stands, changed or not, into the PNG file `file`.
    void Shot(const std::filesystem::path& file) {
        painter_.RequestShot(file.string());
        painter_.Invalidate();
        painter_.DrawIfNeeded();
    }

private:
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Painter& painter_;
};

}  // namespace testing_support
