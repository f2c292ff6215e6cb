/*
 * Connects the world pages to the shell and the fight page through stored callbacks, so that code
 * starting a fight needs no include of PageFight.
 */
#include "world/World.h"

#include "battle/PageFight.h"
#include "framework/assets/UniAsset.h"
#include "framework/ui/UniPage.h"
#include "shell/GameUi.h"
#include "world/MapWorld.h"
#include "world/PagePVP.h"
#include "world/PageTops.h"
#include "world/SceneWorld.h"
#include "world/WorldRoutes.h"
#include "world/WorldScene.h"

namespace scripts {

void RegisterWorld(GameUi& ui) {
    UniPage::Register<SceneWorld>();
    UniPage::Register<PagePVP>();
    UniPage::Register<PageTops>();
    // Only the builder's address is stored here; when run, it ends by showing SceneWorld, a page
    // registered above.
    UniAsset::RegisterScene("world", &BuildWorldScene);
    WorldRoutes& routes = WorldRoutes::Get();
    routes.initWorldFight = [](const MsgWorldStartFight& result, bool boss, int targetId) {
        // If no page comes back, the start reply is dropped.
        if (PageFight* fight = UniPage::Show<PageFight>(true)) fight->InitWorldFight(result, boss, targetId);
    };
    routes.initWorldPVPFight = [](const MsgWorldStartPVP& result, int targetId) {
        if (PageFight* fight = UniPage::Show<PageFight>(true)) fight->InitWorldPVPFight(result, targetId);
    };
    routes.initPVP = [](const MsgStartPVPFight& result) {
        if (PageFight* fight = UniPage::Show<PageFight>(true)) fight->InitPVP(result);
    };
    ui.initWorld = [](const MsgWorldUserEnter& reply) {
        // The instance is looked up per reply, so one arriving while no world page lives is
        // ignored.
        if (SceneWorld::instance) SceneWorld::instance->Init(reply);
    };
}

}  // namespace scripts
