#pragma once
// EquipInfo: the equipment panel, which shows one owned piece: its cell, name, slot, power and
// level, the attributes it grants, its suit bonuses with the reached ones plain and the others
// grey, and optionally two buttons. The buttons only post: the first EventSetHeroEquip (wear a
// free piece, take off a worn one), the second EventStrongEquip for a worn piece or
// EventSplitEquip for a free one; then the panel's parent fades out and is destroyed (in the
// tooltip page, the tooltip itself).
//
// The panel is the template "pages/PageEquip/equipInfo": the equipment page includes it, and the
// tooltip page's equipment box is turned into one the first time it is filled (FillHintBox). The
// "worn" mark (info/txt_curr) is hidden when a panel is made and never touched by Show, so that
// the tooltip's comparison copy keeps the mark the tooltip gives it. The panel keeps no state:
// each Show overwrites every text and both taps. Main thread only.

#include <string>

#include "engine/core/Node.h"
#include "records/Records.h"

namespace scripts {

class EquipInfo {
public:
    static constexpr std::string_view kTemplate = "pages/PageEquip/equipInfo";

    // Draws `data` on `panel`; the panel is active exactly when there is a piece. `bodyEquips`
    // are the pieces worn by the hero whose suit count is shown (may be empty).
    static void Show(engine::Node panel, const Ref<DBUserEquip>& data, bool show_button,
                     const Refs<DBUserEquip>& bodyEquips);
    // The hook of the tooltip page: gives its equipment box the panel's nodes when it lacks them
    // (in place of its own "info" and "txt_desc"), then Show.
    static void FillHintBox(engine::Node group, const Ref<DBUserEquip>& data, bool show_button,
                            const Refs<DBUserEquip>& bodyEquips);
};

}  // namespace scripts
