/*
 * Fills an equipment panel from one record and wires its two buttons. Show works on any node with
 * the expected child names, while FillHintBox first rebuilds a tooltip box from the equipment
 * template and then hands it to Show. The buttons change nothing themselves: they post an event
 * with the record and then close the panel's parent, so the panel must sit directly under the node
 * that is to go.
 */
#include "heroes/equip/EquipInfo.h"
#include "heroes/equip/EquipNodes.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniTransform.h"
#include "heroes/equip/EquipRules.h"
#include "shell/Config.h"
#include "shell/cells/Cells.h"
#include "shell/popups/PageHint.h"

namespace scripts {

void EquipInfo::Show(engine::Node panel, const Ref<DBUserEquip>& data, bool show_button,
                     const Refs<DBUserEquip>& bodyEquips) {
    panel.SetActive(data != nullptr);
    if (!data) return;
    const DBEquip* equip = data->equipData.get();
    ItemEquip::Of(At(panel, "info/item"))->Show(data);
    UniTransform::SetText(At(panel, "info/txt_name"), equip ? equip->name.str() : "");
    // The table's slot wins; the record's own is used only when its table entry is missing. A slot
    // outside 0 to 5 gives an empty text instead of reading past the names.
    const int pos = equip ? equip->pos : data->pos;
    UniTransform::SetText(At(panel, "info/txt_pos"),
                          pos >= 0 && pos < 6 ? std::string(Config::equips_pos[pos]) : std::string());
    UniTransform::SetText(At(panel, "info/txt_power"), fmt::format("战力:{}", data->fightPower));
    UniTransform::SetText(At(panel, "info/txt_level"), fmt::format("等级:{}", equip ? equip->level : 0));
    UniTransform::SetText(At(panel, "txt_attribute"), AttributeText(*data));

    const bool suit = equip && equip->suitId > 0;
    for (const char* name : {"line2", "txt_suit", "txt2"}) At(panel, name).SetActive(suit);
    if (suit) UniTransform::SetText(At(panel, "txt_suit"), GetSuitInfo(*data, bodyEquips));

    engine::Node buttons = At(panel, "buttons");
    engine::Node btn1 = At(buttons, "btn1");
    engine::Node btn2 = At(buttons, "btn2");
    for (engine::Node n : {buttons, btn1, btn2}) n.SetActive(show_button);
    UniTransform::SetText(At(btn1, "txt"), data->heroId != 0 ? "卸下" : "装备");
    UniTransform::SetText(At(btn2, "txt"), data->heroId > 0 ? "强化" : "熔炼");

    // Laid out at once, because the texts and hidden suit lines above may have changed the panel's
    // height.
    if (engine::World* world = engine::World::Current()) world->RunLayout();
    panel.MarkChanged();

    // The holder goes after the event, which reaches the equipment page at once.
    auto closeHolder = [panel] {
        engine::Node holder = panel.Parent();
        if (auto* hint = holder.Get<PageHint>()) {
            hint->Close();
        } else {
            UniTransform::Free(holder, 0.3f);
        }
    };
    UniTransform::AddClick(btn1, [data, closeHolder](const TouchEvent&) {
        UniBus::Post<BusEventType::EventSetHeroEquip>(data);
        closeHolder();
    });
    UniTransform::AddClick(btn2, [data, closeHolder](const TouchEvent&) {
        // The same test as for the button's label; change both together, or the button will do
        // something other than it says.
        if (data->heroId > 0) {
            UniBus::Post<BusEventType::EventStrongEquip>(data);
        } else {
            UniBus::Post<BusEventType::EventSplitEquip>(data);
        }
        closeHolder();
    });
}

void EquipInfo::FillHintBox(engine::Node group, const Ref<DBUserEquip>& data, bool show_button,
                            const Refs<DBUserEquip>& bodyEquips) {
    // The attribute text exists only after the rebuild, so a box filled before is reused.
    if (!group.FindChild("txt_attribute")) {
        // The box's own nodes go first, as the template may bring the same names and lookups go by
        // name.
        for (const char* own : {"info", "txt_desc"})
            if (engine::Node old = group.FindChild(own)) old.Destroy();
        engine::Node made = PageServices::LoadTemplate(kTemplate, group);
        for (engine::Node child : made.Children()) {
            // The template's backdrop isn't moved over and goes with the emptied root below.
            if (child.Name() == "back") continue;
            child.SetParent(group);
        }
        made.Destroy();
        At(group, "info/txt_curr").SetActive(false);
    }
    Show(group, data, show_button, bodyEquips);
}

}  // namespace scripts
