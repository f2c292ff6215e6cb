#pragma once
// PageFightAuto: the idle battle. It shows the idle income per minute (silver, lord and hero
// experience), the idle time and, in a dialog, the rewards waiting, which it collects; and the
// day's quick rewards. Behind it the player's team, invincible, fights the current chapter's
// monsters wave after wave, and now and then a fallen monster throws a loot icon toward the
// reward button. The fight reports nothing: the server reckons every reward.
//
// The idle clock is kept per player for the life of the process, seeded from the server's count
// when the dialog is first opened and stopped at DBSetupFight.autoFightMaxHour. A refused opening
// request closes the curtain and the page, so the player is back in the city. Main thread only.

#include <cstdint>

#include <glm/vec3.hpp>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Forward.h"
#include "records/Records.h"
#include "records/Types.h"

namespace scripts {

class MapFight;
class Role;

// The idle seconds of a player, kept for the life of the process; 0 while unset.
std::int64_t AutoTime(int userId);
void SetAutoTime(int userId, std::int64_t seconds);

// "可领取快速挂机收益" + hours + "小时，今日剩余<color=#3B8B80>" + count + "</color>次".
std::string FastInfoText(int fastAutoMinutes, int count);

// The reward tray for so many rewards: one row of carved wells while they fit in it, else two,
// and a well for each reward (an empty tray keeps both full rows under its note).
constexpr int kTrayWellsPerRow = 6;
int TrayRows(int itemCount);
int TrayWells(int itemCount);

class PageFightAuto final : public UniPage {
public:
    void EventFuncHint(const MsgCheckHint& msg);
    void EventRoleDie(Role* role);
    void CreateMonsters(int length);
    void OnTimer();
    void ShowReward(bool showDialog);

    MapFight* Battlefield() const { return mapFight; }

private:
    engine::Node _groupMoney, _groupExp, _groupHeroExp, _roundName, _txtTime, _btnReward, _hintReward,
        _dialogReward, _listItems, _btnGetReward, _hintGet, _btnGetFastReward, _hintFastGet, _txtFastInfo,
        _groupUI, _groupRole;
    Ref<DBMap> map;
    Refs<DBUserHero> monsters;
    Refs<DBUserHero> heros;
    MapFight* mapFight = nullptr;
    bool leaving = false;
    // The reward dialog's full two-row size and place, read on the first fitting.
    bool trayFitted = false;
    glm::vec3 dialogSize{}, dialogAt{}, traySize{}, wellsSize{};

    void Start() override;
    void Destroyed() override;
    void ShowDropItem(Role* role);
    int Me() const;
    void ShowHint();
    void FitTray(int itemCount);
    void ClickBtnReward();
    void ClickBtnGetReward();
    void ClickBtnGetFastReward();
    void ClickBtnClose();
    void ClickBtnBack();

    VELKOR_PAGE(PageFightAuto, _groupMoney, _groupExp, _groupHeroExp, _roundName, _txtTime, _btnReward,
                _hintReward, _dialogReward, _listItems, _btnGetReward, _hintGet, _btnGetFastReward,
                _hintFastGet, _txtFastInfo, _groupUI, _groupRole, EventFuncHint, EventRoleDie, ClickBtnReward,
                ClickBtnGetReward, ClickBtnGetFastReward, ClickBtnClose, ClickBtnBack);
};

}  // namespace scripts
