#pragma once
// Pictures of what a page test has on screen, for a person to look at: written only when the
// environment variable VELKOR_SHOTS names a folder, so that the tests that take them skip
// otherwise. The pictures are drawn into memory at the canvas size.
//
//   const char* folder = shell_test::ShotFolder();
//   if (folder == nullptr) GTEST_SKIP() << "VELKOR_SHOTS names no folder";
//   shell_test::PageShots shots(engine, folder);
//   ...
//   shots.Take("city.png");

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Scene.h"

namespace shell_test {

inline const char* ShotFolder() {
    return std::getenv("VELKOR_SHOTS");
}

class PageShots {
public:
    PageShots(engine::Engine& engine, std::filesystem::path folder)
        : folder_(std::move(folder)),
          renderer_(engine::Renderer::Offscreen(static_cast<int>(engine::Screen::kCanvasWidth),
                                                static_cast<int>(engine::Screen::kCanvasHeight))),
          painter_(engine.Service<engine::Painter>()) {
        EXPECT_TRUE(renderer_) << "cannot draw into memory";
        if (!renderer_) return;
        renderer_->SyncSize(engine.Service<engine::Screen>());
        painter_.SetRenderer(renderer_.get());
    }
    ~PageShots() { painter_.SetRenderer(nullptr); }
    PageShots(const PageShots&) = delete;
    PageShots& operator=(const PageShots&) = delete;

    // Draws the frame as it stands into the folder under `name`.
    void Take(std::string_view name) {
        if (!renderer_) return;
        const std::string file = (folder_ / std::string(name)).string();
        painter_.RequestShot(file);
        painter_.Invalidate();
        painter_.DrawIfNeeded();
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Painter& painter_;
};

}  // namespace shell_test
