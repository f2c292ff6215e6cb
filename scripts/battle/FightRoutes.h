#pragma once
// The way from the campaign, tower and trial pages into a fight: one call per fight kind, each
// opening the fight page hidden and setting it up with the whole start reply. RegisterBattle
// fills them; an empty one is logged as missing and opens nothing, so that the mode pages build
// and test on their own. Main thread only.

#include <functional>

#include "engine/core/Node.h"
#include "records/Forward.h"

namespace scripts {

struct FightRoutes {
    std::function<void(const MsgStartRoundFight& reply)> initRound;
    std::function<void(const MsgTowerStartFight& reply)> initTower;
    std::function<void(const MsgStartTrialMoney& reply)> initTrialMoney;
    std::function<void(const MsgStartTrialExp& reply)> initTrialExp;
    std::function<void(const MsgStartTrialBoss& reply)> initTrialBoss;

    // Runs on every drawn tower reply: plays the tower's guide the first time per player on this
    // device (the preference "towerGuidePlayed" + player id).
    std::function<void()> towerGuide;

    static FightRoutes& Get();
};

// Shows the cloud curtain and, once it is closed, runs `open` unless `page` has gone meanwhile;
// the mode page then hides itself. The curtain's callback belongs to no page, hence the check.
void EnterFight(engine::Node page, std::function<void()> open);

}  // namespace scripts
