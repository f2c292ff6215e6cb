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

#include "../support/OffscreenPainter.h"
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
        : folder_(std::move(folder)), painter_(engine) {
        EXPECT_TRUE(painter_) << "cannot draw into memory";
    }
    PageShots(const PageShots&) = delete;
    PageShots& operator=(const PageShots&) = delete;

    // Draws the frame as it stands into the folder under `name`.
    void Take(std::string_view name) {
        if (!painter_) return;
        const std::filesystem::path file = folder_ / std::string(name);
        painter_.Shot(file);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }

private:
    std::filesystem::path folder_;
    testing_support::OffscreenPainter painter_;
};

}  // namespace shell_test
