#pragma once
// Pointer events on the canvas. Each frame the event system turns the frame's pointer
// input into component events:
//  - every hit under a point is found front to back (RaycastAll): nodes drawn later come
//    first; inactive nodes, groups that do not block raycasts and points outside a
//    RectMask are skipped;
//  - down goes to the nearest node, from the top hit upwards, that handles it; up goes to
//    the node that got the down; click follows when the release is over that same node;
//  - a press that moves more than `dragThreshold` screen pixels starts a drag on the
//    nearest node that handles drags (a scroll view above a button takes over this way;
//    the pressed node then gets its up without a click unless it is the drag target);
//  - enter and exit follow the top hit's ancestors; the wheel scrolls the nearest handler;
//  - a press selects the nearest selectable node (a text field) and deselects the last.
// Handlers may destroy nodes, their own included: every step re-checks.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class Engine;
struct InputEvent;

struct PointerEvent {
    glm::vec2 position{};       // screen coordinates
    glm::vec2 delta{};          // since the last move, screen pixels
    glm::vec2 pressPosition{};  // where the press began
    glm::vec2 scroll{};         // wheel notches
    int button{1};
    Node hit;               // the top node under the pointer
    glm::vec2 hitCanvas{};  // the pointer in canvas coordinates
    Node press;             // the node that took the press
    Node drag;              // the node that takes the drag
    bool dragging{};
    bool eligibleForClick{};
    bool used{};
};

struct Hit {
    Node node;
    glm::vec2 canvas{};
};

class EventSystem {
public:
    explicit EventSystem(Engine& engine);
    std::vector<Hit> RaycastAll(glm::vec2 screen) const;
    // The first node from `from` upwards with an active component that wants `hooks`.
    static Node FindHandler(Node from, unsigned hooks);
    Node Selected() const { return selected_; }
    void SetSelected(Node n);
    void Process(const InputEvent& e);
    float dragThreshold{10};
    // The event of the press in progress, if any (widgets read it).
    const PointerEvent& Current() const { return ev_; }

private:
    void Down(const InputEvent& e);
    void Up(const InputEvent& e);
    void Move(const InputEvent& e);
    void Wheel(const InputEvent& e);
    void UpdateHover(Node top);

    Engine& engine_;
    PointerEvent ev_;
    bool pressed_{};
    std::vector<Node> hovered_;
    Node selected_;
};

// Calls `fn` on every active component of `node` that wants `hook`.
void SendEvent(Node node, unsigned hook, const std::function<void(Component&)>& fn);

}  // namespace engine
