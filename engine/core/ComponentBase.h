#pragma once
// A component is a piece of behaviour or drawing attached to one node. The engine calls
// its hooks on the main thread:
//   Awake      once, when the node is first active in the hierarchy (at once for a node
//              made active; after the whole subtree exists for a copy or a template);
//   OnEnable / OnDisable  whenever it starts or stops being active and enabled;
//   Start      once, at the start of the first frame after it was enabled;
//   Update     every frame while active and enabled (only with the Update flag);
//   LateUpdate every frame after timers, routines and tweens (only with the LateUpdate flag);
//   OnDestroy  once, when its node is destroyed, if Awake ran.
// A component declares the hooks and pointer events it wants with Want() in its
// constructor, so that the engine only visits those.
#include <memory>
#include <string>
#include "engine/core/Node.h"

namespace engine {

class DrawContext;
struct PointerEvent;
class NodeMap;

namespace hook {
enum : unsigned {
    Update = 1u << 0,
    LateUpdate = 1u << 1,
    Draw = 1u << 2,
    PointerDown = 1u << 3,
    PointerUp = 1u << 4,
    PointerClick = 1u << 5,
    PointerEnter = 1u << 6,
    PointerExit = 1u << 7,
    BeginDrag = 1u << 8,
    Drag = 1u << 9,
    EndDrag = 1u << 10,
    Scroll = 1u << 11,
    Select = 1u << 12,
    Deselect = 1u << 13,
    Key = 1u << 14,  // text and key input while selected
    HitTarget = 1u << 15,
    Layout = 1u << 16,      // DoLayout when the layout pass visits the node
    LayoutInfo = 1u << 17,  // tells a parent layout how to treat the node (LayoutElement)
    GroupInfo = 1u << 18,   // changes how the subtree draws or catches the pointer (groups, masks)
};
}

class Component {
public:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Node GetNode() const { return node_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active and enabled, with an active node.
    bool IsActive() const;
    unsigned Wants() const { return wants_; }
    bool Removed() const { return removed_; }
    // Takes the component off its node at the end of the frame (OnDestroy runs at once).
    void Remove();
    // Marks the node's drawing as changed.
    void MarkChanged() const { node_.MarkChanged(); }

    // Pointer and key events, delivered by the event system to components that want them.
    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    virtual void OnPointerClick(PointerEvent&) {}
    virtual void OnPointerEnter(PointerEvent&) {}
    virtual void OnPointerExit(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
    virtual void OnScroll(PointerEvent&) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Whether a point in the node's space hits this component (for HitTarget components).
    virtual bool HitTest(glm::vec2 /*point*/) const { return false; }

    // Drawing (for Draw components): emits quads into the context.
    virtual void Draw(DrawContext&) const {}
    // Whether nothing within the node is drawn because of this component (a group made fully
    // transparent, for GroupInfo components): a change inside it cannot be seen until this
    // component changes, which marks the node itself.
    virtual bool HidesSubtree() const { return false; }
    // The size the component would like its node to have, for layouts and fitters; a
    // negative component means no preference.
    virtual glm::vec2 PreferredSize() const { return {-1, -1}; }
    // Layout work when the layout pass visits the node (for Layout components); lower
    // orders run first, so that a size fitter runs before the group that places children.
    virtual void DoLayout() {}
    virtual int LayoutOrder() const { return 1; }

    // A copy for Node::Clone; components without one are not copied.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After a subtree copy, points the copy's node references at the copied nodes.
    virtual void Remap(const NodeMap&) {}
    // The name under which templates and tools know the type.
    virtual const char* TypeName() const { return "Component"; }
    // Takes one setting from a template ("page" = "PageLogin"); false when the key is
    // not a setting of this component or the value does not fit.
    virtual bool SetSetting(std::string_view /*key*/, std::string_view /*value*/) { return false; }

protected:
    void Want(unsigned hooks) { wants_ |= hooks; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    Node node_;
    unsigned wants_{};
    bool enabled_{true};
    bool awoken_{false};
    bool started_{false};
    bool live_{false};  // OnEnable has run without a matching OnDisable
    bool removed_{false};
    bool destroyed_{false};
    bool listedUpdate_{false};
    bool listedLate_{false};
    bool listedStart_{false};
};

// Gives a component a Clone by its copy constructor.
template <class Derived, class Base = Component>
class Copyable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine

namespace engine {

template <class T>
T* Node::Get() const {
    auto* list = Components();
    if (!list) return nullptr;
    for (auto& c : *list)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->Removed()) return t;
    return nullptr;
}

template <class T>
T* Node::GetOrAdd() {
    if (auto* t = Get<T>()) return t;
    return Add<T>();
}

template <class T, class... Args>
T* Node::Add(Args&&... args) {
    if (!Alive()) return nullptr;
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Node::GetInParent() const {
    for (Node n = *this; n; n = n.Parent())
        if (auto* t = n.Get<T>()) return t;
    return nullptr;
}

template <class T>
T* Node::GetInChildren() const {
    if (auto* t = Get<T>()) return t;
    for (int i = 0, n = ChildCount(); i < n; ++i)
        if (auto* t = Child(i).GetInChildren<T>()) return t;
    return nullptr;
}

}  // namespace engine
