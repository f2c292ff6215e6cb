#pragma once
// A headless client for page tests: an engine on a stepped clock with a canvas, the bus, page
// services that load the packed templates, the packed pictures and a current Config. Captured log
// lines come first so that they outlive everything that may log while it is torn down.

#include <filesystem>
#include <memory>
#include <string_view>

#include "../framework/NetTestSupport.h"
#include "PackedAssets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "shell/Config.h"

namespace scripts::page_test {

using testing_support::PackedAssets;

struct PageWorld {
    PageWorld() {
        services.loadTemplate = [](std::string_view path, engine::Node parent) {
            return UniAsset::LoadPrefab(path, parent);
        };
    }

    net_test::LogLines log;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();
    UniBus bus;
    PageServices services;
    UniAssetState assets{UniAssetSettings{.dataFolder = PackedAssets()}};
    Config config;
};

}  // namespace scripts::page_test
