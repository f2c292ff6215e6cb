#pragma once
// What the client benchmarks stand on: the packed assets beside the program, a headless client
// on a stepped clock, and an offscreen renderer for the frames that are drawn.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "shell/Config.h"

namespace bench {

// The packed bundles beside the program's folder.
inline std::filesystem::path PackedAssets() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
}

// An engine on a stepped clock with a canvas, the bus, page services that load the packed
// templates, the packed pictures and a current Config.
struct Stage {
    Stage() {
        services.loadTemplate = [](std::string_view path, engine::Node parent) {
            return scripts::UniAsset::LoadPrefab(path, parent);
        };
    }

    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();
    scripts::UniBus bus;
    scripts::PageServices services;
    scripts::UniAssetState assets{scripts::UniAssetSettings{.dataFolder = PackedAssets()}};
    scripts::Config config;
};

// An offscreen renderer of the canvas's size that `engine`'s painter draws to while this lives.
// False when the machine gives no offscreen renderer.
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

private:
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Painter& painter_;
};

}  // namespace bench
