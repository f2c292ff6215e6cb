#include "tools/drive/Client.h"

#include <SDL.h>

#include <map>

#include "app/Client.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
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

class GameClient final : public Client {
public:
    const std::vector<std::string>& NativeCalls() const override { return calls; }

    std::vector<std::string> calls;
    std::map<std::string, std::string> secrets;
    std::unique_ptr<velkor::Client> game;
};

}  // namespace

std::unique_ptr<Client> OpenClient(engine::Engine& engine, const ClientOptions& options, std::string& error) {
    // Here the local server is to start when there is no --central: in this process, on
    // loopback, with the data folder, the seed and --veteran, its traffic handed to the
    // driver (Driver::SetTraffic) so that the stepped clock holds while bytes are in flight.
    if (options.central.empty())
        engine::Log::Info("drive: no local server is hosted yet; the client runs without servers");
    auto client = std::make_unique<GameClient>();
    velkor::ClientOptions game;
    game.data = options.data;
    game.seed = options.seed;
    game.settings = options.settings;
    game.audio = false;
    GameClient* self = client.get();
    game.native.call = [self](const std::string& method, const std::vector<velkor::NativeSide::Value>&) {
        // The arguments carry ids and tokens; only the method's name is kept and logged.
        self->calls.push_back(method);
        engine::Log::Info("drive: native {}", method);
    };
    game.native.loadSecret = [self](const std::string& key) {
        auto it = self->secrets.find(key);
        return it == self->secrets.end() ? std::string() : it->second;
    };
    game.native.storeSecret = [self](const std::string& key, const std::string& value) {
        if (value.empty())
            self->secrets.erase(key);
        else
            self->secrets[key] = value;
    };
    client->game = velkor::Client::Open(engine, std::move(game), error);
    if (!client->game) return nullptr;
    return client;
}

}  // namespace drive
