// Pointer, key and text input of the driver. Everything goes into the engine's input queue,
// which the event system turns into component events at the start of the next frame, exactly
// as it does with the window's events.
#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/TouchWidgets.h"
#include "tools/drive/Driver.h"
#include "tools/drive/Inspect.h"

namespace drive {

using engine::InputEvent;
using engine::Node;

namespace {

size_t CodePoints(std::string_view s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string PathOf(Node n) {
    return n ? n.Path() : std::string("nothing");
}

// Screen coordinates for input have y up; the driver's rectangles have y down.
glm::vec2 ToInput(float x, float yDown) {
    return {x, static_cast<float>(engine::GetScreen().Pixels().y) - yDown};
}

// Where a world node is pressed: the box that takes its taps, its own or its nearest ancestor's.
Node TapBox(Node n) {
    if (n.InCanvas()) return n;
    for (Node p = n; p; p = p.Parent())
        if (p.Get<engine::BoxCollider>()) return p;
    return n;
}

// Of several world nodes that answer to a path, a press goes to one that the player can see: the
// topmost on the screen, when the topmost of all lies outside it.
Node OnScreen(const Path& p, Node n) {
    if (!n || n.InCanvas() || VisiblePart(TapBox(n))) return n;
    auto all = p.Matches();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!it->InCanvas() && VisiblePart(TapBox(*it))) return *it;
    return n;
}

struct KeyName {
    const char* name;
    int key;
};
constexpr KeyName kKeys[] = {
    {"escape", SDLK_ESCAPE}, {"back", SDLK_ESCAPE}, {"enter", SDLK_RETURN}, {"backspace", SDLK_BACKSPACE},
    {"delete", SDLK_DELETE}, {"tab", SDLK_TAB},     {"left", SDLK_LEFT},    {"right", SDLK_RIGHT},
    {"home", SDLK_HOME},     {"end", SDLK_END},
};

}  // namespace

void Driver::Press(glm::vec2 at) {
    auto& input = engine_.Service<engine::Input>();
    input.Push({.type = InputEvent::Type::PointerMove, .position = at});
    input.Push({.type = InputEvent::Type::PointerDown, .position = at});
}

void Driver::MoveTo(glm::vec2 at) {
    engine_.Service<engine::Input>().Push({.type = InputEvent::Type::PointerMove, .position = at});
}

void Driver::Release(glm::vec2 at) {
    engine_.Service<engine::Input>().Push({.type = InputEvent::Type::PointerUp, .position = at});
}

void Driver::PushKey(int key, unsigned mods) {
    engine_.Service<engine::Input>().Push({.type = InputEvent::Type::KeyDown, .key = key, .mods = mods});
}

void Driver::PushText(const std::string& text) {
    engine_.Service<engine::Input>().Push({.type = InputEvent::Type::Text, .text = text});
}

void Driver::ScrollIntoView(Node n) {
    bool moved = false;
    for (Node p = n.Parent(); p; p = p.Parent()) {
        auto* sv = p.Get<engine::ScrollView>();
        if (!sv || !sv->IsActive() || !sv->content.Alive()) continue;
        if (!(sv->content == n) && !sv->content.IsAncestorOf(n)) continue;
        const ScreenRect whole = RectOnScreen(p), content = RectOnScreen(sv->content), r = RectOnScreen(n);
        // What a fade or a frame hides at the edges does not count as in view.
        ScreenRect view = whole;
        if (glm::vec2 size = p.RectSize(); size.x > 0 && size.y > 0) {
            const float sx = view.w / size.x, sy = view.h / size.y;
            const engine::Padding& c = sv->covered;
            view.x += c.left * sx;
            view.w = std::max(0.f, view.w - (c.left + c.right) * sx);
            view.y += c.top * sy;
            view.h = std::max(0.f, view.h - (c.top + c.bottom) * sy);
        }
        // How far the content must move on the screen (y down) to bring the node inside.
        auto need = [](float lo, float size, float viewLo, float viewSize) {
            if (size > viewSize || lo < viewLo) return viewLo - lo;
            if (lo + size > viewLo + viewSize) return viewLo + viewSize - (lo + size);
            return 0.f;
        };
        glm::vec2 pos = sv->NormalizedPosition();
        float dx = need(r.x, r.w, view.x, view.w), dy = need(r.y, r.h, view.y, view.h);
        if (sv->horizontal && dx != 0 && content.w > whole.w) pos.x -= dx / (content.w - whole.w);
        if (sv->vertical && dy != 0 && content.h > whole.h) pos.y += dy / (content.h - whole.h);
        pos = glm::clamp(pos, glm::vec2(0), glm::vec2(1));
        if (pos != sv->NormalizedPosition()) {
            sv->StopMovement();
            sv->SetNormalizedPosition(pos);
            moved = true;
        }
    }
    if (moved) Frame();
}

Answer Driver::Aim(Node n, const std::string& what, glm::vec2& at) {
    auto part = VisiblePart(TapBox(n));
    if (!part) return Answer::Error(what + " is outside the screen or clipped away");
    at = ToInput(part->CentreX(), part->CentreY());
    auto hits = engine_.Service<engine::EventSystem>().RaycastAll(at);
    Node top = hits.empty() ? Node{} : hits.front().node;
    auto related = [&n](Node x) { return x == n || n.IsAncestorOf(x) || x.IsAncestorOf(n); };
    if (!n.InCanvas() && !top) {
        // A tap that no canvas takes reaches the world, where the front-most collider picks.
        auto picks = engine::PickWorld(engine::Camera::ScreenToWorld(at));
        if (picks.empty() || related(picks.front())) return Answer::Ok();
        top = picks.front();
    } else if (auto* permeate = top ? top.Get<scripts::EventPermeate>() : nullptr;
               (top && related(top)) || (permeate && permeate->target && related(permeate->target))) {
        // The control itself, or the one the tutorial's mask lets a tap through to.
        return Answer::Ok();
    }
    return Answer::Error(fmt::format("{} at ({:.0f}, {:.0f}) would go to {}", what, part->CentreX(),
                                     part->CentreY(), PathOf(top)));
}

Answer Driver::Tap(const Path& p, double hold) {
    Node n;
    if (Answer a = Await(p, kDefaultTimeout, n); !a.ok) return a;
    n = OnScreen(p, n);
    ScrollIntoView(n);
    glm::vec2 at;
    if (Answer a = Aim(n, p.Text(), at); !a.ok) {
        // Of several figures on the map that answer to the path, the press goes to the topmost
        // one that it would reach, when the interface or another figure stands over the first.
        bool aimed = false;
        if (!n.InCanvas()) {
            auto all = p.Matches();
            for (auto it = all.rbegin(); it != all.rend() && !aimed; ++it)
                if (*it != n && !it->InCanvas()) aimed = Aim(*it, p.Text(), at).ok;
        }
        if (!aimed) return a;
    }
    Press(at);
    RunFor(std::max(hold, 1.0 / 60));
    Release(at);
    RunFor(kAfterTap);
    return Answer::Ok();
}

Answer Driver::TapAt(double x, double y) {
    glm::vec2 px = engine::GetScreen().Pixels();
    if (x >= px.x || y >= px.y)
        return Answer::Error(fmt::format("({}, {}) is outside the screen of {}x{}", x, y, px.x, px.y));
    glm::vec2 at = ToInput(static_cast<float>(x), static_cast<float>(y));
    Press(at);
    RunFor(kTapHold);
    Release(at);
    RunFor(kAfterTap);
    return Answer::Ok();
}

Answer Driver::Drag(const Path& from, const Path& to) {
    Node a;
    if (Answer r = Await(from, kDefaultTimeout, a); !r.ok) return r;
    a = OnScreen(from, a);
    ScrollIntoView(a);
    glm::vec2 start;
    if (Answer r = Aim(a, from.Text(), start); !r.ok) return r;
    Node b;
    if (Answer r = Await(to, kDefaultTimeout, b); !r.ok) return r;
    ScreenRect target = RectOnScreen(b);
    glm::vec2 px = engine::GetScreen().Pixels();
    glm::vec2 end =
        ToInput(std::clamp(target.CentreX(), 0.f, px.x - 1), std::clamp(target.CentreY(), 0.f, px.y - 1));
    Press(start);
    Frame();
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        MoveTo(start + (end - start) * (static_cast<float>(i) / kSteps));
        Frame();
    }
    // Holding still before letting go leaves little speed for the content to glide on.
    RunFor(0.25);
    Release(end);
    RunFor(kAfterTap);
    return Answer::Ok();
}

