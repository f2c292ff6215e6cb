#pragma once
// PageTower: the tower 镇龙塔. The floors stand twice, as a column of floor tips and as a drawn
// tower beside it (both listed top floor first, their scroll positions coupled), with an info
// panel for the selected floor: its enemies, its first-clear and regular rewards and the fight
// button. Only the floor above the highest cleared one (DBUser.towerLevel) can be fought; a
// cleared floor shows "clear", a higher one "lock", both with a grey fight button that does
// nothing. The sweep button pays the cleared floors again, a few times a day. A won fight reloads
// the page; a lost one leaves it as it was. Main thread only.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

class PageTower final : public UniPage {
public:
    void GetData();
    void ShowTowerInfo(const Ref<DBTower>& tower);
    void EventEndFight(bool win);
    const Ref<DBTower>& SelectedTower() const { return selectedTower; }

private:
    engine::Node _listTips, _itemTip, _listTower, _itemTower, _txt_level, _groupHeros, _listItems, _btnFight,
        _mask, _imgTowerInfo, _btnClear, _groupTips, _groupTower;
    Ref<DBTower> selectedTower;
    bool showed = false;

    void Start() override;
    void DrawFloors(const MsgGetTowerInfo& reply);
    void ShowClearCount(int clearCount, int totalCount);
    void OnTipScroll();
    void OnTowerScroll();
    void ClickBtnFight();
    void ClickBtnClear();
    void ClickBtnTeam();
    void ClickBtnBack();

    VELKOR_PAGE(PageTower, _listTips, _itemTip, _listTower, _itemTower, _txt_level, _groupHeros, _listItems,
                _btnFight, _mask, _imgTowerInfo, _btnClear, _groupTips, _groupTower, EventEndFight,
                ClickBtnFight, ClickBtnClear, ClickBtnTeam, ClickBtnBack);
};

}  // namespace scripts
