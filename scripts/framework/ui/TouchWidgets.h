#pragma once
// The small touch behaviours that templates and pages put on nodes, besides UniButton and PageView:
//
// UniDrag: the node follows the finger. While dragged it is placed under the pointer and
//   `onDrag` hears the point; on release `onEndDrag` does, and the node stays where it was left.
//   The TouchEvent's position is the pointer on the canvas, with no event data.
// EventPermeate: on the tutorial's full-screen mask, lets a tap reach the highlighted `target`
//   beneath it. A release over `target` or a picture inside it (any hit under the mask) calls the click of
//   the target's UniButton, at most once per 3000 ms of wall time (Reset clears the guard), and posts
//   EventGuideClicked with the target's name. The button itself sees no press: no scale, no sound,
//   no repeat guard.
// ShowHideDialog: a click on its node frees `dialog` with a 0.3 s fade (`free`), or shows or hides
//   it (`show`), decided on its first frame; one disabled before then adds no click. In templates:
//   <component type="ShowHideDialog" dialog="PATH" show="true" free="false" scale="true"/>, the path
//   of names looked up from the node's parent upwards.
// Confirm: keeps its node last among its siblings, so that the pop-up it carries stays in front of
//   pages opened after it.
// ScrollViewItem: on list items three to five levels below a paging or scroll view, passes drags up
//   to the first of them found on the item's third, fourth or fifth ancestor.
// UniInput: keeps an input field's caret where the player tapped when the field takes the focus.
// TextColors: two colour texts of the kit.
// Callbacks run guarded. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "framework/ui/TouchEvent.h"

namespace scripts {

class UniDrag : public engine::Copyable<UniDrag> {
public:
    UniDrag();
    UniDrag(const UniDrag& other) : engine::Copyable<UniDrag>(other) {}  // without callbacks
    std::function<void(const TouchEvent&)> onEndDrag;
    std::function<void(const TouchEvent&)> onDrag;
    void OnBeginDrag(engine::PointerEvent&) override {}
    void OnDrag(engine::PointerEvent& e) override;
    void OnEndDrag(engine::PointerEvent& e) override;
    const char* TypeName() const override { return "UniDrag"; }
};

class EventPermeate : public engine::Copyable<EventPermeate> {
public:
    EventPermeate();
    engine::Node target;
    std::int64_t lastClickTime{0};
    void Reset() { lastClickTime = 0; }
    void OnPointerDown(engine::PointerEvent&) override {}
    void OnPointerClick(engine::PointerEvent&) override {}
    void OnPointerUp(engine::PointerEvent& e) override;
    void Remap(const engine::NodeMap& map) override { target = map(target); }
    const char* TypeName() const override { return "EventPermeate"; }
};

class ShowHideDialog : public engine::Copyable<ShowHideDialog> {
public:
    bool show{false};
    bool free{false};
    engine::Node dialog;
    bool scale{true};
    // The template's settings: show, free, scale ("true"/"false") and dialog (a path of names).
    bool SetSetting(std::string_view key, std::string_view value) override;
    void Remap(const engine::NodeMap& map) override { dialog = map(dialog); }
    const char* TypeName() const override { return "ShowHideDialog"; }

protected:
    void Start() override;

private:
    std::string dialogPath_;
};

class Confirm : public engine::Copyable<Confirm> {
public:
    Confirm();
    const char* TypeName() const override { return "Confirm"; }

protected:
    void Update(float dt) override;
};

class ScrollViewItem : public engine::Copyable<ScrollViewItem> {
public:
    ScrollViewItem();
    void OnBeginDrag(engine::PointerEvent& e) override;
    void OnDrag(engine::PointerEvent& e) override;
    void OnEndDrag(engine::PointerEvent& e) override;
    const char* TypeName() const override { return "ScrollViewItem"; }
};

class UniInput : public engine::Copyable<UniInput> {
public:
    UniInput();
    // Where the last tap put the caret and the selection's other end, and the frame of that tap.
    std::size_t caretPosition{};
    std::size_t selectionAnchorPosition{};
    long long tapFrame{-1};
    void OnPointerDown(engine::PointerEvent& e) override;
    void OnSelect() override;
    const char* TypeName() const override { return "UniInput"; }
};

struct TextColors {
    static constexpr std::string_view 深灰 = "#353535";
    static constexpr std::string_view 蓝字 = "#0070C8";
};

}  // namespace scripts
