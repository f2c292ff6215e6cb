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

enum class Look { Normal, Grey, Lit, Count };

class Picture {
public:
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Decodes PNG (or any format SDL_image reads); null with a logged error when broken.
    static std::shared_ptr<Picture> FromBytes(std::string_view bytes, std::string name = {});
    static std::shared_ptr<Picture> FromFile(const std::string& path);
    // Takes ownership of a surface (converted to 32-bit RGBA).
    static std::shared_ptr<Picture> FromSurface(SDL_Surface* surface, std::string name = {});
    // A plain picture of one colour, for placeholders and tests.
    static std::shared_ptr<Picture> Solid(int w, int h, uint32_t rgba, std::string name = {});

    int Width() const { return w_; }
    int Height() const { return h_; }
    const std::string& Name() const { return name_; }
    SDL_Surface* Surface() const { return surface_; }
    // The texture for a look on a renderer, made when first asked.
    SDL_Texture* Texture(SDL_Renderer* r, Look look);

private:
    Picture() = default;
    SDL_Surface* surface_{};
    int w_{}, h_{};
    std::string name_;
    SDL_Renderer* owner_{};
    std::array<SDL_Texture*, static_cast<size_t>(Look::Count)> textures_{};
};

struct Sprite {
    std::shared_ptr<Picture> picture;
    std::string name;
    // Pixels of the picture: x, y from the top-left corner, w, h.
    int x{}, y{}, w{}, h{};
    // Nine-slice insets in pixels: left, top, right, bottom; all 0 for none.
    std::array<int, 4> slice{};
    glm::vec2 pivot{0.5f, 0.5f};

    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Picture> picture, std::string name = {});
    bool Sliced() const { return slice[0] || slice[1] || slice[2] || slice[3]; }
};
using SpritePtr = std::shared_ptr<Sprite>;

// Where pictures come from: the asset layer installs a loader that maps a resource path
// ("imgs/common/item_box3") to a sprite; without one, nothing loads.
using SpriteLoader = std::function<SpritePtr(std::string_view path)>;
void SetSpriteLoader(SpriteLoader loader);
SpritePtr LoadSprite(std::string_view path);

}  // namespace engine
