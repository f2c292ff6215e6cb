/*
 * Turns a press and release on one node into a click, with a scale animation, a repeating long
 * press and a guard against fast repeats. `pointerDown` ties the handlers together: the press sets
 * it, and release, exit or disabling clears it, so a release after the pointer has left does
 * nothing. Drags take no part in this and are handed to the scroll view above.
 */
#include "framework/ui/UniButton.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/ui/Guarded.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniTransform.h"

namespace scripts {

UniButton::UniButton() {
    Want(engine::hook::PointerDown | engine::hook::PointerUp | engine::hook::PointerExit |
         engine::hook::BeginDrag | engine::hook::Drag | engine::hook::EndDrag);
}

// Copies the settings but not the callbacks, the timer or the press state, so a copy starts at
// rest and needs its own handlers.
UniButton::UniButton(const UniButton& other)
    : engine::Copyable<UniButton>(other),
      ori_scale(other.ori_scale),
      clickScale(other.clickScale),
      clickInterval(other.clickInterval) {}

void UniButton::Awake() {
    // The press animation is this button's; the engine's own would fight it.
    if (auto* button = GetNode().Get<engine::Button>()) button->pressScale = 1;
}

void UniButton::Start() {
    ori_scale = GetNode().Scale().x;
}

void UniButton::OnDisable() {
    // A button switched off mid-press hears no release: it comes back at rest.
    if (pointerDown && clickScale) {
        // The tween must stop before the scale is set, or it would go on writing over the resting
        // value.
        if (pressTween_) pressTween_->Stop();
        GetNode().SetScale(glm::vec3(ori_scale));
    }
    pointerDown = false;
    longTouchTimer.Dispose();
}

TouchEvent UniButton::Event(const engine::PointerEvent& e) const {
    return TouchEvent{UniHelper::GetUIPosition({e.position, 0}), GetNode(), e};
}

void UniButton::ScaleTo(float scale) {
    // Stops the running tween so that press and release never animate the scale at the same time;
    // the new one sets out from wherever the old one stopped.
    if (pressTween_) pressTween_->Stop();
    pressTween_ = UniTransform::CreateTween(GetNode());
    pressTween_->Scale(scale, 0.3f).OnComplete({}).Start(false);
}

void UniButton::OnPointerDown(engine::PointerEvent& e) {
    pointerDown = true;
    // Always reckoned from the resting scale, so quick presses don't add up: a button at 0.8 grows
    // to 0.88 each time.
    if (clickScale) ScaleTo(ori_scale * 1.1f);
    if (onLongTouch) {
        // Ends a timer left from an earlier press, so that two never repeat side by side.
        longTouchTimer.Dispose();
        engine::Node node = GetNode();
        longTouchTimer = UniHelper::SetInterval(
            [this, node] {
                engine::EventSystem* events = engine::Engine::Current()
                                                  ? &engine::Engine::Current()->Service<engine::EventSystem>()
                                                  : nullptr;
                // The node is tested first, since `onLongTouch` belongs to a button that goes with
                // it.
                if (!node.Alive() || !onLongTouch || !events) return;
                // The press's own event is a reference that may not outlast this handler, so each
                // tick asks the event system for the pointer as it is now.
                TouchEvent touch = Event(events->Current());
                auto fn = onLongTouch;
                Guarded("long press", [&] { fn(touch); });
            },
            0.3f, node);
    }
    downPointer = e.position;
}

void UniButton::Release() {
    pointerDown = false;
    if (clickScale) ScaleTo(ori_scale);
    longTouchTimer.Dispose();
    longTouchTimer = {};
}

void UniButton::OnPointerUp(engine::PointerEvent& e) {
    if (!pointerDown) return;
    Release();
    // Measured in the event's own units. From (100, 100) to (106, 108) is exactly 10 and still
    // clicks; anything further counts as a drag.
    if (glm::distance(downPointer, e.position) > 10) return;
    const std::int64_t now = UniHelper::TimeStamp();
    // Seconds become milliseconds: an interval of 0.5 refuses a click 499 ms after the last and
    // accepts one at 500. Refused clicks leave the stamp alone, so the wait runs from the last
    // accepted one.
    if (now - lastClickTime < static_cast<std::int64_t>(clickInterval * 1000)) {
        engine::Log::Info("{}按钮点击过快{}", GetNode().Name(), lastClickTime);
        return;
    }
    lastClickTime = now;
    engine::Node node = GetNode();
    const TouchEvent touch = Event(e);
    // Either callback may destroy the button; the copies keep the calls whole.
    if (auto fn = onLongTouch) Guarded("long press", [&] { fn(touch); });
    // `Alive` is asked before the member is read, because the long-press callback may have removed
    // the button.
    if (auto fn = node.Alive() ? onClick : nullptr) Guarded("click", [&] { fn(touch); });
    PageServices::PlaySound("btn_click");
}

void UniButton::OnPointerExit(engine::PointerEvent&) {
    if (!pointerDown) return;
    Release();
}

void UniButton::Forward(unsigned hook, engine::PointerEvent& e) {
    auto* view = GetNode().GetInParent<engine::ScrollView>();
    if (!view) return;
    // Sent to the view's node, not to the view alone, so that a PageView beside it can hear the
    // drag as well.
    engine::SendEvent(view->GetNode(), hook, [&](engine::Component& c) {
        if (hook == engine::hook::BeginDrag) c.OnBeginDrag(e);
        if (hook == engine::hook::Drag) c.OnDrag(e);
        if (hook == engine::hook::EndDrag) c.OnEndDrag(e);
    });
}

void UniButton::OnBeginDrag(engine::PointerEvent& e) {
    Forward(engine::hook::BeginDrag, e);
}
void UniButton::OnDrag(engine::PointerEvent& e) {
    Forward(engine::hook::Drag, e);
}
void UniButton::OnEndDrag(engine::PointerEvent& e) {
    Forward(engine::hook::EndDrag, e);
}

}  // namespace scripts
