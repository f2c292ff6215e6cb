#pragma once
// What the driver reads off nodes: where they are on the screen, what they say and show,
// whether they take taps, and the nested dump that `tree` gives.
#include <optional>
#include <string>
#include <vector>

#include <boost/json/object.hpp>

#include "engine/core/Node.h"

namespace drive {

// A rectangle on the screen in real pixels, from its top-left corner, y pointing down.
struct ScreenRect {
    float x{}, y{}, w{}, h{};
    float CentreX() const { return x + w / 2; }
    float CentreY() const { return y + h / 2; }
};

// The bounding box of the node's rectangle on the screen. A world node gives its sprite's box,
// else its collider's, else an empty box at its position.
ScreenRect RectOnScreen(engine::Node n);
// The text a label shows (without its tags) or a text field holds; null when the node has neither.
std::optional<std::string> TextOf(engine::Node n);
// The name of the picture an image or sprite on the node shows; "" without one.
std::string ImageOf(engine::Node n);
// Whether a tap on the node does something: it has an active component that takes presses,
// clicks or selection.
bool Clickable(engine::Node n);
// The product of the group opacities from the node up to its root; 0 for an inactive node.
float Opacity(engine::Node n);
// The part of the node's rectangle inside the screen and every clipping ancestor; null when
// nothing is left.
std::optional<ScreenRect> VisiblePart(engine::Node n);
// Active, not transparent, and not wholly outside the screen or a clipping ancestor.
bool Visible(engine::Node n);

// Whether the node is the OK of the quit question, which ends the program. The back key and the
// window's close button both ask that question first, so this one button is the only road out.
bool EndsTheGame(engine::Node n);

// {name, rect: [x, y, w, h], text, image, clickable, children} for the node and its active
// descendants; text is null for a node without text.
boost::json::object TreeOf(engine::Node n);
// The whole scene: {name: scene name, rect: the screen, ..., children: the top-level nodes}.
boost::json::object SceneTree();

// Every active node in drawing order, bottom first.
std::vector<engine::Node> NodesInDrawingOrder();

}  // namespace drive
