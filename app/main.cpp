// velkor: the game program. For now it opens the engine's development scene "test".
//
//   velkor [--scene NAME] [--size WxH] [--hidden] [--shot FILE] [--frames N]
//
// --shot writes the first frame drawn after N frames (default 10) to FILE and quits;
// --frames alone quits after N frames. F12 writes the screen to velkor-FRAME.png in the
// current folder.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Assets.h"
#include "TestScene.h"
#include "engine/assets/ResourcePath.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scene.h"

namespace {
struct Options {
    std::string scene = "test";
    int w = 1280, h = 720;
    bool hidden = false;
    std::string shot;
    long long frames = -1;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--scene") {
            const char* v = next();
            if (!v) return false;
            o.scene = v;
        } else if (a == "--size") {
            const char* v = next();
            if (!v || std::sscanf(v, "%dx%d", &o.w, &o.h) != 2) return false;
        } else if (a == "--hidden") {
            o.hidden = true;
        } else if (a == "--shot") {
            const char* v = next();
            if (!v) return false;
            o.shot = v;
        } else if (a == "--frames") {
            const char* v = next();
            if (!v) return false;
            o.frames = std::atoll(v);
        } else {
            std::fprintf(stderr, "velkor: unknown option %s\n", a.c_str());
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: velkor [--scene NAME] [--size WxH] [--hidden] [--shot FILE] [--frames N]\n");
        return 2;
    }
    SDL_SetMainReady();
    engine::Engine engine;
    auto renderer = engine::Renderer::OpenWindow("Velkor", opt.w, opt.h, opt.hidden);
    if (!renderer) return 1;
    auto& painter = engine.Service<engine::Painter>();
    painter.SetRenderer(renderer.get());
    engine.Service<engine::EventSystem>();
    auto& input = engine.Service<engine::Input>();
    auto& screen = engine.Service<engine::Screen>();
    renderer->SyncSize(screen);

    velkor::PackedAssets assets(engine::LocateDataFolders().packaged / engine::kPlatformName);
    auto& audio = engine.Service<engine::Audio>();
    audio.Open();
    if (auto music = assets.LoadSound("sounds/music/city")) audio.PlayMusic(music, true, 0.6f);

    if (opt.scene != "test") {
        std::fprintf(stderr, "velkor: unknown scene %s\n", opt.scene.c_str());
        return 2;
    }
    engine.ChangeScene("test", velkor::BuildTestScene);

    long long shotAt = opt.shot.empty() ? -1 : (opt.frames > 0 ? opt.frames : 10);
    bool running = true;
    const double frame = 1.0 / 60;
    double next = engine.Realtime();
    while (running) {
        SDL_Event e;
        // Waiting for input until the next frame is due keeps a still screen idle.
        double wait = next - engine.Realtime();
        int timeout = wait > 0 ? static_cast<int>(wait * 1000) : 0;
        if (SDL_WaitEventTimeout(&e, timeout)) {
            do {
                if (e.type == SDL_QUIT) running = false;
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
        if (n == shotAt) painter.RequestShot(opt.shot);
        engine.Tick();
        if ((shotAt > 0 && n >= shotAt) || (opt.frames > 0 && shotAt < 0 && n >= opt.frames)) running = false;
    }
    return 0;
}
