/*
 * Connects the battle pages to the code that opens them, through tables of callbacks.
 * RegisterBattle registers the pages and fills FightRoutes, one Manager hook and FightResultCalls.
 * When a caller later invokes a page's entry, it shows or looks up that page and passes the data
 * on, doing nothing when there is no page.
 */
#include "battle/Battle.h"

#include <string>

#include "battle/FightRoutes.h"
#include "battle/PageFight.h"
#include "battle/PageFightAuto.h"
#include "battle/PageFightResult.h"
#include "battle/PageRound.h"
#include "battle/PageTower.h"
#include "battle/PageTrial.h"
#include "framework/ui/UniPage.h"
#include "shell/Config.h"
#include "shell/GameUi.h"
#include "shell/Manager.h"
#include "shell/guide/PageGuide.h"
#include "shell/login/LoginServices.h"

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
    UniPage::Register<PageFightAuto>();
    FightRoutes& routes = FightRoutes::Get();
    // With the message type and the setup method as template arguments, each Fight is a plain
    // function that captures nothing.
    routes.initRound = Fight<MsgStartRoundFight, &PageFight::InitRound>;
    routes.initTower = Fight<MsgTowerStartFight, &PageFight::InitTower>;
    routes.initTrialMoney = Fight<MsgStartTrialMoney, &PageFight::InitTrialMoney>;
    routes.initTrialExp = Fight<MsgStartTrialExp, &PageFight::InitTrialExp>;
    routes.initTrialBoss = Fight<MsgStartTrialBoss, &PageFight::InitTrialBoss>;
    // The tower's guide plays once per player on this device.
    routes.towerGuide = [] {
        // Player 42 gets "towerGuidePlayed42"; with no player loaded the id counts as 0.
        const std::string key =
            "towerGuidePlayed" + std::to_string(Config::Get().me ? Config::Get().me->id : 0);
        // A missing value and "0" both mean not yet played.
        if (!LoginServices::GetString(key).empty() && LoginServices::GetString(key) != "0") return;
        PageGuide::Show(GuideKind::镇龙塔引导);
        LoginServices::SetString(key, "1");
    };
    Manager::GetHooks().roundSetHard = [](int hard) {
        // Looked up, not shown: the setting reaches a page that already exists and opens none.
        if (PageRound* page = UniPage::GetPage<PageRound>().Get<PageRound>()) page->SetHard(hard);
    };

    UniPage::Register<PageFight>();

    // The result page, as the fight page reaches it.
    UniPage::Register<PageFightResult>();
    FightResultCalls& result = FightResultCalls::Get();
    result.showWin = [](const Refs<DropItem>& items, const DamageReport& report, int star,
                        const Ref<DBUser>& old) {
        if (PageFightResult* page = UniPage::Show<PageFightResult>(true))
            page->ShowWin(items, report, star, old);
    };
    result.showRank = [](int rank, int changedValue) {
        // Unlike win and lose, this adds to a result page that is already there, so it has no
        // effect before one of them has shown it.
        if (PageFightResult* page = UniPage::GetPage<PageFightResult>().Get<PageFightResult>())
            page->ShowRank(rank, changedValue);
    };
    result.showLose = [](const DamageReport& report) {
        if (PageFightResult* page = UniPage::Show<PageFightResult>(true)) page->ShowLose(report);
    };
}

}  // namespace scripts
