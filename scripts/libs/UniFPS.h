#pragma once
// The frame-rate read-out: a behaviour that counts the frames drawn and, every `updateInterval`
// seconds of the engine's clock (real time, not game time), measures the rate over that span.
// The read-out, Text() ("FPS:57.69"), is drawn over everything in red at size 30, at (10, 10)
// real pixels from the screen's top-left corner, by the engine's painter when there is one.

#include <string>

#include "engine/core/Component.h"

namespace scripts::libs {

class UniFPS : public engine::Copyable<UniFPS> {
public:
    UniFPS();

    float updateInterval = 0.5f;
    float lastInterval = 0;  // the engine's clock at the last measurement
    int frames = 0;          // frames counted since then
    float fps = 0;           // the last measured rate

    // "FPS:" and the rate with two decimals.
    std::string Text() const;

    const char* TypeName() const override { return "UniFPS"; }

protected:
    void Start() override;
    void Update(float dt) override;
};

}  // namespace scripts::libs
