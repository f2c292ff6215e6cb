// The strengthen panel of PageEquip.

#include <fmt/format.h>

#include "framework/ui/PageServices.h"
#include "framework/ui/UniImageMovie.h"
#include "heroes/equip/EquipInfo.h"
#include "heroes/equip/EquipNodes.h"
#include "heroes/equip/PageEquip.h"
#include "records/UserMessages.h"
#include "shell/Config.h"
#include "shell/Manager.h"

namespace scripts {

// The piece the selected hero wears at the selected slot, as the equipment list holds it.
Ref<DBUserEquip> PageEquip::StrongTarget() const {
    return WornAt(selectEquipPos);
}

// Draws the panel for the piece in the selected slot, with its cost. The three SetActive calls
// swap the whole content for the "empty" note when the slot has no piece.
void PageEquip::ShowEquipStrongInfo() {
    Ref<DBUserEquip> p = StrongTarget();
    _equipStrongInfo.SetActive(p != nullptr);
    At(_groupStrong, "costs").SetActive(p != nullptr);
    At(_groupStrong, "empty").SetActive(p == nullptr);
    if (!p) return;
    EquipInfo::Show(_equipStrongInfo, p, false, selectedHero ? selectedHero->equipList : Refs<DBUserEquip>{});
    EquipRules rules = Rules();
    // Both costs depend on the piece's current strengthen level.
    const int money = rules.GetStrongMoney(p->strong);
    const int stone = rules.GetStrongStone(p->strong);
    const Ref<DBUser>& me = Config::Get().me;
    UniTransform::SetText(_txt_strong_money, std::to_string(money));
    UniTransform::SetText(_txt_strong_stone, std::to_string(stone));
    // The red colour is a hint only, since ClickBtnStrong sends its request without comparing
    // costs. A missing user record counts as too little money.
    UniTransform::SetColor(_txt_strong_money, me && me->money >= money ? "#FFF9E4" : "#bf4747");
    UniTransform::SetColor(_txt_strong_stone, stoneCount >= stone ? "#FFF9E4" : "#bf4747");
}

void PageEquip::ClickBtnStrong() {
    Ref<DBUserEquip> p = StrongTarget();
    if (!p) return;
    MsgStrongEquip message;
    message.userEquipId = p->id;
    Request(message, [this](const MsgStrongEquip& reply) {
        UpdateHero(reply.hero);
        ShowEquipStrongResult(reply.user, reply.equips, reply.stoneCount);
    });
}

// Names the hero and not a piece; the reply lists the pieces that changed, which may be several or
// none.
void PageEquip::ClickBtnQuickStrong() {
    if (!selectedHero) return;
    MsgQuickStrongEquip message;
    message.userHeroId = selectedHero->id;
    Request(message, [this](const MsgQuickStrongEquip& reply) {
        UpdateHero(reply.hero);
        ShowEquipStrongResult(reply.user, reply.equips, reply.stoneCount);
    });
}

void PageEquip::ShowEquipStrongResult(const Ref<DBUser>& user, const Refs<DBUserEquip>& changed, int stones) {
    Manager::UpdateMyInfo(user);
    // The new count is stored before the redraws, as ShowEquipStrongInfo compares it with the
    // cost.
    stoneCount = stones;
    UpdateInfo();
    for (const Ref<DBUserEquip>& q : changed) {
        UpdateEquip(q);
        engine::Node slot = At(_groupHero, fmt::format("stage/bodyEquip@{}", q->pos));
        engine::Node flash = UniTransform::Instantiate(_effStrong);
        // The flash goes under the slot's parent, so the slot's position can be used for it
        // directly, moved by 30 and 15.
        UniTransform::AddChild(slot.Parent(), flash);
        flash.SetActive(true);
        glm::vec3 at = slot.Position();
        flash.SetPosition({at.x + 30, at.y + 15, at.z});
        if (auto* movie = flash.Get<UniImageMovie>()) movie->Play();
        // Each flash is a copy of its own and is freed after one second, so several slots can
        // flash together.
        UniTransform::Free(flash, 0, 1.0f);
    }
    // One sound for the whole reply, however many pieces changed, and none if nothing did.
    if (!changed.empty()) PageServices::PlaySound("sound_strong");
    ShowSelectHero(false);
    ShowHint();
}

void PageEquip::EventStrongEquip(const Ref<DBUserEquip>& equip) {
    if (!equip) return;
    SelectTab(1);
    // The slot is set after the tab switch, so the marks and the panel are brought into line with
    // it explicitly here. One of the six slots, 0 to 5, ends up marked.
    selectEquipPos = equip->pos;
    for (int s = 0; s < 6; ++s)
        At(_groupHero, fmt::format("stage/bodyEquip@{}/selected", s)).SetActive(s == selectEquipPos);
    ShowEquipStrongInfo();
}

}  // namespace scripts
