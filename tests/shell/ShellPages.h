#pragma once
// What the shell's pop-up and page tests share: an engine on a stepped clock with a canvas, the
// real templates compiled from the asset sources, the pictures from the packed bundles, a clean
// Config, bus and helper state, pointer taps through the event system, and screenshots drawn into
// memory (written to the build folder, to be looked at).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "../framework/NetTestSupport.h"
#include "../support/Pointer.h"
#include "engine/core/ChildAt.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/template/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scene.h"
#include "framework/UniHelper.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageRegistry.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniTransform.h"
#include "shell/Config.h"

namespace shell_test {

inline const std::filesystem::path kAssetSource = VELKOR_ASSET_SOURCE;

inline bool PictureExists(std::string_view path) {
    const std::filesystem::path p = kAssetSource / std::string(path);
    return std::filesystem::exists(p.string() + ".svg") || std::filesystem::exists(p.string() + ".png") ||
           std::filesystem::is_directory(p);
}

class PageFixture : public ::testing::Test {
protected:
    PageFixture() {
        scripts::RegisterUiComponents();
        services.loadTemplate = [this](std::string_view path, engine::Node parent) -> engine::Node {
            return Load(path, parent);
        };
        services.playSound = [this](std::string_view sound) { sounds.emplace_back(sound); };
    }

    // Compiles the template source of a resource path and builds it; a problem fails the test.
    engine::Node Load(std::string_view path, engine::Node parent) {
        const std::filesystem::path file = std::string(path) + ".xml";
        std::ifstream in(kAssetSource / file);
        if (!in) {
            engine::Log::Error("模板{}不存在", path);
            return {};
        }
        std::stringstream text;
        text << in.rdbuf();
        engine::tmpl::Compiled c =
            engine::tmpl::CompileInFolder(kAssetSource, file, text.str(), PictureExists);
        for (const auto& issue : c.issues) ADD_FAILURE() << issue.Text();
        return engine::tmpl::Instantiate(c.xml, parent);
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    void Run(double seconds) { engine.Run(seconds); }

    void Push(engine::InputEvent::Type type, glm::vec2 at) {
        testing_support::QueuePointer(engine, type, at);
        Frame();
    }
    // A tap at a canvas point, then time past the repeat guard of any button.
    void Tap(glm::vec2 at) { testing_support::TapAt(engine, at); }
    // A tap on the middle of a node.
    void Tap(engine::Node node) {
        engine.GetWorld().RunLayout();
        glm::vec2 corners[4];
        node.WorldCorners(corners);
        Tap((corners[0] + corners[2]) / 2.0f);
    }

    // Draws the frame as it stands into VELKOR_SHOT_DIR/NAME.png.
    void Shot(std::string_view name) {
        if (!renderer) renderer = engine::Renderer::Offscreen(1280, 720);
        ASSERT_TRUE(renderer);
        std::filesystem::create_directories(VELKOR_SHOT_DIR);
        auto& painter = engine.Service<engine::Painter>();
        painter.SetRenderer(renderer.get());
        painter.RequestShot(std::string(VELKOR_SHOT_DIR) + "/" + std::string(name) + ".png");
        painter.Invalidate();
        painter.DrawIfNeeded();
        painter.SetRenderer(nullptr);
    }

    net_test::LogLines log;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Input& input = engine.Service<engine::Input>();
    engine::EventSystem& events = engine.Service<engine::EventSystem>();
    scripts::UniAssetState assets{scripts::UniAssetSettings{.dataFolder = VELKOR_PACKED_DATA}};
    engine::Node canvas = engine::Canvas::Create();
    scripts::UniHelperState helper{7};
    scripts::UniBus bus;
    scripts::PageServices services;
    scripts::Config config;
    std::vector<std::string> sounds;
    std::unique_ptr<engine::Renderer> renderer;
};

// A node below another by a path of names, active or not.
using engine::ChildAt;

}  // namespace shell_test
