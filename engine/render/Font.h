#pragma once
// Fonts and the glyph atlas. A FontFace is one font file; it measures text at the
// nominal size used for layout (canvas pixels) and rasterises glyphs at the real pixel
// size of the display, so text stays sharp at any window size. Glyphs are white and
// coloured by the vertex colour; an outlined glyph is the plain one grown by the outline width
// on every side, and is drawn beneath it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own tag
typedef struct _TTF_Font TTF_Font;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class FontFace {
public:
    ~FontFace();
    // The font file given by SetDefaultFont, else the packaged Chinese font.
    static std::shared_ptr<FontFace> Default();
    static void SetDefaultFont(std::shared_ptr<FontFace> face);
    static std::shared_ptr<FontFace> FromFile(const std::string& path);
    static std::shared_ptr<FontFace> FromBytes(std::string bytes);

    struct Metrics {
        float advance{};
    };
    // Measures at a nominal pixel size.
    float Advance(uint32_t codepoint, int px);
    int Ascent(int px);
    int LineHeight(int px);
    bool Has(uint32_t codepoint);
    // The font that measures at `px`. Glyphs are rasterised from Raster(), which at small real
    // sizes snaps stems to whole pixels so that a thin upright stroke (the "1", the "l") keeps
    // one solid column instead of two faint half ones; it never changes the measurements.
    TTF_Font* At(int px);
    TTF_Font* Raster(int px);
    // Below this real pixel size glyphs are hinted fully, their stems darkened by a fraction of a
    // pixel and their coverage lifted, so that text drawn small keeps the weight it has larger.
    static constexpr int kSmallRaster = 17;

private:
    FontFace() = default;
    TTF_Font* Open(int px, bool fullHinting);
    std::string bytes_;
    std::string path_;
    std::unordered_map<uint64_t, TTF_Font*> sizes_;
    std::unordered_map<uint64_t, float> advances_;
};

class GlyphAtlas {
public:
    struct Glyph {
        SDL_Texture* texture{};
        int x{}, y{}, w{}, h{};  // in the atlas page, real pixels
        int offset{};            // outline growth on each side, real pixels
    };
    explicit GlyphAtlas(SDL_Renderer* r) : renderer_(r) {}
    ~GlyphAtlas();
    // The glyph box of one line height, rasterised at `px` real pixels.
    const Glyph* Get(FontFace& face, uint32_t codepoint, int px, int outline);
    void Clear();
    size_t Pages() const { return pages_.size(); }

private:
    struct Page {
        SDL_Texture* texture{};
        int x{}, y{}, rowH{};
    };
    SDL_Renderer* renderer_;
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<const FontFace*, uint32_t> faceIds_;
};

}  // namespace engine
