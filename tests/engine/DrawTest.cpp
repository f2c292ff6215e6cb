#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>

#include "OffscreenTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scene.h"

using namespace engine;

namespace {

using DrawTest = test::OffscreenTest;

SpritePtr White(int w = 8, int h = 8) {
    return SpriteFrame::Whole(Texture::Solid(w, h, 0xffffffffu, "white"));
}

TEST_F(DrawTest, RadialFillCoversItsSweepOnly) {
    Node canvas = Canvas::Create();
    Node n = build::Image(canvas, "cd", White(), {96, 96}, {1, 0, 0, 1});
    auto* img = n.Get<Image>();
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Radial);
    img->SetFillAmount(0.7f);  // clockwise from the top: the right half and a bit more
    Frame();
    EXPECT_GT(At(30, 0).r, 200);
    EXPECT_GT(At(-30, -30).r, 200);
    EXPECT_LT(At(-30, 30).r, 50);
}

}  // namespace

namespace {

TEST_F(DrawTest, LooksGreyAndLitAreTextureVariants) {
    Node canvas = Canvas::Create();
    auto red = SpriteFrame::Whole(Texture::Solid(8, 8, 0xc04020ffu, "red"));
    Node a = build::Image(canvas, "a", red, {100, 100});
    a.SetPosition({-200, 0, 0});
    Node b = build::Image(canvas, "b", red, {100, 100});
    b.Get<Image>()->SetLook(LookForMaterial("Custom/ImageGrayShader"));
    Node c = build::Image(canvas, "c", red, {100, 100});
    c.SetPosition({200, 0, 0});
    c.Get<Image>()->SetLook(LookForMaterial("Custom/LightShader1"));
    Frame();
    SDL_Color plain = At(-200, 0), grey = At(0, 0), lit = At(200, 0);
    EXPECT_GT(plain.r, plain.g + 100);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_GT(lit.r, plain.r);
    EXPECT_STREQ(MaterialForLook(b.Get<Image>()->GetLook()), "Custom/ImageGrayShader");
}

TEST_F(DrawTest, NineSliceKeepsItsCornersAtAnySize) {
    Node canvas = Canvas::Create();
    // A 30 x 30 picture: a blue 10-pixel border around a white middle.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SDL_Rect mid{10, 10, 10, 10};
    SDL_FillRect(s, &mid, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    auto sprite = SpriteFrame::Whole(Texture::FromSurface(s, "frame"));
    sprite->slice = {10, 10, 10, 10};
    build::Image(canvas, "panel", sprite, {300, 200});
    Frame();
    EXPECT_EQ(At(-145, 0).b, 255) << "the left border stays 10 pixels wide";
    EXPECT_LT(At(-145, 0).r, 30);
    EXPECT_EQ(At(-130, 0).r, 255) << "the middle stretches";
}

TEST_F(DrawTest, TileMapDrawsOnlyTheCellsInView) {
    Node map = Node::Create("map");
    auto* tiles = map.Add<TileMap>();
    tiles->tiles = {White()};
    tiles->columns = 100;
    tiles->cells.assign(std::size_t{100} * 100, 0);
    tiles->cellSize = {1, 1};
    map.SetPosition({-50, -50, 0});
    Frame();
    int quads = painter.LastStats().quads;
    EXPECT_GT(quads, 12 * 7);
    EXPECT_LT(quads, 15 * 9) << "a 100 x 100 map draws what a 12.8 x 7.2 view shows";
}

// A tile twice as tall as its cell stands on the cell and covers the one above, in front of
// that cell's own tile; it shows even when its own cell lies wholly below the view.
TEST_F(DrawTest, TallTilesOverlapTheRowAboveAndReachIntoView) {
    struct Row {
        float mapY;
        glm::vec2 probe;
        std::uint8_t red, blue;
    };
    const Row rows[] = {
        {0, {50, 50}, 255, 0},     // the tall tile on its own cell
        {0, {50, 150}, 255, 0},    // over the cell above, in front of its tile
        {0, {50, 250}, 0, 255},    // the upper tile's own top
        {-5, {50, -330}, 255, 0},  // its cell below the view, its top in it
    };
    for (const Row& row : rows) {
        Node map = Node::Create("map");
        auto* tiles = map.Add<TileMap>();
        tiles->tiles = {SpriteFrame::Whole(Texture::Solid(8, 8, 0xff0000ffu, "red")),
                        SpriteFrame::Whole(Texture::Solid(8, 8, 0x0000ffffu, "blue"))};
        tiles->columns = 1;
        tiles->cells = {0, 1};
        tiles->cellSize = {1, 1};
        tiles->tileSize = {1, 2};
        map.SetPosition({0, row.mapY, 0});
        Frame();
        const SDL_Color c = At(row.probe.x, row.probe.y);
        EXPECT_EQ(c.r, row.red) << row.mapY << " at " << row.probe.y;
        EXPECT_EQ(c.b, row.blue) << row.mapY << " at " << row.probe.y;
        map.Destroy();
    }
}

TEST_F(DrawTest, HoleMaskCatchesThePointerEverywhereButTheHole) {
    Node canvas = Canvas::Create();
    Node mask = Node::CreateUI("mask", canvas);
    build::Stretch(mask);
    auto* hole = mask.Add<HoleMask>();
    hole->Set({100, 0}, 50);
    EXPECT_TRUE(hole->HitTest({0, 0}));
    EXPECT_FALSE(hole->HitTest({110, 10}));
    hole->Set({0, 0}, 0);
    EXPECT_TRUE(hole->HitTest({0, 0})) << "a closed hole lets nothing through at its centre";
    hole->Set({100, 0}, 50);
    painter.background = {1, 1, 1, 1};
    Frame();
    EXPECT_EQ(At(100, 0).r, 255) << "the hole shows what is under it";
    EXPECT_LT(At(-300, 0).r, 150) << "the rest is darkened";
    EXPECT_LT(At(-630, 350).r, 150) << "to the corners";
}

}  // namespace

namespace {

TEST_F(DrawTest, APictureOutlivesTheRendererItWasDrawnWith) {
    Node canvas = Canvas::Create();
    auto sprite = SpriteFrame::Whole(Texture::Solid(8, 8, 0x00ff00ffu, "green"));
    build::Image(canvas, "img", sprite, {100, 100});
    Frame();
    EXPECT_EQ(At(0, 0).g, 255);
    painter.SetRenderer(nullptr);
    renderer = Renderer::Offscreen(1280, 720);  // the old renderer and its textures go
    painter.SetRenderer(renderer.get());
    Frame();
    EXPECT_EQ(At(0, 0).g, 255);
}

}  // namespace

namespace {

TEST_F(DrawTest, LargePicturesAndMirroredSpritesDrawInTheSoftwareRenderer) {
    auto big = SpriteFrame::Whole(Texture::Solid(1280, 720, 0x808080ffu, "big"));
    Node n = Node::Create("bg");
    n.Add<SpriteRenderer>()->SetSprite(big);
    n.SetPosition({0.25f, 0, 0});
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
    static_cast<uint32_t*>(s->pixels)[0] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
    static_cast<uint32_t*>(s->pixels)[1] = SDL_MapRGBA(s->format, 0, 0, 255, 255);
    Node pair = Node::Create("pair");
    auto* r = pair.Add<SpriteRenderer>();
    r->SetSprite(SpriteFrame::Whole(Texture::FromSurface(s, "pair")));
    r->flipX = true;
    pair.SetScale({100, 100, 1});
    pair.Add<SortingGroup>()->SetOrder(1);
    Frame();
    EXPECT_EQ(At(-200, 200).r, 128);
    EXPECT_GT(At(-80, 0).b, 200) << "mirrored: the right pixel is drawn on the left";
    EXPECT_GT(At(80, 0).r, 200);
    EXPECT_LT(At(80, 0).b, 50);
}

}  // namespace

namespace {

TEST_F(DrawTest, UiImagesMirrorAtANegativeScale) {
    // A picture red on its left and blue on its right, drawn at scale x -1 and at scale y -1.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint32_t*>(s->pixels);
    px[0] = px[2] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
    px[1] = px[3] = SDL_MapRGBA(s->format, 0, 0, 255, 255);
    SpritePtr pair = SpriteFrame::Whole(Texture::FromSurface(s, "pair"));
    Node canvas = Canvas::Create();
    Node mirrored = build::Image(canvas, "mirrored", pair, {200, 100});
    mirrored.SetPosition({-300, 0, 0});
    mirrored.SetScale({-1, 1, 1});
    Node upside = build::Image(canvas, "upside", pair, {200, 100});
    upside.SetPosition({300, 0, 0});
    upside.SetScale({1, -1, 1});
    Frame();
    EXPECT_GT(At(-350, 0).b, 200) << "mirrored: the right half is drawn on the left";
    EXPECT_GT(At(-250, 0).r, 200);
    EXPECT_GT(At(250, 0).r, 200) << "turned upside down, left stays left";
    EXPECT_GT(At(350, 0).b, 200);
}

TEST_F(DrawTest, HoleMaskDarkensEverythingButTheHoleEvenly) {
    Node canvas = Canvas::Create();
    Node mask = Node::CreateUI("mask", canvas);
    build::Stretch(mask);
    auto* hole = mask.Add<HoleMask>();
    hole->color = {0, 0, 0, 0.6f};
    hole->Set({150, -80}, 90);
    painter.background = {1, 1, 1, 1};
    Frame();
    const Uint8 dark = At(-500, 300).r;
    EXPECT_LT(dark, 150);
    EXPECT_EQ(At(150, -80).r, 255);
    // Sample the whole darkened area, the rays towards the corners and along the axes included:
    // one shade everywhere outside the hole.
    for (float x = -620; x <= 620; x += 40)
        for (float y = -340; y <= 340; y += 40) {
            const float dx = x - 150, dy = y + 80;
            if (dx * dx + dy * dy < 100 * 100) continue;
            EXPECT_NEAR(At(x, y).r, dark, 2) << x << ", " << y;
        }
    // Across the edges of the square around the hole, where the plain cover meets the sectors:
    // neither a seam nor a doubled strip.
    for (float edge : {60.0f, 240.0f})
        for (float x = edge - 2; x <= edge + 2; ++x)
            for (float y : {-330.0f, -160.0f, 0.0f, 330.0f})
                EXPECT_NEAR(At(x, y).r, dark, 2) << x << ", " << y;
    for (float edge : {-170.0f, 10.0f})
        for (float y = edge - 2; y <= edge + 2; ++y)
            for (float x : {-600.0f, 70.0f, 230.0f, 600.0f})
                EXPECT_NEAR(At(x, y).r, dark, 2) << x << ", " << y;
    // Along the ray where the last sector meets the first, and the rows beside it: no seam, with
    // the hole open or closed (the tutorial's mask between two targets).
    for (float radius : {90.0f, 0.0f}) {
        hole->Set({150, -80}, radius);
        Frame();
        for (float x = 260; x <= 620; x += 10)
            for (float y : {-81.0f, -80.0f, -79.0f})
                EXPECT_NEAR(At(x, y).r, dark, 2) << radius << ": " << x << ", " << y;
    }
}

// In a window that scales the canvas by a fraction, the cover's edges no longer fall on whole
// pixels: every pixel outside the hole must still get the same shade, with no hairline seam where
// two pieces of the cover meet.
TEST_F(DrawTest, HoleMaskHasNoSeamsInAScaledWindow) {
    Node canvas = Canvas::Create();
    Node mask = Node::CreateUI("mask", canvas);
    build::Stretch(mask);
    auto* hole = mask.Add<HoleMask>();
    hole->color = {0, 0, 0, 0.6f};
    painter.background = {1, 1, 1, 1};
    struct Hole {
        glm::vec2 centre;
        float radius;
    };
    for (glm::ivec2 window : {glm::ivec2{1000, 900}, glm::ivec2{1111, 625}})
        for (const Hole& h : {Hole{{153.3f, -81.7f}, 137.4f}, Hole{{378.4f, -114.3f}, 262.2f},
                              Hole{{-401.7f, 52.6f}, 58.3f}}) {
            SCOPED_TRACE(testing::Message() << window.x << "x" << window.y << " " << h.centre.x);
            ASSERT_TRUE(UseWindow(window));
            const glm::vec2 centre = h.centre;
            const float radius = h.radius;
            hole->Set(centre, radius);
            Frame();
            const Screen& screen = GetScreen();
            const glm::vec2 low = screen.CanvasToScreen({-640, -360}),
                            high = screen.CanvasToScreen({640, 360});
            const glm::vec2 middle = screen.CanvasToScreen(centre);
            const float scale = (high.x - low.x) / 1280;
            const int x0 = static_cast<int>(low.x) + 2, x1 = static_cast<int>(high.x) - 2;
            const int rows = screen.Pixels().y;
            const int y0 = rows - static_cast<int>(high.y) + 2, y1 = rows - static_cast<int>(low.y) - 2;
            const int w = x1 - x0;
            std::vector<uint32_t> pixels(static_cast<size_t>(w));
            const Uint8 dark = At(-600, 330).r;
            ASSERT_LT(dark, 150);
            int uneven = 0;
            for (int y = y0; y < y1; ++y) {
                SDL_Rect line{x0, y, w, 1};
                ASSERT_EQ(SDL_RenderReadPixels(renderer->Sdl(), &line, SDL_PIXELFORMAT_ARGB8888,
                                               pixels.data(), w * 4),
                          0);
                for (int i = 0; i < w; ++i) {
                    const float dx = static_cast<float>(x0 + i) - middle.x;
                    const float dy = static_cast<float>(rows - 1 - y) - middle.y;
                    if (std::hypot(dx, dy) < radius * scale + 3) continue;
                    const int red = static_cast<int>((pixels[static_cast<size_t>(i)] >> 16) & 0xff);
                    if (std::abs(red - dark) > 2) ++uneven;
                }
            }
            EXPECT_EQ(uneven, 0);
        }
}

// In a small window 14-pixel text is rasterised 9 to 11 pixels high, where the upright stroke of a
// "1" is about a pixel wide. It must still draw whole and solid, not as a faint stub, whichever way
// the glyph's size was rounded.
TEST_F(DrawTest, SmallTextKeepsItsThinStrokesSolid) {
    if (!FontFace::Default()) GTEST_SKIP() << "no font";
    Node canvas = Canvas::Create();
    build::Text(canvas, "digit", "1", 14, {1, 1, 1, 1}, {40, 40});
    for (glm::ivec2 window : {glm::ivec2{800, 450}, glm::ivec2{1000, 562}, glm::ivec2{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
        ASSERT_TRUE(UseWindow(window));
        Frame();
        // The brightest column around the digit, and how bright its lit pixels are on average.
        const glm::vec2 centre = GetScreen().CanvasToScreen({0, 0});
        const int w = 24, h = 24;
        SDL_Rect area{static_cast<int>(centre.x) - w / 2,
                      GetScreen().Pixels().y - static_cast<int>(centre.y) - h / 2, w, h};
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        ASSERT_EQ(
            SDL_RenderReadPixels(renderer->Sdl(), &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4), 0);
        int bestSum = 0, bestLit = 0;
        for (int x = 0; x < w; ++x) {
            int sum = 0, lit = 0;
            for (int y = 0; y < h; ++y) {
                const int red = static_cast<int>(
                    (pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] >> 16) &
                    0xff);
                sum += red;
                lit += red > 40 ? 1 : 0;
            }
            if (sum > bestSum) bestSum = sum, bestLit = lit;
        }
        ASSERT_GE(bestLit, 6) << "the stroke runs the digit's height";
        EXPECT_GE(bestSum / bestLit, 190) << "the stroke is solid, not a grey hairline";
    }
    painter.SetRenderer(nullptr);
}

// Text a few pixels high is drawn with its stems darkened: a stroke there is about a pixel wide and
// would read faint in the text's colour, so it carries clearly more ink than the plain glyphs at
// that size. Text drawn large is drawn as the glyphs are.
TEST_F(DrawTest, SmallTextIsDrawnHeavierThanItsPlainGlyphs) {
    std::shared_ptr<FontFace> face = FontFace::Default();
    if (!face) GTEST_SKIP() << "no font";
    const std::u32string line = U"常山赵子龙长坂坡";
    Node canvas = Canvas::Create();
    build::Text(canvas, "line", "常山赵子龙长坂坡", 24, {1, 1, 1, 1}, {400, 60});
    // The ink of a picture: its coverage summed, in whole pixels.
    const auto plain = [&](int px) {
        double sum = 0;
        for (char32_t cp : line) {
            SDL_Surface* g = TTF_RenderGlyph32_Blended(face->Raster(px), cp, SDL_Color{255, 255, 255, 255});
            if (!g) continue;
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(g);
            for (int y = 0; argb && y < argb->h; ++y)
                for (int x = 0; x < argb->w; ++x)
                    sum += static_cast<double>(
                               static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x] >> 24) /
                           255;
            SDL_FreeSurface(argb);
        }
        return sum;
    };
    const auto drawn = [&](glm::ivec2 window) {
        painter.SetRenderer(nullptr);
        renderer = Renderer::Offscreen(window.x, window.y);
        painter.SetRenderer(renderer.get());
        Frame();
        std::vector<uint32_t> pixels(static_cast<size_t>(window.x) * static_cast<size_t>(window.y));
        SDL_RenderReadPixels(renderer->Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), window.x * 4);
        double sum = 0;
        for (uint32_t p : pixels) sum += static_cast<double>((p >> 16) & 0xff) / 255;
        return sum;
    };
    struct Case {
        glm::ivec2 window;
        double least, most;  // the ink drawn against the plain glyphs'
    } cases[] = {
        {{1280, 720}, 0.98, 1.02},  // 24 pixels
        {{1000, 900}, 0.98, 1.02},  // 19
        {{853, 480}, 1.5, 2.2},     // 16
        {{640, 360}, 1.5, 2.2},     // 12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        const double ink = drawn(c.window);
        const double ratio = ink / plain(static_cast<int>(std::lround(24 * GetScreen().Scale())));
        EXPECT_GE(ratio, c.least);
        EXPECT_LE(ratio, c.most);
    }
    painter.SetRenderer(nullptr);
}

// A reduced window puts a glyph's edge at every fraction of a pixel as text moves along a line.
// Wherever it falls, the glyph is placed on whole output pixels, one texel to a pixel, so that the
// renderer never resamples it a column narrower and a one-pixel stem (the "1") is never lost.
TEST_F(DrawTest, GlyphsLandOnWholePixelsAtAnySubpixelPosition) {
    if (!FontFace::Default()) GTEST_SKIP() << "no font";
    Node canvas = Canvas::Create();
    Node digit = build::Text(canvas, "digit", "1", 19, {1, 1, 1, 1}, {40, 40}, Align::Left);
    ASSERT_TRUE(UseWindow({1000, 900}));
    Frame();
    for (int step = 0; step < 40; ++step) {
        const glm::vec2 shift{static_cast<float>(step) * 0.16f + 0.01f, static_cast<float>(step) * 0.27f};
        SCOPED_TRACE(testing::Message() << "moved by " << shift.x << ", " << shift.y);
        DrawContext ctx;
        ctx.renderer = renderer.get();
        ctx.screen = &GetScreen();
        ctx.matrix[2] = glm::vec3(shift, 1);
        ctx.dry = true;
        digit.Get<Label>()->Draw(ctx);
        const glm::vec4 box = ctx.drawn.box;
        ASSERT_LT(box.x, box.z) << "the digit is drawn";
        for (float edge : {box.x, box.y, box.z, box.w}) EXPECT_NEAR(edge, std::round(edge), 1e-3f);
    }
    painter.SetRenderer(nullptr);
}

}  // namespace

