#pragma once
// What a drawing component gets: the transform from its node's local space to canvas
// pixels, the group alpha so far and the clip rectangle in canvas pixels. Quads given in
// local coordinates are mapped to output pixels and handed to the renderer.
#include <cstdint>
#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class Screen;

class DrawContext {
public:
    Renderer* renderer{};
    const Screen* screen{};
    glm::mat3 matrix{1.f};
    float alpha{1};
    std::optional<Rect> clip;
    int quads{};  // quads emitted, drawn or dropped
    // Measures without drawing: what would be drawn is only noted in `drawn`.
    bool dry{};
    // What was drawn since the last Reset, in output pixels, and a digest of all else it was.
    struct Drawn {
        glm::vec4 box{0, 0, -1, -1};  // x0, y0, x1, y1; empty when x1 < x0
        uint64_t digest{kEmptyDigest};
        // Of a dry run, the most that a corner of any part moved against the drawer's last real
        // drawing, in output pixels, as told by a drawer whose parts move within the picture (a
        // posed figure); 0 from others, whose parts move only together with the box.
        float partsMoved{};
        static constexpr uint64_t kEmptyDigest = 1469598103934665603ULL;
        void Reset() { *this = {}; }
    };
    Drawn drawn;

    // Real pixels per local unit along y, for rasterising text at its drawn size.
    float PixelScale() const;
    glm::vec2 ToOutput(glm::vec2 local) const;
    // The local point nearest `local` that falls on a corner of whole output pixels; `local`
    // itself when the transform cannot be undone.
    glm::vec2 SnapToPixel(glm::vec2 local) const;
    SDL_Texture* TextureOf(Texture* picture, Look look) const;
    // Corners lower-left, upper-left, upper-right, lower-right in local space; uv in the same order.
    void Quad(SDL_Texture* texture, const glm::vec2 local[4], const SDL_FPoint uv[4], glm::vec4 color);
    void Triangle(SDL_Texture* texture, const glm::vec2 local[3], const SDL_FPoint uv[3], glm::vec4 color);
    // An axis-aligned local rectangle with a texture rectangle (u0, v0 top-left to u1, v1).
    void Box(SDL_Texture* texture, const Rect& local, float u0, float v0, float u1, float v1,
             glm::vec4 color);
    // A plain coloured local rectangle.
    void Fill(const Rect& local, glm::vec4 color);

private:
    // Notes a shape in `drawn`; false when it goes no further (a dry run).
    bool Note(SDL_Texture* texture, const SDL_FPoint* pos, const SDL_FPoint* uv, int n, SDL_Color color);
};

// Colours are RGBA in 0..1. Reads "#rgb", "#rrggbb", "#rrggbbaa" (the "#" optional) and a
// few names (white, black, red, green, blue, yellow, grey, clear); false when unreadable.
bool ParseColor(std::string_view text, glm::vec4& out);

}  // namespace engine
