/*
 * Paints small pictures into 32-bit RGBA surfaces and wraps them as textures with sprites. Panel
 * does the shaping: it turns each pixel's distance from a rounded edge into coverage, border and
 * inner line, and Circle reuses it with a radius of half the size. Digits sets font glyphs side by
 * side on one sheet. Colours keep straight, not premultiplied, alpha.
 */
#include "app/Kit.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"

namespace velkor::kit {

namespace {
uint32_t Pack(SDL_Surface* s, glm::vec4 c) {
    auto u8 = [](float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.f, 1.f) * 255)); };
    return SDL_MapRGBA(s->format, u8(c.r), u8(c.g), u8(c.b), u8(c.a));
}

// Divides the weighted sum by the resulting alpha to get a straight colour back: a
// half-transparent src over an opaque dst gives alpha 1 and the average of both. Two fully
// transparent inputs return early, as that division would be by zero.
glm::vec4 Over(glm::vec4 dst, glm::vec4 src) {
    float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return {0, 0, 0, 0};
    glm::vec3 rgb = (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1 - src.a)) / a;
    return {rgb, a};
}

// Signed distance from a point to a rounded rectangle centred at the origin.
float RoundedBox(float px, float py, float hw, float hh, float r) {
    float qx = std::abs(px) - hw + r, qy = std::abs(py) - hh + r;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}
}  // namespace

engine::SpritePtr Panel(const PanelLook& look, int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    float h = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = static_cast<float>(x) + 0.5f - h, py = static_cast<float>(y) + 0.5f - h;
            // The box is half a pixel smaller than the picture on each side. With size 64, column
            // 0 has px = -31.5, so halfway down d = 0 and cover = 0.5, while column 1 has d = -1
            // and full cover.
            float d = RoundedBox(px, py, h - 0.5f, h - 0.5f, look.radius);
            float t = static_cast<float>(y) / static_cast<float>(size - 1);
            glm::vec4 fill = look.top + (look.bottom - look.top) * t;
            glm::vec4 c{0, 0, 0, 0};
            float cover = std::clamp(0.5f - d, 0.f, 1.f);
            if (cover > 0) {
                glm::vec4 f = fill;
                f.a *= cover;
                c = f;
                // The border runs from d = -borderWidth to 0 with softened sides. For width 2, d =
                // -1 gives 1, d = 0 and d = -2 give 0.5, and d = -3 gives 0.
                float b =
                    std::clamp(0.5f - std::abs(d + look.borderWidth / 2) + look.borderWidth / 2, 0.f, 1.f);
                if (b > 0) {
                    glm::vec4 bc = look.border;
                    bc.a *= b * cover;
                    c = Over(c, bc);
                }
                if (look.inner.a > 0) {
                    float id = std::abs(d + look.borderWidth + 3);
                    float ib = std::clamp(1.0f - id, 0.f, 1.f);
                    glm::vec4 ic = look.inner;
                    ic.a *= ib;
                    c = Over(c, ic);
                }
            }
            static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = Pack(s, c);
        }
    auto sprite = engine::SpriteFrame::Whole(engine::Texture::FromSurface(s, "panel"));
    // The slices must hold the whole corner arc, or stretching would distort it. The defaults give
    // 12 + 2 + 2 = 16 a side, leaving 32 of 64 pixels to stretch.
    int inset = static_cast<int>(std::ceil(look.radius + look.borderWidth + 2));
    sprite->slice = {inset, inset, inset, inset};
    return sprite;
}

engine::SpritePtr Circle(glm::vec4 fill, glm::vec4 border, int size) {
    PanelLook l{fill, fill * glm::vec4(0.85f, 0.85f, 0.85f, 1), border, 2, static_cast<float>(size) / 2};
    auto s = Panel(l, size);
    // Panel's inset for a 40-pixel circle would be 20 + 2 + 2 = 24 a side, more than the picture
    // holds, so a circle is not sliced.
    s->slice = {0, 0, 0, 0};
    return s;
}

engine::SpritePtr Gradient(glm::vec4 top, glm::vec4 bottom, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        float t = static_cast<float>(y) / static_cast<float>(h - 1);
        uint32_t c = Pack(s, top + (bottom - top) * t);
        for (int x = 0; x < w; ++x) static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = c;
    }
    return engine::SpriteFrame::Whole(engine::Texture::FromSurface(s, "gradient"));
}

std::vector<engine::SpritePtr> Digits(glm::vec4 color, int px) {
    auto face = engine::FontFace::Default();
    std::vector<engine::SpritePtr> out;
    if (!face) return out;
    TTF_Font* f = face->At(px);
    const char* chars = "0123456789:";
    std::vector<SDL_Surface*> glyphs;
    int total = 0, height = 0;
    auto u8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    for (int i = 0; i < 11; ++i) {
        SDL_Surface* g = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(chars[i]),
                                                   SDL_Color{u8(color.r), u8(color.g), u8(color.b), 255});
        glyphs.push_back(g);
        total += g ? g->w : 0;
        height = std::max(height, g ? g->h : 0);
    }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, total, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, 0);
    std::vector<SDL_Rect> rects;
    int x = 0;
    for (SDL_Surface* g : glyphs) {
        SDL_Rect r{x, 0, g ? g->w : 0, height};
        if (g) {
            // Copies the glyph's pixels with their alpha. Blending onto the transparent sheet
            // would darken the soft edges.
            SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(g, nullptr, sheet, &r);
            SDL_FreeSurface(g);
        }
        // A glyph that failed to render still gets an entry, of zero width, so that index i keeps
        // meaning chars[i].
        rects.push_back({x, 0, r.w, height});
        x += r.w;
    }
    auto pic = engine::Texture::FromSurface(sheet, "digits");
    for (int i = 0; i < 11; ++i) {
        auto s = std::make_shared<engine::SpriteFrame>();
        s->picture = pic;
        s->name = "digits_" + std::to_string(i);
        s->x = rects[static_cast<size_t>(i)].x;
        s->y = 0;
        s->w = rects[static_cast<size_t>(i)].w;
        s->h = height;
        out.push_back(s);
    }
    return out;
}

}  // namespace velkor::kit
