// What the painter draws, and when: slow motion waits for a pixel's movement, fast motion draws
// every frame, and a frame that redraws only the part that changed leaves the same picture as a
// whole frame.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "OffscreenTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scene.h"
#include "engine/ui/SkeletonView.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

SpritePtr Solid(uint32_t rgba, glm::ivec2 size = {8, 8}) {
    return SpriteFrame::Whole(Texture::Solid(size.x, size.y, rgba));
}

struct PaintTest : test::OffscreenTest {
    Node canvas = Canvas::Create();

    // The painter lets go of the renderer before the renderer goes.
    void TearDown() override { painter.SetRenderer(nullptr); }
    // A page over the whole canvas, as pages open.
    Node Page() {
        Node page = Node::CreateUI("page", canvas);
        page.SetAnchors({0, 0}, {1, 1});
        page.SetSize({0, 0});
        return page;
    }
    // Clears the canvas for the next case of a table, and draws it empty.
    void NextCase() {
        for (Node n : canvas.Children()) n.Destroy();
        Frame();
    }

    std::vector<uint32_t> Pixels() {
        const glm::ivec2 px = renderer->OutputSize();
        std::vector<uint32_t> out(static_cast<size_t>(px.x) * static_cast<size_t>(px.y));
        SDL_RenderReadPixels(renderer->Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), px.x * 4);
        return out;
    }
    // The picture the last frame left, against a whole frame of the scene as it stands now:
    // the number of pixels that differ.
    int DiffersFromWhole() {
        const std::vector<uint32_t> drawn = Pixels();
        painter.Invalidate();
        painter.DrawIfNeeded();
        const std::vector<uint32_t> whole = Pixels();
        int differ = 0;
        for (size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != whole[i];
        return differ;
    }
    // A sky with houses, a translucent panel with a line of text, and the picture that the cases
    // change.
    Node Scene() {
        build::Image(canvas, "sky", Solid(0x304858ffu), {1280, 720});
        for (int i = 0; i < 6; ++i)
            build::Image(canvas, "house", Solid(0x806040ffu, {90, 70}), {90, 70})
                .SetPosition({-450.f + 180.f * static_cast<float>(i), -200, 0});
        Node panel = build::Image(canvas, "panel", Solid(0xe0d0b0c0u), {500, 300});
        panel.SetPosition({150, 60, 0});
        build::Text(panel, "line", "云起龙骧", 28, {0.4f, 0.3f, 0.3f, 1}, {300, 40});
        Node cloud = build::Image(canvas, "cloud", Solid(0xffffff90u), {160, 50});
        cloud.SetPosition({-300, 150, 0});
        return cloud;
    }
};