namespace {

// Pieces that meet at a fractional pixel edge, as the slices of a panel drawn at a reduced
// window size do, must leave no gap between them.
TEST(SoftwareQuads, PiecesMeetingAtAFractionalEdgeLeaveNoSeam) {
    std::unique_ptr<Renderer> renderer = Renderer::Offscreen(40, 4);
    ASSERT_TRUE(renderer);
    SDL_SetRenderDrawColor(renderer->Sdl(), 0, 0, 0, 255);
    SDL_RenderClear(renderer->Sdl());
    const SDL_Rect all{0, 0, 40, 4};
    renderer->SetClip(&all);
    const SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    auto box = [&](float x0, float x1) {
        const SDL_FPoint pos[4] = {{x0, 4}, {x0, 0}, {x1, 0}, {x1, 4}};
        renderer->Quad(renderer->White(), pos, uv, SDL_Color{255, 255, 255, 255});
    };
    for (float edge : {10.6f, 20.4f, 30.5f}) {
        box(edge - 7.7f, edge);
        box(edge, edge + 6.2f);
    }
    renderer->Flush();
    std::vector<uint32_t> row(40);
    SDL_Rect line{0, 1, 40, 1};
    ASSERT_EQ(SDL_RenderReadPixels(renderer->Sdl(), &line, SDL_PIXELFORMAT_ARGB8888, row.data(), 40 * 4), 0);
    for (int x : {9, 10, 11, 19, 20, 21, 29, 30, 31})
        EXPECT_EQ(row[static_cast<std::size_t>(x)] & 0xffffffu, 0xffffffu) << "gap at pixel " << x;
}

}  // namespace

