// The smelt panel of PageEquip: the quality boxes, the queue and the smelt itself.

#include <fmt/format.h>

#include <algorithm>

#include "engine/platform/Preferences.h"
#include "framework/bus/UniBus.h"
#include "framework/net/UniSocket.h"
#include "framework/ui/Guarded.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniImageMovie.h"
#include "heroes/equip/EquipNodes.h"
#include "heroes/equip/PageEquip.h"
#include "records/UserMessages.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/popups/PageGetItems.h"

namespace scripts {

namespace {
// The preference key of one quality box, for instance "split_equip_checked_quality2".
// RestoreQualityBoxes reads it and ClickCheckQuality writes it, so changing the format loses the
// ticks players have stored.
std::string QualityKey(int quality) {
    return fmt::format("split_equip_checked_quality{}", quality);
}
}  // namespace

// Qualities outside 0 to 3 have no box and give an empty node, which callers have to allow for.
engine::Node PageEquip::QualityBox(int quality) const {
    const engine::Node boxes[] = {_checkQuality0, _checkQuality1, _checkQuality2, _checkQuality3};
    return quality >= 0 && quality < 4 ? boxes[quality] : engine::Node{};
}

void PageEquip::RestoreQualityBoxes() {
    engine::Preferences* prefs = Manager::GetPreferences();
    for (int q = 0; q < 4; ++q) {
        // Without a preference store the text is empty, and QualityTicked alone decides how the
        // box starts.
        const std::string stored = prefs ? prefs->GetString(QualityKey(q)) : "";
        At(QualityBox(q), "selected").SetActive(QualityTicked(q, stored));
    }
}

void PageEquip::ClickCheckQuality(const TouchEvent& e) {
    engine::Node selected = At(QualityBox(e.Index()), "selected");
    // An event whose index matches no box ends here, before anything is toggled or stored.
    if (!selected) return;
    const bool now = !selected.ActiveSelf();
    selected.SetActive(now);
    // Without a store the tick still changes on screen and still counts for ClickBtnQuickPut,
    // which reads the boxes and not the preferences; it is just not remembered. Save follows each
    // tap so that the choice does not wait for a later write.
    if (engine::Preferences* prefs = Manager::GetPreferences()) {
        prefs->SetString(QualityKey(e.Index()), now ? "1" : "0");
        prefs->Save();
    }
}

// The queue holds each piece once, by id; the list leaves queued pieces out.
void PageEquip::PushEquip(const Ref<DBUserEquip>& equip) {
    // Null, a piece already queued and a piece worn by a hero (heroId other than 0) are all
    // ignored without a message, so callers may pass any piece.
    if (!equip || Queued(equip->id) || equip->heroId != 0) return;
    splitEquips.push_back(equip);
    engine::Node cell = Manager::CreateUserEquip(_list_split, equip);
    const int id = equip->id;
    // The handler keeps the id and not the record, and finds the queue entry by it. The cell
    // itself lingers for 0.1 s after the piece has left the queue.
    UniTransform::AddClick(cell, [this, cell, id](const TouchEvent&) {
        RemoveFromSplit(id);
        UniTransform::Free(cell, 0, 0.1f);
    });
    // The piece's cell is hidden where it stands, with no rebuild of the list. The next
    // ShowEquips, as in RemoveFromSplit, draws the list anew from equips and the queue.
    for (engine::Node listed : _listEquips.Children()) {
        const Ref<DBUserEquip>* data = UniTransform::GetData<Ref<DBUserEquip>>(listed);
        if (data && *data && (*data)->id == id) listed.SetActive(false);
    }
}

// A piece taken out of the queue unsmelted is back in the list at once.
void PageEquip::RemoveFromSplit(int id) {
    // Entries are dereferenced without a check because PushEquip never queues null. The erase has
    // to come before ShowEquips, which would otherwise still leave the piece out.
    std::erase_if(splitEquips.vector(), [id](const Ref<DBUserEquip>& e) { return e->id == id; });
    ShowEquips();
    ShowHint();
}

// Empties the queue and its cells only. The equipment list is not redrawn here, so a caller that
// needs the pieces back in view has to call ShowEquips itself, as SplitDone does after its delay.
void PageEquip::ClearSplit() {
    UniTransform::ClearChildren(_list_split);
    splitEquips.clear();
}

void PageEquip::ClickBtnQuickPut() {
    bool ticked[4];
    // The boxes are read once up front, so one set of ticks holds for the whole pass.
    for (int q = 0; q < 4; ++q) ticked[q] = At(QualityBox(q), "selected").ActiveSelf();
    for (const Ref<DBUserEquip>& piece : Refs<DBUserEquip>(equips)) {
        if (!piece || Queued(piece->id) || piece->heroId != 0) continue;
        // The range test stands before the array access on purpose: a quality outside 0 to 3 would
        // read past ticked.
        if (piece->quality < 0 || piece->quality > 3 || !ticked[piece->quality]) continue;
        PushEquip(piece);
    }
}

// The panel opens even when PushEquip turns the piece away, for example because it is queued
// already.
void PageEquip::EventSplitEquip(const Ref<DBUserEquip>& equip) {
    PushEquip(equip);
    SelectTab(4);
}

void PageEquip::ClickBtnSplitEquip() {
    std::vector<int> ids;
    // The ids are fixed at this moment. The count in the question, the message and the later
    // removal in SplitDone all use this list, whatever happens to the queue in between.
    for (const auto& e : splitEquips) ids.push_back(e->id);
    if (ids.empty()) {
        Manager::Toast("请放入要熔炼的装备。");
        return;
    }
    Manager::ShowConfirm(fmt::format("是否确认熔炼{}个装备?", ids.size()), [this, ids] {
        MsgSplitEquip message;
        std::string text;
        // The ids travel as one comma-separated text: 4, 9 and 12 become "4,9,12".
        for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
        message.ids = text;
        // The new silver total is the player's as soon as the reply is in, whether or not the
        // page is still open; a reply that finds the page gone also shows its rewards.
        engine::Node self = GetNode();
        // Captures the node and not the page object, because it may run after the page is gone.
        // The money is set before the event is posted, so that listeners read the new total.
        auto keep = [self](const MsgSplitEquip& reply) {
            Guarded("MsgSplitEquip", [&] {
                if (const Ref<DBUser>& me = Config::Get().me) me->money = reply.money;
                UniBus::Post<BusEventType::EventUpdateMyInfo>();
                if (!self.Alive() && !reply.items.empty())
                    if (PageGetItems* page = PageGetItems::Open()) page->Init(reply.items);
            });
        };
        auto onReply = [this, ids](const MsgSplitEquip& reply) {
            Guarded("MsgSplitEquip", [&] { SplitDone(ids, reply); });
        };
        if (std::shared_ptr<UniSocket> socket = PageServices::Socket())
            socket->Send<MsgSplitEquip>(message, Owner(self), onReply, keep);
    });
}

void PageEquip::SplitDone(const std::vector<int>& ids, const MsgSplitEquip& reply) {
    // The result is stored now; the effect, the redraw and the pop-up follow it.
    stoneCount = reply.stoneCount;
    UpdateInfo();
    // The smelted pieces leave the equipment list before ShowEquips runs in the delayed step, or
    // they would be drawn again.
    std::erase_if(equips.vector(), [&](const Ref<DBUserEquip>& e) {
        return e && std::find(ids.begin(), ids.end(), e->id) != ids.end();
    });
    ClearSplit();
    // The rewards wait in a member while the effect plays; the delayed step below copies them out
    // and clears the member before it opens the pop-up.
    pendingSplitItems = reply.items;
    engine::Node effect = At(_groupSplit, "eff_split");
    UniTransform::Show(effect);
    if (auto* movie = effect.Get<UniImageMovie>()) movie->Play();
    PageServices::PlaySound("break2");
    After(0.5f, [this, effect] {
        ShowEquips();
        ShowHint();
        Refs<DropItem> items = pendingSplitItems;
        pendingSplitItems.clear();
        if (PageGetItems* page = PageGetItems::Open()) page->Init(items);
        UniTransform::Hide(effect);
    });
}

}  // namespace scripts
