#include "shell/notice/PageFlyNotify.h"

#include "framework/ui/UniTween.h"

namespace scripts {

void PageFlyNotify::Notify(std::string_view text) {
    PageFlyNotify* ticker = instance;
    if (ticker == nullptr) {
        // Always a new page: one that is fading out still stands under the class name.
        Register<PageFlyNotify>();
        if (engine::Node node = UniPage::Show(StaticClass().name, false)) ticker = node.Get<PageFlyNotify>();
    }
    if (ticker != nullptr) ticker->Init(text);
}

void PageFlyNotify::Created() {
    instance = this;
    _text.SetActive(false);
    Every(wait_time, [this] { Step(); });
}

void PageFlyNotify::Destroyed() {
    if (instance == this) instance = nullptr;
}

float PageFlyNotify::Width() const {
    return UniTransform::GetUIWidth(_dialog);
}

void PageFlyNotify::Init(std::string_view text) {
    const float w = Width();
    engine::Node notice = UniTransform::Instantiate(_text);
    UniTransform::SetText(notice, text);
    notice.SetParent(_dialog);
    notice.SetActive(true);
    UniTransform::SetY(notice, 0);
    const int count = _dialog.ChildCount();
    if (count == 1) {
        UniTransform::SetX(notice, w / 2);
        UniTransform::CreateTween(notice)->MoveBy({-w, 0, 0}, speed);
        return;
    }
    // Each queued notice stands one width to the right of the one before it, so that every step
    // brings the next one to the reading place.
    UniTransform::SetX(notice, -w / 2 + w * static_cast<float>(count - 1));
}

void PageFlyNotify::Step() {
    const float w = Width();
    const int count = _dialog.ChildCount();
    for (int i = 0; i < count; ++i) UniTransform::CreateTween(_dialog.Child(i))->MoveBy({-w, 0, 0}, speed);
    After(speed, [this, count] {
        if (_dialog.ChildCount() > 0) UniTransform::Free(_dialog.Child(0), 0.3f);
        if (count <= 1) {
            if (instance == this) instance = nullptr;
            Free(0.3f);
        }
    });
}

}  // namespace scripts