namespace {

// A picture that hides the whole canvas spares drawing all that lies beneath it, the world and
// the pictures before it, while what comes after it is drawn; a translucent one, or one that
// leaves a strip of the canvas open, spares nothing.
TEST_F(DrawTest, WhatAWholeCanvasPictureHidesIsNotDrawn) {
    auto red = SpriteFrame::Whole(Texture::Solid(8, 8, 0xff0000ffu, "red"));
    auto blue = SpriteFrame::Whole(Texture::Solid(8, 8, 0x0000ffffu, "blue"));
    auto green = SpriteFrame::Whole(Texture::Solid(8, 8, 0x00ff00ffu, "green"));
    struct Case {
        const char* what;
        glm::vec2 size;
        float alpha;
        bool spared;
    } cases[] = {
        {"opaque over the canvas", {1280, 720}, 1, true},
        {"larger than the canvas", {1400, 800}, 1, true},
        {"translucent", {1280, 720}, 0.9f, false},
        {"a strip short", {1280, 680}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node ground = Node::Create("ground");
        ground.Add<SpriteRenderer>()->SetSprite(White(64, 64));
        ground.SetScale({40, 40, 1});
        Node canvas = Canvas::Create();
        for (int i = 0; i < 5; ++i)
            build::Image(canvas, "under", red, {100, 100})
                .SetPosition({-500.f + 150.f * static_cast<float>(i), 0, 0});
        build::Image(canvas, "cover", blue, c.size, {1, 1, 1, c.alpha});
        build::Image(canvas, "above", green, {100, 100}).SetPosition({400, 0, 0});
        Frame();
        EXPECT_EQ(painter.LastStats().quads, c.spared ? 2 : 8);
        EXPECT_GT(At(400, 0).g, 200) << "what comes after it is drawn";
        if (c.alpha == 1) {
            EXPECT_GT(At(-500, 0).b, 200);
            if (!c.spared) {
                EXPECT_EQ(At(0, 350).r, 255) << "the world shows in the strip";
            }
        }
        ground.Destroy();
        canvas.Destroy();
        Frame();
    }
}

}  // namespace

namespace {

// A picture as the game uploads it (RGBA bytes), with every pixel different and some translucent.
std::shared_ptr<Texture> Speckled(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int i = 0; i < w * h * 4; ++i) px[i] = static_cast<uint8_t>((i * 97 + i / 7 * 31) & 0xff);
    return Texture::FromSurface(s, "speckled");
}

void Stretch(Renderer& r, SDL_Texture* t, float x0, float y0, float x1, float y1) {
    const glm::ivec2 size = r.OutputSize();
    const SDL_Rect whole{0, 0, size.x, size.y};
    r.SetClip(&whole);
    const SDL_FPoint pos[4] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
    const SDL_FPoint uv[4] = {{0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}};
    r.Quad(t, pos, uv, SDL_Color{255, 255, 255, 255});
    r.Flush();
}

std::vector<uint32_t> Pixels(Renderer& r, const SDL_Rect& area) {
    std::vector<uint32_t> out(static_cast<size_t>(area.w) * static_cast<size_t>(area.h));
    SDL_RenderReadPixels(r.Sdl(), &area, SDL_PIXELFORMAT_ARGB8888, out.data(), area.w * 4);
    return out;
}

// The software renderer stretches a piece once into a copy of the drawn size; the copy must show
// what SDL shows when it stretches the piece itself into a picture of that size and blends it.
// A renderer drawing into memory and a speckled picture uploaded to it.
struct StretchTest : ::testing::Test {
    std::unique_ptr<Renderer> renderer = Renderer::Offscreen(1280, 720);
    std::shared_ptr<Texture> picture = Speckled(16, 12);
    SDL_Texture* t{};
    void SetUp() override {
        ASSERT_TRUE(renderer);
        t = picture->Get(renderer->Sdl(), Look::Normal);
        ASSERT_TRUE(t);
    }
};

TEST_F(StretchTest, AStretchedPieceShowsWhatSdlStretchingItShows) {
    SDL_Renderer* sdl = renderer->Sdl();
    SDL_SetRenderDrawColor(sdl, 40, 90, 140, 255);
    SDL_RenderClear(sdl);
    Stretch(*renderer, t, 0, 0, 90, 70);

    // The same by hand: the piece stretched into a picture of the drawn size, then blended.
    SDL_Texture* made = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 90, 70);
    ASSERT_TRUE(made);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(sdl, made);
    const SDL_Rect piece{4, 3, 8, 6}, all{0, 0, 90, 70}, there{100, 0, 90, 70};
    SDL_RenderCopy(sdl, t, &piece, &all);
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_RenderCopy(sdl, made, nullptr, &there);
    SDL_DestroyTexture(made);

