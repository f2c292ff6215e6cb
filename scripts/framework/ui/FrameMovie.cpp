/*
 * Reads a frame animation's template settings and turns passing time into frame steps. SetSetting
 * fills the fields that Update reads; Update decides when to step and which index comes next, and
 * leaves drawing and the end of a run to the derived class's Show and Finish.
 */
#include "framework/ui/FrameMovie.h"

#include <charconv>
#include <string>

#include "framework/assets/UniAsset.h"

namespace scripts {
namespace {

// The result tells whether the text could be read, not the value read; out is untouched when it
// could not.
bool ReadBool(std::string_view text, bool& out) {
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

bool FrameMovie::SetSetting(std::string_view key, std::string_view value) {
    if (key == "fps") {
        float v = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || end != value.data() + value.size()) return false;
        fps = v;
        return true;
    }
    if (key == "loop") return ReadBool(value, loop);
    if (key == "playedFree") return ReadBool(value, playedFree);
    if (key == "sprites") {
        sprites.clear();
        // Empty pieces are skipped, so "a, b," loads a and b.
        while (!value.empty()) {
            size_t comma = value.find(',');
            std::string_view path = Trim(value.substr(0, comma));
            if (!path.empty()) sprites.push_back(UniAsset::LoadRes<engine::SpriteFrame>(path));
            value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        }
        return true;
    }
    return false;
}

void FrameMovie::Update(float dt) {
    if (sprites.empty() || !playing) return;
    delta += dt;
    // At 8 fps the limit is 0.125 s: with a dt of 0.05 the third call gathers 0.15 and steps,
    // dropping 0.025.
    if (!(delta > 1 / fps)) return;
    ++index;
    delta = 0;
    if (index < static_cast<int>(sprites.size())) {
        Show(index);
    } else if (loop) {
        index = 0;
        Show(0);
    } else {
        // index now equals sprites.size() and playing is still set, so Finish has to clear playing
        // or it is called again after the next interval.
        Finish();
    }
}

}  // namespace scripts
