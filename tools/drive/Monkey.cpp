// The monkey: seeded random play on whatever is on screen. Its choices come from the
// driver's seeded generator only, so a seed and a script give the same run every time.
// It never takes the quit road's last step (the quit question's OK): a run plays on to its end.
#include <SDL_keycode.h>

#include <boost/json/object.hpp>

#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "tools/drive/Driver.h"
#include "tools/drive/Inspect.h"

namespace drive {

using engine::Node;

namespace {
const char* const kPieces[] = {"a", "Z", "7", " ", "张", "三", "关", "羽", "名", "号", "!", "，"};
}  // namespace

std::uint64_t Driver::Next() {
    return rng_();
}

int Driver::Below(int n) {
    return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n));
}

Answer Driver::Monkey(long long count) {
    int taps = 0, drags = 0, inputs = 0;
    float H = static_cast<float>(engine::GetScreen().Pixels().y);
    glm::vec2 px = engine::GetScreen().Pixels();
    // A random point in the middle of a rectangle (y down), as input coordinates (y up).
    auto pointIn = [&](const ScreenRect& r) {
        float fx = 0.2f + 0.6f * static_cast<float>(Below(1000)) / 1000.f;
        float fy = 0.2f + 0.6f * static_cast<float>(Below(1000)) / 1000.f;
        return glm::vec2{r.x + r.w * fx, H - (r.y + r.h * fy)};
    };
    for (long long i = 0; i < count; ++i) {
        std::vector<std::pair<Node, ScreenRect>> buttons, lists, fields;
        for (Node n : NodesInDrawingOrder()) {
            if (Opacity(n) <= 0.001f) continue;
            auto part = VisiblePart(n);
            if (!part || part->w < 1 || part->h < 1) continue;
            if (auto* f = n.Get<engine::InputField>(); f && f->interactable) fields.emplace_back(n, *part);
            if (auto* s = n.Get<engine::ScrollView>(); s && s->IsActive()) lists.emplace_back(n, *part);
            if (Clickable(n) && !EndsTheGame(n)) buttons.emplace_back(n, *part);
        }
        int roll = Below(100);
        if (roll < 15 && !fields.empty()) {
            auto& [n, r] = fields[static_cast<size_t>(Below(static_cast<int>(fields.size())))];
            glm::vec2 at = pointIn(r);
            Press(at);
            Frame();
            Release(at);
            Frame();
            if (Below(3) == 0) PushKey(SDLK_a, KMOD_CTRL);
            if (Below(4) == 0) {
                PushKey(SDLK_BACKSPACE);
            } else {
                std::string s;
                for (int k = 0, len = 1 + Below(8); k < len; ++k) s += kPieces[Below(std::size(kPieces))];
                PushText(s);
            }
            RunFor(0.2);
            ++inputs;
        } else if (roll < 30 && !lists.empty()) {
            auto& [n, r] = lists[static_cast<size_t>(Below(static_cast<int>(lists.size())))];
            auto* sv = n.Get<engine::ScrollView>();
            glm::vec2 start = pointIn(r);
            float len = static_cast<float>(40 + Below(300)) * (Below(2) ? 1.f : -1.f);
            glm::vec2 dir =
                sv && sv->horizontal && !(sv->vertical && Below(2)) ? glm::vec2{1, 0} : glm::vec2{0, 1};
            glm::vec2 end = glm::clamp(start + dir * len, glm::vec2(0), px - 1.f);
            Press(start);
            Frame();
            for (int k = 1; k <= 10; ++k) {
                MoveTo(start + (end - start) * (static_cast<float>(k) / 10));
                Frame();
            }
            Release(end);
            RunFor(0.3);
            ++drags;
        } else if (roll >= 30 && roll < 33) {
            // The back key keeps its own small share: a screen without fields or lists would
            // otherwise hand it theirs, and the monkey would spend its time on the quit question.
            PushKey(SDLK_ESCAPE);
            RunFor(kAfterTap);
            ++inputs;
        } else {
            glm::vec2 at =
                buttons.empty()
                    ? pointIn({0, 0, px.x, px.y})
                    : pointIn(buttons[static_cast<size_t>(Below(static_cast<int>(buttons.size())))].second);
            // Any point could lie on the quit question's OK, not only that button's own.
            auto hits = engine_.Service<engine::EventSystem>().RaycastAll(at);
            bool quits = false;
            for (Node h = hits.empty() ? Node{} : hits.front().node; h && !quits; h = h.Parent())
                quits = EndsTheGame(h);
            if (quits) {
                RunFor(kAfterTap);
                continue;
            }
            Press(at);
            RunFor(kTapHold);
            Release(at);
            RunFor(kAfterTap);
            ++taps;
        }
    }
    return Answer::Value(boost::json::object{{"taps", taps}, {"drags", drags}, {"inputs", inputs}});
}

}  // namespace drive