    EXPECT_EQ(Pixels(*renderer, all), Pixels(*renderer, there));
}

// Each copy is made once for a piece and size and drawn from then on; a new size makes a new
// one, the copies of a picture go with it, and however many sizes are drawn the copies stay
// within their budget.
TEST_F(StretchTest, AStretchedPieceIsCopiedOncePerSizeAndTheCopiesKeepTheirBudget) {
    Stretch(*renderer, t, 0, 0, 90, 70);
    ASSERT_EQ(renderer->ScaledCopies(), 1u);
    const size_t bytes = renderer->ScaledBytes();
    EXPECT_EQ(bytes, 90u * 70u * 4u);
    Stretch(*renderer, t, 300, 200, 390, 270);  // the same size elsewhere
    Stretch(*renderer, t, 0, 0, 90, 70);
    EXPECT_EQ(renderer->ScaledCopies(), 1u);
    Stretch(*renderer, t, 0, 0, 91, 70);
    EXPECT_EQ(renderer->ScaledCopies(), 2u);
    Stretch(*renderer, t, 0, 0, 24, 18);  // the piece, 8 x 6, at three times its size
    EXPECT_EQ(renderer->ScaledCopies(), 3u);

    auto big = Speckled(64, 64);
    SDL_Texture* b = big->Get(renderer->Sdl(), Look::Normal);
    int sizes = 0;
    for (int w = 900; w < 1270; w += 10, ++sizes) {
        Stretch(*renderer, b, 0, 0, static_cast<float>(w), 700);
        EXPECT_LE(renderer->ScaledBytes(), Renderer::kMostScaledBytes);
    }
    EXPECT_LT(renderer->ScaledCopies(), static_cast<size_t>(sizes)) << "the least recently drawn went";
    const size_t before = renderer->ScaledCopies();
    Renderer::ForgetTexture(b);
    EXPECT_LT(renderer->ScaledCopies(), before);
    Renderer::ForgetTexture(t);
    EXPECT_EQ(renderer->ScaledCopies(), 0u);
    EXPECT_EQ(renderer->ScaledBytes(), 0u);
}

