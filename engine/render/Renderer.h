#pragma once
// The SDL window and renderer. Quads are batched: consecutive quads with the same texture
// and clip go to SDL in one geometry call. A quad that lies wholly outside the clip
// rectangle or the screen is dropped before it costs anything. The renderer can record
// the batches of a frame so that they can be replayed straight to SDL.
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <glm/ext/vector_int2.hpp>

#include "engine/render/Font.h"

namespace engine {

class Screen;

struct DrawBatch {
    SDL_Texture* texture{};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::optional<SDL_Rect> clip;
    // A plain rectangle that went as a copy instead of geometry (SDL's software renderer): the
    // picture's rectangle, where it went (before its turn), its flip, its clockwise turn in
    // degrees and its colour.
    std::optional<SDL_Rect> copyFrom;
    SDL_FRect copyTo{};
    SDL_RendererFlip flip{SDL_FLIP_NONE};
    double angle{};
    SDL_Color color{255, 255, 255, 255};
};

class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Opens a resizable window. Null, with one line on standard error, when there is no
    // display; `hidden` keeps the window off screen (tests, headless runs).
    static std::unique_ptr<Renderer> OpenWindow(const std::string& title, int w, int h, bool hidden = false);
    // Draws into memory with SDL's software renderer; needs no video at all.
    static std::unique_ptr<Renderer> Offscreen(int w, int h);

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Sdl() const { return renderer_; }
    GlyphAtlas& Atlas() { return *atlas_; }
    // Reads the output size into the screen; true when it changed.
    bool SyncSize(Screen& screen);
    glm::ivec2 OutputSize() const;

    // Clears the whole output to the bar colour and the canvas area to `canvas`. Without `keep`,
    // a window's frame is drawn straight to the window and not kept (see Retains): for runs of
    // frames that change everything, which need nothing of the frame before.
    void Begin(SDL_Color bars, SDL_Color canvas, const Screen& screen, bool keep = true);
    // The picture that the bars beside the canvas show from the next Begin on: `src` of
    // `texture` stretched over the whole output, darkened and softened, as the scene's backdrop
    // would continue beyond the canvas. It is made once for each picture and output size, so
    // the bars of a frame cost one copy. A null texture gives plain bars of the bar colour.
    void SetBackdrop(SDL_Texture* texture, const SDL_Rect& src);
    // Whether the output keeps what the last frame drew, so that a frame may draw only a part
    // of it: a frame drawn into memory keeps it, and so does a window whose frames are drawn
    // into a texture of its size first.
    bool Retains() const { return !window_ || (frame_ && kept_frame_); }
    // Begins a frame that redraws only the rectangles of `damage` (output pixels, none
    // overlapping another) over what the last frame left: clears them as Begin did (to `canvas`
    // on the canvas, beside it to the bars' picture or colour of the last Begin), and clips all
    // that follows to them until Present, each draw going once to each rectangle it reaches.
    // Only when Retains.
    void BeginPart(SDL_Color canvas, const std::vector<SDL_Rect>& damage);
    // Keeps a copy of what the last frame left (only when Retains); false when it cannot.
    bool Keep();
    // Begins a frame over the copy kept, or over what the last frame left, without clearing.
    // BeginKept is false, and begins nothing, when no copy is kept.
    bool BeginKept();
    void BeginOver();
    void Present();

    // One quad in output pixels (top-left origin), corners in order lower-left,
    // upper-left, upper-right, lower-right of the picture.
    void Quad(SDL_Texture* texture, const SDL_FPoint pos[4], const SDL_FPoint uv[4], SDL_Color color);
    // One triangle in output pixels.
    void Triangle(SDL_Texture* texture, const SDL_FPoint pos[3], const SDL_FPoint uv[3], SDL_Color color);
    // Clips what follows to a rectangle in output pixels; null clears the clip.
    void SetClip(const SDL_Rect* clip);
    void Flush();

    int DrawCalls() const { return drawCalls_; }
    int QuadsDropped() const { return dropped_; }
    void ResetCounters() { drawCalls_ = dropped_ = 0; }
    // When set, every batch sent to SDL is also appended here.
    std::vector<DrawBatch>* recording{};

