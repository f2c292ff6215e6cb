#include "battle/Battle.h"

#include "battle/PageFight.h"
#include "framework/ui/UniPage.h"
#include "shell/GameUi.h"

namespace scripts {

void RegisterBattle(GameUi& ui) {
    (void)ui;
    UniPage::Register<PageFight>();
}

}  // namespace scripts
