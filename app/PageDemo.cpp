/*
 * Runs a demo page whose handlers each write their result into a text or picture on the page.
 * Created hooks up the long press, the drag and the paging view, then paints page 0 itself; Start
 * shows the dialog. Tabs only ask the view to move, and the repaint comes back through
 * OnPageChanged to PageShown.
 */
#include "app/PageDemo.h"

#include <fmt/format.h>

#include <array>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "framework/ui/PageView.h"
#include "framework/ui/TouchWidgets.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniTransform.h"

namespace velkor {

using scripts::UniTransform;

namespace {
constexpr std::array<const char*, 3> kKingdoms = {"魏", "蜀", "吴"};
constexpr const char* kParchmentText = "#63494C";
constexpr const char* kLacquerText = "#e2c8a5";
}  // namespace

void PageDemo::Created() {
    UniTransform::SetText(_txtTap, "还没点过");
    UniTransform::SetText(_txtHold, "按住不放试试");
    UniTransform::SetText(_txtDrop, "把星星拖进右边的框");
    // Every 0.3 s while the button is held, and once more as it is let go.
    _btnHold.GetOrAdd<scripts::UniButton>()->onLongTouch = [this](const scripts::TouchEvent&) {
        UniTransform::SetText(_txtHold, fmt::format("按住中：{}", ++holds_));
    };
    tokenHome_ = _token.Position();
    _token.GetOrAdd<scripts::UniDrag>()->onEndDrag = [this](const scripts::TouchEvent& e) { Dropped(e); };
    auto* view = _pages.GetOrAdd<scripts::PageView>();
    view->OnPageChanged = [this](int index) { PageShown(index); };
    PageShown(0);
}

void PageDemo::Start() {
    Show(_dialog);
}

void PageDemo::ClickBtnTap() {
    UniTransform::SetText(_txtTap, fmt::format("点了{}下", ++taps_));
}

// Reports the count gathered by onLongTouch and clears it, so the next hold starts again from 1.
void PageDemo::ClickBtnHold() {
    UniTransform::SetText(_txtHold, fmt::format("松手：共{}次", holds_));
    holds_ = 0;
}

void PageDemo::ClickBtnFade() {
    // Taps during the second before the panel returns are dropped, so only one timer is pending at
    // a time.
    if (fading_) return;
    fading_ = true;
    UniTransform::Hide(_hint);
    After(1.0f, [this] {
        UniTransform::Show(_hint);
        fading_ = false;
    });
}

void PageDemo::ClickTab(const scripts::TouchEvent& e) {
    if (auto* view = _pages.Get<scripts::PageView>()) view->PageTo(e.Index(), false);
}

void PageDemo::ClickBtnClose() {
    Free(0.3f);
}

void PageDemo::Dropped(const scripts::TouchEvent& e) {
    // The target is a circle around the slot's centre, edge included: a slot 120 wide accepts a
    // drop up to 60 away.
    const float reach = UniTransform::GetUIWidth(_slot) / 2;
    if (glm::distance(_slot.WorldPosition(), glm::vec2(e.position)) <= reach) {
        _token.SetPosition(_slot.Position());
        UniTransform::SetText(_txtDrop, "星星入框！");
    } else {
        // tokenHome_ is set once in Created, so a miss returns the star to its first place even
        // after an earlier hit.
        UniTransform::CreateTween(_token)->Move(tokenHome_, 0.2f);
        UniTransform::SetText(_txtDrop, "差一点，再拖一次");
    }
}

// index must be 0 to 2, as it picks from kKingdoms directly. Index 1 lights the second tab, writes
// page 2 with 蜀 and fills the bar to 2/3.
void PageDemo::PageShown(int index) {
    const engine::Node tabs[] = {_tab0, _tab1, _tab2};
    for (int i = 0; i < 3; ++i) {
        const bool on = i == index;
        UniTransform::SetImage(tabs[i], on ? "imgs/common/tab_selected" : "imgs/common/tab_normal");
        UniTransform::SetColor(tabs[i].FindChild("txt"), on ? kParchmentText : kLacquerText);
    }
    UniTransform::SetText(_txtPage,
                          fmt::format("第{}页 · {}", index + 1, kKingdoms[static_cast<size_t>(index)]));
    UniTransform::SetProgress(_bar, static_cast<float>(index + 1) / 3);
}

}  // namespace velkor
