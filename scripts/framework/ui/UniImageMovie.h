#pragma once
// UniImageMovie: plays a list of pictures on its node's UI image (the give-back, strengthen and
// split effects, the wave banner). Its frames, rate, loop and free-at-end come from the effect's
// template. A single run ends on its last frame, which stays shown; with `playedFree` the node
// then fades for 0.3 s and goes.
#include <string_view>

#include "engine/ui/Graphics.h"
#include "framework/ui/FrameMovie.h"

namespace scripts {

class UniImageMovie : public engine::Copyable<UniImageMovie, FrameMovie> {
public:
    // The node's image, null when it has none.
    engine::Image* image() const { return GetNode().Get<engine::Image>(); }

    // Appends the pictures name + 1 ... name + count; a picture that does not load is logged
    // and skipped.
    void AddImage(std::string_view name, int count);
    // Plays from frame 0; the picture shown changes at the first step.
    void Play();
    // Shows frame 0 and stops.
    void Stop();

    const char* TypeName() const override { return "UniImageMovie"; }

protected:
    void Show(int frame) override;
    void Finish() override;
};

}  // namespace scripts
