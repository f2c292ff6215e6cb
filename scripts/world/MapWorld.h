#pragma once
// MapWorld: the visible world map. It puts the world server's elements (monsters, bosses, event
// rewards) and the figures of the players present onto the scene's object layer, keeps their
// cells blocked or free in the walkability table, turns taps into walks and into the dialog
// requests of the scene page, walks other players' figures as the server reports their moves,
// and keeps the camera on the own figure.
//
// Element nodes are named by kind ("reward", "monster"; a 玩家 element blocks its cell and shows
// nothing) and carry their Element in the data slot; figures are "player" nodes with their
// DBUserWorld. A freed monster or boss stays tappable for 2 s while its cell is already free. An
// enter push for a player already present replaces that figure. An element's `fileName` that
// would leave its folder counts as a missing picture or rig. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Node.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/UniBehaviour.h"
#include "records/Records.h"
#include "world/grid/UniAStar.h"

namespace scripts {

class WorldPlayer;

class MapWorld final : public UniBehaviour {
public:
    MapWorld();

    // Builds the map from an entry reply: elements and figures replace whatever was there.
    void Enter(const MsgWorldUserEnter& result);
    engine::Node CreateElement(const Ref<Element>& el);
    // Walks the own figure to the free cell next to `target`, then runs `cb`. With no free cell
    // around the target the figure stays and `cb` runs at once.
    void MoveToTargetAround(engine::Node target, std::function<void()> cb);
    void ShowClickPointer(Cell pos);
    // Handles a tap at a world point, as a tap on the screen does.
    void TapWorld(glm::vec2 world);

    // Whether a file name stays inside its folder: letters, digits, '_' and '-' only.
    static bool SafeName(std::string_view name);

    std::vector<engine::Node> elementNodes;
    std::vector<WorldPlayer*> players;
    WorldPlayer* me = nullptr;
    engine::Node map;
    engine::Node objLayer;
    std::int64_t lastClickTime = -1000000;

    void OnElementCreate(const MsgWorldElementCreate& msg);
    void OnElementFree(const MsgWorldElementFree& msg);
    void OnUserEnter(const MsgWorldUserEnter& msg);
    void OnUserQuit(const MsgWorldUserQuit& msg);
    void OnUserMove(const MsgWorldUserMove& msg);
    void OnUserFightState(const MsgWorldUserFightState& msg);

    WorldPlayer* FindPlayer(int id) const;

protected:
    void Update(float dt) override;
    void Destroyed() override;

private:
    WorldPlayer* AddPlayer(const Ref<DBUserWorld>& user);
    void RemovePlayer(WorldPlayer* player);
    void CheckClick(glm::vec2 screen);

    VELKOR_BEHAVIOUR(MapWorld, OnElementCreate, OnElementFree, OnUserEnter, OnUserQuit, OnUserMove,
                     OnUserFightState);
};

}  // namespace scripts
