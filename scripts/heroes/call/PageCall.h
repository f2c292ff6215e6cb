#pragma once
// PageCall: summoning. Two pools on a paging view, the premium pool first: a single and a ten-fold
// summon each, a free draw that returns after the server's countdown, tickets, and (premium only)
// ingots for missing tickets, asked for first. The result is revealed card by card with flips, in
// random order; a rare or new hero pauses the reveal for the hero-get pop-up, and a skip reveals
// the rest at once. One reveal runs at a time: new results end the earlier one, and the pop-up's
// close only resumes a paused reveal. The labels follow HeroRules' CallTexts. Main thread only.

#include <optional>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageView;

class PageCall final : public UniPage {
public:
    // Draws a call-info reply (also how tests hand the page one).
    void ShowInfo(const MsgGetCallInfo& reply);
    void ShowResults(const Refs<DropItem>& drops);
    bool Revealing() const { return !items.empty(); }
    bool Paused() const { return paused; }

private:
    engine::Node _txtMoney, _txtDiamond, _groupMoney, _groupDiamond, _groupNormalTicket, _groupRichTicket,
        _groupCall, _pageView, _switch1, _switch2, _arrowleft, _arrowright, _hintLeft, _hintRight, _txtRich1,
        _txtRich10, _txtRichInfo, _hintRich, _txtNormal1, _txtNormal10, _txtNormalInfo, _hintNormal,
        _groupResult, _groupCards, _itemCard, _btnSkip, _txtCloseResult, _groupHelp, _groupDoor;
    std::optional<MsgGetCallInfo> msg;
    Refs<DropItem> items;         // the drops not revealed yet
    Refs<DropItem> pendingDrops;  // a reply's drops before their cards are laid out
    int showIndex = 0;
    int reveal = 0;  // the number of the running reveal; a step of an older one does nothing
    bool paused = false;
    PageView* view_ = nullptr;  // the pools' paging view, on "_pageView/Viewport"

    void Start() override;
    void Destroyed() override;
    void GetData();
    void UpdateMyInfo();
    void OnTimer();
    void ShowTicket(engine::Node label, bool paid);
    void OnPageChanged(int page);
    void CallHero(int kind, int count);
    void ShowResult();
    // One step of reveal `mine`: turns the next blank card, then waits again or pauses for the
    // hero-get pop-up. A step of an earlier reveal does nothing.
    void TurnNextCard(int mine);
    void ShowCard(engine::Node card);
    // Sizes the card grid to `count` cards, so that it stays centred.
    void FitCards(int count);
    void Sparkle();
    PageView* View() const;
    const DBCall* Pool(int kind) const;
    bool GuideUnfinished() const;

    void ClickBtnNormal(const TouchEvent& e);
    void ClickBtnRich(const TouchEvent& e);
    void ClickArrow(const TouchEvent& e);
    void ClickBtnSkip();
    // Bound in code: a tap on the result overlay or its closing hint, and on the help panel's
    // background.
    void ClickGroupResult();
    void ClickBtnHelper();
    void ClickBtnCloseHelp();
    void ClickBtnAddDiamond();
    void ClickBtnAddMoney();
    void ClickBtnBack();
    void EventUpdateMyInfo();
    void EventHideHeroGet();

    VELKOR_PAGE(PageCall, _txtMoney, _txtDiamond, _groupMoney, _groupDiamond, _groupNormalTicket,
                _groupRichTicket, _groupCall, _pageView, _switch1, _switch2, _arrowleft, _arrowright,
                _hintLeft, _hintRight, _txtRich1, _txtRich10, _txtRichInfo, _hintRich, _txtNormal1,
                _txtNormal10, _txtNormalInfo, _hintNormal, _groupResult, _groupCards, _itemCard, _btnSkip,
                _txtCloseResult, _groupHelp, _groupDoor, ClickBtnNormal, ClickBtnRich, ClickArrow,
                ClickBtnSkip, ClickBtnHelper, ClickBtnCloseHelp, ClickBtnAddDiamond, ClickBtnAddMoney,
                ClickBtnBack, EventUpdateMyInfo, EventHideHeroGet);
};

}  // namespace scripts
