/*
 * Turns engine pointer, drag and focus hooks into small behaviours, each a component that acts on
 * its own node or on one it looks up. The drag and tap handlers build a TouchEvent and run
 * callbacks guarded, from a copy of the callable. The list item keeps no state and searches its
 * ancestors again on each drag event. The input field's caret needs two hooks that meet at the end
 * of the frame, matched by frame number.
 */
#include "framework/ui/TouchWidgets.h"

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/Guarded.h"
#include "framework/ui/PageView.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniTransform.h"

namespace scripts {

namespace {
TouchEvent AtPointer(engine::Node sender, const engine::PointerEvent& e) {
    TouchEvent touch;
    touch.position = UniHelper::GetUIPosition({e.position, 0});
    touch.sender = sender;
    return touch;
}

// Accepts exactly "true" or "false". For other text, such as "True", it returns false and leaves
// `out` at its earlier value, so a bad setting keeps the default.
bool ReadBool(std::string_view value, bool& out) {
    if (value != "true" && value != "false") return false;
    out = value == "true";
    return true;
}
}  // namespace

// ----- UniDrag ------------------------------------------------------------------------------

UniDrag::UniDrag() {
    Want(engine::hook::BeginDrag | engine::hook::Drag | engine::hook::EndDrag);
}

void UniDrag::OnDrag(engine::PointerEvent& e) {
    engine::Node node = GetNode();
    TouchEvent touch = AtPointer(node, e);
    // The node moves before the callback runs, so the handler already finds it under the pointer.
    node.SetWorldPosition({touch.position.x, touch.position.y});
    if (auto fn = onDrag) Guarded("drag", [&] { fn(touch); });
}

void UniDrag::OnEndDrag(engine::PointerEvent& e) {
    TouchEvent touch = AtPointer(GetNode(), e);
    if (auto fn = onEndDrag) Guarded("drag end", [&] { fn(touch); });
}

// ----- EventPermeate ------------------------------------------------------------------------

EventPermeate::EventPermeate() {
    Want(engine::hook::PointerDown | engine::hook::PointerUp | engine::hook::PointerClick);
}

// Works on release alone; the empty down and click handlers only complete the set of hooks asked
// for.
void EventPermeate::OnPointerUp(engine::PointerEvent& e) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || !target.Alive()) return;
    bool over = false;
    // Goes through the whole list of hits, not just the front one, because the mask lies in front
    // of the target.
    for (const engine::Hit& hit : engine->Service<engine::EventSystem>().RaycastAll(e.position))
        if (hit.node == target || target.IsAncestorOf(hit.node)) {
            over = true;
            break;
        }
    if (!over) return;
    const std::int64_t now = UniHelper::TimeStamp();
    // With the last accepted tap at 10000, a release at 12999 is dropped and one at 13000 passes.
    // Dropped taps don't move the stamp, so they don't lengthen the wait.
    if (now - lastClickTime < 3000) return;
    lastClickTime = now;
    // Held locally because the click handler may set `target` anew, while the event posted below
    // must name the node that was tapped.
    engine::Node node = target;
    if (auto* button = node.Get<UniButton>(); button && button->onClick) {
        TouchEvent touch;
        touch.sender = node;
        auto fn = button->onClick;
        Guarded("click", [&] { fn(touch); });
    }
    // Posted even when the target has no UniButton or no click callback, so highlighted nodes that
    // aren't buttons also report the tap.
    UniBus::Post<BusEventType::EventGuideClicked>(node.Name());
}

// ----- ShowHideDialog -----------------------------------------------------------------------

bool ShowHideDialog::SetSetting(std::string_view key, std::string_view value) {
    if (key == "show") return ReadBool(value, show);
    if (key == "free") return ReadBool(value, free);
    if (key == "scale") return ReadBool(value, scale);
    if (key == "dialog") {
        dialogPath_ = std::string(value);
        return true;
    }
    return false;
}

void ShowHideDialog::Start() {
    engine::Node node = GetNode();
    // A dialog set directly wins over the path. Otherwise the nearest ancestor under which the
    // path resolves supplies it.
    if (!dialog && !dialogPath_.empty())
        for (engine::Node at = node.Parent(); at && !dialog; at = at.Parent()) dialog = at.Find(dialogPath_);
    engine::Node target = dialog;
    std::function<void(const TouchEvent&)> action;
    // `free` outranks `show`. The choice and the target are fixed here: the lambda captures the
    // node by value, so changing the fields later doesn't alter the click.
    if (free) {
        action = [target](const TouchEvent&) { UniTransform::Free(target, 0.3f, 0); };
    } else if (show) {
        action = [target](const TouchEvent&) { UniTransform::Show(target); };
    } else {
        action = [target](const TouchEvent&) { UniTransform::Hide(target); };
    }
    UniTransform::AddClick(node, std::move(action), scale);
}

