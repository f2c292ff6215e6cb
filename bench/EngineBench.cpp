// The engine's frame against the same draw calls sent straight to SDL, the growth of update
// and layout time with the node count, and the cost of a frame in which nothing changed.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Compare.h"
#include "Replay.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Scene.h"

namespace {

using namespace engine;

// One window for every benchmark: SDL's offscreen driver draws with OpenGL without a display,
// the software renderer stands in where it cannot.
Renderer* SharedRenderer() {
    static std::unique_ptr<Renderer> r = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto w = Renderer::OpenWindow("velkor-bench", 1280, 720, true);
        return w ? std::move(w) : Renderer::Offscreen(1280, 720);
    }();
    return r.get();
}

// Four pictures cut from one sheet, as the packed kit delivers them.
std::vector<SpritePtr> Sheet() {
    static std::vector<SpritePtr> sprites = [] {
        auto tex = Texture::Solid(64, 64, 0xd0a060ffu, "sheet");
        std::vector<SpritePtr> out;
        for (int i = 0; i < 4; ++i) {
            auto s = std::make_shared<SpriteFrame>();
            s->picture = tex;
            s->x = (i % 2) * 32;
            s->y = (i / 2) * 32;
            s->w = s->h = 32;
            out.push_back(s);
        }
        return out;
    }();
    return sprites;
}

// A screen of `count` pictures in rows of ten, inside panels, with every tenth one moving.
struct Screenful {
    Engine engine{std::make_unique<SteppedClock>()};
    std::vector<Node> moving;
    explicit Screenful(int count, bool layouts = false) {
        Node canvas = Canvas::Create();
        auto sprites = Sheet();
        for (int row = 0; row * 10 < count; ++row) {
            Node panel = Node::CreateUI("row", canvas);
            panel.SetSize({600, 20});
            panel.SetPosition(
                {-300.f + static_cast<float>(row % 7) * 20, 340.f - static_cast<float>(row % 36) * 20, 0});
            if (layouts) panel.Add<BoxLayout>(BoxLayout::Axis::Horizontal)->spacing = 2;
            for (int i = 0; i < 10 && row * 10 + i < count; ++i) {
                Node n = build::Image(panel, "cell", sprites[static_cast<size_t>(i % 4)], {18, 18});
                n.SetPosition({static_cast<float>(i) * 60 - 270, 0, 0});
                if (i == 3) moving.push_back(n);
            }
        }
        engine.Step(1.0 / 60);
    }
    void Move(int frame) {
        for (size_t i = 0; i < moving.size(); ++i) {
            glm::vec3 p = moving[i].Position();
            p.y = static_cast<float>((frame + static_cast<int>(i)) % 9) - 4;
            moving[i].SetPosition(p);
        }
    }
};

void BM_EngineFrame2000(benchmark::State& state) {
    Renderer* r = SharedRenderer();
    Screenful s(2000);
    auto& painter = s.engine.Service<Painter>();
    painter.SetRenderer(r);
    int frame = 0;
    for (auto _ : state) {
        s.Move(++frame);
        s.engine.Step(1.0 / 60);
    }
    state.counters["draw_calls"] = painter.LastStats().drawCalls;
    state.counters["quads"] = painter.LastStats().quads;
    painter.SetRenderer(nullptr);
}
BENCHMARK(BM_EngineFrame2000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReplaySdl2000(benchmark::State& state) {
    Renderer* r = SharedRenderer();
    std::vector<DrawBatch> batches;
    {
        Screenful s(2000);
        auto& painter = s.engine.Service<Painter>();
        painter.SetRenderer(r);
        r->recording = &batches;
        s.Move(1);
        s.engine.Step(1.0 / 60);
        r->recording = nullptr;
        painter.SetRenderer(nullptr);
    }
    for (auto _ : state) bench::Replay(*r, batches);
    state.counters["draw_calls"] = static_cast<double>(batches.size());
}
BENCHMARK(BM_ReplaySdl2000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Update and layout alone: a tenth of the nodes move under tweens, a tenth change size
// inside layout groups.
void UpdateLayout(benchmark::State& state, int count) {
    Screenful s(count, true);
    std::vector<Node> resized;
    for (size_t i = 0; i < s.moving.size(); ++i) {
        Tween::MoveX(s.moving[i], 50, 1)->SetLoops(-1, LoopType::Yoyo);
        resized.push_back(s.moving[i].Parent().Child(5));
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < resized.size(); ++i)
            resized[i].SetSize({18.f + static_cast<float>((frame + static_cast<int>(i)) % 5), 18});
        s.engine.Step(1.0 / 60);
    }
}
void BM_UpdateLayout2000(benchmark::State& state) {
    UpdateLayout(state, 2000);
}
void BM_UpdateLayout20000(benchmark::State& state) {
    UpdateLayout(state, 20000);
}
BENCHMARK(BM_UpdateLayout2000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UpdateLayout20000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame in which nothing changed draws nothing.
void BM_StillFrame2000(benchmark::State& state) {
    Renderer* r = SharedRenderer();
    Screenful s(2000);
    auto& painter = s.engine.Service<Painter>();
    painter.SetRenderer(r);
    s.engine.Step(1.0 / 60);
    long long before = painter.FramesDrawn();
    for (auto _ : state) s.engine.Step(1.0 / 60);
    state.counters["frames_drawn"] = static_cast<double>(painter.FramesDrawn() - before);
    if (painter.FramesDrawn() != before) state.SkipWithError("a still screen drew frames");
    painter.SetRenderer(nullptr);
}
BENCHMARK(BM_StillFrame2000)->Unit(benchmark::kMicrosecond);

}  // namespace

VELKOR_COMPARE(engine_frame, "a frame of 2,000 nodes, 200 moving, against the same calls straight to SDL",
               "BM_EngineFrame2000", "BM_ReplaySdl2000", 1.3)
VELKOR_COMPARE(engine_scale, "update and layout of 20,000 nodes against 2,000", "BM_UpdateLayout20000",
               "BM_UpdateLayout2000", 12)
VELKOR_COMPARE(engine_still, "a still frame of 2,000 nodes against a drawn one", "BM_StillFrame2000",
               "BM_EngineFrame2000", 0.1)
