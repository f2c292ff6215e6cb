#pragma once
// UniSpriteMovie: plays named groups of pictures on its node's world sprite, for effects whose
// templates carry it. A single run ends by stopping: frame 0 shows again and the group is
// forgotten, so that playing it again starts it; with `playedFree` the node then fades for 0.3 s
// and goes.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphics.h"
#include "framework/ui/FrameMovie.h"

namespace scripts {

class UniSpriteMovie : public engine::Copyable<UniSpriteMovie, FrameMovie> {
public:
    // The current group, "" when none plays.
    std::string group;
    std::map<std::string, std::vector<engine::SpritePtr>, std::less<>> groups;

    // The node's sprite renderer, null when it has none.
    engine::SpriteRenderer* render() const { return GetNode().Get<engine::SpriteRenderer>(); }

    // Makes the group when missing and appends the pictures img + start ... img + (start + count
    // - 1); a picture that does not load is appended as none, which shows nothing.
    void AddGroup(std::string_view name, std::string_view img, int start, int count);
    // Plays the group from frame 0, unless it is the group playing now. A group never added
    // plays no frames.
    void Play(std::string_view name);
    // Shows frame 0, stops and forgets the group.
    void Stop();

    const char* TypeName() const override { return "UniSpriteMovie"; }

protected:
    void Show(int frame) override;
    void Finish() override;
};

}  // namespace scripts
