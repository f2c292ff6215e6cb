#pragma once
// Ready-made widget trees, shared by templates and code. Each makes the named node as
// the last child of `parent` with its rectangle of `size` centred on the parent, and
// returns it; the caller places it.
//   Image   an Image (nine-sliced when the sprite has insets)
//   Text    a Label filling the node
//   Button  an Image with a Button and a child "txt" Label
//   Scroll  a ScrollView clipping a child "content" that a vertical (or horizontal)
//           layout stacks and that grows to fit
//   Input   an Image with an InputField, and children "text" and "placeholder"
//   Slider  a background Image with children "fill" and "handle"
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"

namespace engine::build {

Node Image(Node parent, std::string_view name, SpritePtr sprite, glm::vec2 size,
           glm::vec4 color = {1, 1, 1, 1});
Node Text(Node parent, std::string_view name, std::string_view text, int fontSize, glm::vec4 color,
          glm::vec2 size, Align align = Align::Center);
Node Button(Node parent, std::string_view name, SpritePtr sprite, std::string_view text, glm::vec2 size,
            int fontSize, glm::vec4 textColor);
Node Scroll(Node parent, std::string_view name, glm::vec2 size, bool vertical = true, float spacing = 0);
Node Input(Node parent, std::string_view name, SpritePtr sprite, glm::vec2 size, std::string_view placeholder,
           int fontSize, glm::vec4 textColor, glm::vec4 placeholderColor);
Node Slider(Node parent, std::string_view name, SpritePtr back, SpritePtr fill, SpritePtr handle,
            glm::vec2 size, glm::vec2 handleSize);
// Stretches a node over its parent with insets (left, right, top, bottom).
void Stretch(Node n, float left = 0, float right = 0, float top = 0, float bottom = 0);
// Puts a node's pivot on an anchor point of its parent ("top-left" ... "bottom-right",
// "center"), offset by `at`.
void Anchor(Node n, Align where, glm::vec2 at = {0, 0});

}  // namespace engine::build
