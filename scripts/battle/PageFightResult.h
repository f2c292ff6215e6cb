#pragma once
// PageFightResult: the dialog over the battlefield when a fight is over. A win shows the drops,
// the lord's experience gain (with the new level when it rose), up to three stars and, for the
// arena, the rank change; a loss shows shortcuts to the hero and equipment pages. Both show the
// player's total damage and, on request, every fighter's share on both sides.
//
// The page closes once: the first close frees it and either posts EventQuitFight or, after a rise
// of the lord's level, opens the level-up pop-up, which posts it later. The level rise is known at
// once, so a close before the level animation still shows the pop-up. A win can be closed from
// 1 s on, a loss at once. Main thread only.

#include "battle/rules/DamageReport.h"
#include "engine/core/Timer.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

// The lord's experience in a list of drops: the count of the last prop drop whose prop is of
// kind 0, or 0.
int LordExpOf(const Refs<DropItem>& items);

class PageFightResult final : public UniPage {
public:
    // `user` is the player before the fight; Config.me already holds the new record.
    void ShowWin(const Refs<DropItem>& items, const DamageReport& report, int star, const Ref<DBUser>& user);
    void ShowLose(const DamageReport& report);
    void ShowRank(int rank, int changed_value);

    bool CanClose() const { return canClose; }
    int LastLevel() const { return lastLevel; }

private:
    engine::Node _groupWin, _groupLose, _txtDamage1, _txtDamage2, _btnDamage1, _btnDamage2, _listItems,
        _groupExp, _groupStar, _groupRank, _groupDamage, _listDamageLeft, _listDamageRight, _totalDiamage1,
        _totalDiamage2, _itemDamage, _tray, _listNames, _itemName;
    bool canClose = false;
    bool closed = false;
    DamageReport report;
    int lastLevel = 0;
    // The top of the win panel as the template places it, the highest FitWin lets it stand (with a
    // little more); what it shows.
    float winTop = 0;
    bool winStars = false, winTail = false;
    int winDrops = 0;

    void Created() override;
    void ShowStar(int j);
    // Sizes the win panel to its rows (battle::LayOutWin) and sets where each stands.
    void FitWin();
    // Shades the battlefield's background under the veil.
    void DimField();
    void SlideTo(engine::Node slider, float to, float time);
    bool Close();
    void ClickBtnDamage();
    void ClickGroupDamage();
    // Sizes the tray under one side's rows to what they leave of the column, or hides it.
    void FitRest(engine::Node rest, engine::Node list);
    void ClickBg();
    void ClickTxtClose() { ClickBg(); }
    void ClickBtnGoHero();
    void ClickBtnGoEquip();
    void GoTo(const char* page);

    VELKOR_PAGE(PageFightResult, _groupWin, _groupLose, _txtDamage1, _txtDamage2, _btnDamage1, _btnDamage2,
                _listItems, _groupExp, _groupStar, _groupRank, _groupDamage, _listDamageLeft,
                _listDamageRight, _totalDiamage1, _totalDiamage2, _itemDamage, _tray, _listNames, _itemName,
                ClickBtnDamage, ClickGroupDamage, ClickBg, ClickTxtClose, ClickBtnGoHero, ClickBtnGoEquip);
};

}  // namespace scripts
