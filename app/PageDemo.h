#pragma once
// PageDemo: the development scene's page of the page framework itself, opened from scene "test"
// and driven by the scenario page-demo. Its template (pages/PageDemo/PageDemo) holds a tap, a long
// press, a star to drag into a frame, three pages in a paging view with tabs, a panel that fades
// out and in, and a close button that fades the page out and frees it.
#include <glm/vec3.hpp>

#include "framework/ui/UniPage.h"

namespace velkor {

class PageDemo final : public scripts::UniPage {
private:
    engine::Node _dialog, _btnTap, _txtTap, _btnHold, _txtHold, _slot, _token, _txtDrop, _btnFade, _hint,
        _tab0, _tab1, _tab2, _pages, _txtPage, _bar;

    void Created() override;
    void Start() override;

    void ClickBtnTap();
    void ClickBtnHold();
    void ClickBtnFade();
    void ClickTab(const scripts::TouchEvent& e);
    void ClickBtnClose();

    void Dropped(const scripts::TouchEvent& e);
    void PageShown(int index);

    int taps_ = 0;
    int holds_ = 0;
    bool fading_ = false;
    glm::vec3 tokenHome_{};

    VELKOR_PAGE(PageDemo, _dialog, _btnTap, _txtTap, _btnHold, _txtHold, _slot, _token, _txtDrop, _btnFade,
                _hint, _tab0, _tab1, _tab2, _pages, _txtPage, _bar, ClickBtnTap, ClickBtnHold, ClickBtnFade,
                ClickTab, ClickBtnClose);
};

}  // namespace velkor
