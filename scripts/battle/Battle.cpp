#include "battle/Battle.h"

#include "battle/FightRoutes.h"
#include "battle/PageRound.h"
#include "battle/PageTower.h"
#include "battle/PageTrial.h"
#include "framework/ui/UniPage.h"
#include "shell/GameUi.h"
#include "shell/Manager.h"

namespace scripts {

void RegisterBattle(GameUi& ui) {
    (void)ui;

    // The campaign, the tower and the trials.
    UniPage::Register<PageRound>();
    UniPage::Register<PageTower>();
    UniPage::Register<PageTrial>();
    Manager::GetHooks().roundSetHard = [](int hard) {
        if (PageRound* page = UniPage::GetPage<PageRound>().Get<PageRound>()) page->SetHard(hard);
    };
}

}  // namespace scripts
