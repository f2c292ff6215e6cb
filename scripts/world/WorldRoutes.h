#pragma once
// The fight page's set-up calls that the world scene and the arena start their fights through,
// filled by RegisterWorld. An empty route is logged and starts nothing, so the pages build and
// test without the fight page.

#include <functional>

#include "records/Forward.h"

namespace scripts {

struct WorldRoutes {
    // A monster or boss fight of the world map: the start reply, whether it is a boss, the element.
    std::function<void(const MsgWorldStartFight& result, bool boss, int targetId)> initWorldFight;
    // A fight against another player on the world map.
    std::function<void(const MsgWorldStartPVP& result, int targetId)> initWorldPVPFight;
    // An arena fight.
    std::function<void(const MsgStartPVPFight& result)> initPVP;

    static WorldRoutes& Get();
};

}  // namespace scripts
