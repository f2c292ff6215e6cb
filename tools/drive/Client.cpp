#include "tools/drive/Client.h"

#include "TestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scene.h"

namespace drive {

std::unique_ptr<Headless> Headless::Open(engine::Engine& engine, std::string& error) {
    std::unique_ptr<Headless> h(new Headless());
    h->renderer_ = engine::Renderer::Offscreen(static_cast<int>(engine::Screen::kCanvasWidth),
                                               static_cast<int>(engine::Screen::kCanvasHeight));
    if (!h->renderer_) {
        error = "cannot draw into memory";
        return nullptr;
    }
    auto& screen = engine.Service<engine::Screen>();
    h->renderer_->SyncSize(screen);
    engine.Service<engine::Painter>().SetRenderer(h->renderer_.get());
    engine.Service<engine::Input>();
    engine.Service<engine::EventSystem>();
    return h;
}

Headless::~Headless() {
    if (auto* e = engine::Engine::Current())
        if (auto* p = e->FindService<engine::Painter>()) p->SetRenderer(nullptr);
}

bool OpenClient(engine::Engine& engine, const ClientOptions& options, std::string& error) {
    // The development scene reads no settings, so every key is unknown to it.
    if (!options.settings.empty()) {
        error = "unknown setting \"" + options.settings.front().first + "\"";
        return false;
    }
    if (options.central.empty())
        engine::Log::Info("drive: no local server is hosted yet; the client runs without servers");
    engine.ChangeScene("test", velkor::BuildTestScene);
    return true;
}

}  // namespace drive
