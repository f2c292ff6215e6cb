/*
 * Keeps one list of heroes in step with the cells drawn for it. ShowHeros stores and sorts the
 * list and rebuilds the cells; later calls patch those cells in place, finding each through the
 * hero record that GetData returns for its node. The sort kind is a saved preference that
 * GetHeroSort reads into heroSortKind, and SortHero uses only that cached value.
 */
#include "heroes/list/ListHeros.h"

#include <fmt/format.h>

#include "framework/bus/UniBus.h"
#include "framework/ui/UniTransform.h"
#include "heroes/HeroNodes.h"
#include "heroes/HeroPrefs.h"
#include "heroes/HeroRules.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"

namespace scripts {

void ListHeros::Created() {
    engine::Node root = GetNode();
    list_hero = heronodes::At(root, "scroll_view/Viewport/list_hero");
    group_menu = heronodes::At(root, "group_menu");
    txt_order = heronodes::At(root, "btn_order/txt");
    for (int k = 0; k < 4; ++k) {
        engine::Node entry = group_menu.FindChild(fmt::format("menu{}", k));
        UniTransform::SetData(entry, std::string_view(std::to_string(k)));
        // Captures k by value, so each entry keeps its own number: a tap on "menu2" calls
        // click_menu(2) long after the loop has ended.
        UniTransform::AddClick(entry, [this, k](const TouchEvent&) { click_menu(k); });
    }
    UniTransform::AddClick(root.FindChild("btn_order"), [this](const TouchEvent&) { click_btn_order(); });
    group_menu.SetActive(false);
}

std::string ListHeros::GetHeroSort() {
    // The clamp keeps the label index within the four entries: a stored 7 becomes 3 and a stored
    // -1 becomes 0. Reading also refreshes heroSortKind, so a kind saved elsewhere is picked up
    // here.
    heroSortKind = std::clamp(heroprefs::GetInt(kHeroSortKey, 0), 0, 3);
    return kHeroSortLabels[heroSortKind];
}

void ListHeros::SetHeroSort(int kind) {
    heroSortKind = std::clamp(kind, 0, 3);
    heroprefs::SetInt(kHeroSortKey, heroSortKind);
}

void ListHeros::SortHero() {
    SortHeros(heros, heroSortKind);
}

void ListHeros::click_btn_order() {
    if (group_menu.ActiveSelf())
        UniTransform::Hide(group_menu);
    else
        UniTransform::Show(group_menu);
}

void ListHeros::click_menu(int kind) {
    SetHeroSort(kind);
    UniTransform::SetText(txt_order, GetHeroSort());
    // Passes the member to itself; the call is made for the new sort and the rebuilt cells.
    ShowHeros(heros);
    UniTransform::Hide(group_menu);
}

void ListHeros::ShowHeros(const Refs<DBUserHero>& list) {
    heros = list;
    // Must come before SortHero, because GetHeroSort loads the kind that SortHero uses.
    UniTransform::SetText(txt_order, GetHeroSort());
    SortHero();
    // Chosen after sorting and before the cells are built, so the default is the first hero in
    // order and AddCell can mark it. An earlier selection is kept.
    if (!selected_hero && !heros.empty()) selected_hero = *heros.begin();
    UniTransform::ClearChildren(list_hero);
    int index = 0;
    for (const auto& hero : heros) {
        if (hero && hero->state == 1) AddCell(hero, index);
        // Counts skipped heroes too, so index is the place in the sorted list, not among the
        // cells.
        ++index;
    }
}

void ListHeros::AddCell(const Ref<DBUserHero>& hero, int index) {
    engine::Node cell = Manager::CreateUserHero(list_hero, hero);
    ItemHero::Of(cell)->Show(hero);
    cell.FindChild("fight").SetActive(hero->pos > 0);
    cell.FindChild("selected").SetActive(hero == selected_hero);
    if (index == 1) cell.SetName("hero2");
    if (_hide_fight_hero && hero->pos > 0) cell.SetActive(false);
    UniTransform::AddClick(cell, [this, hero](const TouchEvent&) {
        selected_hero = hero;
        // Moves the mark on the existing cells, without a rebuild.
        for (engine::Node c : list_hero.Children()) {
            const auto* h = UniTransform::GetData<Ref<DBUserHero>>(c);
            c.FindChild("selected").SetActive(h && *h == hero);
        }
        UniBus::Post<BusEventType::EventClickItemHero>(hero);
    });
}

void ListHeros::UpdateHero(const Ref<DBUserHero>& data, int show_hint) {
    if (!data) return;
    for (engine::Node cell : list_hero.Children()) {
        const auto* h = UniTransform::GetData<Ref<DBUserHero>>(cell);
        if (!h || (*h)->id != data->id) continue;
        UniTransform::SetData(cell, data);
        cell.SetActive(data->state == 1);
        if (_hide_fight_hero) continue;
        ItemHero::Of(cell)->Show(data);
        cell.FindChild("fight").SetActive(data->pos > 0);
        if (show_hint >= 1) cell.FindChild("hint").SetActive(show_hint == 1);
    }
    if (_hide_fight_hero) return;
    SortHero();
    int place = 0;
    for (const auto& hero : heros) {
        for (engine::Node cell : list_hero.Children()) {
            const auto* h = UniTransform::GetData<Ref<DBUserHero>>(cell);
            if (h && (*h)->id == hero->id) {
                // Heroes without a cell use up no place: with A, B, C sorted and no cell for B, A
                // goes to 0 and C to 1. The break then leaves the child loop at once, as its order
                // has just changed.
                cell.SetSiblingIndex(place++);
                break;
            }
        }
    }
}

void ListHeros::DelHero(const Ref<DBUserHero>& data) {
    if (!data) return;
    for (engine::Node cell : list_hero.Children()) {
        const auto* h = UniTransform::GetData<Ref<DBUserHero>>(cell);
        if (h && (*h)->id == data->id) {
            UniTransform::Free(cell, 0.3f);
            return;
        }
    }
}

void ListHeros::HideFightHero(bool value) {
    // Kept as well as applied, because AddCell reads it for cells built later.
    _hide_fight_hero = value;
    for (engine::Node cell : list_hero.Children()) {
        const auto* h = UniTransform::GetData<Ref<DBUserHero>>(cell);
        if (h && (*h)->pos > 0) cell.SetActive(!value);
    }
}

}  // namespace scripts