    // The current output as a PNG file.
    bool SavePng(const std::string& path) const;
    SDL_Texture* White();
    // To be called before a texture that may have been drawn is destroyed: forgets the copies of
    // it that any renderer keeps.
    static void ForgetTexture(SDL_Texture* texture);
    // The stretched copies kept (see ScaledCopy below): how many, and their bytes, which stay
    // within kMostScaledBytes.
    size_t ScaledCopies() const { return scaled_.size(); }
    size_t ScaledBytes() const { return scaledBytes_; }
    static constexpr size_t kMostScaledBytes = 48u << 20;

private:
    Renderer() = default;
    SDL_Window* window_{};
    SDL_Renderer* renderer_{};
    SDL_Surface* target_{};
    std::unique_ptr<GlyphAtlas> atlas_;
    SDL_Texture* white_{};
    DrawBatch batch_;
    std::optional<SDL_Rect> clip_;
    int drawCalls_{}, dropped_{};
    glm::ivec2 size_{};
    // The window's frames are drawn here first, when the renderer can draw into a texture.
    SDL_Texture* frame_{};
    bool kept_frame_{};  // the last frame was drawn into frame_
    // The copy that Keep made: a texture beside frame_, or a surface beside target_.
    SDL_Texture* kept_{};
    SDL_Surface* keptSurface_{};
    std::vector<SDL_Rect> damage_;
    // What the last Begin left beside the canvas, for BeginPart: the bar colour, and the pixels
    // whose centres lie on the canvas when the canvas does not fill the output.
    SDL_Color bars_{};
    std::optional<SDL_Rect> inner_;
    // The bars' picture: what it is made from, and itself at the output size once made.
    SDL_Texture* backdropFrom_{};
    SDL_Rect backdropSrc_{};
    SDL_Texture* backdrop_{};
    glm::ivec2 backdropSize_{};
    SDL_Rect backdropCanvas_{};
    // The bars' picture for a canvas at `canvas` (output pixels): the backdrop's wash, falling
    // into shade towards the window's edges, with a bronze hairline and a short shadow along the
    // canvas edge, so that the bars frame the scene.
    SDL_Texture* Backdrop(const SDL_Rect& canvas);
    bool FrameCanvas(const SDL_Rect& canvas);
    // With more than one damaged rectangle: the clip asked for cut to each of them, which each
    // draw goes to in turn; clip_ is then the box around them all.
    std::vector<SDL_Rect> cuts_;
    // The box around what batch_ holds, in output pixels.
    float batchX0_{}, batchY0_{}, batchX1_{}, batchY1_{};
    void Grow(const SDL_FPoint* pos, int n);
    // Adds n corners to the batch (sending it first when it holds another texture) and the
    // triangles that `order` makes of them.
    void Append(SDL_Texture* texture, const SDL_FPoint* pos, const SDL_FPoint* uv, int n, SDL_Color color,
                std::initializer_list<int> order);
    // Calls draw(clip) once with clip_, or, when the frame redraws several rectangles, once for
    // each of them that the box from (x0, y0) to (x1, y1) reaches, with SDL's clip set to it.
    template <class Draw>
    void EachClip(float x0, float y0, float x1, float y1, Draw&& draw);
    // Counts one call sent to SDL, and appends it to the recording with the clip it went with.
    void Record(const DrawBatch& sent, const std::optional<SDL_Rect>& clip);
    void ResetDamage();
    void Target();
    bool software_{};  // SDL's software renderer, whose geometry path fails on some plain rectangles
    // SDL's software renderer scales a picture that a clip rectangle cuts inexactly: which pixels
    // it covers and which texels it shows depend on the cut. A picture drawn at a size other than
    // its own is therefore scaled once, whole, into a texture of the drawn size, which is then
    // copied pixel for pixel, the same wherever a clip cuts it. Each is made once for a picture,
    // piece and size, and kept until its picture goes; least recently used ones go first beyond
    // kMostScaledBytes, and a copy of more than half of that is not kept but drawn stretched.
    struct Scaled {
        SDL_Texture* texture{};
        size_t bytes{};
        uint64_t used{};
    };
    using ScaledKey = std::tuple<SDL_Texture*, int, int, int, int, int, int>;
    std::map<ScaledKey, Scaled> scaled_;
    size_t scaledBytes_{};
    uint64_t uses_{};
    SDL_Texture* ScaledCopy(SDL_Texture* texture, const SDL_Rect& src, int w, int h);
    void Forget(SDL_Texture* texture);
};

}  // namespace engine
