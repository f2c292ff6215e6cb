/*
 * Stores the node tree and drives components through their lives. Nodes sit in slots that a handle
 * names by slot and id: Make fills a slot, Destroy marks it dead at once, and Collect later frees
 * it for reuse. Attach and Detach move nodes and record what must be laid out and redrawn, while
 * Activate and Deactivate walk a subtree and call component hooks. RunStarts, RunUpdates and
 * RunLateUpdates work through lists that Enable fills. Those lists hold raw pointers until Collect
 * prunes them, so Collect must not run inside one of these passes.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Component.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Ids start at 1 because 0 means an empty handle. The counter is shared by all worlds, so a handle
// from one cannot match a node of another.
std::atomic<uint64_t> g_nextId{1};
}  // namespace

Rect Rect::Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that do not meet give size 0, not a negative one: spans 0 to 10 and 20 to 30 give
    // x0 = 20, x1 = 10 and a width of 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

World::World() {
    root_.name = "";
    // With id 0 the root can never be resolved from a handle, and RequestLayout stops when it
    // reaches it.
    root_.id = 0;
}

World::~World() {
    // Hooks of what is left run so that owners can let go; then everything is freed.
    auto tops = root_.children;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) Destroy(*it);
    Collect();
    // Cleared last, so that hooks run by Destroy above still find this world through Current.
    if (g_current == this) g_current = nullptr;
}

World* World::Current() {
    return g_current;
}
void World::SetCurrent(World* w) {
    g_current = w;
}

NodeData* World::Resolve(uint32_t slot, uint64_t id) const {
    if (id == 0 || slot >= slotCount_) return nullptr;
    const Slot& s = SlotAt(slot);
    // The id tells a reused slot from its former node: if slot 3 held id 7 and now holds id 12, a
    // handle with (3, 7) resolves to null. A dead node is refused here even before its slot is
    // freed.
    if (s.id != id || !s.used || s.data.dead) return nullptr;
    return const_cast<NodeData*>(&s.data);
}

Node World::Handle(const NodeData* d) const {
    if (!d || d == &root_ || d->dead) return {};
    return Node(d->slot, d->id);
}

NodeData* World::Make(std::string_view name, NodeData* parent, bool rect) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = slotCount_++;
        // Slots are added in whole chunks that stay where they are, so NodeData pointers remain
        // valid while the world grows.
        if (slot / kChunk >= chunks_.size()) chunks_.push_back(std::make_unique<Slot[]>(kChunk));
    }
    Slot& s = SlotAt(slot);
    NodeData* raw = &s.data;
    raw->id = g_nextId.fetch_add(1);
    raw->slot = slot;
    raw->name = std::string(name);
    raw->hasRect = rect;
    s.id = raw->id;
    s.used = true;
    ++live_;
    Attach(raw, parent ? parent : &root_, -1);
    return raw;
}

void World::Attach(NodeData* d, NodeData* parent, int index) {
    auto& list = parent->children;
    // A negative or too large index means last.
    if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
    list.insert(list.begin() + index, d);
    d->parent = parent;
    DirtyTransform(d);
    RequestLayout(d);
    // A picture made at the top and moved into a list in one frame was never drawn at the top.
    constexpr size_t kMostFresh = 64;
    // A node new at the top only raises version_ here; whether it calls for a full redraw is
    // settled in TakeTouched. Past the limit it is marked straight away through ChangedAt.
    if (parent == &root_ && freshTop_.size() < kMostFresh && Fresh(d) == freshTop_.end()) {
        ++version_;
        freshTop_.push_back({d->slot, d->id, false});
        return;
    }
    ChangedAt(d);
}

void World::Detach(NodeData* d) {
    NodeData* p = d->parent;
    if (!p) return;
    // A node that is still fresh was never drawn at the top, so taking it away leaves nothing to
    // redraw there. Otherwise ChangedAt must run before the parent link is cleared, since it marks
    // the change through d->parent.
    if (auto fresh = p == &root_ ? Fresh(d) : freshTop_.end(); fresh != freshTop_.end()) {
        freshTop_.erase(fresh);
        ++version_;
    } else {
        ChangedAt(d);
    }
    auto& list = p->children;
    list.erase(std::remove(list.begin(), list.end(), d), list.end());
    d->parent = nullptr;
    if (p != &root_) RequestLayout(p);
}

void World::Reparent(NodeData* d, NodeData* parent, int index) {
    bool was = ActiveInHierarchy(d);
    // The index counts the children left after the removal: moving a to index 2 in a, b, c first
    // leaves b, c and then gives b, c, a. The new parent must not lie within the subtree of d.
    // Hooks run only if the move changes whether the node is active in the hierarchy.
    Detach(d);
    Attach(d, parent, index);
    bool now = ActiveInHierarchy(d);
    if (was && !now) Deactivate(d);
    if (!was && now) Activate(d);
}

bool World::ActiveInHierarchy(const NodeData* d) const {
    for (; d && d != &root_; d = d->parent)
        if (!d->activeSelf || d->dead) return false;
    // A chain that ends in null instead of the root belongs to a detached tree and counts as
    // inactive.
    return d == &root_;
}

void World::Awake(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    // Set before the hook, so that a hook which leads back here does not wake the component twice.
    c->awoken_ = true;
    c->Awake();
}

void World::Enable(Component* c) {
    if (c->live_ || c->destroyed_ || !c->enabled_) return;
    c->live_ = true;
    // The listed flags outlast a Disable, since the entry stays in the list until Collect.
    // Switching off and on within a frame therefore adds no second entry, which would update the
    // component twice.
    if ((c->wants_ & hook::Update) && !c->listedUpdate_) {
        c->listedUpdate_ = true;
        updates_.push_back(c);
    }
    if ((c->wants_ & hook::LateUpdate) && !c->listedLate_) {
        c->listedLate_ = true;
        lates_.push_back(c);
    }
    if (!c->started_ && !c->listedStart_) {
        c->listedStart_ = true;
        starts_.push_back(c);
    }
    c->OnEnable();
}

void World::Disable(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    c->OnDisable();
}

void World::Activate(NodeData* d) {
    // Components may destroy or deactivate nodes from their hooks, so every step re-checks.
    for (size_t i = 0; i < d->comps.size() && !d->dead && d->activeSelf; ++i) {
        Component* c = d->comps[i].get();
        // The loop goes by index because a hook may add components and reallocate the vector.
        // Components already awake or live pass through Awake and Enable unchanged.
        if (c->removed_) continue;
        Awake(c);
        if (!d->dead && d->activeSelf) Enable(c);
    }
    // A copy, since hooks may add, move or destroy children. The parent test then skips a child
    // that has moved elsewhere in the meantime.
    auto kids = d->children;
    for (NodeData* k : kids)
        if (!k->dead && k->parent == d && k->activeSelf && ActiveInHierarchy(d)) Activate(k);
}

void World::Deactivate(NodeData* d) {
    for (size_t i = 0; i < d->comps.size(); ++i) Disable(d->comps[i].get());
    auto kids = d->children;
    for (NodeData* k : kids)
        if (!k->dead && k->parent == d && k->activeSelf) Deactivate(k);
}

void World::SetActive(NodeData* d, bool active) {
    if (d->activeSelf == active) return;
    bool parentActive = d->parent && (d->parent == &root_ || ActiveInHierarchy(d->parent));
    // Must be set before Activate, which stops at a node whose own flag is off. Under an inactive
    // parent only the flag changes, and the hooks wait until that parent is activated.
    d->activeSelf = active;
    if (d->parent && d->parent != &root_) RequestLayout(d->parent);
    ChangedAt(d);
    if (!parentActive || d->destroying) return;
    if (active)
        Activate(d);
    else
        Deactivate(d);
}

Component* World::AddComponent(NodeData* d, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = Handle(d);
    // The node's mask collects the wishes of its components and is not narrowed when one is
    // removed. A set bit thus means that a component may want the hook, and loops still have to
    // check each component.
    d->wants |= raw->wants_;
    d->comps.push_back(std::move(c));
    if ((raw->wants_ & hook::Draw) && !d->drawer) d->drawer = raw;
    if (raw->wants_ & (hook::HitTarget)) ++d->hitComps;
    ChangedAt(d);
    RequestLayout(d);
    // On an inactive node the component just waits; Activate wakes and enables it later.
    if (ActiveInHierarchy(d) && !d->destroying) {
        Awake(raw);
        if (!d->dead && !raw->destroyed_) Enable(raw);
    }
    return raw;
}

void World::SetEnabled(Component* c, bool enabled) {
    if (c->enabled_ == enabled || c->destroyed_) return;
    c->enabled_ = enabled;
    NodeData* d = c->node_.Data();
    ChangedAt(d);
    if (!d || !ActiveInHierarchy(d)) return;
    if (enabled) {
        Awake(c);
        Enable(c);
    } else {
        Disable(c);
    }
}

void World::RemoveComponent(Component* c) {
    if (c->removed_) return;
    c->removed_ = true;
    NodeData* d = c->node_.Data();
    Disable(c);
    if (c->awoken_ && !c->destroyed_) c->OnDestroy();
    c->destroyed_ = true;
    if (d) {
        // The next remaining component that draws, in the order of adding, takes over.
        if (d->drawer == c) {
            d->drawer = nullptr;
            for (auto& o : d->comps)
                if (!o->removed_ && (o->wants_ & hook::Draw)) {
                    d->drawer = o.get();
                    break;
                }
        }
        if (c->wants_ & hook::HitTarget) --d->hitComps;
        RequestLayout(d);
    }
    // The object stays in the node's list until Collect, so loops over components that are under
    // way keep valid pointers.
    removed_.push_back(c);
    ChangedAt(d);
}

void World::MarkDestroying(NodeData* d, std::vector<NodeData*>& out) {
    // Set on the whole subtree before any hook runs, so a hook that calls Destroy on one of these
    // nodes has no effect.
    d->destroying = true;
    out.push_back(d);
    for (NodeData* k : d->children) MarkDestroying(k, out);
}

void World::Destroy(NodeData* d) {
    if (!d || d->dead || d->destroying || d == &root_) return;
    std::vector<NodeData*> all;
    MarkDestroying(d, all);
    // Hooks run while every node of the subtree is still alive, parents first.
    for (NodeData* n : all)
        for (size_t i = 0; i < n->comps.size(); ++i) Disable(n->comps[i].get());
    for (NodeData* n : all)
        for (size_t i = 0; i < n->comps.size(); ++i) {
            Component* c = n->comps[i].get();
            // A component that was never awake gets no OnDestroy. The flag is set before the hook
            // so that it cannot run twice.
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
        }
    Detach(d);  // marks the change within the parent
    for (NodeData* n : all) {
        // From here on handles stop resolving, but the slots keep their contents until Collect, so
        // raw pointers held during the frame still point to the old data.
        n->dead = true;
        dying_.push_back(n->slot);
        --live_;
    }
}

void World::DestroyLater(NodeData* d) {
    if (d && !d->dead) later_.push_back(d);
}

NodeData* World::Clone(const NodeData* src, NodeData* parent) {
    NodeMap map;
    std::vector<std::pair<NodeData*, Component*>> made;
    std::function<NodeData*(const NodeData*, NodeData*)> copy = [&](const NodeData* s, NodeData* p) {
        NodeData* d = Make(s->name, p, s->hasRect);
        d->activeSelf = s->activeSelf;
        d->pos = s->pos;
        d->scale = s->scale;
        d->rot = s->rot;
        d->anchorMin = s->anchorMin;
        d->anchorMax = s->anchorMax;
        d->pivot = s->pivot;
        d->size = s->size;
        d->sortingOrder = s->sortingOrder;
        d->sortingGroup = s->sortingGroup;
        map.pairs.emplace_back(Handle(s), Handle(d));
        for (auto& c : s->comps) {
            if (c->removed_) continue;
            auto cc = c->Clone();
            if (!cc) continue;
            Component* raw = cc.get();
            raw->node_ = Handle(d);
            raw->awoken_ = raw->started_ = raw->live_ = raw->removed_ = raw->destroyed_ = false;
            raw->listedUpdate_ = raw->listedLate_ = raw->listedStart_ = false;
            d->wants |= raw->wants_;
            d->comps.push_back(std::move(cc));
            if ((raw->wants_ & hook::Draw) && !d->drawer) d->drawer = raw;
            if (raw->wants_ & hook::HitTarget) ++d->hitComps;
            made.emplace_back(d, raw);
        }
        // Copying goes under a separate holder, so even a clone placed inside its own source does
        // not meet its new nodes here and recurse forever.
        for (const NodeData* k : s->children)
            if (!k->dead) copy(k, d);
        return d;
    };
    // The copy is built detached from the active tree, so no hook runs before it is whole.
    NodeData holder;
    // Being inactive, the holder also makes Unseen true for everything built beneath it, so the
    // copying adds no redraw marks.
    holder.activeSelf = false;
    NodeData* top = copy(src, &holder);
    // Runs only once all nodes are copied, because a component may refer to a node that comes
    // later in the subtree.
    for (auto& [d, c] : made) c->Remap(map);
    holder.children.clear();
    // The holder is a local object about to go away, so the link to it is cut by hand before the
    // real Attach.
    top->parent = nullptr;
    Attach(top, parent ? parent : &root_, -1);
    if (ActiveInHierarchy(top)) Activate(top);
    return top;
}

namespace {
// Whether nothing that a mark on `d` stands for can be seen: it lies beneath a node that is
// inactive or whose group hides all within it (the node itself counts for a change within it). A
// change of that node marks it in turn, and is judged with all it holds; a page filled while it
// is still transparent therefore costs no marks.
bool Unseen(const NodeData* d, bool within, const NodeData* root) {
    for (const NodeData* p = within ? d : d->parent; p && p != root; p = p->parent) {
        if (!p->activeSelf || p->dead) return true;
        if (p->wants & hook::GroupInfo)
            for (const auto& c : p->comps)
                if (!c->Removed() && c->HidesSubtree()) return true;
    }
    return false;
}
}  // namespace

World::Touch* World::Mark(const NodeData* d, bool within) {
    // A mark within a node is judged by its place in the tree alone; one of a node itself may
    // mean a search among the pictures that could cover it.
    constexpr size_t kMostMarks = 256, kMostOwnMarks = 64;
    ++version_;
    if (d && d != &root_ && Unseen(d, within, &root_)) return nullptr;
    // Past either limit single marks are given up and the whole is marked as changed. The test
    // comes before the search, so after 64 own marks a further one counts as a whole change even
    // for a node already listed.
    if (!d || d == &root_ || touched_.size() >= kMostMarks || (!within && ownMarks_ >= kMostOwnMarks)) {
        ++wholeVersion_;
        return nullptr;
    }
    for (Touch& t : touched_)
        if (t.slot == d->slot && t.id == d->id) {
            t.within = t.within || within;
            t.own = t.own || !within;
            return &t;
        }
    touched_.push_back({d->slot, d->id, within});
    touched_.back().own = !within;
    if (!within) ++ownMarks_;
    // Points into touched_, so it must be used before the next Mark, which may reallocate the
    // vector.
    return &touched_.back();
}

void World::Changed(const NodeData* d) {
    Mark(d, false);
}

void World::ChangedWithin(const NodeData* d) {
    if (Touch* t = Mark(d, true)) t->children = true;
}

void World::ChangedOrder(const NodeData* d) {
    if (!d || !d->parent || d->parent == &root_) return ChangedAt(d);
    // A change of order is kept on the parent, whose list of children it concerns.
    if (Touch* t = Mark(d->parent, true)) t->reordered = t->children = true;
}

namespace {
bool DrawsNothing(const NodeData* d) {
    if (d->drawer) return false;
    return std::all_of(d->children.begin(), d->children.end(), DrawsNothing);
}
}  // namespace

void World::ChangedAt(const NodeData* d) {
    if (d && d->parent && d->parent != &root_) {
        Touch* t = Mark(d->parent, true);
        // One changed child is remembered by slot and id. When a second, different child changes,
        // children is set and stands for all of them; repeated changes of the same child keep the
        // narrow record.
        if (t && !t->children && !t->childId) {
            t->childSlot = d->slot;
            t->childId = d->id;
        } else if (t && (t->childSlot != d->slot || t->childId != d->id)) {
            t->children = true;
        }
        // What the node drew may be gone from the tree by the time the painter looks.
        if (t && d->drawnFrame == drawnFrame_ && drawnFrame_ && d->drawnTree.z >= d->drawnTree.x) {
            // Grows to hold everything drawn by the nodes concerned; z below x means still empty.
            // For example {0, 0, 10, 10} joined with {5, -5, 20, 5} gives {0, -5, 20, 10}.
            glm::vec4& l = t->left;
            l = l.z < l.x ? d->drawnTree
                          : glm::vec4{std::min(l.x, d->drawnTree.x), std::min(l.y, d->drawnTree.y),
                                      std::max(l.z, d->drawnTree.z), std::max(l.w, d->drawnTree.w)};
        }
        return;
    }
    // A top-level node: a change of everything, unless nothing within it draws. One new at the
    // top since the last marks were taken counts then, if it is still there.
    ++version_;
    if (d && d->parent && Fresh(d) != freshTop_.end()) return;
    if (!d || !DrawsNothing(d)) ++wholeVersion_;
}

std::vector<World::Touch>::iterator World::Fresh(const NodeData* d) {
    return std::find_if(freshTop_.begin(), freshTop_.end(),
                        [d](const Touch& t) { return t.slot == d->slot && t.id == d->id; });
}

std::vector<World::Touch> World::TakeTouched() {
    // Nodes that have died or moved below another parent since then drop out. One that remains and
    // draws is enough for a whole change, so wholeVersion_ has to be read after this call to
    // include it.
    for (const Touch& t : freshTop_)
        if (const NodeData* d = Resolve(t.slot, t.id); d && d->parent == &root_ && !DrawsNothing(d)) {
            ++wholeVersion_;
            break;
        }
    freshTop_.clear();
    std::vector<Touch> out;
    out.swap(touched_);
    ownMarks_ = 0;
    return out;
}

void World::DirtyTransform(NodeData* d) {
    // Stopping here relies on the nodes below a dirty one being dirty too. WorldMatrix keeps this
    // by bringing the parent up to date before the node, except at a canvas, whose matrix does not
    // depend on its parent.
    if (d->worldDirty) return;
    d->worldDirty = true;
    for (NodeData* k : d->children) DirtyTransform(k);
}

glm::vec2 World::RectSize(const NodeData* d) const {
    if (!d->hasRect) return {0, 0};
    glm::vec2 span{0, 0};
    if (d->anchorMin != d->anchorMax && d->parent && d->parent->hasRect)
        span = (d->anchorMax - d->anchorMin) * RectSize(d->parent);
    // Anchors (0, 0) and (1, 0.5) in a 200 x 100 parent span 200 x 50; with a size of (-20, 10)
    // the result is 180 x 60.
    return span + d->size;
}

Rect World::LocalRect(const NodeData* d) const {
    glm::vec2 s = RectSize(d);
    return {-d->pivot.x * s.x, -d->pivot.y * s.y, s.x, s.y};
}

glm::mat3 World::LocalMatrix(const NodeData* d) const {
    glm::vec2 t{d->pos.x, d->pos.y};
    const NodeData* p = d->parent;
    if (d->hasRect && p && p != &root_ && p->hasRect) {
        Rect pr = LocalRect(p);
        // The anchor point is a fraction of the parent's rectangle, taken between the anchors by
        // the pivot. In a 200 x 100 parent with a centred pivot, both anchors at (1, 1) give
        // (-100, -50) + (200, 100) = (100, 50), to which the local position is added.
        glm::vec2 ref = d->anchorMin + (d->anchorMax - d->anchorMin) * d->pivot;
        t += glm::vec2{pr.x, pr.y} + ref * glm::vec2{pr.w, pr.h};
    }
    float a = glm::radians(d->rot.z);
    float c = std::cos(a), s = std::sin(a);
    glm::mat3 m(1.f);
    m[0] = glm::vec3(c * d->scale.x, s * d->scale.x, 0);
    m[1] = glm::vec3(-s * d->scale.y, c * d->scale.y, 0);
    m[2] = glm::vec3(t, 1);
    return m;
}

const glm::mat3& World::WorldMatrix(const NodeData* d) const {
    if (!d->worldDirty) return d->world;
    // A canvas starts a space of its own, so its matrix is the identity wherever it sits in the
    // tree.
    if (d->isCanvas || !d->parent || d->parent == &root_) {
        d->world = d->isCanvas ? glm::mat3(1.f) : LocalMatrix(d);
    } else {
        d->world = WorldMatrix(d->parent) * LocalMatrix(d);
    }
    d->worldDirty = false;
    return d->world;
}

void World::RequestLayout(NodeData* d) {
    // Queues the node and its parent, no higher, since a parent may size or place itself by its
    // children. The flag keeps a node from being queued twice.
    for (int i = 0; i < 2 && d && d->id != 0; ++i, d = d->parent) {
        if (!d->layoutQueued) {
            d->layoutQueued = true;
            layout_.push_back(d);
        }
    }
}

void World::RunLayout() {
    // Layout can change sizes and so ask for more layout; a bound keeps a cycle finite.
    for (int round = 0; round < 8 && !layout_.empty(); ++round) {
        std::swap(layoutWork_, layout_);
        layout_.clear();
        // Deeper nodes first, so that a content size is known before its parent places it:
        // bucketed by depth, which keeps the pass linear.
        for (auto& bucket : layoutDepths_) bucket.clear();
        for (NodeData* d : layoutWork_) {
            // Cleared before any layout runs, so that DoLayout can queue the node again for the
            // next round. What is still queued after the eighth round stays for the next call.
            d->layoutQueued = false;
            if (d->dead) continue;
            size_t depth = 0;
            // The root counts as well: a top-level node has depth 1 and its child depth 2, so the
            // child is laid out first.
            for (NodeData* p = d->parent; p; p = p->parent) ++depth;
            if (depth >= layoutDepths_.size()) layoutDepths_.resize(depth + 1);
            layoutDepths_[depth].push_back(d);
        }
        for (size_t i = layoutDepths_.size(); i-- > 0;)
            for (NodeData* d : layoutDepths_[i]) {
                if (d->dead || !(d->wants & hook::Layout)) continue;
                // Within a node, components of order 0 run first, then 1, then 2.
                for (int order = 0; order <= 2; ++order)
                    for (size_t k = 0; k < d->comps.size() && !d->dead; ++k) {
                        Component* c = d->comps[k].get();
                        if (!c->removed_ && !c->destroyed_ && (c->wants_ & hook::Layout) && c->enabled_ &&
                            c->LayoutOrder() == order)
                            c->DoLayout();
                    }
            }
    }
}

void World::RunStarts() {
    // Components enabled by a Start go into the emptied list and wait for the next call.
    auto list = std::move(starts_);
    starts_.clear();
    for (Component* c : list) {
        // Cleared even when the component is skipped below, because otherwise Enable would not
        // list it again and it would never start.
        c->listedStart_ = false;
        if (c->destroyed_ || c->started_) continue;
        if (!c->live_) continue;  // started when it is next enabled
        c->started_ = true;
        c->Start();
    }
}

void World::RunUpdates(float dt) {
    const size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updates_[i];
        // The started_ test keeps Update from running ahead of Start. Entries added during the
        // pass lie beyond n and wait for the next one.
        if (c->live_ && !c->destroyed_ && c->started_) c->Update(dt);
    }
}

void World::RunLateUpdates(float dt) {
    const size_t n = lates_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lates_[i];
        if (c->live_ && !c->destroyed_ && c->started_) c->LateUpdate(dt);
    }
}

void World::Collect() {
    auto later = std::move(later_);
    later_.clear();
    for (NodeData* d : later)
        if (!d->dead) Destroy(d);
    auto keep = [](std::vector<Component*>& list, bool Component::*flag) {
        std::erase_if(list, [flag](Component* c) {
            bool drop = c->destroyed_ || !c->live_;
            if (drop) c->*flag = false;
            return drop;
        });
    };
    // These lists are pruned before any component is freed, since the test reads the component
    // itself. Clearing the flag lets Enable list a component again when it comes back.
    keep(updates_, &Component::listedUpdate_);
    keep(lates_, &Component::listedLate_);
    std::erase_if(starts_, [](Component* c) { return c->destroyed_; });
    // Has to happen before the slots are reset below, which would wipe the dead flag and leave
    // entries for nodes that are gone.
    std::erase_if(layout_, [](NodeData* d) { return d->dead; });
    for (Component* c : removed_) {
        NodeData* d = c->node_.Data();
        if (!d) continue;  // its node is dying and takes it along
        std::erase_if(d->comps, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    removed_.clear();
    for (uint32_t slot : dying_) {
        Slot& s = SlotAt(slot);
        // Assigning a fresh NodeData frees the components and children list of the old node. Only
        // then does the slot go back for reuse by Make.
        s.data = NodeData{};
        s.id = 0;
        s.used = false;
        freeSlots_.push_back(slot);
    }
    dying_.clear();
}

}  // namespace engine
