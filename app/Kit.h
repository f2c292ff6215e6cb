#pragma once
// Plain pictures drawn in code for the development scene, until the visual kit arrives
// from the asset build: rounded panels and buttons (nine-sliced), bars, a knob and a
// digit sheet rendered from the font.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace velkor::kit {

struct PanelLook {
    glm::vec4 top, bottom;  // fill gradient
    glm::vec4 border;
    float borderWidth{2};
    float radius{12};
    glm::vec4 inner{0, 0, 0, 0};  // a thin inner line, transparent for none
};

engine::SpritePtr Panel(const PanelLook& look, int size = 64);
engine::SpritePtr Circle(glm::vec4 fill, glm::vec4 border, int size);
// Pictures of the digits 0 to 9 and the colon (index 10), in one sheet.
std::vector<engine::SpritePtr> Digits(glm::vec4 color, int px);
// A soft vertical gradient, for backgrounds.
engine::SpritePtr Gradient(glm::vec4 top, glm::vec4 bottom, int w, int h);

}  // namespace velkor::kit
