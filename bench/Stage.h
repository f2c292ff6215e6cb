#pragma once
// What the client benchmarks stand on: the packed assets beside the program, a headless client
// on a stepped clock, and the tests' offscreen painter for the frames that are drawn.

#include <filesystem>
#include <memory>
#include <string_view>

#include "../tests/support/OffscreenPainter.h"
#include "../tests/support/PackedAssets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "shell/Config.h"

namespace bench {

using testing_support::PackedAssets;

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

using testing_support::OffscreenPainter;

}  // namespace bench
