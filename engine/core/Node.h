#pragma once
// The node tree: every thing on screen or in the world is a node with a name, an
// ordered list of children, an active flag, a local transform and components.
//
// A Node is a weak, generation-checked handle. Copying it is cheap and it never keeps
// the node alive. Every operation on an empty or destroyed handle does nothing and
// every query gives a neutral value ("" for a name, 0 for numbers, an empty handle for
// a node, null for a component). Destroying a node takes effect at once: the handle and
// all copies of it read as dead, destruction hooks have run and the node has left its
// parent. Its memory is released at the end of the frame, so a component pointer taken
// earlier in the same frame stays valid until then.
//
// Coordinates have y pointing up. A node under a Canvas measures in canvas pixels with
// the origin at the canvas centre; other nodes measure in world units. A node may carry a
// layout rectangle (size, pivot and anchors); its local position is then the offset of its
// pivot from its anchor point in the parent's rectangle.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Component;
class World;
struct NodeData;

// A rectangle in some 2D space: lower-left corner and size.
struct Rect {
    float x{}, y{}, w{}, h{};
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
    bool Overlaps(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    Rect Intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

class Node {
public:
    Node() : slot_(0), id_(0) {}

    // Makes a node in the current world as the last child of `parent` (a top-level node
    // of the current scene when `parent` is empty). A node made with a rectangle is a UI node.
    static Node Create(std::string_view name = "Node", Node parent = {});
    static Node CreateUI(std::string_view name = "Node", Node parent = {});

    bool Alive() const;
    explicit operator bool() const { return Alive(); }
    bool operator==(const Node& o) const { return id_ == o.id_; }
    // Identifies the node for the whole run; never reused, 0 for an empty handle.
    uint64_t Key() const { return Alive() ? id_ : 0; }

    const std::string& Name() const;
    void SetName(std::string_view name);

    // Tree. A node's parent is empty for a top-level node of a scene.
    Node Parent() const;
    int ChildCount() const;
    Node Child(int index) const;
    std::vector<Node> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Re-parents the node as child `index` (last when out of range) keeping its local
    // position, scale and rotation. A cycle or a dead parent is refused.
    void SetParent(Node parent, int index = -1);
    bool IsAncestorOf(Node other) const;
    // Looks up a path of names joined by "/" among active descendants; "" is the node itself.
    Node Find(std::string_view path) const;
    // The first direct child of that name, active or not.
    Node FindChild(std::string_view name) const;
    // "Root/child/grandchild" from the top-level node.
    std::string Path() const;

    // The node's own flag, and whether it and all its ancestors are active.
    bool ActiveSelf() const;
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Local transform relative to the parent. Rotation is in degrees about x, y and z;
    // drawing uses the z angle.
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 p);
    glm::vec3 Scale() const;
    void SetScale(glm::vec3 s);
    glm::vec3 Rotation() const;
    void SetRotation(glm::vec3 degrees);

    // Position of the pivot in the node's space (canvas pixels or world units).
    glm::vec2 WorldPosition() const;
    void SetWorldPosition(glm::vec2 p);
    // From the node's local space (origin at its pivot) to its space.
    glm::mat3 WorldMatrix() const;
    float WorldRotation() const;

    // Layout rectangle. Size is the size of the rectangle when its anchors meet at one
    // point, and the extra over the anchored span when they are apart.
    bool HasRect() const;
    void AddRect();
    glm::vec2 Size() const;
    void SetSize(glm::vec2 size);
    glm::vec2 Pivot() const;
    void SetPivot(glm::vec2 pivot);
    glm::vec2 AnchorMin() const;
    glm::vec2 AnchorMax() const;
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // The rectangle's actual size after anchoring, and the rectangle in local space.
    glm::vec2 RectSize() const;
    Rect LocalRect() const;
    // The local rectangle's corners in the node's space: lower-left, upper-left, upper-right, lower-right.
    void WorldCorners(glm::vec2 out[4]) const;
    // The smallest axis-aligned rectangle in world space that holds those four corners.
    Rect WorldBox() const;
    bool InCanvas() const;

    // Components. Get gives the first of that type (or derived), null when missing.
    template <class T>
    T* Get() const;
    template <class T>
    T* GetOrAdd();
    template <class T, class... Args>
    T* Add(Args&&... args);
    // On the node itself or the nearest ancestor.
    template <class T>
    T* GetInParent() const;
    // On the node or any descendant, depth first, active or not.
    template <class T>
    T* GetInChildren() const;
    Component* AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>* Components() const;

    // Destroys the node and its subtree at once: destruction hooks run, the node leaves
    // its parent and every handle reads as dead. Nothing happens for a dead handle or a
    // node already being destroyed.
    void Destroy();
    // Destroys the node at the end of the frame instead.
    void DestroyAtFrameEnd();
    // A copy of the node and its subtree with the settings of every copyable component,
    // as the last child of `parent` (top level when empty).
    Node Clone(Node parent = {}) const;
    // Keeps the node through scene changes (top-level nodes only).
    void KeepAcrossScenes();

    // Marks what the node draws as changed, so that the next frame is drawn.
    void MarkChanged() const;

    NodeData* Data() const;

private:
    friend class World;
    Node(uint32_t slot, uint64_t id) : slot_(slot), id_(id) {}
    uint32_t slot_;
    uint64_t id_;
};

// Maps nodes of a copied subtree to their copies, for components that refer to nodes.
class NodeMap {
public:
    Node operator()(Node n) const;
    std::vector<std::pair<Node, Node>> pairs;
};

}  // namespace engine

// Component and the template members of Node.
#include "engine/core/ComponentBase.h"
