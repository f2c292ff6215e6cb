#include "tools/drive/Client.h"

#include <SDL.h>

#include "Assets.h"
#include "TestScene.h"
#include "engine/assets/ResourcePath.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scene.h"

namespace drive {

std::unique_ptr<Headless> Headless::Open(engine::Engine& engine, std::string& error, bool software) {
    std::unique_ptr<Headless> h(new Headless());
    const int w = static_cast<int>(engine::Screen::kCanvasWidth),
              hgt = static_cast<int>(engine::Screen::kCanvasHeight);
    // SDL's offscreen video draws with OpenGL and needs no display; SDL's software renderer
    // is the fallback.
    if (!software) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        h->renderer_ = engine::Renderer::OpenWindow("velkor-drive", w, hgt, true);
    }
    if (!h->renderer_) h->renderer_ = engine::Renderer::Offscreen(w, hgt);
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

namespace {

class TestSceneClient final : public Client {
public:
    explicit TestSceneClient(const std::filesystem::path& packaged)
        : assets(packaged / engine::kPlatformName) {}
    velkor::PackedAssets assets;
};

}  // namespace

std::unique_ptr<Client> OpenClient(engine::Engine& engine, const ClientOptions& options, std::string& error) {
    // The development scene reads no settings, so every key is unknown to it.
    if (!options.settings.empty()) {
        error = "unknown setting \"" + options.settings.front().first + "\"";
        return nullptr;
    }
    // Here the local server is to start when there is no --central: in this process, on
    // loopback, with the data folder, the seed and --veteran, its traffic handed to the
    // driver (Driver::SetTraffic) so that the stepped clock holds while bytes are in flight.
    if (options.central.empty())
        engine::Log::Info("drive: no local server is hosted yet; the client runs without servers");
    auto client = std::make_unique<TestSceneClient>(engine::LocateDataFolders(options.data).packaged);
    if (!client->assets.Present()) engine::Log::Warn("drive: no packed assets; the scene draws stand-ins");
    auto& audio = engine.Service<engine::Audio>();
    if (auto music = client->assets.LoadSound("sounds/music/city")) audio.PlayMusic(music, true, 0.6f);
    engine.ChangeScene("test", velkor::BuildTestScene);
    return client;
}

}  // namespace drive
