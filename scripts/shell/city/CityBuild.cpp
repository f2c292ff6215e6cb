/*
 * Turns pointer events into scale tweens on `button`, with ScaleTo keeping the latest one in
 * `tween_`.
 */
#include "shell/city/CityBuild.h"

#include "framework/ui/UniTransform.h"

namespace scripts {

CityBuild::CityBuild() {
    Want(engine::hook::PointerDown | engine::hook::PointerUp | engine::hook::PointerExit);
}

void CityBuild::OnPointerDown(engine::PointerEvent&) {
    ScaleTo(1.1f);
}

void CityBuild::OnPointerUp(engine::PointerEvent&) {
    ScaleTo(1);
}

void CityBuild::OnPointerExit(engine::PointerEvent&) {
    ScaleTo(1);
}

void CityBuild::ScaleTo(float scale) {
    if (!button.Alive()) return;
    // Stopped first, so a quick release does not leave two tweens driving the same scale.
    if (tween_) tween_->Stop();
    tween_ = UniTransform::CreateTween(button);
    tween_->Scale(scale, 0.3f).Start(false);
}

}  // namespace scripts
