/*
 * Parses a slash-separated path into segments and finds the live nodes of the current world that
 * it names. Parsing needs no world, so a path can be kept and matched again later. Matching walks
 * down from the scene root one segment at a time, then sorts the finds by a key built from their
 * place in the tree. The choice of one node and the explanation of a miss rest on that same walk,
 * so they agree on what matches.
 */
#include "tools/drive/Path.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

#include "engine/core/World.h"
#include "engine/ui/Scene.h"

namespace drive {

using engine::Node;
using engine::NodeData;
using engine::World;

namespace {

// Looks at the node's own flags only. The matcher goes down through live nodes alone, so it never
// gets below an inactive parent and need not check upwards.
bool Live(const NodeData* d) {
    return d->activeSelf && !d->dead && !d->destroying;
}

std::vector<NodeData*> ActiveChildren(const NodeData* d) {
    std::vector<NodeData*> out;
    for (NodeData* c : d->children)
        if (Live(c)) out.push_back(c);
    return out;
}

// Walks the segments from one node. Each (node, segment) pair is visited once, so "**" twice
// in a path costs no more than once.
class Matcher {
public:
    Matcher(const std::vector<PathSegment>& segs, const NodeData* root) : segs_(segs), root_(root) {}

    void Visit(const NodeData* d, size_t i) {
        if (!seen_.insert({d, i}).second) return;
        deepest_ = std::max(deepest_, i);
        if (i == segs_.size()) {
            // A "**" may stand for no levels, which can bring the scene root itself to the end of
            // the path. It is the starting point and no match, so it is left out.
            if (d != root_) found_.push_back(d);
            return;
        }
        const PathSegment& s = segs_[i];
        switch (s.kind) {
            case PathSegment::Kind::AnyDepth:
                Visit(d, i + 1);
                for (NodeData* c : ActiveChildren(d)) Visit(c, i);
                break;
            case PathSegment::Kind::Name:
                for (NodeData* c : ActiveChildren(d))
                    if (NameMatches(c->name, s.name)) Visit(c, i + 1);
                break;
            case PathSegment::Kind::Index: {
                auto kids = ActiveChildren(d);
                // Parse refuses negative indexes, so only the upper bound is checked. With
                // children A (inactive), B and C, [0] is B and [2] finds nothing.
                if (s.index < static_cast<int>(kids.size())) Visit(kids[static_cast<size_t>(s.index)], i + 1);
                break;
            }
        }
    }