Answer Driver::Type(const Path& p, const std::string& text) {
    Node n;
    if (Answer a = Await(p, kDefaultTimeout, n); !a.ok) return a;
    auto* field = n.Get<engine::InputField>();
    if (!field) return Answer::Error(p.Text() + " is not a text field");
    if (!field->Focused())
        if (Answer a = Tap(p, kTapHold); !a.ok) return a;
    field = n.Get<engine::InputField>();
    if (!field) return Answer::Error(p.Text() + " went away when tapped");
    if (!field->Focused()) return Answer::Error(p.Text() + " took no focus when tapped");
    PushKey(SDLK_a, KMOD_CTRL);
    if (text.empty())
        PushKey(SDLK_BACKSPACE);
    else
        PushText(text);
    RunFor(0.1);
    field = n.Get<engine::InputField>();
    if (!field) return Answer::Error(p.Text() + " went away while typing");
    const std::string& now = field->Text();
    bool cut = field->characterLimit > 0 && CodePoints(now) == static_cast<size_t>(field->characterLimit) &&
               text.starts_with(now);
    if (now != text && !cut)
        return Answer::Error(fmt::format("{} holds \"{}\" after typing \"{}\"", p.Text(), now, text));
    if (n.Name() == "_inputAccount") account_ = now;
    if (n.Name() == "_inputPasswd") passwd_ = now;
    return Answer::Ok();
}

Answer Driver::Key(const std::string& name) {
    for (const KeyName& k : kKeys)
        if (name == k.name) {
            PushKey(k.key);
            RunFor(kAfterTap);
            return Answer::Ok();
        }
    return Answer::Error("unknown key \"" + name +
                         "\" (escape, enter, backspace, delete, tab, left, right, home, end)");
}

}  // namespace drive
