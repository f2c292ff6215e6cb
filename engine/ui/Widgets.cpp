/*
 * Implements interactive canvas controls driven by pointer, key and frame events, and finds the
 * box colliders under a world point. Pointer positions go from screen to canvas and then into a
 * node's own space through its inverse matrix. The scroll view measures its content in view space,
 * and dragging, the wheel and the per-frame motion share one routine that tells how far a move
 * leaves the bounds. The text field keeps UTF-8 text with caret and anchor as character indexes,
 * edits it from the frame's input events and hands its label a display string, while a separate
 * caret component draws from the field's state.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include <SDL_keycode.h>
#include <glm/matrix.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/DrawContext.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"

namespace engine {

namespace {
// The third component of 1 makes the inverse undo the node's translation along with its turn and
// scale, so the node's scale must not be zero.
glm::vec2 ToLocal(Node n, glm::vec2 canvas) {
    glm::vec3 l = glm::inverse(n.WorldMatrix()) * glm::vec3(canvas, 1.f);
    return {l.x, l.y};
}

// A critically damped spring; the polynomial approximates exp(omega * dt), which keeps long frames
// stable. The caller carries `velocity` from call to call, and dt must be above zero, which
// ScrollView::Update checks first.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Passing the target within one step would make the spring swing back, so it stops exactly
    // there with no velocity.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

// Shortens an overshoot so that it nears the view's size without reaching it, keeping the sign:
// 100 past the end of a 400 view gives 400 * (1 - 1 / 1.1375), about 48.
float Rubber(float over, float view) {
    if (view <= 0) return 0;
    return (1 - 1 / (std::abs(over) * 0.55f / view + 1)) * view * (over < 0 ? -1.f : 1.f);
}
}  // namespace

Button::Button() {
    Want(hook::PointerDown | hook::PointerUp | hook::PointerExit | hook::PointerClick);
}

std::unique_ptr<Component> Button::Clone() const {
    auto b = std::make_unique<Button>(*this);
    b->onClick = nullptr;
    b->down_ = false;
    return b;
}

void Button::OnPointerDown(PointerEvent&) {
    if (!interactable) return;
    down_ = true;
    rest_ = GetNode().Scale();
    GetNode().SetScale(rest_ * pressScale);
}

// Does not ask `interactable`, so a button disabled in mid-press still regains its size. Leaving
// the button ends the press the same way, and down_ makes a later release do nothing.
void Button::OnPointerUp(PointerEvent&) {
    if (!down_) return;
    down_ = false;
    GetNode().SetScale(rest_);
}

void Button::OnPointerExit(PointerEvent& e) {
    OnPointerUp(e);
}

void Button::OnPointerClick(PointerEvent&) {
    if (!interactable) return;
    auto fn = onClick;  // the handler may replace or destroy the button
    if (fn) fn();
}

ScrollView::ScrollView() {
    Want(hook::BeginDrag | hook::Drag | hook::EndDrag | hook::Scroll | hook::Update);
}

std::unique_ptr<Component> ScrollView::Clone() const {
    auto s = std::make_unique<ScrollView>(*this);
    s->onValueChanged = nullptr;
    s->velocity_ = {0, 0};
    s->dragging_ = false;
    return s;
}

// Four corners are mapped into the view's space, so scaled or turned content still gives its
// enclosing box. Without live content both boxes are equal, which makes Offset zero.
ScrollView::Bounds ScrollView::GetBounds() const {
    Node view = GetNode();
    Bounds b;
    b.view = view.LocalRect();
    if (!content.Alive()) {
        b.content = b.view;
        return b;
    }
    glm::mat3 toView = glm::inverse(view.WorldMatrix()) * content.WorldMatrix();
    Rect r = content.LocalRect();
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (glm::vec2 p : {glm::vec2{r.x, r.y}, glm::vec2{r.x + r.w, r.y + r.h}, glm::vec2{r.x, r.y + r.h},
                        glm::vec2{r.x + r.w, r.y}}) {
        glm::vec3 q = toView * glm::vec3(p, 1.f);
        lo = glm::min(lo, glm::vec2(q));
        hi = glm::max(hi, glm::vec2(q));
    }
    b.content = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return b;
}

// Tells what must be added after a move by `delta` to bring the content back in bounds. With a
// view from 0 to 100 and content 200 wide at -50, a delta of 60 puts the left edge at 10 and gives
// -10; a delta of -70 puts the right edge at 80 and gives 20. Content smaller than the view is
// held to the left and the top.
glm::vec2 ScrollView::Offset(glm::vec2 delta) const {
    Bounds b = GetBounds();
    Rect c = b.content;
    c.x += delta.x;
    c.y += delta.y;
    const Rect& v = b.view;
    glm::vec2 off{0, 0};
    if (horizontal) {
        if (c.w <= v.w || c.x > v.x)
            off.x = v.x - c.x;
        else if (c.x + c.w < v.x + v.w)
            off.x = v.x + v.w - (c.x + c.w);
    }
    if (vertical) {
        float vt = v.y + v.h, ct = c.y + c.h;
        if (c.h <= v.h || ct < vt)
            off.y = vt - ct;
        else if (c.y > v.y)
            off.y = v.y - c.y;
    }
    return off;
}

glm::vec2 ScrollView::ContentPos() const {
    glm::vec3 p = content.Position();
    return {p.x, p.y};
}

void ScrollView::SetContent(glm::vec2 p) {
    glm::vec3 cur = content.Position();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p.x == cur.x && p.y == cur.y) return;
    content.SetPosition({p.x, p.y, cur.z});
    glm::vec2 n = NormalizedPosition();
    if (n != lastNormalized_) {
        lastNormalized_ = n;
        if (onValueChanged) {
            auto fn = onValueChanged;
            fn(n);
        }
    }
}

// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. Content 300
// high in a view 100 high at 0 has its bottom at -200 when its top shows, giving 200 / 200 = 1. An
// axis where the content fits reports 0 for x and 1 for y.
glm::vec2 ScrollView::NormalizedPosition() const {
    Bounds b = GetBounds();
    glm::vec2 n{0, 1};
    if (b.content.w > b.view.w)
        n.x = std::clamp((b.view.x - b.content.x) / (b.content.w - b.view.w), 0.f, 1.f);
    if (b.content.h > b.view.h)
        n.y = std::clamp((b.view.y - b.content.y) / (b.content.h - b.view.h), 0.f, 1.f);
    return n;
}

// Reverses NormalizedPosition: an x of 0.25 with 200 of excess width puts the content's left edge
// 50 to the left of the view's. An axis where the content fits does not move, and coasting stops.
void ScrollView::SetNormalizedPosition(glm::vec2 p) {
    if (!content.Alive()) return;
    Bounds b = GetBounds();
    glm::vec2 move{0, 0};
    if (b.content.w > b.view.w) move.x = (b.view.x - p.x * (b.content.w - b.view.w)) - b.content.x;
    if (b.content.h > b.view.h) move.y = (b.view.y - p.y * (b.content.h - b.view.h)) - b.content.y;
    velocity_ = {0, 0};
    SetContent(ContentPos() + move);
}

void ScrollView::SetHorizontalPosition(float x) {
    SetNormalizedPosition({x, NormalizedPosition().y});
}
void ScrollView::SetVerticalPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
}

void ScrollView::OnBeginDrag(PointerEvent& e) {
    if (!content.Alive()) return;
    dragging_ = true;
    velocity_ = {0, 0};
    // Starting from the press, not the current position, counts the distance travelled before the
    // drag was recognised, so the grabbed spot stays under the pointer.
    startPointer_ = GetScreen().ScreenToCanvas(e.pressPosition);
    startContent_ = ContentPos();
    prevContent_ = startContent_;
}

void ScrollView::OnDrag(PointerEvent& e) {
    if (!dragging_ || !content.Alive()) return;
    glm::vec2 now = GetScreen().ScreenToCanvas(e.position);
    // Reckoned from the start of the drag, not from the last event, so the rubber band's
    // shortening does not pile up.
    glm::vec2 target = startContent_ + (now - startPointer_);
    glm::vec2 off = Offset(target - ContentPos());
    if (elastic) {
        // Past an end the content follows the pointer less and less (a rubber band).
        Bounds b = GetBounds();
        // Adding `off` alone would land on the edge; subtracting the rubber distance leaves the
        // content that much past it.
        if (off.x != 0) target.x += off.x - Rubber(off.x, b.view.w);
        if (off.y != 0) target.y += off.y - Rubber(off.y, b.view.h);
    } else {
        target += off;
    }
    SetContent(target);
}

void ScrollView::OnEndDrag(PointerEvent&) {
    dragging_ = false;
}

void ScrollView::OnScroll(PointerEvent& e) {
    if (!content.Alive()) return;
    glm::vec2 d{e.scroll.x, -e.scroll.y};
    // With one axis free the stronger wheel direction drives it, so a plain wheel also moves a
    // horizontal list: a scroll y of 1 becomes d.y = -1 and then d.x = 1.
    if (vertical && !horizontal) {
        if (std::abs(d.x) > std::abs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(d.y) > std::abs(d.x)) d.x = -d.y;
        d.y = 0;
    }
    glm::vec2 target = ContentPos() + d * wheelStep;
    target += Offset(target - ContentPos());
    velocity_ = {0, 0};
    SetContent(target);
}

void ScrollView::ShowMoreCue() {
    if (!moreCue.Alive()) return;
    // A list's padding may reach a few pixels past the view; only more than that is content.
    constexpr float kSlack = 8;
    const Bounds b = GetBounds();
    const bool more = horizontal ? b.content.x + b.content.w > b.view.x + b.view.w + kSlack
                                 : b.content.y < b.view.y - kSlack;
    if (moreCue.ActiveSelf() != more) moreCue.SetActive(more);
}

void ScrollView::Update(float) {
    if (!content.Alive()) return;
    ShowMoreCue();
    float dt = Time().unscaledDeltaTime;
    if (dt <= 0) return;
    glm::vec2 pos = ContentPos();
    if (dragging_) {
        glm::vec2 v = (pos - prevContent_) / dt;
        // The speed is smoothed so that one uneven frame before release does not decide how the
        // content coasts. At 60 frames a second it goes a sixth of the way to the newest reading;
        // from a tenth of a second up it takes the reading whole.
        velocity_ = velocity_ + (v - velocity_) * std::min(1.f, dt * 10);
        prevContent_ = pos;
        return;
    }
    glm::vec2 off = Offset({0, 0});
    // The view's inverse transform leaves remainders of this size where the content fits.
    constexpr float kInBounds = 0.001f;
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(off[axis]) < kInBounds) off[axis] = 0;
    if (off == glm::vec2(0, 0) && velocity_ == glm::vec2(0, 0)) return;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
            velocity_[axis] = 0;
            continue;
        }
        if (off[axis] != 0 && elastic) {
            float v = velocity_[axis];
            const float rest = pos[axis] + off[axis];
            pos[axis] = SmoothDamp(pos[axis], rest, v, elasticity, dt);
            // Slower than a pixel a second the spring is all but home: it lands, rather than
            // creep on from rest by ever smaller steps and keep the view moving for good.
            if (std::abs(v) < 1) {
                v = 0;
                pos[axis] = rest;
            }
            velocity_[axis] = v;
        } else if (inertia) {
            // The rate is the share of speed left after one second, so slowing does not depend on
            // the frame rate: 0.25 leaves half after half a second.
            velocity_[axis] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
            pos[axis] += velocity_[axis] * dt;
        } else {
            velocity_[axis] = 0;
        }
    }
    if (!elastic) pos += Offset(pos - ContentPos());
    SetContent(pos);
    prevContent_ = pos;
}

Slider::Slider() {
    Want(hook::PointerDown | hook::BeginDrag | hook::Drag | hook::EndDrag);
}

std::unique_ptr<Component> Slider::Clone() const {
    auto s = std::make_unique<Slider>(*this);
    s->onValueChanged = nullptr;
    return s;
}

// The clamp also works with min above max. An equal value still lays the parts out again, without
// notifying, which picks up a changed range or a newly assigned handle.
void Slider::SetValue(float v, bool notify) {
    v = std::clamp(v, std::min(min, max), std::max(min, max));
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        Refresh();
        return;
    }
    value_ = v;
    Refresh();
    if (notify && onValueChanged) {
        auto fn = onValueChanged;
        fn(value_);
    }
}

void Slider::Refresh() {
    float t = Normalized();
    if (fill.Alive()) {
        fill.SetAnchors({0, 0}, {t, 1});
        fill.SetSize({0, 0});
        fill.SetPivot({0, 0.5f});
        fill.SetPosition({0, 0, 0});
    }
    if (handle.Alive()) {
        // Read before the anchors change and written back after, so the handle keeps its size.
        glm::vec2 s = handle.Size();
        handle.SetAnchors({t, 0.5f}, {t, 0.5f});
        handle.SetSize(s);
        handle.SetPosition({0, 0, 0});
    }
}

void Slider::FromPointer(const PointerEvent& e) {
    if (!interactable) return;
    Node n = GetNode();
    glm::vec2 local = ToLocal(n, GetScreen().ScreenToCanvas(e.position));
    Rect r = n.LocalRect();
    if (r.w <= 0) return;
    // With a range of 0 to 10 and a track 200 wide, a pointer 50 from the left gives t = 0.25 and
    // the value 2.5, which `wholeNumbers` rounds to 3. Beyond either end the end value holds.
    float t = std::clamp((local.x - r.x) / r.w, 0.f, 1.f);
    SetValue(min + (max - min) * t);
}

void Slider::OnPointerDown(PointerEvent& e) {
    FromPointer(e);
}
void Slider::OnDrag(PointerEvent& e) {
    FromPointer(e);
}

InputField::InputField() {
    Want(hook::PointerDown | hook::BeginDrag | hook::Drag | hook::EndDrag | hook::Select | hook::Deselect |
         hook::Update | hook::HitTarget);
}

std::unique_ptr<Component> InputField::Clone() const {
    auto f = std::make_unique<InputField>(*this);
    f->onValueChanged = f->onEndEdit = f->onSubmit = nullptr;
    f->focused_ = false;
    f->composition_.clear();
    return f;
}

Label* InputField::TextLabel() const {
    return textNode.Get<Label>();
}

void InputField::Awake() {
    Node n = GetNode();
    if (!textNode.Alive()) textNode = n.FindChild("text");
    if (!placeholderNode.Alive()) placeholderNode = n.FindChild("placeholder");
    // The caret is made once, as a child that fills the text node and shares its pivot, so
    // positions from the label's CaretAt hold in the caret's own space unconverted.
    if (textNode.Alive() && !textNode.FindChild("caret")) {
        Node caret = Node::CreateUI("caret", textNode);
        caret.SetAnchors({0, 0}, {1, 1});
        caret.SetSize({0, 0});
        caret.SetPivot(textNode.Pivot());
        auto* c = caret.Add<InputCaret>();
        c->field = n;
        if (Label* l = TextLabel()) c->caretColor = l->Color();
    }
    if (Label* l = TextLabel()) l->SetRich(false);
    Refresh();
}

void InputField::SetText(std::string_view text) {
    std::string t(text);
    if (characterLimit > 0 && Utf8Length(t) > static_cast<size_t>(characterLimit))
        t = t.substr(0, Utf8Offset(t, static_cast<size_t>(characterLimit)));
    if (!multiLine) std::erase(t, '\n');
    bool changed = t != text_;
    text_ = std::move(t);
    caret_ = anchor_ = Utf8Length(text_);
    Refresh();
    if (changed && onValueChanged) {
        auto fn = onValueChanged;
        fn(text_);
    }
}

void InputField::SetCaret(size_t caret, size_t anchor) {
    size_t n = Utf8Length(text_);
    caret_ = std::min(caret, n);
    anchor_ = std::min(anchor, n);
    blinkStart_ = Engine::Current() ? Engine::Current()->Realtime() : 0;
    blinkOn_ = true;
    MarkChanged();
}

// One star stands for each character, so caret indexes fit both forms. Unfinished input method
// text is shown at the caret but does not enter text_.
std::string InputField::Shown() const {
    std::string shown = password ? std::string(Utf8Length(text_), '*') : text_;
    if (!composition_.empty()) shown.insert(Utf8Offset(shown, caret_), composition_);
    return shown;
}

void InputField::Refresh() {
    if (Label* l = TextLabel()) l->SetText(Shown());
    if (placeholderNode.Alive()) placeholderNode.SetActive(text_.empty() && composition_.empty());
    if (textNode.Alive())
        if (Node c = textNode.FindChild("caret")) c.MarkChanged();
    MarkChanged();
}

void InputField::PlaceInputMethod() {
    Label* l = TextLabel();
    if (!l || !Engine::Current()) return;
    float h = 0;
    glm::vec2 local = l->CaretAt(caret_, &h);
    glm::vec3 c = textNode.WorldMatrix() * glm::vec3(local, 1.f);
    Screen& s = GetScreen();
    glm::vec2 screen = s.CanvasToScreen({c.x, c.y});
    float k = s.Scale();
    // SDL wants window units from the top-left.
    int x = static_cast<int>(screen.x), y = static_cast<int>(static_cast<float>(s.Pixels().y) - screen.y);
    Engine::Current()->Service<Input>().StartText(x, y, 4, static_cast<int>(h * k));
}

void InputField::OnSelect() {
    if (!interactable) return;
    focused_ = true;
    composition_.clear();
    SetCaret(Utf8Length(text_), Utf8Length(text_));
    PlaceInputMethod();
    Refresh();
}

void InputField::OnDeselect() {
    // A field without focus has nothing to end, so onEndEdit is not called twice for one editing
    // session.
    if (!focused_) return;
    focused_ = false;
    composition_.clear();
    if (Engine::Current()) Engine::Current()->Service<Input>().StopText();
    Refresh();
    if (onEndEdit) {
        auto fn = onEndEdit;
        fn(text_);
    }
}

size_t InputField::IndexAtPointer(const PointerEvent& e) const {
    Label* l = TextLabel();
    // In a password field the index is the end of the text wherever the pointer is. The clamp
    // below matters during composition, when the label shows more characters than text_ holds.
    if (!l || password) return Utf8Length(text_);
    return std::min(l->IndexAt(ToLocal(textNode, GetScreen().ScreenToCanvas(e.position))), Utf8Length(text_));
}

void InputField::OnPointerDown(PointerEvent& e) {
    if (!focused_) return;
    size_t i = IndexAtPointer(e);
    bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
    SetCaret(i, shift ? anchor_ : i);
    PlaceInputMethod();
}

void InputField::OnDrag(PointerEvent& e) {
    if (!focused_) return;
    SetCaret(IndexAtPointer(e), anchor_);
}

void InputField::DeleteSelection() {
    if (!HasSelection()) return;
    size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
    // Indexes count characters while erase wants bytes: in "aéb", characters 1 to 2 are bytes 1 to
    // 3.
    size_t ba = Utf8Offset(text_, a), bb = Utf8Offset(text_, b);
    text_.erase(ba, bb - ba);
    caret_ = anchor_ = a;
}

void InputField::Insert(std::string_view s) {
    std::string add(s);
    if (!multiLine) std::erase(add, '\n');
    // The selection goes first, so the room it frees counts. With a limit of 10 and 8 characters
    // left, a paste of 5 keeps its first 2; the min below keeps the unsigned subtraction from
    // wrapping when the text is already over the limit.
    DeleteSelection();
    if (characterLimit > 0) {
        size_t room = static_cast<size_t>(characterLimit) -
                      std::min(Utf8Length(text_), static_cast<size_t>(characterLimit));
        if (Utf8Length(add) > room) add = add.substr(0, Utf8Offset(add, room));
    }
    if (add.empty()) return;
    text_.insert(Utf8Offset(text_, caret_), add);
    caret_ += Utf8Length(add);
    anchor_ = caret_;
}

void InputField::Key(int key, unsigned mods) {
    bool shift = (mods & KMOD_SHIFT) != 0, ctrl = (mods & (KMOD_CTRL | KMOD_GUI)) != 0;
    size_t n = Utf8Length(text_);
    std::string before = text_;
    auto move = [&](size_t to) {
        caret_ = std::min(to, n);
        if (!shift) anchor_ = caret_;
    };
    switch (key) {
        case SDLK_BACKSPACE:
            if (HasSelection())
                DeleteSelection();
            else if (caret_ > 0) {
                // Selecting the one character beside the caret lets DeleteSelection do the rest.
                anchor_ = caret_ - 1;
                DeleteSelection();
            }
            break;
        case SDLK_DELETE:
            if (HasSelection())
                DeleteSelection();
            else if (caret_ < n) {
                anchor_ = caret_ + 1;
                DeleteSelection();
            }
            break;
        case SDLK_LEFT:
            // Without Shift a selection closes to the end in the arrow's direction: with 1 to 4
            // selected, Left goes to 1 and Right to 4.
            if (!shift && HasSelection())
                move(std::min(caret_, anchor_));
            else
                move(caret_ > 0 ? caret_ - 1 : 0);
            break;
        case SDLK_RIGHT:
            if (!shift && HasSelection())
                move(std::max(caret_, anchor_));
            else
                move(caret_ + 1);
            break;
        case SDLK_ESCAPE:
            if (Engine::Current()) Engine::Current()->Service<EventSystem>().SetSelected({});
            return;
        case SDLK_HOME:
            move(0);
            break;
        case SDLK_END:
            move(n);
            break;
        case SDLK_a:
            if (ctrl) {
                anchor_ = 0;
                caret_ = n;
            }
            break;
        case SDLK_c:
        case SDLK_x:
            if (ctrl && HasSelection() && !password) {
                size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
                size_t ba = Utf8Offset(text_, a), bb = Utf8Offset(text_, b);
                Input::SetClipboard(text_.substr(ba, bb - ba));
                if (key == SDLK_x) DeleteSelection();
            }
            break;
        case SDLK_v:
            if (ctrl) Insert(Input::Clipboard());
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (multiLine) {
                Insert("\n");
            } else {
                if (onSubmit) {
                    auto fn = onSubmit;
                    fn(text_);
                }
                if (Engine::Current()) Engine::Current()->Service<EventSystem>().SetSelected({});
                return;
            }
            break;
        default:
            return;
    }
    // The cases above set the caret directly; this restarts the blink as well. The label is left
    // to Update, which calls Refresh after the event.
    SetCaret(caret_, anchor_);
    if (text_ != before && onValueChanged) {
        auto fn = onValueChanged;
        fn(text_);
    }
}

void InputField::Update(float) {
    Engine* e = Engine::Current();
    if (!e) return;
    if (focused_) {
        // Handlers called within the loop may destroy the field, so this handle, taken beforehand,
        // is asked before members are touched again.
        Node self = GetNode();
        for (const InputEvent& ev : e->Service<Input>().Frame()) {
            if (!self.Alive() || !focused_) return;
            std::string before = text_;
            switch (ev.type) {
                case InputEvent::Type::Text:
                    composition_.clear();
                    Insert(ev.text);
                    SetCaret(caret_, anchor_);
                    if (text_ != before && onValueChanged) {
                        auto fn = onValueChanged;
                        fn(text_);
                    }
                    break;
                case InputEvent::Type::Editing:
                    composition_ = ev.text;
                    break;
                case InputEvent::Type::KeyDown:
                    // While a composition is open its keys belong to the input method: Backspace
                    // must shorten that text, not text_.
                    if (composition_.empty()) Key(ev.key, ev.mods);
                    break;
                default:
                    break;
            }
            if (!self.Alive()) return;
            Refresh();
        }
        // Lit for the first 0.53 of every 1.06 seconds. SetCaret restarts the count, so the caret
        // stays visible while it moves, and a redraw is asked for only when the phase flips.
        bool on = std::fmod(e->Realtime() - blinkStart_, 1.06) < 0.53;
        if (on != blinkOn_) {
            blinkOn_ = on;
            if (textNode.Alive())
                if (Node c = textNode.FindChild("caret")) c.MarkChanged();
        }
    }
}

InputCaret::InputCaret() {
    Want(hook::Draw);
}

void InputCaret::Draw(DrawContext& ctx) const {
    auto* f = field.Get<InputField>();
    if (!f || !f->Focused()) return;
    Node textNode = GetNode().Parent();
    auto* l = textNode.Get<Label>();
    if (!l) return;
    size_t a = std::min(f->Caret(), f->SelectionAnchor()), b = std::max(f->Caret(), f->SelectionAnchor());
    // One box is filled per character, so a selection over several lines needs no special case.
    // Where the next position is on another line there is no width to measure, and half the font
    // size is used.
    for (size_t i = a; i < b; ++i) {
        float h = 0;
        glm::vec2 p = l->CaretAt(i, &h), q = l->CaretAt(i + 1);
        float w = q.y == p.y ? q.x - p.x : static_cast<float>(l->FontSize()) / 2;
        ctx.Fill({p.x, p.y - h, w, h}, selectionColor);
    }
    size_t comp = Utf8Length(f->Composition());
    if (comp > 0) {
        float h = 0;
        glm::vec2 p = l->CaretAt(f->Caret(), &h), q = l->CaretAt(f->Caret() + comp);
        ctx.Fill({p.x, p.y - h + 1, std::max(2.f, q.x - p.x), 2}, caretColor);
    }
    if (f->CaretVisible()) {
        float h = 0;
        // The caret stands after the unfinished text, though the field's own index stays before
        // it.
        glm::vec2 p = l->CaretAt(f->Caret() + comp, &h);
        float inset = h * 0.12f;
        ctx.Fill({p.x - 1, p.y - h + inset, 2, h - 2 * inset}, caretColor);
    }
}

// Tested in the node's own space, so the box turns and scales with the node; its edges count as
// inside. A size of 4 by 2 with an offset of 1, 0 covers x from -1 to 3 and y from -1 to 1.
bool BoxCollider::Contains(glm::vec2 world) const {
    glm::vec3 l = glm::inverse(GetNode().WorldMatrix()) * glm::vec3(world, 1.f);
    glm::vec2 p = glm::vec2(l) - offset;
    return std::abs(p.x) <= size.x / 2 && std::abs(p.y) <= size.y / 2;
}

// Walks the scene parent before child, then sorts by higher order first and, within one order, by
// latest found first. Hits found with orders 5, 0, 0 come out as first, third, second. A node with
// two colliders under the point is listed twice.
std::vector<Node> PickWorld(glm::vec2 world) {
    struct Entry {
        int order;
        size_t seq;
        Node node;
    };
    std::vector<Entry> found;
    World* w = World::Current();
    if (!w) return {};
    std::function<void(const NodeData*, int)> visit = [&](const NodeData* d, int order) {
        if (!d->activeSelf || d->dead || d->isCanvas) return;
        // A sorting group replaces the inherited order for its subtree, until a group further down
        // replaces it again.
        if (d->sortingGroup) order = d->sortingOrder;
        for (auto& c : d->comps)
            if (auto* b = dynamic_cast<BoxCollider*>(c.get()); b && b->IsActive() && b->Contains(world))
                found.push_back({order, found.size(), w->Handle(d)});
        for (const NodeData* k : d->children) visit(k, order);
    };
    for (const NodeData* d : w->SceneRoot().children) visit(d, 0);
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order > b.order : a.seq > b.seq;
    });
    std::vector<Node> out;
    out.reserve(found.size());
    for (auto& e : found) out.push_back(e.node);
    return out;
}

}  // namespace engine
