#include "heroes/Heroes.h"

#include "framework/ui/UniPage.h"
#include "heroes/call/PageCall.h"
#include "heroes/equip/EquipInfo.h"
#include "heroes/equip/PageEquip.h"
#include "heroes/gethero/PageGetHero.h"
#include "heroes/hero/PageHero.h"
#include "heroes/list/ListHeros.h"
#include "heroes/team/PageTeam.h"
#include "shell/GameUi.h"
#include "shell/Manager.h"

namespace scripts {

void RegisterHeroes(GameUi& ui) {
    (void)ui;
    // The hero pages, the line-up, the hero-get pop-up and summoning.
    UniPage::Register<PageHero>();
    UniPage::Register<PageTeam>();
    UniPage::Register<PageGetHero>();
    UniPage::Register<PageCall>();
    RegisterBehaviourClass(&ListHeros::StaticClass);
    Manager::GetHooks().getHero = [](const Ref<DropItem>& drop) {
        if (!drop) return;
        if (PageGetHero* page = UniPage::Show<PageGetHero>(true)) page->Init(*drop);
    };

    // Equipment: the page, and the tooltip's equipment box drawn as the equipment panel.
    UniPage::Register<PageEquip>();
    Manager::GetHooks().equipInfo = EquipInfo::FillHintBox;
}

}  // namespace scripts