    const std::vector<const NodeData*>& Found() const { return found_; }
    size_t Deepest() const { return deepest_; }

private:
    const std::vector<PathSegment>& segs_;
    const NodeData* root_;
    std::set<std::pair<const NodeData*, size_t>> seen_;
    std::vector<const NodeData*> found_;
    size_t deepest_{0};
};

// A key that sorts nodes in drawing order: the root's place, then the sibling index at each
// level below it. A parent's key is a prefix of its children's, so it sorts first.
std::vector<int> DrawKey(const NodeData* d, const std::vector<Node>& roots, World& w) {
    std::vector<int> key;
    const NodeData* top = d;
    // Climbs to the top node and collects the innermost index first, hence the reverse at the end.
    // Child 2 of child 0 of the root at place 3 gets {3, 0, 2}. The indexes count inactive
    // siblings too, which does not change the order of the live ones.
    for (; top->parent && !w.IsTop(top); top = top->parent) {
        const auto& sib = top->parent->children;
        key.push_back(static_cast<int>(std::find(sib.begin(), sib.end(), top) - sib.begin()));
    }
    int rank = 0;
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].Data() == top) rank = static_cast<int>(i);
    key.push_back(rank);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

// Tries the name as it stands, without a leading "_", without both marks, and without only the
// trailing "@". A node "_A@" thus answers to "_A@", "A@", "A" and "_A". Marks in the segment are
// not stripped, so "_A" does not match a node "A".
bool NameMatches(std::string_view nodeName, std::string_view segment) {
    if (nodeName == segment) return true;
    std::string_view n = nodeName;
    if (!n.empty() && n.front() == '_') n.remove_prefix(1);
    if (n == segment) return true;
    if (!n.empty() && n.back() == '@') n.remove_suffix(1);
    if (n == segment) return true;
    n = nodeName;
    if (!n.empty() && n.back() == '@') n.remove_suffix(1);
    return n == segment;
}

std::optional<Path> Path::Parse(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Path> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (text.empty()) return fail("empty path");
    Path p;
    p.text_ = std::string(text);
    size_t start = 0;
    while (true) {
        size_t end = text.find('/', start);
        std::string_view seg =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // A slash at the end leaves one more, empty segment to read, so "a/" fails just as "a//b"
        // does.
        if (seg.empty()) return fail("empty segment in path \"" + std::string(text) + "\"");
        PathSegment s;
        if (seg == "**") {
            s.kind = PathSegment::Kind::AnyDepth;
        } else if (seg.front() == '[') {
            int value = -1;
            auto [ptr, ec] = std::from_chars(seg.data() + 1, seg.data() + seg.size(), value);
            if (ec != std::errc{} || ptr != seg.data() + seg.size() - 1 || seg.back() != ']' || value < 0)
                return fail("bad index \"" + std::string(seg) + "\" in path \"" + std::string(text) + "\"");
            s.kind = PathSegment::Kind::Index;
            s.index = value;
        } else {
            s.name = std::string(seg);
        }
        p.segments_.push_back(std::move(s));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return p;
}

std::vector<Node> RootsInDrawingOrder() {
    std::vector<Node> out;
    World* w = World::Current();
    if (!w) return out;
    for (NodeData* d : w->SceneRoot().children)
        if (Live(d) && !d->isCanvas) out.push_back(w->Handle(d));
    for (NodeData* d : engine::CanvasRoots(*w))
        if (Live(d)) out.push_back(w->Handle(d));
    return out;
}

std::vector<Node> Path::Matches() const {
    std::vector<Node> out;
    World* w = World::Current();
    if (!w || segments_.empty()) return out;
    Matcher m(segments_, &w->SceneRoot());
    m.Visit(&w->SceneRoot(), 0);
    auto roots = RootsInDrawingOrder();
    std::vector<std::pair<std::vector<int>, const NodeData*>> keyed;
    for (const NodeData* d : m.Found()) keyed.emplace_back(DrawKey(d, roots, *w), d);
    // Keys compare number by number: {0, 1} comes before {0, 1, 0}, and that before {0, 2}.
    std::sort(keyed.begin(), keyed.end());
    for (auto& [key, d] : keyed) out.push_back(w->Handle(d));
    return out;
}

Node Path::Resolve() const {
    auto all = Matches();
    return all.empty() ? Node{} : all.back();
}

std::string Path::WhyNoMatch() const {
    World* w = World::Current();
    if (!w) return "no world";
    Matcher m(segments_, &w->SceneRoot());
    m.Visit(&w->SceneRoot(), 0);
    if (!m.Found().empty()) return {};
    // The deepest segment reached is the one that found nothing below it.
    size_t i = std::min(m.Deepest(), segments_.size() - 1);
    std::string before;
    for (size_t k = 0; k < i; ++k) {
        if (k) before += '/';
        const PathSegment& s = segments_[k];
        before += s.kind == PathSegment::Kind::AnyDepth ? "**"
                  : s.kind == PathSegment::Kind::Index  ? "[" + std::to_string(s.index) + "]"
                                                        : s.name;
    }
    std::string seg = segments_[i].kind == PathSegment::Kind::Index
                          ? "[" + std::to_string(segments_[i].index) + "]"
                      : segments_[i].kind == PathSegment::Kind::AnyDepth ? "**"
                                                                         : segments_[i].name;
    if (before.empty()) return "no active top-level node matches \"" + seg + "\"";
    return "no active node matches \"" + seg + "\" under \"" + before + "\"";
}

}  // namespace drive
