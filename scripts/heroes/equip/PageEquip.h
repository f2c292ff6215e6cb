#pragma once
// PageEquip: where the player dresses heroes and keeps the bag. The left shows the hero column and
// the selected hero (figure, stars, values, six slots); four upper tabs switch the working panel
// (wearing, strengthening, star-up, smelting), and three right tabs switch between the heroes
// with the free pieces and the bag's items and pieces. The server decides every value and price;
// the page shows costs, candidates and red dots from the rules in EquipRules.h.
//
// The page's files: PageEquip.cpp the frame, the lists and wearing; PageEquipStrong.cpp,
// PageEquipStar.cpp, PageEquipSplit.cpp and PageEquipBag.cpp the other panels.
//
// The smelt queue is kept by piece id, never holds an id twice, and every redraw of the list
// leaves out what is queued; a piece that leaves the queue unsmelted is back in the list at once.
// Replies are stored when they arrive (player record, money, stones, removed pieces); only the
// effects, the delayed redraw and the reward pop-up wait, and a reward pop-up still waiting when
// the page goes is shown then. Opened hidden; fades in when the equipment reply is drawn. Main
// thread only.

#include <string>
#include <vector>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "heroes/equip/EquipRules.h"
#include "records/Records.h"

namespace scripts {

class PageEquip final : public UniPage {
public:
    // The upper tabs (TabKind): 0 wearing, 1 strengthening, 2 star-up, 4 smelting.
    int TabIndex() const { return tabIndex; }
    int RightTabIndex() const { return rightTabIndex; }
    const Refs<DBUserEquip>& Equips() const { return equips; }
    const Refs<DBUserEquip>& SplitEquips() const { return splitEquips; }
    int StoneCount() const { return stoneCount; }
    const Ref<DBUserHero>& SelectedHero() const { return selectedHero; }

    // The operations the panels share.
    void UpdateInfo();
    void ShowHeros();
    void ShowSelectHero(bool reloadModel);
    void ShowEquips();
    void UpdateHero(const Ref<DBUserHero>& hero);
    void UpdateEquip(const Ref<DBUserEquip>& equip);
    void SetHeroEquip(const std::vector<int>& ids);
    void ShowHint();
    void ShowRightTabHint();
    void SelectTab(int tab);
    void SelectRightTab(int tab);
    void ShowEquipStrongInfo();
    void ShowEquipStarInfo();
    void PushEquip(const Ref<DBUserEquip>& equip);
    void RemoveFromSplit(int id);
    void GetItemsData();
    void ShowProps(int showPiece);
    // Pads the tray with empty carved wells after the last item.
    void FillTrayWells();
    void ShowItem(const Ref<DBUserProp>& item);
    EquipRules Rules() const;

private:
    engine::Node _txtMoney, _txtStone;
    engine::Node _tab0, _tab1, _tab2, _tab4, _groupTabs, _groupEquip, _groupStrong, _groupStar, _groupSplit;
    engine::Node _model, _group_hero_star, _txt_name, _txt_power, _txt_level, _txt_quality, _txt_job,
        _group_attribute, _groupHero;
    engine::Node _tabRight0, _tabRight1, _tabRight2, _groupHeros, _listHeros, _groupEquips, _listEquips,
        _btnOrder, _groupMenu;
    engine::Node _groupItems, _listItems, _btnUse0, _btnUse1;
    engine::Node _equipStrongInfo, _txt_strong_money, _txt_strong_stone, _effStrong;
    engine::Node _starEquipInfo, _txtStarInfo, _listStarEquips, _txtStarMax, _btnStar, _groupStarResult;
    engine::Node _checkQuality0, _checkQuality1, _checkQuality2, _checkQuality3, _list_split;

    Refs<DBUserHero> heros;
    Refs<DBUserEquip> equips;
    Refs<DBUserEquip> splitEquips;
    int stoneCount = 0;
    Ref<DBUserHero> selectedHero;
    int selectEquipPos = 0;
    int tabIndex = 0;
    int equipSortKind = 0;
    Refs<DBUserProp> props;
    bool propsLoaded = false;
    Ref<DBUserProp> selectedItem;
    int rightTabIndex = 0;
    Refs<DropItem> pendingSplitItems;
    bool loaded = false;

    void Start() override;
    void Destroyed() override;
    void GetData();
    Ref<DBUserEquip> WornAt(int pos) const;
    Ref<DBUserEquip> StrongTarget() const;
    Ref<DBUserEquip> StarTarget() const;
    bool Queued(int id) const;
    void ClearSplit();
    void SplitDone(const std::vector<int>& ids, const MsgSplitEquip& reply);
    void ShowEquipStrongResult(const Ref<DBUser>& user, const Refs<DBUserEquip>& changed, int stones);
    void StarUp(const Ref<DBUserEquip>& equip, const std::vector<int>& ids);
    void ShowStartResult(const Ref<DBUserEquip>& oldEquip, const Ref<DBUserEquip>& newEquip);
    void RestoreQualityBoxes();
    engine::Node QualityBox(int quality) const;
    void OpenOther(std::string_view page);
    void OpenShop(int kind);

    void ClickTab(const TouchEvent& e);
    void ClickTabRight(const TouchEvent& e);
    void ClickBodyEquip(const TouchEvent& e);
    void ClickBtnOrder();
    void ClickMenu(const TouchEvent& e);
    void ClickBtnQuickEquip();
    void ClickBtnQuickOff();
    void ClickBtnBack();
    void ClickBtnStrong();
    void ClickBtnQuickStrong();
    void ClickBtnStar();
    void ClickCheckQuality(const TouchEvent& e);
    void ClickBtnQuickPut();
    void ClickBtnSplitEquip();
    void ClickBtnUse(const TouchEvent& e);
    void EventSetHeroEquip(const Ref<DBUserEquip>& equip);
    void EventStrongEquip(const Ref<DBUserEquip>& equip);
    void EventSplitEquip(const Ref<DBUserEquip>& equip);

    VELKOR_PAGE(PageEquip, _txtMoney, _txtStone, _tab0, _tab1, _tab2, _tab4, _groupTabs, _groupEquip,
                _groupStrong, _groupStar, _groupSplit, _model, _group_hero_star, _txt_name, _txt_power,
                _txt_level, _txt_quality, _txt_job, _group_attribute, _groupHero, _tabRight0, _tabRight1,
                _tabRight2, _groupHeros, _listHeros, _groupEquips, _listEquips, _btnOrder, _groupMenu,
                _groupItems, _listItems, _btnUse0, _btnUse1, _equipStrongInfo, _txt_strong_money,
                _txt_strong_stone, _effStrong, _starEquipInfo, _txtStarInfo, _listStarEquips, _txtStarMax,
                _btnStar, _groupStarResult, _checkQuality0, _checkQuality1, _checkQuality2, _checkQuality3,
                _list_split, ClickTab, ClickTabRight, ClickBodyEquip, ClickBtnOrder, ClickMenu,
                ClickBtnQuickEquip, ClickBtnQuickOff, ClickBtnBack, ClickBtnStrong, ClickBtnQuickStrong,
                ClickBtnStar, ClickCheckQuality, ClickBtnQuickPut, ClickBtnSplitEquip, ClickBtnUse,
                EventSetHeroEquip, EventStrongEquip, EventSplitEquip);
};

}  // namespace scripts
