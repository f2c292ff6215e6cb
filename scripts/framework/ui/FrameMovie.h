#pragma once
// The frame advance shared by UniImageMovie and UniSpriteMovie. While it plays, a movie gathers
// the frame's scaled time and steps one frame once more than 1 / fps seconds have gathered; the
// time beyond that is dropped, so a movie never steps more than one frame per displayed frame and
// runs a little slower than `fps`. After the last frame a looping movie starts again at frame 0;
// what a single run does at its end is the movie's own.
//
// A template sets `fps`, `loop`, `playedFree` and `sprites` (picture paths, separated by commas).
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace scripts {

class FrameMovie : public engine::Component {
public:
    float fps = 8;
    bool loop = false;
    std::vector<engine::SpritePtr> sprites;
    int index = 0;
    float delta = 0;
    bool playing = false;
    // Frees the node with a 0.3 s fade when a single run ends.
    bool playedFree = false;

    // One template setting; false for an unknown key or a value that does not read.
    bool SetSetting(std::string_view key, std::string_view value) override;

protected:
    FrameMovie() { Want(engine::hook::Update); }
    FrameMovie(const FrameMovie&) = default;

    void Update(float dt) override;
    virtual void Show(int frame) = 0;
    // A single run has passed its last frame.
    virtual void Finish() = 0;
};

}  // namespace scripts
