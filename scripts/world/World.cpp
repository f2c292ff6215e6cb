#include "world/World.h"

#include "framework/assets/UniAsset.h"
#include "framework/ui/UniPage.h"
#include "shell/GameUi.h"
#include "world/MapWorld.h"
#include "world/PagePVP.h"
#include "world/PageTops.h"
#include "world/SceneWorld.h"
#include "world/WorldScene.h"

namespace scripts {

void RegisterWorld(GameUi& ui) {
    UniPage::Register<SceneWorld>();
    UniPage::Register<PagePVP>();
    UniPage::Register<PageTops>();
    UniAsset::RegisterScene("world", &BuildWorldScene);
    ui.initWorld = [](const MsgWorldUserEnter& reply) {
        if (SceneWorld::instance) SceneWorld::instance->Init(reply);
    };
}

}  // namespace scripts
