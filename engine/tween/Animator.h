#pragma once
// A node's own animation, as a template describes it: tracks that each move one property
// (x, y, scale, scale-x, scale-y, rotation, alpha) from one value to another over a time,
// after a delay, with an ease and a loop. Play starts every track from its first value;
// Stop kills them and puts the node back at the first values. With `autoplay` the
// animation plays whenever the node becomes active.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

class Animator : public Copyable<Animator> {
public:
    struct Track {
        std::string key;
        float from{0}, to{1}, time{1}, delay{0};
        Ease ease{Ease::Linear};
        int loops{1};
        LoopType loopType{LoopType::Restart};
    };
    std::vector<Track> tracks;
    bool autoplay{true};

    void Play();
    void Stop();
    bool Playing() const;
    std::unique_ptr<Component> Clone() const override;
    const char* TypeName() const override { return "Animator"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const Track& t, float v);
    std::vector<TweenPtr> running_;
};

}  // namespace engine
