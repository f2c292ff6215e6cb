/*
 * Makes a horizontal scroll view come to rest on whole pages. init works out one resting position
 * per page between 0 and 1; the end of a drag or PageTo picks a target among them, and Update
 * glides there until stopMove is set.
 */
#include "framework/ui/PageView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/platform/Log.h"
#include "framework/ui/Guarded.h"

namespace scripts {

PageView::PageView() {
    Want(engine::hook::Update | engine::hook::BeginDrag | engine::hook::EndDrag);
}

// Only the two settings are copied; the scroll view and positions belong to the other node, so a
// copy needs its own init.
PageView::PageView(const PageView& other)
    : engine::Copyable<PageView>(other), smooting(other.smooting), sensitivity(other.sensitivity) {}

void PageView::init() {
    posList.clear();
    rect = GetNode().Get<engine::ScrollView>();
    const int n = rect && rect->content ? rect->content.ChildCount() : 0;
    posList.push_back(0);
    // Five children give 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 1; i < n - 1; ++i) posList.push_back(static_cast<float>(i) / static_cast<float>(n - 1));
    posList.push_back(1);
}

void PageView::Update(float dt) {
    if (isDrag || stopMove || !rect) return;
    startTime += dt;
    const float t = std::min(startTime * smooting, 1.f);
    rect->StopMovement();
    const float now = Horizontal();
    // The step starts from the present position, not from where the glide began; at t = 1 it lands
    // exactly on the target.
    rect->SetHorizontalPosition(now + (targethorizontal - now) * t);
    if (t >= 1) stopMove = true;
}

void PageView::OnBeginDrag(engine::PointerEvent&) {
    isDrag = true;
    startDragHorizontal = Horizontal();
}

void PageView::OnEndDrag(engine::PointerEvent&) {
    const float now = Horizontal();
    // The drag is extended by its own length times sensitivity. From 0.25 to 0.35 with 0.5 gives
    // 0.4, nearest to 0.5 among five pages, though 0.35 itself is nearer to 0.25.
    const float p = std::clamp(now + (now - startDragHorizontal) * sensitivity, 0.f, 1.f);
    std::size_t best = 0;
    for (std::size_t i = 1; i < posList.size(); ++i)
        if (std::fabs(posList[i] - p) < std::fabs(posList[best] - p)) best = i;
    SetPageIndex(static_cast<int>(best));
    targethorizontal = posList.empty() ? 0.f : posList[best];
    isDrag = false;
    startTime = 0;
    stopMove = false;
    if (rect) rect->StopMovement();
}

void PageView::PageTo(int index, bool immediate) {
    if (index < 0 || index >= static_cast<int>(posList.size())) {
        engine::Log::Warn("页码不存在");
        return;
    }
    if (immediate) {
        if (rect) rect->SetHorizontalPosition(posList[static_cast<std::size_t>(index)]);
    } else {
        isDrag = false;
        targethorizontal = posList[static_cast<std::size_t>(index)];
        startTime = 0;
        stopMove = false;
    }
    // Comes last, so a PageTo called from the page-changed callback keeps its own target.
    SetPageIndex(index);
}

void PageView::SetPageIndex(int index) {
    if (index == currentPageIndex) return;
    currentPageIndex = index;
    // The callback is copied first, so it may replace OnPageChanged while it runs.
    if (auto fn = OnPageChanged) Guarded("page changed", [&] { fn(index); });
}

bool PageView::SetSetting(std::string_view key, std::string_view value) {
    float* field = key == "sensitivity" ? &sensitivity : key == "smooting" ? &smooting : nullptr;
    if (!field) return false;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), *field);
    // The whole value must be a number: "0.5x" and an empty value are refused.
    return error == std::errc() && end == value.data() + value.size();
}

}  // namespace scripts
