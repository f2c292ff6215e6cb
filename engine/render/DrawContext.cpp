/*
 * Maps shapes from a node's local space to output pixels, hands them to the renderer, and parses
 * colour texts. Box and Fill end in Quad; Quad and Triangle drop what is nearly transparent, map
 * the corners with ToOutput and pass them to Note. Note folds each shape into `drawn` and holds it
 * back in a dry run, so dry and real runs of the same shapes leave the same box and digest. The
 * matrix, alpha and screen must be set before drawing, as they are read for each shape.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/common.hpp>
#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Screen.h"

namespace engine {

// Takes the length of the matrix's second column, so rotation does not change the result: a column
// (0, 2) at screen scale 1.5 gives 3.
float DrawContext::PixelScale() const {
    float sy = std::sqrt(matrix[1].x * matrix[1].x + matrix[1].y * matrix[1].y);
    return sy * (screen ? screen->Scale() : 1.f);
}

// Canvas coordinates start at the centre with y upwards, output ones at the top left with y
// downwards. Hence the half canvas added, and y subtracted from the output height. Without a
// screen the output is the canvas itself at scale 1.
glm::vec2 DrawContext::ToOutput(glm::vec2 local) const {
    glm::vec3 c = matrix * glm::vec3(local, 1.f);
    float s = screen ? screen->Scale() : 1.f;
    glm::vec2 off = screen ? screen->Offset() : glm::vec2(0.f);
    float h = screen ? static_cast<float>(screen->Pixels().y) : Screen::kCanvasHeight;
    return {off.x + s * (c.x + Screen::kCanvasWidth / 2),
            h - (off.y + s * (c.y + Screen::kCanvasHeight / 2))};
}

glm::vec2 DrawContext::SnapToPixel(glm::vec2 local) const {
    const glm::vec2 out = ToOutput(local);
    const glm::vec2 shift = glm::round(out) - out;
    const float s = screen ? screen->Scale() : 1.f;
    // The shift is a difference between two points, so the matrix's translation cancels out and
    // only its 2x2 part is undone.
    const glm::mat2 linear{glm::vec2(matrix[0]), glm::vec2(matrix[1])};
    const float det = glm::determinant(linear);
    // A node scaled to zero has no inverse, and dividing by its determinant would give infinite
    // coordinates.
    if (s <= 0 || std::abs(det) < 1e-6f) return local;
    // Output rows run downwards, canvas y upwards.
    return local + glm::inverse(linear) * glm::vec2(shift.x / s, -shift.y / s);
}

// Quad and Triangle take a null texture as plain colour.
SDL_Texture* DrawContext::TextureOf(Texture* picture, Look look) const {
    return picture && renderer ? picture->Get(renderer->Sdl(), look) : nullptr;
}

namespace {
// Clamped before the cast, since a larger value would wrap in 8 bits: 1.2 gives 255, 0.5 gives
// 128.
Uint8 U8(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}
// The outcome depends on order, so the same shapes drawn in another order give another digest.
uint64_t Mix(uint64_t h, uint64_t v) {
    return (h ^ v) * 1099511628211ULL;
}
uint64_t Bits(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
}  // namespace

// Corner positions go into the box but not into the digest: a picture that only moves keeps its
// digest while its box shifts.
bool DrawContext::Note(SDL_Texture* texture, const SDL_FPoint* pos, const SDL_FPoint* uv, int n,
                       SDL_Color color) {
    uint64_t h = Mix(drawn.digest, reinterpret_cast<uintptr_t>(texture));
    h = Mix(h, (uint64_t{color.r} << 24) | (uint64_t{color.g} << 16) | (uint64_t{color.b} << 8) | color.a);
    glm::vec4& b = drawn.box;
    for (int i = 0; i < n; ++i) {
        h = Mix(Mix(h, Bits(uv[i].x)), Bits(uv[i].y));
        // An empty box has x1 < x0. The first corner replaces it outright; merging would pull the
        // box towards (0, 0).
        if (b.z < b.x) {
            b = {pos[i].x, pos[i].y, pos[i].x, pos[i].y};
        } else {
            b.x = std::min(b.x, pos[i].x);
            b.y = std::min(b.y, pos[i].y);
            b.z = std::max(b.z, pos[i].x);
            b.w = std::max(b.w, pos[i].y);
        }
    }
    drawn.digest = h;
    return !dry;
}

void DrawContext::Quad(SDL_Texture* texture, const glm::vec2 local[4], const SDL_FPoint uv[4],
                       glm::vec4 color) {
    ++quads;
    if (!renderer) return;
    float a = color.a * alpha;
    // Dropped before Note, so an invisible shape neither widens the box nor changes the digest.
    // The limit is about half a step of 255.
    if (a <= 0.002f) return;
    SDL_FPoint pos[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 o = ToOutput(local[i]);
        pos[i] = {o.x, o.y};
    }
    SDL_Texture* tex = texture ? texture : renderer->White();
    const SDL_Color c{U8(color.r), U8(color.g), U8(color.b), U8(a)};
    if (Note(tex, pos, uv, 4, c)) renderer->Quad(tex, pos, uv, c);
}

// Follows the same steps as Quad with three corners, and counts in `quads` too; a change to one
// usually belongs in both.
void DrawContext::Triangle(SDL_Texture* texture, const glm::vec2 local[3], const SDL_FPoint uv[3],
                           glm::vec4 color) {
    ++quads;
    if (!renderer) return;
    float a = color.a * alpha;
    if (a <= 0.002f) return;
    SDL_FPoint pos[3];
    for (int i = 0; i < 3; ++i) {
        glm::vec2 o = ToOutput(local[i]);
        pos[i] = {o.x, o.y};
    }
    SDL_Texture* tex = texture ? texture : renderer->White();
    const SDL_Color c{U8(color.r), U8(color.g), U8(color.b), U8(a)};
    if (Note(tex, pos, uv, 3, c)) renderer->Triangle(tex, pos, uv, c);
}

void DrawContext::Box(SDL_Texture* texture, const Rect& r, float u0, float v0, float u1, float v1,
                      glm::vec4 color) {
    // An empty or negative rectangle is not even counted in `quads`.
    if (r.w <= 0 || r.h <= 0) return;
    glm::vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    // Local y runs up but v runs down the texture, so the lower corners take v1 and the upper ones
    // v0.
    SDL_FPoint uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    Quad(texture, c, uv, color);
}

void DrawContext::Fill(const Rect& r, glm::vec4 color) {
    Box(nullptr, r, 0, 0, 1, 1, color);
}

// Names are tried first and must match in lower case. `out` is written only on success.
bool ParseColor(std::string_view t, glm::vec4& out) {
    static const struct {
        const char* name;
        glm::vec4 c;
    } names[] = {{"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
                 {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
                 {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
                 {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
                 {"clear", {0, 0, 0, 0}},         {"orange", {1, 0.65f, 0, 1}}};
    for (auto& n : names)
        if (t == n.name) {
            out = n.c;
            return true;
        }
    if (!t.empty() && t[0] == '#') t.remove_prefix(1);
    if (t.size() != 3 && t.size() != 6 && t.size() != 8) return false;
    // Checked up front because stoul throws on text without digits and would accept a sign or a
    // blank.
    for (char ch : t)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    auto hex = [&](size_t i, size_t n) {
        return static_cast<float>(std::stoul(std::string(t.substr(i, n)), nullptr, 16));
    };
    // A single digit is divided by 15 so that "f" gives 1, and "8" gives 8/15, the same as "88"
    // with 136/255.
    if (t.size() == 3) {
        out = {hex(0, 1) / 15, hex(1, 1) / 15, hex(2, 1) / 15, 1};
    } else {
        // "#ff800080" gives red 1, green 128/255, blue 0 and alpha 128/255; six digits give an
        // opaque colour.
        out = {hex(0, 2) / 255, hex(2, 2) / 255, hex(4, 2) / 255, t.size() == 8 ? hex(6, 2) / 255 : 1.f};
    }
    return true;
}

}  // namespace engine
