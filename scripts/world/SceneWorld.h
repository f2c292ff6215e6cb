#pragma once
// SceneWorld: the page of the scene "world". It connects to the world server, builds the map view
// from the entry reply, shows stamina, the own cell and the boss list with regions and respawn
// countdowns, opens the monster, event and player dialogs that taps on the map ask for, starts
// world and player fights on the fight page and resumes when they end, applies the world
// server's pushes, holds the bottom menu and the auto-explore switch, and leaves for the city.
//
// One page lives at a time, reachable as `instance`. A second entry reply (after a reconnect)
// enters the existing view again and keeps the one pair of timers. The player of the player
// dialog is the one whose reply was drawn last, so the dialog never attacks somebody it did not
// show. Auto-explore (SceneWorldAuto.cpp) skips its fight, claim and target steps while such a
// request is under way or a fight runs, and only takes monsters, bosses and events. Main thread
// only.

#include <string>
#include <vector>

#include "engine/core/Node.h"

#include "engine/core/Timer.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class MapWorld;

// The caption of the enemy card: "LV." + the lead fighter's level + " " + the foe's name. A boss
// that the boss list names is called by that name, any other foe by its lead fighter's role; a
// line-up without fighters has no caption.
std::string FoeCaption(const Element& element, const Refs<Boss>& bosses, const Refs<DBUserHero>& line);

class SceneWorld final : public UniPage {
public:
    static inline SceneWorld* instance = nullptr;

    // The entry reply, handed over by the world connection.
    void Init(const MsgWorldUserEnter& msg);
    void ShowBossInfo();
    void ShowMyPos();
    void GetMonsterInfo(engine::Node target);
    void GetEventInfo(engine::Node target);
    void GetUserInfo(engine::Node target);
    void OnTimer();
    void Quit();
    // The canvas rectangles that the figures' names on the map keep clear of: the panels over
    // the map that are shown (home, stamina, position, bosses, auto-explore, the bottom bar and
    // its buttons) and, while a dialog is open, the whole of its veil.
    std::vector<engine::Rect> CoveredRects() const;

    // Auto-explore.
    void ChangeAutoMode(bool value);
    void ResetAutoMode();
    void AutoSearch();

    engine::Node selectElement;
    Ref<DBUserWorld> selectPlayer;
    int playerPVPProtectTime = 0;
    Refs<Boss> bossInfos;
    bool autoMode = false;
    int autoState = 0;
    bool fighting = false;
    engine::Node autoTarget;
    std::vector<engine::Node> loseEnemys;
    MapWorld* map = nullptr;
    bool buttomMenuOpen = true;
    // A fight start or an event claim is under way.
    bool pending = false;

    void EventEndFight(bool win);
    void EventFuncHint(const MsgCheckHint& msg);
    void OnPowerChanged(const MsgWorldPowerChanged& msg);
    void OnBossInfo(const MsgWorldBossInfo& msg);
    void OnGetItems(const MsgWorldGetItems& msg);
    void OnNotify(const MsgWorldNotify& msg);

    void ClickBtnFightMonster(const TouchEvent& e);
    void ClickBtnEventGet(const TouchEvent& e);
    void ClickBtnEventCancel();
    void ClickBtnCloseMonsterDialog();
    void ClickMonsterBG();
    void ClickBtnFightPVP(const TouchEvent& e);
    void ClickBtnAddFriend();
    void ClickBtnCloseUserDialog();
    void ClickUserBG();
    void ClickBtnMenu();
    void ClickBtnHero();
    void ClickBtnBag();
    void ClickBtnBack();
    void ClickBtnAuto();

    // The same actions without a touch (auto-explore).
    void FightMonster(engine::Node button);
    void TakeEvent();

private:
    engine::Node _groupUserInfo, _groupEventInfo, _groupMonsterInfo, _groupButtomButtonsBG, _hintHero,
        _hintBag, _btnHero, _btnBag, _btnMenu, _itemBossInfo, _listBoss, _btnAuto, _txtPos, _txtPower,
        _groupUI, _groupLoading;
    engine::TimerHandle secondTimer, autoTimer, menuTimer;

    void Start() override;
    void Destroyed() override;
    void ShowDialog(engine::Node group);
    int MyPower() const;

    VELKOR_PAGE(SceneWorld, _groupUserInfo, _groupEventInfo, _groupMonsterInfo, _groupButtomButtonsBG,
                _hintHero, _hintBag, _btnHero, _btnBag, _btnMenu, _itemBossInfo, _listBoss, _btnAuto, _txtPos,
                _txtPower, _groupUI, _groupLoading, EventEndFight, EventFuncHint, OnPowerChanged, OnBossInfo,
                OnGetItems, OnNotify, ClickBtnFightMonster, ClickBtnEventGet, ClickBtnEventCancel,
                ClickBtnCloseMonsterDialog, ClickMonsterBG, ClickBtnFightPVP, ClickBtnAddFriend,
                ClickBtnCloseUserDialog, ClickUserBG, ClickBtnMenu, ClickBtnHero, ClickBtnBag, ClickBtnBack,
                ClickBtnAuto);
};

}  // namespace scripts
