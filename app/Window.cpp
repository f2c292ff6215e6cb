// The program's window loop around one Client.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/Client.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Scene.h"

namespace velkor {

int RunWindowed(const WindowOptions& window, ClientOptions options) {
    std::string error;
    if (!Client::Check(options, error)) {
        std::fprintf(stderr, "velkor: %s\n", error.c_str());
        return 2;
    }
    SDL_SetMainReady();
    engine::Engine engine;
    auto renderer = engine::Renderer::OpenWindow("Velkor", window.width, window.height, window.hidden);
    if (!renderer) return 1;
    // Text input (and the input method's window) only while a field has the focus.
    SDL_StopTextInput();
    auto& painter = engine.Service<engine::Painter>();
    painter.SetRenderer(renderer.get());
    auto& screen = engine.Service<engine::Screen>();
    renderer->SyncSize(screen);

    auto client = Client::Open(engine, std::move(options), error);
    if (!client) {
        std::fprintf(stderr, "velkor: %s\n", error.c_str());
        painter.SetRenderer(nullptr);
        return 2;
    }
    auto& input = engine.Service<engine::Input>();

    const long long shotAt = window.shot.empty() ? -1 : (window.frames > 0 ? window.frames : 10);
    bool running = true;
    int quitAsks = 0;
    const double frame = 1.0 / client->FrameRate();
    double next = engine.Realtime();
    while (running && !client->QuitRequested()) {
        SDL_Event e;
        // Waiting for input until the next frame is due keeps a still screen idle.
        double wait = next - engine.Realtime();
        int timeout = wait > 0 ? static_cast<int>(wait * 1000) : 0;
        if (SDL_WaitEventTimeout(&e, timeout)) {
            do {
                // Closing the window takes the quit road, which asks first; a second close
                // (or an interrupt while the question stands) ends at once.
                if (e.type == SDL_QUIT && ++quitAsks > 1) running = false;
                if (e.type == SDL_QUIT && running) client->AskQuit();
                if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                                  e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                    painter.Invalidate();
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12)
                    painter.RequestShot("velkor-" + std::to_string(engine.Time().frameCount) + ".png");
                input.Translate(e, screen);
            } while (SDL_PollEvent(&e));
        }
        if (engine.Realtime() + 0.001 < next) continue;
        next += frame;
        if (next < engine.Realtime()) next = engine.Realtime() + frame;
        long long n = engine.Time().frameCount + 1;
        if (n == shotAt) painter.RequestShot(window.shot);
        engine.Tick();
        if ((shotAt > 0 && n >= shotAt) || (window.frames > 0 && shotAt < 0 && n >= window.frames))
            running = false;
    }
    client.reset();
    painter.SetRenderer(nullptr);
    return 0;
}

}  // namespace velkor