// ----- Confirm ------------------------------------------------------------------------------

Confirm::Confirm() {
    Want(engine::hook::Update);
}

void Confirm::Update(float) {
    engine::Node node = GetNode();
    engine::Node parent = node.Parent();
    // Checked every frame since siblings can be added at any time. Among four children, index 3 is
    // left alone and index 2 is moved. The test avoids reordering when the node is already last.
    if (parent && node.SiblingIndex() != parent.ChildCount() - 1) UniTransform::BringToFront(node);
}

// ----- ScrollViewItem -----------------------------------------------------------------------

namespace {
// The first of the item's third, fourth and fifth ancestors that carries a T.
template <class T>
T* Above(engine::Node item) {
    // Starts at the second ancestor without testing it; the loop climbs before it looks, so its
    // first test is on the third.
    engine::Node at = item.Parent().Parent();
    for (int level = 3; level <= 5; ++level) {
        at = at.Parent();
        if (!at) return nullptr;
        if (T* found = at.Get<T>()) return found;
    }
    return nullptr;
}
}  // namespace

ScrollViewItem::ScrollViewItem() {
    Want(engine::hook::BeginDrag | engine::hook::Drag | engine::hook::EndDrag);
}

void ScrollViewItem::OnBeginDrag(engine::PointerEvent& e) {
    // A paging view moves through the scroll view on its own node, so both hear the start.
    if (PageView* pages = Above<PageView>(GetNode())) {
        pages->OnBeginDrag(e);
        if (auto* view = pages->GetNode().Get<engine::ScrollView>()) view->OnBeginDrag(e);
        return;
    }
    if (auto* view = Above<engine::ScrollView>(GetNode())) view->OnBeginDrag(e);
}

void ScrollViewItem::OnDrag(engine::PointerEvent& e) {
    // PageView handles just the start and end of a drag, so movement goes to the scroll view
    // alone.
    if (auto* view = Above<engine::ScrollView>(GetNode())) view->OnDrag(e);
}

void ScrollViewItem::OnEndDrag(engine::PointerEvent& e) {
    if (PageView* pages = Above<PageView>(GetNode())) {
        // The reverse of the start: the scroll view ends its drag first, then the page view picks
        // its page.
        if (auto* view = pages->GetNode().Get<engine::ScrollView>()) view->OnEndDrag(e);
        pages->OnEndDrag(e);
        return;
    }
    if (auto* view = Above<engine::ScrollView>(GetNode())) view->OnEndDrag(e);
}

// ----- UniInput -----------------------------------------------------------------------------

namespace {
// Focus that a press gives arrives before the press itself, so the caret is put back at the end
// of the frame, when the tap's place is known; focus without a tap is left alone.
engine::Routine RestoreCaret(engine::Node node, long long frame) {
    co_await engine::EndOfFrame{};
    // Looked up after the wait, as either component may have gone by then. A tap in frame 120
    // matches focus gained in frame 120; focus set by code in frame 130 finds 120 and leaves the
    // caret alone.
    auto* input = node.Get<UniInput>();
    auto* field = node.Get<engine::InputField>();
    if (input && field && input->tapFrame == frame)
        field->SetCaret(input->caretPosition, input->selectionAnchorPosition);
}
}  // namespace

UniInput::UniInput() {
    Want(engine::hook::PointerDown | engine::hook::Select);
}

void UniInput::OnPointerDown(engine::PointerEvent&) {
    // The field, before this on its node, has just put the caret under the finger.
    if (auto* field = GetNode().Get<engine::InputField>()) {
        caretPosition = field->Caret();
        selectionAnchorPosition = field->SelectionAnchor();
        // Stamped together with the two positions, which count only for focus gained in this same
        // frame.
        tapFrame = engine::Time().frameCount;
    }
}

void UniInput::OnSelect() {
    engine::StartRoutine(RestoreCaret(GetNode(), engine::Time().frameCount), GetNode());
}

}  // namespace scripts
