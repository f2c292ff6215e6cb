#pragma once
// UniButton: the button of every page and list cell.
//
// A press scales the node up to 1.1 of its resting scale over 0.3 s (with `clickScale`), and a
// release or a slide off scales it back. A release clicks when the pointer has moved at most 10
// screen pixels since the press and the last accepted click of this button lies at least
// `clickInterval` seconds back (a quicker one is logged as "按钮点击过快" and dropped). A click calls
// `onLongTouch` once (when set) and then `onClick`, each with a TouchEvent whose position is the
// pointer on the canvas, and plays the sound "btn_click". While the button is held, `onLongTouch`
// also runs every 0.3 s of game time, from a timer of the button's node. A drag that starts on the
// button goes on to the nearest scroll view on the node or above it, so that a list of buttons
// still scrolls.
//
// Callbacks run guarded. A copy of the node (UniTransform::Instantiate) has a button without click
// actions. An engine Button on the same node keeps its place but loses its own press scale.

#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Timer.h"
#include "framework/ui/TouchEvent.h"
#include "framework/ui/UniTween.h"

namespace scripts {

class UniButton : public engine::Copyable<UniButton> {
public:
    UniButton();
    UniButton(const UniButton& other);

    float ori_scale{1};
    engine::TimerHandle longTouchTimer;
    std::function<void(const TouchEvent&)> onLongTouch;
    std::function<void(const TouchEvent&)> onClick;
    bool pointerDown{false};
    bool clickScale{true};
    std::int64_t lastClickTime{0};
    glm::vec2 downPointer{};
    float clickInterval{0.5f};

    void OnPointerDown(engine::PointerEvent& e) override;
    void OnPointerUp(engine::PointerEvent& e) override;
    void OnPointerExit(engine::PointerEvent& e) override;
    void OnBeginDrag(engine::PointerEvent& e) override;
    void OnDrag(engine::PointerEvent& e) override;
    void OnEndDrag(engine::PointerEvent& e) override;
    const char* TypeName() const override { return "UniButton"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void Release();
    void ScaleTo(float scale);
    TouchEvent Event(const engine::PointerEvent& e) const;
    void Forward(unsigned hook, engine::PointerEvent& e);

    UniTweenPtr pressTween_;
};

}  // namespace scripts
