#pragma once
// WorldPlayer: one player's figure on the world map. A node named "player" under the map's object
// layer holds a skeleton on its child "role" ("roles/worldPlayer1", playing "idle" or "run" plus
// the compass sector it faces, 2 = south at first), a world label "name" ("LV." + level + " " +
// nickname), a fighting marker "fighting" and a collider for taps; its data slot holds its
// DBUserWorld.
//
// A walk follows the path finder one straight tween per cell at 3 world units a second. Every
// MoveTo first stops the step in progress, so an abandoned walk never reports arrival; the
// callback of a walk runs with false before each step and once with true when the walk is over,
// also at once when there is nothing to walk. Main thread only.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "framework/ui/UniTween.h"
#include "records/Records.h"
#include "world/grid/UniAStar.h"

namespace scripts {

class UniSpine;

class WorldPlayer : public engine::Component {
public:
    using WalkDone = std::function<void(bool over)>;

    // Makes a figure under `parent` and places it for `user`.
    static WorldPlayer* Create(engine::Node parent, const Ref<DBUserWorld>& user);

    void Init(const Ref<DBUserWorld>& user);
    void MoveTo(Cell end_pos, WalkDone cb);
    void ChangePower(int power);
    bool fighting() const;
    void SetFighting(bool value);
    // The cell the figure stands in (or passes through).
    Cell CurrentCell() const;
    bool Walking() const { return tween != nullptr; }
    // Where the walk in progress ends, or the figure's cell when it stands.
    Cell Destination() const { return Walking() ? walkEnd : CurrentCell(); }
    // Hides the figure's name while any part of it would lie over one of `covered` (canvas
    // rectangles) or beyond the canvas's edge, and shows it again once it is clear. With `taken`, the canvas
    // rectangles of the names already placed this frame, the name first rises a line at a time (three at
    // most) until it lies clear of them, and a shown name adds its own.
    void KeepNameClear(const std::vector<engine::Rect>& covered, std::vector<engine::Rect>* taken = nullptr);

    Ref<DBUserWorld> data;
    engine::Node role;
    float moveSpeed = 0.05f;
    UniSpine* spine = nullptr;
    UniTweenPtr tween;
    int direction = 2;
    std::vector<Cell> pathes;
    Cell walkEnd{};

    const char* TypeName() const override { return "WorldPlayer"; }

private:
    void Move(WalkDone cb);
    void PlayIdle();
    void KeepDrawOrder();
    void StopStep();
};

}  // namespace scripts
