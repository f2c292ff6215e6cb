// The star-up panel of PageEquip and its result dialog.

#include <fmt/format.h>

#include <algorithm>

#include "framework/ui/PageServices.h"
#include "heroes/equip/EquipInfo.h"
#include "heroes/equip/EquipNodes.h"
#include "heroes/equip/PageEquip.h"
#include "records/UserMessages.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"

namespace scripts {

namespace {
// The star result dialog: the cell, the stars and the first value line from its top, then one
// line for each value the piece has.
constexpr float kStarResultTop = 224;
// Each visible value line adds this much: three lines give 224 + 34 * 3 + 44 = 370.
constexpr float kStarResultLine = 34;
constexpr float kStarResultBottom = 44;
// The floor matters only for no line (268) or one line (302); two lines already come to 336.
constexpr float kStarResultMinHeight = 330;
}  // namespace

// The piece of the selected hero's own list at the selected slot.
Ref<DBUserEquip> PageEquip::StarTarget() const {
    // Unlike StrongTarget, which goes through WornAt, this reads the hero record's own equipList.
    // Without a hero, or with an empty slot, the result is null and the panel shows its prompt.
    if (!selectedHero) return nullptr;
    for (const auto& piece : selectedHero->equipList)
        if (piece && piece->pos == selectEquipPos) return piece;
    return nullptr;
}

void PageEquip::ShowEquipStarInfo() {
    UniTransform::ClearChildren(_listStarEquips);
    Ref<DBUserEquip> p = StarTarget();
    EquipRules rules = Rules();
    // A negative need stands for "no further star", both for a missing piece and for one that
    // StarNeed gives no step for. Zero would still count as open.
    const int need = p ? rules.StarNeed(p->star) : -1;
    const bool open = p && need >= 0;
    _starEquipInfo.SetActive(p != nullptr);
    // The same label serves two cases, told apart by its text: nothing to raise, or a piece at its
    // highest star.
    _txtStarMax.SetActive(!open);
    UniTransform::SetText(_txtStarMax, p ? "已经升到最大星级" : "请选择装备进行升星");
    _txtStarInfo.SetActive(open);
    _btnStar.SetActive(open);
    if (p) {
        EquipInfo::Show(_starEquipInfo, p, false, {});
        // A star raises the piece's own values and leaves its suit as it is, so the panel keeps
        // its height for the materials.
        for (const char* name : {"line2", "txt2", "txt_suit"}) At(_starEquipInfo, name).SetActive(false);
    }
    // From here on p is set and need is at least 0.
    if (!open) return;
    Refs<DBUserEquip> materials = rules.GetStarEquips(p);
    UniTransform::SetText(_txtStarInfo,
                          fmt::format("装备升星需要消耗<color=#bf4747>{}</color>/{}个相同品质的相同装备",
                                      materials.size(), need));
    Manager::CreateUserEquips(_listStarEquips, materials);
    // One greyed cell of the same piece stands in for each missing material. With need 3 and one
    // material found, the text reads 1/3 and two grey cells follow the real one; with enough
    // materials the loop does not run.
    for (int i = static_cast<int>(materials.size()); i < need; ++i) {
        engine::Node cell = PageServices::LoadTemplate("components/itemEquip/itemEquip", _listStarEquips);
        if (!cell) continue;
        // Show draws the target piece itself with its own marks, so the parts that do not belong
        // to a missing material are switched off right after it.
        ItemEquip::Of(cell)->Show(p);
        for (const char* name : {"hint", "stars", "strong", "bgStrong"}) At(cell, name).SetActive(false);
        // The lack label is made on the first use of a cell.
        engine::Node info = cell.FindChild("info");
        if (!info) info = PageServices::LoadTemplate("pages/PageEquip/lackLabel", cell);
        info.SetActive(true);
        UniTransform::SetText(At(info, "txt"), "不足");
        UniTransform::SetGray(At(cell, "img"), true);
    }
}

// Repeats the checks of the panel against the current lists, then asks once, or twice if a
// valuable piece would be lost. Nothing is sent before the last confirmation.
void PageEquip::ClickBtnStar() {
    Ref<DBUserEquip> p = StarTarget();
    if (!p) return;
    EquipRules rules = Rules();
    const int need = rules.StarNeed(p->star);
    if (p->star > 5 || need < 0) {
        Manager::Toast("已经到达最高星级");
        return;
    }
    Refs<DBUserEquip> materials = rules.GetStarEquips(p);
    if (static_cast<int>(materials.size()) < need) {
        Manager::Toast("升星材料不足。");
        return;
    }
    std::vector<int> ids;
    bool high = false;
    // Collects the ids of the pieces to be consumed, and notes whether one of them has been raised
    // itself, that is, has a star above 1.
    for (const auto& m : materials) {
        ids.push_back(m->id);
        high = high || m->star > 1;
    }
    const std::string name = p->equipData ? p->equipData->name.str() : "";
    // Piece and ids are captured by value, because the dialogs answer later, when the selection on
    // the page may be different.
    Manager::ShowConfirm(
        fmt::format("作为升星材料的装备会消失，\n是否消耗{}个[{}]提升星级?", ids.size(), name),
        [this, p, ids, high] {
            if (high) {
                // The second question replaces the direct call; StarUp runs once at most, from one
                // branch or the other.
                Manager::ShowConfirm("升星材料中包含高星装备,是否继续?", [this, p, ids] { StarUp(p, ids); });
            } else {
                StarUp(p, ids);
            }
        });
}

void PageEquip::StarUp(const Ref<DBUserEquip>& equip, const std::vector<int>& ids) {
    MsgEquipStarUp message;
    message.equipId = equip->id;
    std::string text;
    // The material ids go out as one comma-separated text, in the same form as for smelting.
    for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    message.ids = text;
    // A copy of the values, not another reference to the record: the dialog compares old with new,
    // and the live record may have changed by the time the reply is in.
    Ref<DBUserEquip> before = std::make_shared<DBUserEquip>(*equip);
    Request(message, [this, before, ids](const MsgEquipStarUp& reply) {
        Manager::UpdateMyInfo(reply.user);
        UpdateInfo();
        // Uses only the copy and the reply, so it does not depend on the list updates that follow.
        ShowStartResult(before, reply.equip);
        // The hero record has to be replaced as well as the piece, since StarTarget reads the
        // hero's own equipList.
        UpdateHero(reply.hero);
        UpdateEquip(reply.equip);
        // The consumed materials are taken out by id before ShowEquips redraws the list; nothing
        // else here removes them.
        std::erase_if(equips.vector(), [&](const Ref<DBUserEquip>& e) {
            return e && std::find(ids.begin(), ids.end(), e->id) != ids.end();
        });
        ShowEquips();
        ShowSelectHero(false);
        ShowHint();
    });
}

void PageEquip::ShowStartResult(const Ref<DBUserEquip>& oldEquip, const Ref<DBUserEquip>& newEquip) {
    if (!oldEquip || !newEquip) return;
    engine::Node dialog = At(_groupStarResult, "dialog");
    // The dialog starts invisible while its group is shown, so that Show below brings it in from
    // zero.
    UniTransform::SetOpacity(dialog, 0);
    UniTransform::Show(_groupStarResult);
    PageServices::PlaySound("star_up");
    UniTransform::Show(dialog);
    // Stars on a piece count from 1, so a piece with star 3 lights two of the five, and star 6
    // lights them all.
    for (int i = 1; i <= 5; ++i) At(dialog, fmt::format("stars/star{}", i)).SetActive(i < newEquip->star);
    // The order must match the nodes attributes/line1 to line8, as the index alone ties a value to
    // its line.
    const std::pair<float, float> values[] = {{oldEquip->att, newEquip->att},
                                              {oldEquip->def, newEquip->def},
                                              {oldEquip->hp, newEquip->hp},
                                              {oldEquip->cirt, newEquip->cirt},
                                              {oldEquip->cirtDamage, newEquip->cirtDamage},
                                              {oldEquip->speed, newEquip->speed},
                                              {oldEquip->hit, newEquip->hit},
                                              {oldEquip->dodge, newEquip->dodge}};
    int lines = 0;
    for (int i = 0; i < 8; ++i) {
        engine::Node line = At(dialog, fmt::format("attributes/line{}", i + 1));
        // The new value decides: a value the piece does not have hides its line, and only visible
        // lines count towards the height. Texts are set on hidden lines too.
        line.SetActive(values[i].second > 0);
        lines += values[i].second > 0 ? 1 : 0;
        UniTransform::SetText(At(line, "txt_curr"), fmt::format("{:.1f}", values[i].first));
        UniTransform::SetText(At(line, "txt_to"), fmt::format("{:.1f}", values[i].second));
    }
    ItemEquip::Of(At(dialog, "itemEquip"))->Show(newEquip);
    // The dialog ends below its last value line, leaving no blank parchment, and stays centred.
    UniTransform::SetUIHeight(
        dialog, std::max(kStarResultMinHeight, kStarResultTop + kStarResultLine * lines + kStarResultBottom));
}

}  // namespace scripts
