#pragma once
// PageView: a horizontal scroll view (on the same node) that snaps to whole pages, one per child
// of its content. Pages sit at evenly spaced normalised positions from 0 to 1. A drag released
// anywhere picks the page nearest to where it ended, projected on by `sensitivity`, and the view
// glides there, ending 1 / `smooting` seconds of game time later. `OnPageChanged` hears the new
// index whenever it changes, never when it stays the same.
//
// init() recounts the pages (the page calls it again after filling the content; it leaves
// `currentPageIndex` alone, −1 until the first change). In templates:
// <component type="PageView" sensitivity="0.5"/>.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace scripts {

class PageView : public engine::Copyable<PageView> {
public:
    PageView();
    PageView(const PageView& other);

    engine::ScrollView* rect{};
    float targethorizontal{};
    bool isDrag{};
    std::vector<float> posList;
    int currentPageIndex{-1};
    std::function<void(int)> OnPageChanged;
    bool stopMove{true};
    float smooting{2};
    float sensitivity{0};
    float startTime{};
    float startDragHorizontal{};

    void init();
    // Goes to page `index`, at once or gliding; an index outside the pages logs "页码不存在".
    void PageTo(int index, bool immediate);
    void SetPageIndex(int index);

    void OnBeginDrag(engine::PointerEvent& e) override;
    void OnEndDrag(engine::PointerEvent& e) override;
    bool SetSetting(std::string_view key, std::string_view value) override;
    const char* TypeName() const override { return "PageView"; }

protected:
    void Awake() override { init(); }
    void Update(float dt) override;

private:
    float Horizontal() const { return rect ? rect->HorizontalPosition() : 0.f; }
};

}  // namespace scripts
