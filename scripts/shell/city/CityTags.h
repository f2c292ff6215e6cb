#pragma once
// CityTags: keeps the town's name plates readable while the street scrolls. A plate whose
// building stands at the screen's edge, or runs under the side buttons, slides along its
// building until it lies whole in the free room of the screen; its middle never leaves its
// building, so a building that is nearly out of sight takes its plate with it, and a plate out
// of sight comes in only once it can come in whole. The plates come back to their
// places as the street scrolls on. It acts only in a frame where the street has moved, after
// the tweens, so the guide's glides are followed too. Main thread only.

#include <vector>

#include "engine/core/ComponentBase.h"

namespace scripts {

// One span along x, in any one space.
struct TagSpan {
    float left{}, right{};
};

// How far a plate spanning `tag` moves along x so that it lies inside `room`, no further than
// keeps its middle over `building`. 0 when it already fits, when the room is narrower than the
// plate, and when the plate lies outside `screen` and could not come in whole.
float TagSlide(TagSpan tag, TagSpan building, TagSpan room, TagSpan screen);

class CityTags : public engine::Copyable<CityTags> {
public:
    struct Plate {
        engine::Node tag, building;
        float restX{};
    };

    CityTags();

    // The street's scrolled content, the view it scrolls in and the side buttons the plates keep
    // clear of (those may be empty).
    engine::Node content, view, side;
    std::vector<Plate> plates;
    // Room kept free at the edges and before the side buttons; a plate's red dot stands 6 px out.
    float margin{16};

    // Puts every plate where it belongs for the street's present position.
    void Place();

    void LateUpdate(float dt) override;
    void Remap(const engine::NodeMap& map) override;
    const char* TypeName() const override { return "CityTags"; }

private:
    float lastX_{0};
    bool placed_{false};
};

}  // namespace scripts