// An outlined glyph is its plain glyph grown by the outline width on every side: full wherever
// the plain glyph is fully covered within that width, and empty beyond one pixel more.
TEST_F(DrawTest, AnOutlinedGlyphIsThePlainGlyphGrownByItsWidth) {
    std::shared_ptr<FontFace> face = FontFace::Default();
    if (!face) GTEST_SKIP() << "no font";
    GlyphAtlas& atlas = renderer->Atlas();
    constexpr int kWidth = 2;
    // Read each from the atlas through the output, alpha and all.
    auto read = [&](const GlyphAtlas::Glyph* g) {
        SDL_Renderer* sdl = renderer->Sdl();
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        SDL_SetTextureBlendMode(g->texture, SDL_BLENDMODE_NONE);
        const SDL_Rect from{g->x, g->y, g->w, g->h}, to{0, 0, g->w, g->h};
        SDL_RenderCopy(sdl, g->texture, &from, &to);
        SDL_SetTextureBlendMode(g->texture, SDL_BLENDMODE_BLEND);
        std::vector<int> alpha;
        for (uint32_t p : Pixels(*renderer, to)) alpha.push_back(static_cast<int>(p >> 24));
        return alpha;
    };
    for (uint32_t cp : {U'国', U'A'}) {
        SCOPED_TRACE(cp);
        const GlyphAtlas::Glyph* plain = atlas.Get(*face, cp, 40, 0);
        const GlyphAtlas::Glyph* outlined = atlas.Get(*face, cp, 40, kWidth);
        ASSERT_TRUE(plain && outlined);
        ASSERT_EQ(outlined->w, plain->w + 2 * kWidth);
        ASSERT_EQ(outlined->h, plain->h + 2 * kWidth);
        EXPECT_EQ(outlined->offset, kWidth);
        const std::vector<int> p = read(plain), o = read(outlined);
        int full = 0, beyond = 0;
        for (int y = 0; y < outlined->h; ++y)
            for (int x = 0; x < outlined->w; ++x) {
                // The nearest plain pixel that is covered at all, and one that is covered fully.
                double nearest = 1e9, nearestFull = 1e9;
                for (int py = 0; py < plain->h; ++py)
                    for (int px = 0; px < plain->w; ++px) {
                        const int a = p[static_cast<size_t>(py) * static_cast<size_t>(plain->w) +
                                        static_cast<size_t>(px)];
                        if (!a) continue;
                        const double d = std::hypot(px + kWidth - x, py + kWidth - y);
                        nearest = std::min(nearest, d);
                        if (a == 255) nearestFull = std::min(nearestFull, d);
                    }
                const int a =
                    o[static_cast<size_t>(y) * static_cast<size_t>(outlined->w) + static_cast<size_t>(x)];
                if (nearestFull <= kWidth) {
                    ++full;
                    EXPECT_EQ(a, 255) << "at " << x << ", " << y;
                }
                if (nearest >= kWidth + 1) {
                    ++beyond;
                    EXPECT_EQ(a, 0) << "at " << x << ", " << y;
                }
            }
        EXPECT_GT(full, 100);
        EXPECT_GT(beyond, 50);
    }
}

}  // namespace

