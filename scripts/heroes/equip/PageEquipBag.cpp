// The bag of PageEquip: items and hero pieces, and using them.

#include <algorithm>

#include <fmt/format.h>

#include "framework/UniHelper.h"
#include "heroes/equip/EquipNodes.h"
#include "heroes/equip/PageEquip.h"
#include "records/Enums.h"
#include "records/UserMessages.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/popups/PageGetItems.h"

namespace scripts {

// The tray is cleared before the request goes out, so cells of the old list cannot be tapped while
// the reply is on its way. Also called after an item has been used, to fetch the new counts.
void PageEquip::GetItemsData() {
    UniTransform::ClearChildren(_listItems);
    Request(MsgGetBagProp{},
            [this](const MsgGetBagProp& reply) {
                // Stored before the redraw, because ShowProps reads the member and not the reply.
                props = reply.props;
                propsLoaded = true;
                // Right tab 2 lists the hero pieces (piece == 1); any other right tab lists the
                // ordinary items (piece == 0).
                ShowProps(rightTabIndex == 2 ? 1 : 0);
                ShowRightTabHint();
            },
            {.latest = true});
}

// Rebuilds the tray from props for one kind of entry, then settles which item the info panel
// shows. It asks the server for nothing, so props must already be filled.
void PageEquip::ShowProps(int showPiece) {
    UniTransform::ClearChildren(_listItems);
    const Ref<DBSetupHero>& setup = Config::Get().setupHero;
    const std::string counts = setup ? setup->heroPieceCounts.str() : "";
    bool first = true;
    for (const Ref<DBUserProp>& entry : props) {
        // Entries without a record or with the other piece value get no cell, and they do not use
        // up the "first" mark either.
        if (!entry || !entry->propData || entry->propData->piece != showPiece) continue;
        engine::Node cell = Manager::CreateUserProp(_listItems, entry);
        if (!cell) continue;
        At(cell, "hint").SetActive(PropHint(*entry, counts));
        // The handler holds its own entry and cell, so it does not depend on the position in
        // props. Wells share the same parent and have to be skipped when the marks are moved.
        UniTransform::AddClick(cell, [this, cell, entry](const TouchEvent&) {
            ShowItem(entry);
            for (engine::Node other : _listItems.Children())
                if (other.Name() != "well") At(other, "selected").SetActive(other == cell);
        });
        // With nothing selected, the first cell gets the mark and ShowItem below makes its entry
        // the selection; from the second cell on, the comparison is by id. With a selection
        // carried over, only the cell with the same id is marked.
        const bool mark = selectedItem ? selectedItem->id == entry->id : first;
        At(cell, "selected").SetActive(mark);
        if (!selectedItem && first) ShowItem(entry);
        first = false;
    }
    // Must follow the loop, since the number of wells depends on how many cells are already in the
    // list.
    FillTrayWells();
    At(_groupItems, "info").SetActive(!props.empty());
    Ref<DBUserProp> settled;
    // After a new reply selectedItem still points to a record of the old list, so it is looked up
    // again by id to pick up the new count. An item that is used up is not found: settled stays
    // null and ShowItem closes the info panel.
    if (selectedItem) {
        for (const auto& entry : props)
            if (entry && entry->id == selectedItem->id) settled = entry;
    } else if (!props.empty()) {
        settled = props[0];
    }
    ShowItem(settled);
}

void PageEquip::FillTrayWells() {
    // Whole rows, and at least the rows in view, so that the tray never ends in bare lacquer.
    constexpr int kColumns = 3, kRowsInView = 6;
    const engine::Node well = At(_groupItems, "well");
    if (!well) return;
    const int cells = _listItems.ChildCount();
    // Rounds the cell count up to whole rows of three, with 18 as the least. For example, 7 cells
    // give 18 and so 11 wells, while 19 cells give (19 + 2) / 3 * 3 = 21 and so 2 wells.
    const int wanted = std::max(kColumns * kRowsInView, (cells + kColumns - 1) / kColumns * kColumns);
    for (int i = cells; i < wanted; ++i) {
        engine::Node copy = UniTransform::Instantiate(well);
        UniTransform::AddChild(_listItems, copy);
        copy.SetActive(true);
    }
}

// Makes the item the selection and fills the info panel from it. Null is a valid argument: it
// clears the selection and hides the panel.
void PageEquip::ShowItem(const Ref<DBUserProp>& item) {
    selectedItem = item;
    engine::Node info = At(_groupItems, "info");
    info.SetActive(item != nullptr);
    if (!item || !item->propData) return;
    Item::Of(At(info, "item"))->Show(item);
    UniTransform::SetText(At(info, "txtName"), item->propData->name.str());
    UniTransform::SetText(At(info, "txtCount"), fmt::format("拥有数量:{}", item->count));
    engine::Node tray = At(info, "descTray");
    UniTransform::SetText(At(tray, "txtDesc"), item->propData->des.str());
    // A quality outside the table takes the word at the nearer end, so the lookup below stays
    // within the array.
    const int quality =
        std::clamp(item->propData->quality, 0, static_cast<int>(Config::itemQualitys.size()) - 1);
    UniTransform::SetText(At(tray, "facts/quality/value"), std::string(Config::itemQualitys[quality]));
    const std::string_view kind = EnumName(static_cast<ItemKind>(item->propData->kind));
    // A kind without a name in the enum gives an empty string; its row is then hidden, not shown
    // blank.
    At(tray, "facts/kind").SetActive(!kind.empty());
    UniTransform::SetText(At(tray, "facts/kind/value"), std::string(kind));
    // Has to come before the height is worked out below, which reads this button's active state.
    _btnUse0.SetActive(item->propData->canUse == 1);
    // The tray ends a little above the topmost button, so no bare parchment is left between them;
    // the ink vignette at its foot shows only when the taller tray leaves it room under the text.
    const bool bothButtons = _btnUse0.ActiveSelf();
    // As an example, an info panel 700 high gives a tray of 700 - 206 - 176 - 16 = 302 with both
    // buttons and 700 - 206 - 96 - 16 = 382 with one.
    UniTransform::SetUIHeight(
        tray, UniTransform::GetUIHeight(info) - 206.0f - (bothButtons ? 176.0f : 96.0f) - 16.0f);
    At(tray, "art").SetActive(!bothButtons);
}

void PageEquip::ClickBtnUse(const TouchEvent& e) {
    Ref<DBUserProp> entry = selectedItem;
    if (!entry) return;
    // Items of these kinds are not used up here: the tap leads to the page or tab where they are
    // spent, and returns before a request is made.
    switch (static_cast<ItemKind>(entry->kind)) {
        case ItemKind::银币:
        case ItemKind::元宝:
            OpenShop(0);
            return;
        case ItemKind::荣誉:
            OpenShop(1);
            return;
        case ItemKind::功勋:
            OpenShop(2);
            return;
        case ItemKind::将魂:
            OpenShop(4);
            return;
        case ItemKind::技能石:
            OpenOther("PageHero");
            return;
        case ItemKind::扫荡券:
            OpenOther("PageRound");
            return;
        case ItemKind::挑战令:
            OpenOther("PagePVP");
            return;
        case ItemKind::强化石:
            SelectRightTab(0);
            // Tab 1 is the strengthen panel, the same one that EventStrongEquip opens.
            SelectTab(1);
            return;
        case ItemKind::普通召唤券:
        case ItemKind::至尊召唤券:
            OpenOther("PageCall");
            return;
        default:
            break;
    }
    MsgUseProp message;
    message.propId = entry->propId;
    // Which button was tapped decides the amount: index 0 uses the whole stack.
    message.useAll = e.Index() == 0;
    // The entry is captured because the selection may have moved to another item by the time the
    // reply arrives.
    Request(message, [this, entry](const MsgUseProp& reply) {
        if (!reply.items.empty()) {
            if (PageGetItems* page = PageGetItems::Open()) page->Init(reply.items);
            Manager::UpdateMyInfo(reply.user);
            UpdateInfo();
        }
        UniHelper::log("使用成功");
        if (entry->propData && entry->propData->kind == static_cast<int>(ItemKind::食物))
            Manager::Toast(entry->propData->name.str() + "使用成功。");
        GetItemsData();
    });
}

}  // namespace scripts
