// The program's window loop around one Client.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Client.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Dates.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Scene.h"
#include "platform/DesktopWindow.h"
#include "platform/Screenshots.h"
#include "platform/ServerChild.h"

namespace velkor {

namespace fs = std::filesystem;

int RunWindowed(const WindowOptions& window, ClientOptions options) {
    std::string error;
    if (!Client::Check(options, error)) {
        std::fprintf(stderr, "velkor: %s\n", error.c_str());
        return 2;
    }
    const fs::path data = engine::LocateDataFolders(options.data, options.packaged).writable;
    SDL_SetMainReady();
    // The desktop matches the window to its entry and icon by this name (unless the user gave one).
    ::setenv("SDL_VIDEO_X11_WMCLASS", kAppId.data(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId.data(), 0);
    engine::Engine engine;
    // The window opens hidden, and shows once the local server is ready and the window stands where
    // it was last time.
    auto renderer = engine::Renderer::OpenWindow("Velkor", window.width, window.height, true);
    if (!renderer) return 1;
    // Declared before the Client, so that the server ends after the game has let go of it.
    std::unique_ptr<platform::ServerChild> server;
    if (window.localServer && !Client::HasCentralServer(options)) {
        server = platform::ServerChild::Start(engine::ProgramFolder() / "velkor-server",
                                              {"--data", (data / "server").string(), "--port", "0"}, error);
        if (!server) {
            std::fprintf(stderr, "velkor: %s\n", error.c_str());
            return 1;
        }
        engine::Log::Info("local server {} at {} (save in {})", server->Pid(), server->Central(),
                          (data / "server").string());
        options.settings.emplace_back("centerServerUrl", server->Central());
        options.settings.emplace_back("updateUrl", server->Update());
    }
    std::optional<platform::DesktopWindow> desktop;
    if (!window.hidden) {
        desktop.emplace(renderer->Window(), data / std::string(kWindowStateFile));
        desktop->Restore(window.sized);
        SDL_ShowWindow(renderer->Window());
    }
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
    // A screenshot asked for with F12: told once the frame that holds it has been drawn, so that the
    // toast is not in the picture.
    std::optional<fs::path> shot;
    long long shotDrawn = 0;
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
                if (desktop && desktop->Handle(e)) continue;
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat && !shot) {
                    const fs::path folder = platform::PicturesFolder(client->DataFolder());
                    if (engine::EnsureFolder(folder)) {
                        shot = platform::ScreenshotFile(folder, engine::LocalNow());
                        shotDrawn = painter.FramesDrawn();
                        painter.RequestShot(shot->string());
                    } else {
                        client->Toast(std::string(kShotFailed));
                    }
                }
                input.Translate(e, screen);
            } while (SDL_PollEvent(&e));
        }
        if (engine.Realtime() + 0.001 < next) continue;
        next += frame;
        if (next < engine.Realtime()) next = engine.Realtime() + frame;
        long long n = engine.Time().frameCount + 1;
        if (n == shotAt) painter.RequestShot(window.shot);
        engine.Tick();
        if (shot && painter.FramesDrawn() > shotDrawn) {
            std::error_code ec;
            client->Toast(fs::exists(*shot, ec) ? std::string(kShotSaved) + shot->string()
                                                : std::string(kShotFailed));
            shot.reset();
        }
        if ((shotAt > 0 && n >= shotAt) || (window.frames > 0 && shotAt < 0 && n >= window.frames))
            running = false;
    }
    if (desktop) desktop->Save();
    client.reset();
    painter.SetRenderer(nullptr);
    return 0;
}

}  // namespace velkor
