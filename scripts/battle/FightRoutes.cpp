/*
 * Holds the one shared route table and delays a fight's opening until the cloud curtain's callback
 * runs.
 */
#include "battle/FightRoutes.h"

#include <utility>

#include "shell/popups/Cloud.h"

namespace scripts {

FightRoutes& FightRoutes::Get() {
    static FightRoutes routes;
    return routes;
}

void EnterFight(engine::Node page, std::function<void()> open) {
    Cloud::Show([page, open = std::move(open)] {
        if (page) open();
    });
}

}  // namespace scripts
