#pragma once
// The drawing components of the canvas and the world.
//
// Canvas marks the root of a UI tree: its node is the 1280 x 720 canvas, centred on the
// origin; what lies below is drawn in sibling order, children over their parent.
// CanvasGroup multiplies the opacity of its whole subtree and can stop it catching the
// pointer. RectMask clips its subtree to its rectangle. Image draws a sprite tinted by a
// colour, plain, nine-sliced or filled, in one of the looks (as drawn, grey, lit);
// `raycastTarget` is its touch switch. In the world, SpriteRenderer draws a sprite at 100
// pixels to a unit, mirrored on request, and SortingGroup gives a subtree one integer
// draw order among its siblings' subtrees (higher in front).
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Texture.h"

namespace engine {

class Canvas : public Copyable<Canvas> {
public:
    int sortingOrder{};
    const char* TypeName() const override { return "Canvas"; }
    // Makes a top-level node with a canvas (named "Canvas" by default).
    static Node Create(std::string_view name = "Canvas", int order = 0);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class CanvasGroup : public Copyable<CanvasGroup> {
public:
    CanvasGroup() { Want(hook::GroupInfo); }
    float Alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool HidesSubtree() const override { return alpha_ <= 0.001f; }
    bool blocksRaycasts{true};
    bool interactable{true};
    const char* TypeName() const override { return "CanvasGroup"; }

private:
    float alpha_{1};
};

class RectMask : public Copyable<RectMask> {
public:
    RectMask() { Want(hook::GroupInfo); }
    const char* TypeName() const override { return "RectMask"; }
};

// The look for a material name: "Custom/ImageGrayShader" is grey, "Custom/LightShader1"
// and "Lit" are lit, anything else ("UI/Default") is as drawn.
Look LookForMaterial(std::string_view material);
const char* MaterialForLook(Look look);

class Image : public Copyable<Image> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial };

    Image();
    const SpritePtr& Sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite);
    // The path a sprite was set with, as written.
    const std::string& SpriteName() const { return spriteName_; }
    void SetSpriteName(std::string name) { spriteName_ = std::move(name); }
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 c);
    Look GetLook() const { return look_; }
    void SetLook(Look look);
    Type GetType() const { return type_; }
    void SetType(Type t);
    void SetFillMethod(FillMethod f);
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    // For Horizontal: 0 fills from the left, 1 from the right; Vertical: 0 bottom, 1 top;
    // Radial: the fill starts at the top and runs clockwise (0) or anticlockwise (1).
    int fillOrigin{0};
    bool raycastTarget{true};
    bool preserveAspect{false};
    // Sizes the node to the sprite's pixels.
    void SetNativeSize();

    void Draw(DrawContext& ctx) const override;
    bool HitTest(glm::vec2 p) const override;
    glm::vec2 PreferredSize() const override;
    const char* TypeName() const override { return "Image"; }

private:
    void DrawFilled(DrawContext& ctx, SDL_Texture* tex, const Rect& r) const;
    SpritePtr sprite_;
    std::string spriteName_;
    glm::vec4 color_{1, 1, 1, 1};
    Look look_{Look::Normal};
    Type type_{Type::Simple};
    FillMethod fill_{FillMethod::Horizontal};
    float fillAmount_{1};
};

class SpriteRenderer : public Copyable<SpriteRenderer> {
public:
    SpriteRenderer();
    const SpritePtr& Sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite);
    const std::string& SpriteName() const { return spriteName_; }
    void SetSpriteName(std::string name) { spriteName_ = std::move(name); }
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 c);
    Look GetLook() const { return look_; }
    void SetLook(Look look);
    bool flipX{false}, flipY{false};
    // Order among the renderers of the same sorting scope.
    int sortingOrder{0};
    static constexpr float kPixelsPerUnit = 100;
    // The sprite's size in world units.
    glm::vec2 WorldSize() const;

    void Draw(DrawContext& ctx) const override;
    const char* TypeName() const override { return "SpriteRenderer"; }

private:
    SpritePtr sprite_;
    std::string spriteName_;
    glm::vec4 color_{1, 1, 1, 1};
    Look look_{Look::Normal};
};

class SortingGroup : public Copyable<SortingGroup> {
public:
    int Order() const;
    void SetOrder(int order);
    const char* TypeName() const override { return "SortingGroup"; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

// A dark cover over its rectangle with a round hole at `centre` (local) of `radius`; it
// catches the pointer everywhere but in the hole.
class HoleMask : public Copyable<HoleMask> {
public:
    HoleMask();
    glm::vec2 centre{0, 0};
    float radius{80};
    glm::vec4 color{0, 0, 0, 0.6f};
    // Whether the pointer is caught inside the hole too, for a mask that hands taps on to what it
    // shows (the tutorial's); otherwise they fall through to what lies beneath.
    bool catchInHole{false};
    void Set(glm::vec2 c, float r);
    void Draw(DrawContext& ctx) const override;
    bool HitTest(glm::vec2 p) const override;
    const char* TypeName() const override { return "HoleMask"; }
};

// Draws one sprite per cell of a grid in the world: `cells` holds row after row of
// indices into `tiles` (-1 for empty), the first row at the bottom. Only the cells in
// view are drawn. A `tileSize` larger than the cell draws each tile centred over its cell's
// width and standing on its bottom edge, overlapping the cells beside and above; rows are drawn
// from the top down, so that a lower row's tiles lie in front.
class TileMap : public Copyable<TileMap> {
public:
    TileMap();
    std::vector<SpritePtr> tiles;
    std::vector<int> cells;
    int columns{0};
    glm::vec2 cellSize{0.64f, 0.64f};
    // The drawn size of a tile; zero draws it at `cellSize`.
    glm::vec2 tileSize{0, 0};
    int sortingOrder{0};
    void Draw(DrawContext& ctx) const override;
    const char* TypeName() const override { return "TileMap"; }
};

}  // namespace engine
