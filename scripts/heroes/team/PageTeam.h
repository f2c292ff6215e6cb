#pragma once
// PageTeam: the five-hero line-up. The ground shows the placed heroes' figures in their slots, with
// the total power and the count placed; below, the whole roster as cells. A tap on a cell asks the
// server to take the hero in or out; dragging a figure onto a slot asks to place it there (the
// server swaps with a hero standing there). The page redraws from each reply; the line-up lives on
// the server. Leaving posts EventTeamChanged, and when the hero page opened this one, opens it
// again. Main thread only.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageTeam final : public UniPage {
public:
    void Init(bool fromHeroPage) { fromPageHero = fromHeroPage; }
    // The slot (1 to 5) whose drop area, the central 60 % of its rectangle, holds the canvas
    // point; the lowest such slot, or 0.
    int SlotAt(glm::vec3 point) const;
    const Refs<DBUserHero>& Heros() const { return heros; }

private:
    engine::Node _txtPower, _txtInfo, _groupGround, _listHeros;
    Refs<DBUserHero> heros;
    bool fromPageHero = false;

    void Start() override;
    void GetData();
    void ShowTeam();
    void ShowHeros();
    void ClickItemHero(const Ref<DBUserHero>& hero);
    void DragFigure(const TouchEvent& e);
    void DropFigure(const TouchEvent& e);
    void ClickBtnBack();
    bool GuideUnfinished() const;

    VELKOR_PAGE(PageTeam, _txtPower, _txtInfo, _groupGround, _listHeros, ClickBtnBack);
};

}  // namespace scripts
