#include "heroes/Heroes.h"

#include "heroes/equip/EquipInfo.h"
#include "heroes/equip/PageEquip.h"
#include "shell/GameUi.h"
#include "shell/Manager.h"

namespace scripts {

void RegisterHeroes(GameUi& ui) {
    (void)ui;

    // Equipment: the page, and the tooltip's equipment box drawn as the equipment panel.
    UniPage::Register<PageEquip>();
    Manager::GetHooks().equipInfo = EquipInfo::FillHintBox;
}

}  // namespace scripts
