#include "shell/notice/PageFlyNotify.h"

#include "engine/ui/Label.h"
#include "framework/ui/UniTween.h"

namespace scripts {

bool PageFlyNotify::IsGround(std::string_view pageName) {
    return pageName.starts_with("Scene") || pageName == "PageFight" || pageName == "PageFightAuto";
}

void PageFlyNotify::Notify(std::string_view text) {
    PageFlyNotify* ticker = instance;
    if (ticker == nullptr) {
        // Always a new page: one that is fading out still stands under the class name.
        Register<PageFlyNotify>();
        if (engine::Node node = UniPage::Show(StaticClass().name, false)) ticker = node.Get<PageFlyNotify>();
    }
    if (ticker == nullptr) return;
    ticker->StandOnGround();
    ticker->Init(text);
}

void PageFlyNotify::StandOnGround() {
    engine::Node self = GetNode();
    const engine::Node canvas = self.Parent();
    if (!canvas) return;
    int ground = -1;
    for (int i = 0; i < canvas.ChildCount(); ++i) {
        const engine::Node page = canvas.Child(i);
        if (page != self && page.ActiveSelf() && IsGround(page.Name())) ground = i;
    }
    // With no ground under it (a test, a bare canvas) the ticker stays where it was opened.
    if (ground < 0) return;
    self.SetSiblingIndex(self.SiblingIndex() < ground ? ground : ground + 1);
}

void PageFlyNotify::FitText(engine::Node notice, float room) const {
    auto* label = notice.Get<engine::Label>();
    if (label == nullptr) return;
    while (label->FontSize() > smallest_font && label->PreferredSize().x > room)
        label->SetFontSize(label->FontSize() - 1);
}

void PageFlyNotify::Created() {
    instance = this;
    _text.SetActive(false);
    Every(wait_time, [this] { Step(); });
}

void PageFlyNotify::Destroyed() {
    if (instance == this) instance = nullptr;
}

engine::Rect PageFlyNotify::Lane() const {
    return _dialog.Parent().WorldBox();
}

float PageFlyNotify::Width() const {
    return UniTransform::GetUIWidth(_dialog);
}

void PageFlyNotify::Init(std::string_view text) {
    const float w = Width();
    engine::Node notice = UniTransform::Instantiate(_text);
    UniTransform::SetText(notice, text);
    FitText(notice, UniTransform::GetUIWidth(_text));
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
