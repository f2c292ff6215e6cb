#include "battle/Battle.h"

#include "battle/FightRoutes.h"
#include "battle/PageFight.h"
#include "battle/PageTower.h"
#include "battle/PageTrial.h"
#include "framework/ui/UniPage.h"
#include "shell/GameUi.h"
#include "shell/Manager.h"

namespace scripts {

void RegisterBattle(GameUi& ui) {
    (void)ui;

    // The campaign, the tower and the trials.
    UniPage::Register<PageTower>();
    UniPage::Register<PageTrial>();
    UniPage::Register<PageFight>();

    // Every fight the mode pages start runs on a fight page opened hidden for it.
    FightRoutes& routes = FightRoutes::Get();
    routes.initRound = [](const MsgStartRoundFight& reply) {
        if (PageFight* page = UniPage::Show<PageFight>(true)) page->InitRound(reply);
    };
    routes.initTower = [](const MsgTowerStartFight& reply) {
        if (PageFight* page = UniPage::Show<PageFight>(true)) page->InitTower(reply);
    };
    routes.initTrialMoney = [](const MsgStartTrialMoney& reply) {
        if (PageFight* page = UniPage::Show<PageFight>(true)) page->InitTrialMoney(reply);
    };
    routes.initTrialExp = [](const MsgStartTrialExp& reply) {
        if (PageFight* page = UniPage::Show<PageFight>(true)) page->InitTrialExp(reply);
    };
    routes.initTrialBoss = [](const MsgStartTrialBoss& reply) {
        if (PageFight* page = UniPage::Show<PageFight>(true)) page->InitTrialBoss(reply);
    };
}

}  // namespace scripts
