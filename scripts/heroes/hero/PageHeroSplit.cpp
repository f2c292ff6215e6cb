// The dismissal tab of the hero page: candidates, the queue, the quick fill, the sort menu and the
// dismissal itself.

#include <fmt/format.h>

#include "framework/ui/PageServices.h"
#include "framework/ui/UniImageMovie.h"
#include "heroes/HeroNodes.h"
#include "heroes/HeroPrefs.h"
#include "heroes/HeroRules.h"
#include "heroes/hero/PageHero.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/popups/PageGetItems.h"

namespace scripts {

using heronodes::At;

namespace {

// Runs the dismissal queue on the state field of the roster's own heroes: 1 is a candidate, 2 is
// queued, and the cells of _listSplit mirror the queued ones. Taps and the quick fill both go
// through PushHero, which marks a hero and adds its cell. The confirm step collects the marked
// heroes, not the cells, and sends their ids. DismissalArrived takes those ids out of the roster,
// and a second later ClearSplit resets the marks that are left before the lists are drawn again.
constexpr const char* kQualityKey = "back_hero_checked_quality";

engine::Node Box(engine::Node split, int q) {
    return At(split, fmt::format("bg_quality/_checkQuality@{}", q));
}

}  // namespace

void PageHero::RestoreQualityBoxes() {
    for (int q = 0; q < 4; ++q) {
        std::string stored = heroprefs::GetString(fmt::format("{}{}", kQualityKey, q));
        // The first three boxes are ticked unless "0" was stored, the fourth only if "1" was. Any
        // other stored text ticks boxes 0 to 2 and leaves box 3 clear.
        bool checked = q < 3 ? stored != "0" : stored == "1";
        Box(_groupSplit, q).FindChild("selected").SetActive(checked);
    }
}

void PageHero::UpdateSplitTitle() {
    // The number is the count of cells in _listSplit, not of marked heroes, so this has to run
    // after cells are added or cleared.
    UniTransform::SetText(At(_groupSplit, "line/title"),
                          fmt::format("遣返武将 ({})", _listSplit.ChildCount()));
}

void PageHero::ShowSplitHeros() {
    UniTransform::SetText(_btnOrder.FindChild("txt"), GetHeroSort());
    SortHeros();
    UniTransform::ClearChildren(_listSplitHeros);
    for (const auto& hero : heros) {
        // Heroes with a place in the line-up are not offered, and queued ones (state 2) already
        // have their cell in the other list.
        if (hero->pos != 0 || hero->state != 1) continue;
        engine::Node cell = Manager::CreateUserHero(_listSplitHeros, hero);
        cell.SetName(fmt::format("role{}", hero->roleId));
        ItemHero::Of(cell)->Show(hero);
        UniTransform::AddClick(
            cell,
            [this, hero](const TouchEvent& e) {
                PushHero(hero);
                // Just the tapped cell goes; the other candidates stay as drawn, without a new
                // sort.
                UniTransform::Free(e.sender, 0, 0);
            },
            false);
    }
    UpdateSplitTitle();
}

void PageHero::PushHero(const Ref<DBUserHero>& hero) {
    // The mark doubles as a guard: pushing a hero that is already queued would otherwise add a
    // second cell for it.
    if (!hero || hero->state == 2) return;
    hero->state = 2;
    engine::Node cell = Manager::CreateUserHero(_listSplit, hero);
    ItemHero::Of(cell)->Show(hero);
    UniTransform::AddClick(cell, [this, hero](const TouchEvent& e) {
        // The state must be back at 1 before the redraw, because ShowSplitHeros lists heroes in
        // that state only.
        hero->state = 1;
        UniTransform::Free(e.sender, 0, 0);
        ShowSplitHeros();
    });
    UpdateSplitTitle();
}

// Every way the queue empties puts its heroes back among the candidates: a hero queued while a
// dismissal was on its way must not stay marked and go with the next one unseen.
void PageHero::ClearSplit() {
    UniTransform::ClearChildren(_listSplit);
    bool marked = false;
    for (const auto& hero : heros)
        if (hero && hero->state == 2) {
            hero->state = 1;
            marked = true;
        }
    // Candidate cells are built only while the dismissal tab is open. On another tab both lists
    // are left empty and the roster is not sorted here.
    if (tab == 4) {
        ShowSplitHeros();
    } else {
        UniTransform::ClearChildren(_listSplitHeros);
        UpdateSplitTitle();
    }
    (void)marked;
}

void PageHero::ClickCheckQuality(const TouchEvent& e) {
    int q = e.Index();
    if (q < 0 || q > 3) return;
    engine::Node mark = Box(_groupSplit, q).FindChild("selected");
    mark.SetActive(!mark.ActiveSelf());
    heroprefs::SetString(fmt::format("{}{}", kQualityKey, q), mark.ActiveSelf() ? "1" : "0");
}

void PageHero::ClickBtnQuickPut() {
    bool checked[4];
    for (int q = 0; q < 4; ++q) checked[q] = Box(_groupSplit, q).FindChild("selected").ActiveSelf();
    // PushHero does not redraw the candidates, so one ShowSplitHeros after the loop drops all the
    // newly queued heroes from the list at once.
    for (const auto& hero : QuickFill(heros, checked)) PushHero(hero);
    ShowSplitHeros();
}

void PageHero::ClickBtnOrder() {
    if (_groupMenu.ActiveSelf()) {
        UniTransform::Hide(_groupMenu);
    } else {
        UniTransform::Show(_groupMenu);
    }
}

void PageHero::ClickMenu(const TouchEvent& e) {
    // The kind is set before the redraw, since ShowSplitHeros sorts the roster again and builds
    // the list from the new order.
    SetHeroSort(e.Index());
    UniTransform::SetText(_btnOrder.FindChild("txt"), GetHeroSort());
    ShowSplitHeros();
    UniTransform::Hide(_groupMenu);
}

void PageHero::ClickBtnBackHero() {
    // The dialog and the reply handler each hold a copy of this list, so a hero queued later is
    // neither sent nor removed with it.
    std::vector<int> ids;
    for (const auto& hero : heros)
        if (hero->state == 2) ids.push_back(hero->id);
    if (ids.empty()) {
        Manager::Toast("请放入要遣返的武将。");
        return;
    }
    Manager::ShowConfirm(fmt::format("被遣返的武将会消失并返还养成材料，是否确认遣返{}个武将?", ids.size()),
                         [this, ids] {
                             std::string text;
                             // Joins the ids with commas, so 3, 7 and 12 are sent as "3,7,12".
                             for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
                             Request(MsgBackHero{.ids = text},
                                     [this, ids](const MsgBackHero& reply) { DismissalArrived(reply, ids); },
                                     {.lock = _btnBackHero});
                         });
}

// The balances and the roster change when the reply arrives; the effect, the redraw and the
// reward pop-up follow a second later, and the pop-up still opens if the page goes first.
void PageHero::DismissalArrived(const MsgBackHero& reply, const std::vector<int>& ids) {
    stoneCount = reply.stoneCount;
    soulCount = reply.soulCount;
    Manager::UpdateMyInfo(reply.user);
    UpdateInfo();
    bool selectedGone = false;
    for (auto it = heros.begin(); it != heros.end();) {
        bool gone = std::find(ids.begin(), ids.end(), (*it)->id) != ids.end();
        if (gone && *it == selectedHero) selectedGone = true;
        // erase returns the element after the removed one, so the iterator steps on by itself only
        // when the hero stays.
        it = gone ? heros.erase(it) : it + 1;
    }
    pendingItems = reply.items;
    engine::Node effect = At(_groupSplit, "eff_split");
    UniTransform::Show(effect);
    if (auto* movie = effect.Get<UniImageMovie>()) movie->Play();
    PageServices::PlaySound("hero_back");
    After(1.0f, [this, effect, selectedGone] {
        UniTransform::Hide(effect);
        ClearSplit();
        if (selectedGone) {
            selectedHero = heros.empty() ? nullptr : *heros.begin();
            ShowHero(true);
        }
        ShowHeros();
        // Emptying the member before the pop-up opens keeps Destroyed from showing the same
        // rewards a second time.
        Refs<DropItem> items = std::move(pendingItems);
        pendingItems = {};
        if (PageGetItems* page = PageGetItems::Open()) page->Init(items);
    });
}

void PageHero::Destroyed() {
    // Items are still pending here only if the page goes before the delayed step of
    // DismissalArrived has run. Without a canvas no pop-up is opened.
    if (pendingItems.empty() || !Manager::Canvas()) return;
    Refs<DropItem> items = std::move(pendingItems);
    pendingItems = {};
    if (PageGetItems* page = PageGetItems::Open()) page->Init(items);
}

}  // namespace scripts
