#pragma once
// The store behind Node handles: slots of node data, the scene's top-level nodes, the
// lists of components that want per-frame hooks, layout requests and the change counter
// that tells the renderer whether anything needs drawing. Internal to the engine; game
// code uses Node and Engine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Node.h"

namespace engine {

struct NodeData {
    // What layout and drawing read for every node comes first, to share cache lines.
    NodeData* parent{};
    std::vector<NodeData*> children;
    bool activeSelf{true};
    bool dead{};
    bool hasRect{};
    bool isCanvas{};
    bool layoutQueued{};
    mutable bool worldDirty{true};
    bool sortingGroup{};  // whether sortingOrder applies
    bool destroying{};
    unsigned wants{};  // every hook any of its components ever wanted
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, size{100.f, 100.f};
    glm::vec3 pos{0.f};
    glm::vec3 scale{1.f};
    glm::vec3 rot{0.f};
    Component* drawer{};
    mutable glm::mat3 world{1.f};
    int sortingOrder{};   // integer draw order of a world subtree
    uint32_t hitComps{};  // count of components that want pointer hooks
    uint32_t slot{};
    bool keep{};
    // The painter's last walk of the canvases: its number, and the node's place and the end of
    // its subtree in drawing order.
    mutable uint32_t drawWalk{}, drawFrom{}, drawTo{};
    // What the node's drawer put on screen in the frame numbered `drawnFrame`, in output pixels
    // (x0, y0, x1, y1; empty when x1 < x0), the same for its whole subtree, and a digest of all
    // else that it drew: textures, texture coordinates and colours.
    mutable uint32_t drawnFrame{};
    mutable glm::vec4 drawnOwn{0, 0, -1, -1}, drawnTree{0, 0, -1, -1};
    mutable uint64_t drawnDigest{};
    uint64_t id{};
    std::string name;
    std::vector<std::unique_ptr<Component>> comps;
};

class World {
public:
    World();
    ~World();
    static World* Current();
    static void SetCurrent(World* w);

    NodeData* Resolve(uint32_t slot, uint64_t id) const;
    Node Handle(const NodeData* d) const;
    NodeData* Make(std::string_view name, NodeData* parent, bool rect);
    NodeData& SceneRoot() { return root_; }
    bool IsTop(const NodeData* d) const { return d->parent == &root_; }

    void Attach(NodeData* d, NodeData* parent, int index);
    void Detach(NodeData* d);
    // Moves a node under another parent, running activation hooks when that changes its state.
    void Reparent(NodeData* d, NodeData* parent, int index);
    void Destroy(NodeData* d);
    void DestroyLater(NodeData* d);
    NodeData* Clone(const NodeData* src, NodeData* parent);
    void SetActive(NodeData* d, bool active);
    bool ActiveInHierarchy(const NodeData* d) const;
    Component* AddComponent(NodeData* d, std::unique_ptr<Component> c);
    void SetEnabled(Component* c, bool enabled);
    void RemoveComponent(Component* c);

    void DirtyTransform(NodeData* d);
    const glm::mat3& WorldMatrix(const NodeData* d) const;
    glm::vec2 RectSize(const NodeData* d) const;
    Rect LocalRect(const NodeData* d) const;
    glm::mat3 LocalMatrix(const NodeData* d) const;

    // Something visible changed: the next frame must be drawn.
    void Changed() {
        ++version_;
        ++wholeVersion_;
    }
    // Counts every change; WholeVersion only those not confined to one node.
    uint64_t Version() const { return version_; }
    uint64_t WholeVersion() const { return wholeVersion_; }
    // A change confined to one node and what it draws (its place, its look): the painter may
    // leave it undrawn when nothing of that node's subtree can be seen. Too many marks in a
    // frame count as a change of everything.
    void Changed(const NodeData* d);
    // A change among what a node holds: children added, removed, reordered, shown or hidden, or
    // their components, rectangles and anchors. What was drawn before is not known, so the
    // painter leaves it undrawn only when nothing within the node can be seen wherever it lies:
    // hidden, transparent, or beneath a picture over the whole canvas. A change within the
    // scene root, or within no node, is a change of everything.
    void ChangedWithin(const NodeData* d);
    // A change of a node as its parent holds it (added, taken away, shown or hidden, its
    // components, rectangle or anchors): one within its parent.
    void ChangedAt(const NodeData* d);
    struct Touch {
        uint32_t slot;
        uint64_t id;
        bool within;  // marked by ChangedWithin
        // Of a mark within: what the children that changed as their parent holds them drew in
        // the frame last drawn (see SetDrawnFrame), and whether children changed their order.
        glm::vec4 left{0, 0, -1, -1};
        bool reordered{};
        // The one child whose change as its parent holds it made the mark, when only one did.
        uint32_t childSlot{};
        uint64_t childId{};
        bool children{};  // more than one, or unknown
        bool own{};       // marked by Changed too
    };
    // The number of the frame last drawn, whose drawing the nodes note (NodeData::drawnFrame).
    void SetDrawnFrame(uint32_t frame) { drawnFrame_ = frame; }
    // Children of a node changed their order.
    void ChangedOrder(const NodeData* d);
    // The marks since the last call, emptied.
    std::vector<Touch> TakeTouched();
    // Asks the layout pass to revisit a node and its parent.
    void RequestLayout(NodeData* d);
    void RunLayout();

    void RunStarts();
    void RunUpdates(float dt);
    void RunLateUpdates(float dt);
    // End of frame: drops finished list entries, removed components and the memory of
    // destroyed nodes.
    void Collect();
    size_t LiveNodes() const { return live_; }

private:
    Touch* Mark(const NodeData* d, bool within);
    std::vector<Touch>::iterator Fresh(const NodeData* d);

    void Activate(NodeData* d);
    void Deactivate(NodeData* d);
    void Enable(Component* c);
    void Disable(Component* c);
    void Awake(Component* c);
    void MarkDestroying(NodeData* d, std::vector<NodeData*>& out);

    NodeData root_;
    // Node data lives in chunks, so that nodes made together lie together in memory and a
    // pass over many of them stays in the cache. A slot is reused once its memory is released.
    static constexpr uint32_t kChunk = 256;
    struct Slot {
        uint64_t id{};
        bool used{};
        NodeData data;
    };
    Slot& SlotAt(uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const Slot& SlotAt(uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    uint32_t slotCount_{0};
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> dying_;
    std::vector<NodeData*> later_;
    std::vector<Component*> updates_, lates_, starts_;
    std::vector<Component*> removed_;
    std::vector<NodeData*> layout_, layoutWork_;
    std::vector<std::vector<NodeData*>> layoutDepths_;
    uint64_t version_{1};
    uint64_t wholeVersion_{1};
    std::vector<Touch> touched_;
    size_t ownMarks_{};            // of touched_, those not made by ChangedWithin
    std::vector<Touch> freshTop_;  // nodes put at the top since the marks were last taken
    size_t live_{};
    uint32_t drawnFrame_{};
};

}  // namespace engine