namespace {

// A picture of four colours (red, green over blue, white) turned by right angles, plain and
// mirrored: each quarter of the screen shows the quarter of the picture that the turn brings there.
TEST_F(DrawTest, UiImagesTurnedByARightAngleDrawTurned) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint32_t*>(s->pixels);
    const SDL_Color colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i) px[i] = SDL_MapRGBA(s->format, colours[i].r, colours[i].g, colours[i].b, 255);
    SpritePtr four = SpriteFrame::Whole(Texture::FromSurface(s, "four"));
    // The quarter of the picture (0 upper left, 1 upper right, 2 lower left, 3 lower right) at a
    // local point of the 200-pixel image.
    auto quarter = [](glm::vec2 local) { return (local.x < 0 ? 0 : 1) + (local.y > 0 ? 0 : 2); };
    const struct {
        float turn;
        glm::vec2 scale;
    } cases[] = {{90, {1, 1}},  {180, {1, 1}}, {270, {1, 1}},  {-90, {1, 1}},
                 {90, {-1, 1}}, {90, {1, -1}}, {270, {-1, 1}}, {0, {-1, 1}}};
    for (const auto& c : cases) {
        Node canvas = Canvas::Create();
        Node img = build::Image(canvas, "four", four, {200, 200});
        img.SetScale({c.scale.x, c.scale.y, 1});
        img.SetRotation({0, 0, c.turn});
        Frame();
        const float a = glm::radians(c.turn);
        for (glm::vec2 at :
             {glm::vec2{-50, 50}, glm::vec2{50, 50}, glm::vec2{-50, -50}, glm::vec2{50, -50}}) {
            // Back from the screen to the picture: undo the turn, then the scale.
            glm::vec2 local{std::cos(a) * at.x + std::sin(a) * at.y,
                            -std::sin(a) * at.x + std::cos(a) * at.y};
            local /= c.scale;
            const SDL_Color want = colours[quarter(local)], got = At(at);
            EXPECT_TRUE(std::abs(got.r - want.r) < 40 && std::abs(got.g - want.g) < 40 &&
                        std::abs(got.b - want.b) < 40)
                << "turned " << c.turn << " scaled " << c.scale.x << "," << c.scale.y << " at " << at.x << ","
                << at.y << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
        }
        canvas.Destroy();
    }
}

}  // namespace
