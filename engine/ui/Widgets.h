#pragma once
// Interactive widgets on the canvas.
//
// Button: calls onClick when a press is released over it; shrinks a little while pressed.
// It takes no drags, so a list of buttons still scrolls.
//
// ScrollView: scrolls `content` inside its own rectangle (give the node a RectMask to
// clip). Dragging moves the content with a rubber band past the ends; on release it
// glides on (inertia) and springs back inside. The wheel scrolls by `wheelStep` canvas
// pixels a notch. Normalised positions run 0..1: horizontally 0 is the left end,
// vertically 1 is the top. `covered` says how deep something drawn over the view (a fade at
// its foot, say) hides each edge, in canvas pixels; whoever brings a child into view brings it
// clear of that.
//
// Slider: a value between `min` and `max`, set by pressing or dragging along it; it
// stretches its `fill` node to the value and puts its `handle` node there.
//
// InputField: a one-line (or multi-line) text field with a Label child for the text and
// one for the placeholder. Selecting it starts text input with the input method, whose
// composition shows at the caret; it has a blinking caret, selection by dragging, shift
// and the arrows, Ctrl+A/C/X/V with the clipboard, Backspace and Delete, Home and End;
// Enter submits a one-line field; Escape ends editing.
#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"

namespace engine {

class Label;

class Button : public Copyable<Button> {
public:
    Button();
    std::function<void()> onClick;
    bool interactable{true};
    float pressScale{0.95f};
    void OnPointerDown(PointerEvent&) override;
    void OnPointerUp(PointerEvent&) override;
    void OnPointerExit(PointerEvent&) override;
    void OnPointerClick(PointerEvent&) override;
    // A copy has no click action.
    std::unique_ptr<Component> Clone() const override;
    const char* TypeName() const override { return "Button"; }

private:
    bool down_{false};
    glm::vec3 rest_{1, 1, 1};
};

class ScrollView : public Copyable<ScrollView> {
public:
    ScrollView();
    Node content;
    bool horizontal{false}, vertical{true};
    bool inertia{true};
    bool elastic{true};
    float decelerationRate{0.135f};
    float elasticity{0.1f};
    float wheelStep{60};
    Padding covered;
    // Shown while the content reaches more than a few pixels past the view's far end (its foot, or
    // its right edge when horizontal) and hidden at the end, so that a player sees the list goes on.
    Node moreCue;
    std::function<void(glm::vec2)> onValueChanged;

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    float HorizontalPosition() const { return NormalizedPosition().x; }
    void SetHorizontalPosition(float x);
    float VerticalPosition() const { return NormalizedPosition().y; }
    void SetVerticalPosition(float y);
    glm::vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0, 0}; }

    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
    void OnScroll(PointerEvent& e) override;
    void Remap(const NodeMap& map) override {
        content = map(content);
        moreCue = map(moreCue);
    }
    std::unique_ptr<Component> Clone() const override;
    const char* TypeName() const override { return "ScrollView"; }

protected:
    void Update(float dt) override;

private:
    struct Bounds {
        Rect view, content;
    };
    Bounds GetBounds() const;
    glm::vec2 Offset(glm::vec2 delta) const;
    void SetContent(glm::vec2 p);
    glm::vec2 ContentPos() const;
    void ShowMoreCue();
    glm::vec2 velocity_{0, 0};
    bool dragging_{false};
    glm::vec2 startPointer_{}, startContent_{}, prevContent_{};
    glm::vec2 lastNormalized_{-1, -1};
};

class Slider : public Copyable<Slider> {
public:
    Slider();
    float min{0}, max{1};
    bool wholeNumbers{false};
    bool interactable{true};
    Node fill, handle;
    std::function<void(float)> onValueChanged;
    float Value() const { return value_; }
    void SetValue(float v, bool notify = true);
    float Normalized() const { return max > min ? (value_ - min) / (max - min) : 0.f; }

    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent&) override {}
    void OnEndDrag(PointerEvent&) override {}
    void Remap(const NodeMap& map) override {
        fill = map(fill);
        handle = map(handle);
    }
    std::unique_ptr<Component> Clone() const override;
    const char* TypeName() const override { return "Slider"; }

protected:
    void Awake() override { Refresh(); }

private:
    void FromPointer(const PointerEvent& e);
    void Refresh();
    float value_{0};
};

class InputField : public Copyable<InputField> {
public:
    InputField();
    Node textNode, placeholderNode;
    int characterLimit{0};
    bool password{false};
    bool multiLine{false};
    bool interactable{true};
    std::function<void(const std::string&)> onValueChanged, onEndEdit, onSubmit;

    const std::string& Text() const { return text_; }
    // Replaces the whole text (the caret goes to the end).
    void SetText(std::string_view text);
    bool Focused() const { return focused_; }
    size_t Caret() const { return caret_; }
    size_t SelectionAnchor() const { return anchor_; }
    void SetCaret(size_t caret, size_t anchor);
    const std::string& Composition() const { return composition_; }
    // The shown text (masked for passwords, with the composition at the caret).
    std::string Shown() const;
    // Whether the blinking caret is visible now.
    bool CaretVisible() const { return focused_ && blinkOn_; }

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent&) override {}
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent&) override {}
    void Remap(const NodeMap& map) override {
        textNode = map(textNode);
        placeholderNode = map(placeholderNode);
    }
    std::unique_ptr<Component> Clone() const override;
    const char* TypeName() const override { return "InputField"; }

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    Label* TextLabel() const;
    size_t IndexAtPointer(const PointerEvent& e) const;
    void Insert(std::string_view s);
    void DeleteSelection();
    bool HasSelection() const { return caret_ != anchor_; }
    void Refresh();
    void PlaceInputMethod();
    void Key(int key, unsigned mods);

    std::string text_;
    size_t caret_{0}, anchor_{0};
    std::string composition_;
    bool focused_{false};
    bool blinkOn_{true};
    double blinkStart_{0};
};

// Draws an input field's caret, selection and composition underline; lives on a child of
// the field's text label that the field makes.
class InputCaret : public Copyable<InputCaret> {
public:
    InputCaret();
    Node field;
    glm::vec4 caretColor{1, 1, 1, 1};
    glm::vec4 selectionColor{0.4f, 0.6f, 1.f, 0.45f};
    void Draw(DrawContext& ctx) const override;
    void Remap(const NodeMap& map) override { field = map(field); }
    const char* TypeName() const override { return "InputCaret"; }
};

// Box colliders in the world, for picks: the colliders that contain a world point, the
// front-most (highest sorting order, then latest drawn) first.
class BoxCollider : public Copyable<BoxCollider> {
public:
    glm::vec2 size{1, 1};
    glm::vec2 offset{0, 0};
    bool Contains(glm::vec2 world) const;
    const char* TypeName() const override { return "BoxCollider"; }
};
std::vector<Node> PickWorld(glm::vec2 world);

}  // namespace engine
