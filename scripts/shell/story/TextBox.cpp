#include "shell/story/TextBox.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Label.h"

namespace scripts {

glm::vec2 FitBoxToText(engine::Node box, engine::Node label, std::string_view text, glm::vec2 least,
                       glm::vec2 most, bool balance) {
    auto* words = label.Get<engine::Label>();
    if (!box || !words) return box.Size();
    const glm::vec2 insets = box.RectSize() - label.RectSize();
    words->SetText(text);
    // The widest line decides the width; the lines wrapped at that width, the height.
    const float wide = words->PreferredSize().x + insets.x;
    float width = std::clamp(std::ceil(wide) + 2.f, least.x, most.x);
    box.SetSize({width, box.Size().y});
    if (balance) {
        // The narrowest width that wraps onto no more lines: found by halving, as wrapping only
        // ever adds lines as the box narrows.
        const float lines = words->PreferredSize().y;
        float lo = least.x, hi = width;
        while (hi - lo > 2) {
            const float mid = (lo + hi) / 2;
            box.SetSize({mid, box.Size().y});
            (words->PreferredSize().y <= lines + 0.5f ? hi : lo) = mid;
        }
        width = std::ceil(hi);
        box.SetSize({width, box.Size().y});
    }
    const float tall = words->PreferredSize().y + insets.y;
    const float height = std::clamp(std::ceil(tall) + 2.f, least.y, most.y);
    box.SetSize({width, height});
    words->SetText("");
    return {width, height};
}

}  // namespace scripts
