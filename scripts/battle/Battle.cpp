#include "battle/Battle.h"

#include "battle/FightRoutes.h"
#include "battle/PageTower.h"
#include "battle/PageTrial.h"
#include "battle/PageFight.h"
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
}

}  // namespace scripts
