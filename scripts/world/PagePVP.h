#pragma once
// PagePVP: the arena "竞技场". The player's rank, fight power, honour and challenge tokens, the
// line-up, and the opponents the server offers; a challenge starts an arena fight on the fight
// page. Around it: the fight records (paged as the list reaches its bottom, each row with a
// revenge button), the daily rank reward bands, and the line-up, leaderboard, honour shop and
// reload buttons. One challenge and one record page request at a time. Main thread only.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PagePVP final : public UniPage {
public:
    void GetData();
    void GetRecord();
    void StartPVPFight(int id);
    void OnScrollChanged(glm::vec2 position);

    // Whether the player won a record: as attacker with result 1, or as defender with result 0.
    static bool RecordWon(const DBUserPVPRecord& record, int myId);

    // Draw the replies of the info, record and reward requests.
    void DrawInfo(const MsgGetPVPInfo& info);
    void AddRecords(const MsgGetPVPRecord& reply);
    void DrawRewards(const MsgGetPVPReward& reply);

    int page = 0;
    bool loading = false;
    bool locked = false;

    void EventEndFight(bool win);
    void EventTeamChanged();
    void ClickBtnReward();
    void ClickBtnRecord();
    void ClickBtnTeam();
    void ClickBtnTop();
    void ClickBtnShop();
    void ClickBtnReload();
    void ClickBtnBack();
    // The page's own close button stands only while none of its dialogs is open, which has its own.
    void ShowPageClose(bool shown);
    void ClickBtnCloseRecord();

private:
    engine::Node _txtPower, _txtRank, _txtHonor, _groupHonor, _txtToken, _txtTime, _listHeros, _groupEnemy,
        _itemEnemy, _groupRecord, _scrollViewRecord, _listRecord, _itemRecord, _btnRecord, _btnTeam, _btnShop,
        _btnTop, _btnReload;
    engine::Node itemUser() const { return GetNode().Find("groupInfo/itemUser"); }
    engine::Node txtName() const { return GetNode().Find("groupInfo/txtName"); }
    engine::Node btnReward() const { return GetNode().Find("groupInfo/btnReward"); }
    engine::Node groupReward() const { return GetNode().FindChild("groupReward"); }

    void Start() override;

    VELKOR_PAGE(PagePVP, _txtPower, _txtRank, _txtHonor, _groupHonor, _txtToken, _txtTime, _listHeros,
                _groupEnemy, _itemEnemy, _groupRecord, _scrollViewRecord, _listRecord, _itemRecord,
                _btnRecord, _btnTeam, _btnShop, _btnTop, _btnReload, EventEndFight, EventTeamChanged,
                ClickBtnRecord, ClickBtnTeam, ClickBtnTop, ClickBtnShop, ClickBtnReload, ClickBtnBack,
                ClickBtnCloseRecord);
};

}  // namespace scripts
