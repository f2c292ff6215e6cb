#pragma once
// Paths that name nodes in a driver script. A path is node names joined by "/", starting at the
// top-level nodes of the scene:
//   NAME   an active child of that name; a name also matches a node named "_NAME", "NAME@" or
//          "_NAME@", so the marks that templates put on bound members may be left out;
//   **     any number of levels, none included;
//   [N]    the child at index N among the active children (0 is the first).
// Only active nodes match. When several nodes match, the one drawn last, which is the one on
// top, wins: canvases in their sorting order and within one canvas children after their parent
// and later siblings after earlier ones, everything in the world behind every canvas.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace drive {

struct PathSegment {
    enum class Kind { Name, AnyDepth, Index };
    Kind kind{Kind::Name};
    std::string name;  // Name
    int index{};       // Index
};

// Whether a node's name answers to one name segment.
bool NameMatches(std::string_view nodeName, std::string_view segment);

class Path {
public:
    Path() = default;
    // Reads a path; null with the reason in `error` when it is malformed (empty, an empty
    // segment, a bad index).
    static std::optional<Path> Parse(std::string_view text, std::string* error = nullptr);

    const std::string& Text() const { return text_; }
    const std::vector<PathSegment>& Segments() const { return segments_; }

    // Every node of the current world that the path matches, bottom first (the last is on top).
    std::vector<engine::Node> Matches() const;
    // The topmost match, or an empty handle.
    engine::Node Resolve() const;
    // Why nothing matches, naming the first segment that found nothing.
    std::string WhyNoMatch() const;

private:
    std::string text_;
    std::vector<PathSegment> segments_;
};

// The active top-level nodes in drawing order: the world's first in sibling order, then the
// canvases in their sorting order.
std::vector<engine::Node> RootsInDrawingOrder();

}  // namespace drive