// A picture that moves by a fraction of a window's pixel a frame draws a frame once its movement
// adds up to a pixel, in a larger window sooner; once it stops, it is drawn where it came to rest.
TEST_F(PaintTest, SlowMotionDrawsOnceItMovedAPixelAndLandsWhereItStops) {
    struct Case {
        const char* what;
        glm::ivec2 window;
        float step;  // canvas pixels a frame
        int fewest, most;
    } cases[] = {
        {"a fifth of a pixel a frame", {1280, 720}, 0.2f, 11, 13},
        {"the same in a window twice as large", {2560, 1440}, 0.2f, 19, 21},
        {"two pixels a frame", {1280, 720}, 2, 60, 60},
        {"one pixel a frame", {1280, 720}, 1, 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(UseWindow(c.window));
        Node cloud = Scene();
        Frame(2);
        const long long before = painter.FramesDrawn();
        for (int i = 1; i <= 60; ++i) {
            cloud.SetPosition({-300 + c.step * static_cast<float>(i), 150, 0});
            Frame();
        }
        const long long drawn = painter.FramesDrawn() - before;
        EXPECT_GE(drawn, c.fewest);
        EXPECT_LE(drawn, c.most);
        Frame();
        EXPECT_EQ(DiffersFromWhole(), 0) << "the picture lies where it stopped";
        Frame(10);
        const long long still = painter.FramesDrawn();
        Frame(10);
        EXPECT_EQ(painter.FramesDrawn(), still) << "a still screen draws nothing";
        NextCase();
    }
}

// A tween across the screen draws every frame, and so does a slow drift beside it.
TEST_F(PaintTest, FastTweenDrawsEveryFrame) {
    Node cloud = Scene();
    Node bird = build::Image(canvas, "bird", Solid(0x101010ffu), {30, 20});
    bird.SetPosition({-600, 250, 0});
    Frame(2);
    Tween::MoveX(bird, 600, 1);
    const long long before = painter.FramesDrawn();
    for (int i = 1; i <= 50; ++i) {
        cloud.SetPosition({-300 + 0.1f * static_cast<float>(i), 150, 0});
        Frame();
    }
    EXPECT_EQ(painter.FramesDrawn() - before, 50);
    EXPECT_EQ(DiffersFromWhole(), 0);
}

// A frame that redraws only where things changed leaves what a whole frame draws, for every
// kind of change of a small picture, over and beneath others.
TEST_F(PaintTest, APartRedrawnEqualsTheWholeFrame) {
    struct Case {
        const char* what;
        void (*change)(Node cloud, Node canvas);
    } cases[] = {
        {"moved",
         [](Node cloud, Node) {
             cloud.SetPosition({-250, 130, 0});
         }},
        {"moved under the panel",
         [](Node cloud, Node) {
             cloud.SetPosition({40, 100, 0});
         }},
        {"recoloured",
         [](Node cloud, Node) {
             cloud.Get<Image>()->SetColor({1, 0.5f, 0.5f, 1});
         }},
        {"another picture", [](Node cloud, Node) { cloud.Get<Image>()->SetSprite(Solid(0x20a020ffu)); }},
        {"hidden", [](Node cloud, Node) { cloud.SetActive(false); }},
        {"destroyed", [](Node cloud, Node) { cloud.Destroy(); }},
        {"a child added",
         [](Node cloud, Node) {
             build::Image(cloud, "kite", Solid(0xc03030ffu), {20, 20});
         }},
        {"text changed",
         [](Node, Node root) { root.FindChild("panel").Child(0).Get<Label>()->SetText("风"); }},
        {"grown",
         [](Node cloud, Node) {
             cloud.SetScale({1.5f, 1.2f, 1});
         }},
        {"a plain veil stretched over it",
         [](Node cloud, Node) {
             build::Image(cloud, "veil", nullptr, {700, 330}, {0.2f, 0.1f, 0.1f, 0.6f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node cloud = Scene();
        Frame(2);
        c.change(cloud, canvas);
        const long long before = painter.FramesDrawn();
        Frame();
        EXPECT_EQ(painter.FramesDrawn(), before + 1);
        EXPECT_TRUE(painter.LastStats().part) << "only the part that changed is drawn";
        EXPECT_EQ(DiffersFromWhole(), 0);
        NextCase();
    }
}

// Changes far apart redraw a rectangle around each, and changes that nearly touch one around
// both, so that nothing is drawn twice over a translucent picture; each leaves what a whole frame
// draws.
TEST_F(PaintTest, ChangesApartRedrawARectangleEachAndEqualTheWholeFrame) {
    struct Case {
        const char* what;
        glm::vec3 cloudTo, kiteTo;
        int parts;
    } cases[] = {
        {"across the canvas", {-300, 160, 0}, {450, -190, 0}, 2},
        {"side by side over the panel", {100, 80, 0}, {215, 70, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node cloud = Scene();
        Node kite = build::Image(canvas, "kite", Solid(0xc03030a0u, {40, 30}), {40, 30});
        kite.SetPosition(c.kiteTo - glm::vec3(10, 10, 0));
        cloud.SetPosition(c.cloudTo - glm::vec3(10, 0, 0));
        Frame(2);
        cloud.SetPosition(c.cloudTo);
        kite.SetPosition(c.kiteTo);
        Frame();
        EXPECT_TRUE(painter.LastStats().part);
        EXPECT_EQ(painter.LastStats().parts, c.parts);
        EXPECT_EQ(DiffersFromWhole(), 0);
        NextCase();
    }
}

// A window whose frames go through a texture of its size draws a part as the offscreen output
// does: the same pixels as a whole frame.
TEST_F(PaintTest, AWindowsPartFrameEqualsItsWholeFrame) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The software renderer: the window path is the same, and no graphics driver is loaded whose
    // own allocations the leak checker would count against the test.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video here: " << SDL_GetError();
    struct Video {
        ~Video() {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
        }
    } video;
    std::unique_ptr<Renderer> window = Renderer::OpenWindow("paint", 1280, 720, true);
    if (!window) GTEST_SKIP() << "no window can be opened here";
    renderer = std::move(window);
    painter.SetRenderer(renderer.get());
    Node cloud = Scene();
    Node kite = build::Image(canvas, "kite", Solid(0xc03030a0u, {40, 30}), {40, 30});
    kite.SetPosition({440, -200, 0});
    Frame(2);
    if (!renderer->Retains()) {
        painter.SetRenderer(nullptr);
        GTEST_SKIP() << "this window draws straight to the screen";
    }
    cloud.SetPosition({-250, 130, 0});
    kite.SetPosition({300, 60, 0});
    Frame();
    EXPECT_TRUE(painter.LastStats().part);
    EXPECT_EQ(DiffersFromWhole(), 0);
    cloud.Get<Image>()->SetColor({1, 0.5f, 0.5f, 1});
    Frame();
    EXPECT_TRUE(painter.LastStats().part);
    EXPECT_EQ(DiffersFromWhole(), 0);
    painter.SetRenderer(nullptr);
    renderer.reset();
}

// In an output of another shape than the canvas, the bars beside it continue the scene's
// backdrop, darkened; without a backdrop they keep the bar colour. A part frame leaves them as a
// whole frame draws them.
TEST_F(PaintTest, TheBarsContinueTheBackdropDarkened) {
    ASSERT_TRUE(UseWindow({1000, 900}));
    painter.bars = {0, 0, 0, 1};
    Node cloud = Scene();
    canvas.FindChild("sky").Get<Image>()->SetSprite(Solid(0xc8a078ffu));
    Frame(2);
    auto bar = [&] {
        uint32_t v = 0;
        SDL_Rect r{500, 20, 1, 1};
        SDL_RenderReadPixels(renderer->Sdl(), &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
        return SDL_Color{static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v), 255};
    };
    const SDL_Color washed = bar();
    EXPECT_GT(washed.r, 40);
    EXPECT_LT(washed.r, 0xc8);
    EXPECT_GT(washed.r, washed.b) << "the backdrop's own hue";
    cloud.SetPosition({-250, 130, 0});
    Frame();
    EXPECT_TRUE(painter.LastStats().part);
    EXPECT_EQ(DiffersFromWhole(), 0);
    canvas.FindChild("sky").SetActive(false);
    Frame();
    const SDL_Color plain = bar();
    EXPECT_EQ(plain.r, 0);
    EXPECT_EQ(plain.g, 0);
    EXPECT_EQ(plain.b, 0);
}

// A veil laid over the whole canvas dims the bars beside it as it dims the canvas: each bar takes
// what the veil holds at the canvas edge next to it, so a veil that is darker on one side darkens
// that side's bar more. A veil within a smaller panel, or a bright translucent layer of the scene
// (not a shade), leaves the bars as they were, and the
// veil's page redrawn alone over what lies beneath leaves what a whole frame draws.
TEST_F(PaintTest, AVeilOverTheCanvasDimsTheBarsBesideIt) {
    // A picture veil: black, two thirds opaque on the left half and a third on the right.
    SDL_Surface* halves = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(halves);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            static_cast<uint32_t*>(halves->pixels)[y * halves->pitch / 4 + x] =
                SDL_MapRGBA(halves->format, 0, 0, 0, x < 2 ? 170 : 85);
    const SpritePtr halvesVeil = SpriteFrame::Whole(Texture::FromSurface(halves));
    struct Case {
        const char* what;
        glm::ivec2 window;
        SpritePtr sprite;
        glm::vec4 color;
        glm::vec2 size;
        float left, right;  // how much of the bar each side keeps, in 1/255ths of what it was
    } cases[] = {
        {"a plain veil, tall window", {1000, 900}, nullptr, {0, 0, 0, 0.5f}, {1280, 720}, 127.5f, 127.5f},
        {"a plain veil reaching past the canvas, wide window",
         {1920, 800},
         nullptr,
         {0, 0, 0, 0.5f},
         {1500, 900},
         127.5f,
         127.5f},
        {"a picture veil, wide window", {1920, 800}, halvesVeil, {1, 1, 1, 1}, {1280, 720}, 85, 170},
        {"a veil within a panel", {1920, 800}, nullptr, {0, 0, 0, 0.5f}, {1000, 600}, 255, 255},
        {"a bright layer of the scene over the canvas",
         {1920, 800},
         Solid(0x90b070a0u),
         {1, 1, 1, 1},
         {1280, 720},
         255,
         255},
    };
    painter.bars = {0, 0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(UseWindow(c.window));
        Scene();
        canvas.FindChild("sky").Get<Image>()->SetSprite(Solid(0xc8a078ffu));
        Frame(2);
        const auto at = [&](int x, int y) {
            uint32_t v = 0;
            SDL_Rect r{x, y, 1, 1};
            SDL_RenderReadPixels(renderer->Sdl(), &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
            return static_cast<int>((v >> 16) & 0xff);  // red: the sky's strongest
        };
        const glm::vec2 corner = GetScreen().CanvasToScreen({-640, 360});
        const int canvasLeft = static_cast<int>(corner.x),
                  canvasTop = c.window.y - static_cast<int>(corner.y);
        const bool wide = canvasLeft > 0;
        // A pixel of each bar, and of the canvas just inside its edge on that side.
        const glm::ivec2 barL =
            wide ? glm::ivec2{canvasLeft / 2, c.window.y / 2} : glm::ivec2{250, canvasTop / 2};
        const glm::ivec2 barR = wide ? glm::ivec2{c.window.x - canvasLeft / 2, c.window.y / 2}
                                     : glm::ivec2{750, c.window.y - canvasTop / 2};
        const int clearL = at(barL.x, barL.y), clearR = at(barR.x, barR.y);
        ASSERT_GT(clearL, 20);
        Node page = Page();
        build::Image(page, "veil", c.sprite, c.size, c.color);
        Node dialog = build::Image(page, "dialog", Solid(0xe0d0b0ffu), {400, 240});
        Frame();
        EXPECT_NEAR(at(barL.x, barL.y), clearL * c.left / 255, 3);
        EXPECT_NEAR(at(barR.x, barR.y), clearR * c.right / 255, 3);
        dialog.SetPosition({40, 30, 0});
        Frame();
        EXPECT_TRUE(painter.LastStats().part);
        EXPECT_EQ(DiffersFromWhole(), 0);
        NextCase();
    }
}

// Where the canvas edge falls inside a pixel, that pixel belongs to the bar: the canvas and the
// bars meet without a line of the canvas colour between them, on every side and at every shape.
TEST_F(PaintTest, TheCanvasMeetsTheBarsWithoutASeam) {
    painter.bars = {0, 0, 0, 1};
    painter.background = {0, 0, 1, 1};  // a colour no picture here has
    for (const glm::ivec2 size : {glm::ivec2{1000, 900}, glm::ivec2{1921, 1080}, glm::ivec2{1366, 777}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        ASSERT_TRUE(UseWindow(size));
        if (!canvas.FindChild("sky")) Scene();
        canvas.FindChild("sky").Get<Image>()->SetSprite(Solid(0xc8a078ffu));
        Frame(2);
        const auto at = [&](int x, int y) {
            uint32_t v = 0;
            SDL_Rect r{x, y, 1, 1};
            SDL_RenderReadPixels(renderer->Sdl(), &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
            return v & 0xffffffu;
        };
        const bool wide = size.x * 720 > size.y * 1280;
        const int across = wide ? size.y / 3 : size.x / 3, length = wide ? size.x : size.y;
        int seen = 0;
        for (int i = 0; i < length; ++i) {
            const uint32_t c = wide ? at(i, across) : at(across, i);
            EXPECT_NE(c, 0x0000ffu) << "the canvas colour shows at pixel " << i;
            if (c == 0x0000ffu && ++seen > 2) break;
        }
        painter.SetRenderer(nullptr);
    }
}

// A part redrawn where the canvas edge falls inside a pixel row or column leaves that pixel to
// the bar, as a whole frame does: no line of the canvas colour opens between canvas and bar.
TEST_F(PaintTest, APartRedrawnAtTheCanvasEdgeMeetsTheBarsWithoutASeam) {
    struct Case {
        const char* what;
        glm::ivec2 window;
        glm::vec3 from, to;  // the cloud, reaching past the canvas edge
    } cases[] = {
        {"the top edge of a tall window", {1000, 900}, {-300, 350, 0}, {-280, 352, 0}},
        {"the bottom edge of a tall window", {1000, 900}, {200, -350, 0}, {215, -348, 0}},
        {"the left edge of a wide window", {1921, 1080}, {-630, 100, 0}, {-628, 90, 0}},
    };
    painter.bars = {0, 0, 0, 1};
    painter.background = {0, 0, 1, 1};  // a colour no picture here has
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(UseWindow(c.window));
        Node cloud = Scene();
        canvas.FindChild("sky").Get<Image>()->SetSprite(Solid(0xc8a078ffu));
        cloud.SetPosition(c.from);
        Frame(2);
        cloud.SetPosition(c.to);
        Frame();
        ASSERT_TRUE(painter.LastStats().part);
        EXPECT_EQ(DiffersFromWhole(), 0);
        NextCase();
    }
}

// A page that comes and fades in over the scene draws itself alone over a copy of what lies
// beneath it, and leaves what a whole frame draws; a picture beneath it that moves draws the
// whole again.
TEST_F(PaintTest, APageFadingInOverTheSceneDrawsAlone) {
    Node cloud = Scene();
    Frame(2);
    const int scene = painter.LastStats().quads;
    Node page = Page();
    auto* group = page.Add<CanvasGroup>();
    group->SetAlpha(0.1f);
    build::Image(page, "dialog", Solid(0x603020ffu), {600, 400});
    build::Text(page, "title", "出征", 32, {1, 1, 1, 1}, {200, 50});
    for (int i = 1; i <= 9; ++i) {
        SCOPED_TRACE(i);
        group->SetAlpha(0.1f * static_cast<float>(i));
        const long long before = painter.FramesDrawn();
        Frame();
        EXPECT_EQ(painter.FramesDrawn(), before + 1);
        EXPECT_LT(painter.LastStats().quads, scene) << "what lies beneath is not drawn again";
    }
    EXPECT_EQ(DiffersFromWhole(), 0);
    group->SetAlpha(0.95f);
    Frame();
    cloud.SetPosition({-200, 150, 0});
    group->SetAlpha(0.5f);
    Frame();
    EXPECT_GT(painter.LastStats().quads, scene) << "a change beneath draws it all";
    EXPECT_EQ(DiffersFromWhole(), 0);
}

// A figure of the world that keeps moving beneath a veil stays beneath it in every frame, drawn in
// part or whole: while the veil's page fades in, stands, fades out and gives way to the next one
// (a level-up, then a new function), the figure shows exactly as dimmed as a whole frame shows it.
TEST_F(PaintTest, AFigureMovingBeneathAVeilNeverShowsAboveIt) {
    struct Case {
        const char* what;
        glm::vec2 step;  // world units a frame, back and forth
    } cases[] = {
        {"by less than a pixel a frame", {0.004f, 0.003f}},
        {"by pixels a frame", {0.03f, 0.02f}},
    };
    Node ground = Node::Create("ground");
    ground.Add<SpriteRenderer>()->SetSprite(Solid(0x404040ffu, {1280, 720}));
    Node figure = Node::Create("figure");
    auto* look = figure.Add<SpriteRenderer>();
    look->SetSprite(Solid(0xffffffffu, {100, 160}));
    look->sortingOrder = 5;
    auto open = [&] {
        Node page = Page();
        page.Add<CanvasGroup>()->SetAlpha(0);
        build::Image(page, "veil", nullptr, {1280, 720}, {0, 0, 0, 0.75f});
        build::Image(page, "dialog", Solid(0x603020ffu), {400, 300});
        return page;
    };
    // The veils' opacity frame by frame: the first page fades in, stands and fades out, the next
    // fades in and stands.
    std::vector<float> first, next;
    for (int i = 1; i <= 10; ++i) first.push_back(0.1f * static_cast<float>(i));
    first.insert(first.end(), 20, 1.f);
    for (int i = 9; i >= 0; --i) first.push_back(0.1f * static_cast<float>(i));
    for (int i = 1; i <= 10; ++i) next.push_back(0.1f * static_cast<float>(i));
    next.insert(next.end(), 30, 1.f);
    // Plays both pages, each frame whole or as the painter likes; gives the figure's colour in each.
    int parts = 0;  // frames that redrew a part, in the runs left to the painter
    auto play = [&](glm::vec2 step, bool whole) {
        std::vector<int> seen;
        int t = 0;
        for (const std::vector<float>* run : {&first, &next}) {
            Node page = open();
            for (float alpha : *run) {
                ++t;
                figure.SetPosition({1.6f + step.x * static_cast<float>(t % 7),
                                    -1.5f + step.y * static_cast<float>(t % 5), 0});
                page.Get<CanvasGroup>()->SetAlpha(alpha);
                if (whole) painter.Invalidate();
                const long long before = painter.FramesDrawn();
                Frame();
                parts += !whole && painter.FramesDrawn() > before && painter.LastStats().part;
                seen.push_back(At(160, -130).r);
            }
            page.Destroy();
        }
        Frame();
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        figure.SetPosition({1.6f, -1.5f, 0});
        Frame(2);
        const std::vector<int> whole = play(c.step, true);
        const std::vector<int> drawn = play(c.step, false);
        ASSERT_EQ(drawn.size(), whole.size());
        for (size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], whole[i], 2) << "frame " << i;
        EXPECT_LT(whole[25], 128) << "the veil dims the figure";
    }
    EXPECT_GT(parts, 10) << "the veils' coming is drawn over what lies beneath";
}

// A page filled while it is still transparent (as a page waits for its reply) draws no frame,
// however much it holds; when it fades in, it alone is drawn over what lies beneath.
TEST_F(PaintTest, APageFilledWhileTransparentDrawsNothingUntilItFadesIn) {
    Scene();
    Frame(2);
    const int scene = painter.LastStats().quads;
    Node page = Page();
    auto* group = page.Add<CanvasGroup>();
    group->SetAlpha(0);
    Frame();
    const long long before = painter.FramesDrawn();
    // More pictures and texts than the painter keeps marks for.
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 20; ++col) {
            Node cell = build::Image(page, "cell", Solid(0x603020ffu), {60, 40});
            cell.SetPosition(
                {-600.f + 60.f * static_cast<float>(col), 300.f - 30.f * static_cast<float>(row), 0});
            build::Text(cell, "name", "兵", 20, {1, 1, 1, 1}, {40, 30});
        }
    Frame();
    EXPECT_EQ(painter.FramesDrawn(), before) << "nothing of the page can be seen yet";
    group->SetAlpha(0.5f);
    Frame();
    EXPECT_EQ(painter.FramesDrawn(), before + 1);
    const int drawn = painter.LastStats().quads;
    EXPECT_EQ(DiffersFromWhole(), 0);
    EXPECT_EQ(drawn + scene, painter.LastStats().quads) << "what lies beneath is not drawn again";
}

// Beneath a page over the whole canvas, a dimmed scene stands as it was drawn: its motion draws
// no frame until the page goes, and then the scene is drawn as it is.
TEST_F(PaintTest, WhatMovesBeneathAFullScreenPageDrawsNoFrame) {
    Node cloud = Scene();
    Frame(2);
    Node page = Page();
    build::Image(page, "mask", Solid(0x00000099u), {1280, 720});
    build::Image(page, "dialog", Solid(0x603020ffu), {600, 400});
    Frame(2);
    const long long before = painter.FramesDrawn();
    for (int i = 1; i <= 30; ++i) {
        cloud.SetPosition({-300 + 3 * static_cast<float>(i), 150, 0});
        Frame();
    }
    EXPECT_EQ(painter.FramesDrawn(), before);
    page.Destroy();
    Frame();
    EXPECT_EQ(painter.FramesDrawn(), before + 1);
    EXPECT_EQ(DiffersFromWhole(), 0);
}

// A list let go past its end springs back within a second and then lies still: it draws no
// more frames, also inside a panel whose scale and place leave rounding remainders.
TEST_F(PaintTest, AListThatSprangBackDrawsNoFrameOnceSettled) {
    struct Case {
        const char* what;
        int rows;      // of 70 canvas pixels, in a view 400 high
        float pulled;  // canvas pixels the content is moved from the top
    } cases[] = {
        {"a long list pulled past its top", 12, -150},
        {"a list shorter than its view pulled down", 2, -90},
        {"a long list pushed past its bottom", 12, 12 * 70 - 400 + 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene();
        Node panel = Node::CreateUI("panel", canvas);
        panel.SetPosition({123.37f, -41.91f, 0});
        panel.SetScale({0.83f, 0.83f, 1});
        Node list = build::Scroll(panel, "list", {300, 400}, true, 0);
        Node content = list.Get<ScrollView>()->content;
        for (int i = 0; i < c.rows; ++i) build::Image(content, "row", Solid(0x4060a0ffu), {300, 70});
        Frame(2);
        content.SetPosition(content.Position() + glm::vec3(0, c.pulled, 0));
        Frame(60);
        const glm::vec3 rest = content.Position();
        const long long before = painter.FramesDrawn();
        Frame(60);
        EXPECT_EQ(content.Position(), rest) << "the list has come to rest";
        EXPECT_EQ(painter.FramesDrawn(), before) << "a settled list draws nothing";
        EXPECT_EQ(list.Get<ScrollView>()->Velocity(), glm::vec2(0, 0));
        NextCase();
    }
}

// A figure whose arm swings within its body draws at the pace of the arm's movement, a frame for
// each pixel the arm's tip travels, whether the figure's box stands or bobs by less than a pixel;
// paused, it is drawn as it stands.
TEST_F(PaintTest, AFigureThatSwingsAnArmDrawsAtThePaceOfTheArm) {
    struct Case {
        const char* what;
        const char* hips;  // the body's own movement
    } cases[] = {
        {"the body stands", ""},
        {"the body bobs by a third of a pixel", "  bone hips y 0:0:ease 0.6:-0.3:ease 1.2:0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene();
        // The arm, 60 pixels long, turns 10 degrees and back: its tip travels about 10 pixels each
        // way, 17 in a second.
        const std::string rig = std::string("rig 1\npart body pivot=0,0\npart arm pivot=0,0\nbone root\n") +
                                "bone hips parent=root\nbone arm parent=hips x=40 y=-40\n" +
                                "slot body bone=hips part=body\nslot arm bone=arm part=arm\n" +
                                "anim idle length=1.2\n  bone arm rot 0:0:ease 0.6:10:ease 1.2:0\n" + c.hips +
                                "end\n";
        auto data = SkeletonData::Parse(rig);
        ASSERT_TRUE(data);
        Node figure = Node::CreateUI("figure", canvas);
        figure.SetPosition({-200, 100, 0});
        auto* view = figure.Add<SkeletonView>();
        ASSERT_TRUE(view->Load(data, [](std::string_view name) {
            return name == "body" ? Solid(0x806040ffu, {120, 200}) : Solid(0x202020ffu, {10, 60});
        }));
        ASSERT_TRUE(view->Play("idle", true));
        Frame(2);
        const long long before = painter.FramesDrawn();
        Frame(60);
        const long long drawn = painter.FramesDrawn() - before;
        EXPECT_GE(drawn, 10) << "the arm's movement is drawn";
        EXPECT_LE(drawn, 30) << "a frame for each pixel, not every frame";
        view->paused = true;
        Frame();
        EXPECT_EQ(DiffersFromWhole(), 0) << "the figure is drawn as it stands";
        NextCase();
    }
}

// The painter tells what could be seen changing in a frame, drawn or waiting for a pixel's
// movement: not what moves beneath a page over the whole canvas, nor what is hidden.
TEST_F(PaintTest, WhatIsSeenChangingIsToldAndWhatIsHiddenIsNot) {
    Node cloud = Scene();
    Node hidden = build::Image(canvas, "hidden", Solid(0xff0000ffu), {40, 40});
    hidden.SetActive(false);
    Frame(2);
    auto seen = [&] {
        std::vector<std::string> names;
        for (const Node& n : painter.SeenChanges()) names.push_back(n.Name());
        return names;
    };
    for (float step : {3.f, 0.2f}) {
        SCOPED_TRACE(step);
        cloud.SetPosition(cloud.Position() + glm::vec3(step, 0, 0));
        hidden.SetPosition(hidden.Position() + glm::vec3(step, 0, 0));
        Frame();
        EXPECT_EQ(seen(), std::vector<std::string>{"cloud"});
    }
    Frame();
    EXPECT_TRUE(seen().empty()) << "nothing changed";
    Node page = Page();
    build::Image(page, "mask", Solid(0x000000ffu), {1280, 720});
    Frame(2);
    cloud.SetPosition(cloud.Position() + glm::vec3(3, 0, 0));
    Frame();
    EXPECT_TRUE(seen().empty()) << "what moves beneath the page is not seen";
}

}  // namespace
