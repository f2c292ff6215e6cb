#pragma once
// CityBuild: the press feedback of a town building. While the pointer is down on the node that
// carries it, `button` (the building's picture) grows to 1.1 of its size over 0.3 s; a release,
// or the pointer leaving the node, brings it back to 1 over 0.3 s. A press that turns into a drag
// of the town ends with a release, so the building never stays large.
//
// The city puts one on each of a building's two tap areas, the picture and its name plate, both
// scaling the picture; their own buttons then leave the scaling to it. Main thread only.

#include "engine/core/Component.h"
#include "framework/ui/UniTween.h"

namespace scripts {

class CityBuild : public engine::Copyable<CityBuild> {
public:
    CityBuild();
    CityBuild(const CityBuild& other) : engine::Copyable<CityBuild>(other), button(other.button) {}

    engine::Node button;

    void OnPointerDown(engine::PointerEvent& e) override;
    void OnPointerUp(engine::PointerEvent& e) override;
    void OnPointerExit(engine::PointerEvent& e) override;
    void Remap(const engine::NodeMap& map) override { button = map(button); }
    const char* TypeName() const override { return "CityBuild"; }

private:
    void ScaleTo(float scale);

    UniTweenPtr tween_;
};

}  // namespace scripts
