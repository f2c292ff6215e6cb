#pragma once
// ListHeros: a panel that lists heroes as cells, with a sort button and a four-entry sort menu
// that share the preference "hero_sort_kind" with the hero page. A tap selects a hero and posts
// EventClickItemHero with it. The host's template carries "scroll_view/Viewport/list_hero",
// "group_menu" (entries "menu0" to "menu3") and "btn_order/txt", and puts the panel on that node
// with <component type="ListHeros"/>. An empty list shows no cell and selects nothing.
// Main thread only.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniBehaviour.h"
#include "records/Records.h"

namespace scripts {

class ListHeros final : public UniBehaviour {
public:
    void ShowHeros(const Refs<DBUserHero>& list);
    // Refreshes the cells of the hero with data.id; show_hint 1 shows its red dot, 2 hides it and
    // 0 leaves it. Then the cells follow the sorted order, unless line-up members are hidden.
    void UpdateHero(const Ref<DBUserHero>& data, int show_hint);
    void DelHero(const Ref<DBUserHero>& data);
    void HideFightHero(bool value);
    void SortHero();
    std::string GetHeroSort();
    void SetHeroSort(int kind);
    const Ref<DBUserHero>& Selected() const { return selected_hero; }

private:
    engine::Node list_hero, group_menu, txt_order;
    int heroSortKind = 0;
    Refs<DBUserHero> heros;
    Ref<DBUserHero> selected_hero;
    bool _hide_fight_hero = false;

    void Created() override;
    void AddCell(const Ref<DBUserHero>& hero, int index);
    void click_btn_order();
    void click_menu(int kind);

    VELKOR_BEHAVIOUR(ListHeros);
};

}  // namespace scripts
