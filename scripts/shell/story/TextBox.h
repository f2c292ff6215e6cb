#pragma once
// Sizes a speech box to what it will say, before the typewriter starts, so that the box keeps its
// size while the text is typed into it. `label` is stretched across `box` with fixed insets; the
// box takes the width of the text's widest line and the height of its lines wrapped at that
// width, plus those insets, kept between `least` and `most`. A text too long for `most` wraps at
// the widest box and, past its height, is the label's to cut. With `balance` a text of several
// lines takes the narrowest box (down to `least`) that keeps it on as many lines, so that its last
// line is not left with a word or two. The label is left empty.

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Node.h"

namespace scripts {

glm::vec2 FitBoxToText(engine::Node box, engine::Node label, std::string_view text, glm::vec2 least,
                       glm::vec2 most, bool balance = false);

}  // namespace scripts
