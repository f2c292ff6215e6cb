#pragma once
// Pictures and sprites. A Picture is decoded pixels kept in memory; the renderer makes
// its textures on first use, one for each look: as drawn, grey (for the grey material)
// and lit (the light materials), since the renderer has no shaders. A Sprite is a
// rectangle of a picture with optional nine-slice insets and a pivot; a sheet's
// sub-pictures are sprites of one picture.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

struct Picture;

enum class Look { Normal, Grey, Lit, Count };

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes PNG (or any format SDL_image reads); null with a logged error when broken.
    static std::shared_ptr<Texture> FromBytes(std::string_view bytes, std::string name = {});
    static std::shared_ptr<Texture> FromFile(const std::string& path);
    // Takes ownership of a surface (converted to 32-bit RGBA).
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name = {});
    // Shares the pixels of a picture decoded by the asset layer.
    static std::shared_ptr<Texture> FromPicture(std::shared_ptr<const Picture> picture,
                                                std::string name = {});
    // A plain picture of one colour, for placeholders and tests.
    static std::shared_ptr<Texture> Solid(int w, int h, uint32_t rgba, std::string name = {});

    int Width() const { return w_; }
    int Height() const { return h_; }
    const std::string& Name() const { return name_; }
    SDL_Surface* Surface() const { return surface_; }
    // The texture for a look on a renderer, made when first asked.
    SDL_Texture* Get(SDL_Renderer* r, Look look);
    // Forgets every texture made on a renderer that is going away (it frees them itself).
    static void ForgetRenderer(SDL_Renderer* r);
    // Textures alive now, for leak checks.
    static std::size_t LiveCount();

private:
    Texture();
    SDL_Surface* surface_{};
    std::shared_ptr<const Picture> shared_;  // when the pixels belong to a decoded picture
    int w_{}, h_{};
    std::string name_;
    SDL_Renderer* owner_{};
    std::array<SDL_Texture*, static_cast<size_t>(Look::Count)> textures_{};
};

struct SpriteFrame {
    std::shared_ptr<Texture> picture;
    std::string name;
    // Pixels of the picture: x, y from the top-left corner, w, h.
    int x{}, y{}, w{}, h{};
    // Nine-slice insets in pixels: left, top, right, bottom; all 0 for none.
    std::array<int, 4> slice{};
    glm::vec2 pivot{0.5f, 0.5f};
    // Whether every pixel is opaque: -1 until the painter first asks.
    mutable signed char opaque{-1};
    // Whether it is a shade, every pixel that shows dark: -1 until the painter first asks.
    mutable signed char shade{-1};

    static std::shared_ptr<SpriteFrame> Whole(std::shared_ptr<Texture> picture, const std::string& name = {});
    bool Sliced() const { return slice[0] || slice[1] || slice[2] || slice[3]; }
};
using SpritePtr = std::shared_ptr<SpriteFrame>;

// The sprite of a whole decoded picture (its insets and pivot), and the sub-pictures of a
// sheet in the order of its metadata; both share one texture.
SpritePtr SpriteOf(const std::shared_ptr<const Picture>& picture, const std::string& name);
std::vector<SpritePtr> SheetOf(const std::shared_ptr<const Picture>& picture);

// Where pictures come from: the asset layer installs a loader that maps a resource path
// ("imgs/common/item_box3") to a sprite; without one, nothing loads.
using SpriteLoader = std::function<SpritePtr(std::string_view path)>;
void SetSpriteLoader(SpriteLoader loader);
SpritePtr LoadSprite(std::string_view path);
// The sub-pictures of a sheet ("imgs/common/VIPNumber" gives VIPNumber_0, VIPNumber_1...),
// in the order of their number; empty when the sheet is missing.
using SheetLoader = std::function<std::vector<SpritePtr>(std::string_view path)>;
void SetSheetLoader(SheetLoader loader);
std::vector<SpritePtr> LoadSheet(std::string_view path);

}  // namespace engine
