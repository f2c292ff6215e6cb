#pragma once
// PageRound: the campaign. A swipe view shows one chapter at a time with its 12 round points
// (current, won with its stars, or locked) in three difficulties; a panel shows the selected
// round's name, recommended power, the day's fights left and its rewards, with the fight and the
// two sweep buttons; three chests open at 12, 24 and 36 stars of the chapter. Everything comes
// from the server in MsgGetMapRound, and the page reloads after every won fight (after round 12
// at the chapter the server chooses). Locked rounds, spent fights and claimed chests are left to
// the server's refusal. Sweep results are listed once each, in order, revealed 0.3 s apart.
// Main thread only.

#include <string>
#include <vector>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Forward.h"
#include "records/Records.h"
#include "records/Types.h"

namespace scripts {

// The campaign's rules, without nodes.
namespace round_rules {
// The won rounds kept as JSON text; empty or unreadable text is none.
std::vector<UserRound> ParseUserRounds(std::string_view text);
// The stars won in a chapter and difficulty.
int StarSum(const std::vector<UserRound>& rounds, int map, int hard);
// The key of a claimed chest, "map-hard-star".
std::string ChestKey(int map, int hard, int star);
// Whether some chapter of [from, to] has, in `hard`, a chest that its stars reach and that is not
// claimed.
bool ChestWaiting(const std::vector<UserRound>& rounds, const std::vector<std::string>& claimed, int hard,
                  int from, int to);
// "剩余次数 " + fights left + "/" + fights a day.
std::string CountText(int vipCount, int maxCount, int fightCount);
}  // namespace round_rules

class PageRound final : public UniPage {
public:
    // Switches to elite (1) or hell (any other value), as a tap on that button does.
    void SetHard(int hard);
    void GetData();
    void EventEndFight(bool win);
    void OnPageChanged(int page);

    int CurrMap() const { return currMap; }
    int CurrHard() const { return currHard; }
    const Ref<DBRound>& SelectedRound() const { return selectedRound; }
    int LessTime() const { return lessTime; }
    int FightCount() const { return roundInfo ? roundInfo->fightCount : 0; }

private:
    engine::Node _pageView, _mapMask, _arrowleft, _arrowright, _hintLeft, _hintRight, _btnHard0, _btnHard1,
        _btnHard2, _txtMapName, _txtName, _txtPower, _txtCount, _txtCountInfo, _txtTickCount, _listItems,
        _btnFight, _btnClear1, _btnClear10, _reward1, _reward2, _reward3, _txtStarCount, _groupStar,
        _groupResult, _listResult, _itemResult;
    engine::Node listMap;  // the swipe view's content: one node "map" + number per chapter

    int currMap = 0;
    int currHard = 0;
    Ref<DBMap> map;
    Refs<DBRound> rounds;
    Ref<DBRound> selectedRound;
    std::vector<UserRound> userRounds;
    std::vector<std::string> starInfo;
    Refs<DBRewardStar> starRewards;
    Ref<DBUserRoundInfo> roundInfo;
    int vipCount = 0;
    int lessTime = -1;

    void Start() override;
    void ShowMap();
    void ShowChapterArt(int index);
    void DecodeChapterArt(int index);
    void ShowRound();
    void ShowCount();  // the fights left today, alone: the reward row stays as it is
    void ShowStarReward();
    void ShowLessTime();
    void PlaceArrow(engine::Node point);
    void CreateStar(engine::Node node, int star);
    bool CheckLeftHint() const;
    bool CheckRightHint() const;
    void ClickBtnHard(const TouchEvent& e);
    void ClickArrow(const TouchEvent& e);
    void ClickBtnFight();
    void ClickBtnClear(const TouchEvent& e);
    void ClickReward(const TouchEvent& e);
    void ClickBtnBack();
    void ClickBtnCloseClear();
    void ClickBgClear() {}

    VELKOR_PAGE(PageRound, _pageView, _mapMask, _arrowleft, _arrowright, _hintLeft, _hintRight, _btnHard0,
                _btnHard1, _btnHard2, _txtMapName, _txtName, _txtPower, _txtCount, _txtCountInfo,
                _txtTickCount, _listItems, _btnFight, _btnClear1, _btnClear10, _reward1, _reward2, _reward3,
                _txtStarCount, _groupStar, _groupResult, _listResult, _itemResult, EventEndFight,
                ClickBtnHard, ClickArrow, ClickBtnFight, ClickBtnClear, ClickReward, ClickBtnBack,
                ClickBtnCloseClear, ClickBgClear);
};

}  // namespace scripts
