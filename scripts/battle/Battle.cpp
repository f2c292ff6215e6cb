#include "battle/Battle.h"

#include "battle/FightRoutes.h"
#include "battle/PageFight.h"
#include "battle/PageRound.h"
#include "battle/PageTower.h"
#include "battle/PageTrial.h"
#include "framework/ui/UniPage.h"
#include "shell/GameUi.h"
#include "shell/Manager.h"

namespace scripts {
namespace {

// Opens the fight page hidden and sets it up with a start reply.
template <class Msg, void (PageFight::*Init)(const Msg&)>
void Fight(const Msg& reply) {
    if (PageFight* page = UniPage::Show<PageFight>(true)) (page->*Init)(reply);
}

}  // namespace

void RegisterBattle(GameUi& ui) {
    (void)ui;

    // The campaign, the tower and the trials, and their way into the fight page.
    UniPage::Register<PageRound>();
    UniPage::Register<PageTower>();
    UniPage::Register<PageTrial>();
    FightRoutes& routes = FightRoutes::Get();
    routes.initRound = Fight<MsgStartRoundFight, &PageFight::InitRound>;
    routes.initTower = Fight<MsgTowerStartFight, &PageFight::InitTower>;
    routes.initTrialMoney = Fight<MsgStartTrialMoney, &PageFight::InitTrialMoney>;
    routes.initTrialExp = Fight<MsgStartTrialExp, &PageFight::InitTrialExp>;
    routes.initTrialBoss = Fight<MsgStartTrialBoss, &PageFight::InitTrialBoss>;
    Manager::GetHooks().roundSetHard = [](int hard) {
        if (PageRound* page = UniPage::GetPage<PageRound>().Get<PageRound>()) page->SetHard(hard);
    };

    UniPage::Register<PageFight>();
}

}  // namespace scripts
