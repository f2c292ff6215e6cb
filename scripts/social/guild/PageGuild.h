#pragma once
// PageGuild: the home page of the player's own alliance. One info reply draws the header, the members
// and applicants, the notice board, the sign-in, shop and boss entries and the controls the player's
// job allows; every action ends in a reload of that reply. The client only shows or hides controls
// by job: the server decides what each may do.
//
// The settings panel edits the page's alliance record at once, and a refused save keeps the edits;
// saving sends the five values that the panel shows (notice, declaration, auto-approval, level and
// power conditions), even when a reload has replaced the record meanwhile. The boss fight hides the
// page for the fight page and brings it back, reloaded, on EventEndFight. Main thread only.

#include <functional>
#include <string>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageGuild final : public UniPage {
public:
    static const char* JobName(int job);

    void OnGuildMsg(const MsgGuildMsg& msg);
    void EventEndFight(bool win);

    const Ref<DBGuild>& Guild() const { return guild; }
    int MyJob() const { return myJob; }

private:
    engine::Node _groupInfo, _progress, _txtProgress, _tabRight0, _tabRight1, _groupMembers, _listMember,
        _groupNotify, _listNotify, _groupRequest, _listRequest, _btnShowRequest, _hintQuest, _btnSign,
        _hintSign, _btnShop, _btnFight, _txtBossCount, _hintActivity, _groupActivity, _btnDeleteGuild,
        _btnQuit, _btnShowModify, _groupModify, _inputNotify, _inputDesc, _checkAutoPass, _selectLevel,
        _selectPower, _menuLevels, _menuPowers, _btnModify, _groupUserInfo, _groupChangeJob, _selectJob,
        _menuJobs, _itemMember, _itemRequest, _itemNotifyDate, _itemNotify;

    // The height of an applicant's row and the gap between rows, as the template draws them.
    static constexpr float kRequestHeight = 92.f;
    static constexpr float kRequestSpacing = 8.f;
    // The board's padding above and below its rows, the gap between rows, and the least tray.
    static constexpr float kNotifyPadding = 6.f;
    static constexpr float kNotifySpacing = 4.f;
    static constexpr float kLeastTray = 90.f;

    Ref<DBGuild> guild;
    Ref<DBSetupGuild> setup;
    Ref<DBGuildMember> viewUser;
    // Hidden behind a boss fight: a reload (a member's news) redraws the page but leaves it hidden
    // until the fight has ended.
    bool fighting = false;
    int job = 0;
    int myJob = 0;
    // What the settings panel shows.
    int panelAutoPass = 0;
    int panelLevel = 0;
    int panelPower = 0;

    void Start() override;
    void Reload();
    void ShowInfo(const MsgGetGuildInfo& reply);
    void ShowGuild(const Ref<DBGuild>& record, const Refs<DBGuildMember>& users,
                   const Refs<DBGuildRecord>& records);
    void ShowMember(const Ref<DBGuildMember>& member);
    bool ViewingMe() const;
    // The member card's friend button: "已是好友" or "已请求" greyed (a tap then does nothing), else
    // "加好友".
    void ShowFriendButton(bool friends, bool requested);
    std::string ViewName() const;

    void ClickTabRight(const TouchEvent& e);
    void ClickBtnSign();
    void ClickBtnShop();
    void ClickBtnFight();
    void ClickBtnDeleteGuild();
    void ClickBtnQuit();
    void ClickBtnBack();
    void ClickBtnShowModify();
    void ClickCheckAutoPass();
    void ClickMenuLevel(const TouchEvent& e);
    void ClickMenuPower(const TouchEvent& e);
    void ClickBtnModify();
    void ClickBtnAdd();
    void ClickBtnChat();
    void ClickMenu(const TouchEvent& e);
    void ClickBtnKick();
    void ClickBtnShowJob();
    void ClickTxtChangeJob(const TouchEvent& e);
    void ClickBtnSubmitChangeJob();

public:
    static const BehaviourClass& StaticClass();
    const BehaviourClass& GetClass() const override { return StaticClass(); }

private:
    inline static const bool velkorRegistered_ = RegisterBehaviourClass(&StaticClass);
};

}  // namespace scripts
