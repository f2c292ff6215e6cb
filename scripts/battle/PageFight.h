#pragma once
// PageFight: the one page through which every fight runs. A mode page sends its start message,
// shows the cloud curtain, opens this page hidden (UniPage::Show<PageFight>(true)) and hands it the
// start reply through the Init operation of its fight kind; then it makes itself transparent and
// waits for EventEndFight. The page builds the battlefield (MapFight) with both line-ups, plays a
// round's opening stories, runs the start sequence, keeps the clock, speed and pause, tallies the
// damage, decides the outcome, sends the end message, hands drops and tally to the result page and
// at last, on EventQuitFight, closes the curtain, frees the battlefield, posts EventEndFight with
// the outcome and frees itself.
//
// What callers may rely on:
// - One page carries one fight: the first Init sets it up, later ones do nothing.
// - The first outcome is final: it sets the fight-over flag and at most one end message is sent;
//   no further wave comes after it.
// - The quit step runs once, however often EventQuitFight arrives, and EventEndFight is posted
//   once. A refused or unsent end message (or MsgPVPLose) runs it at once with the outcome false,
//   one unanswered for 10 s (or a won world fight without MsgWorldFightWin) after that time.
// - A set-up that fails (an exception, an empty enemy line-up) frees the curtain and whatever was
//   built and posts EventEndFight(false), so the mode page shows itself again.
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "battle/MapFight.h"
#include "battle/rules/DamageReport.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

// How the fight page reaches the result page, which fills these when it is registered. With none
// set, the page logs it and goes straight on to the quit step.
struct FightResultCalls {
    // Drops, tally, stars (0 outside campaign rounds) and the player record before the reply.
    std::function<void(const Refs<DropItem>& items, const DamageReport& report, int star,
                       const Ref<DBUser>& old)>
        showWin;
    std::function<void(int rank, int changedValue)> showRank;
    std::function<void(const DamageReport& report)> showLose;

    static FightResultCalls& Get();
};

class PageFight final : public UniPage {
public:
    // ---- Entry points of the mode pages: one per fight kind, each given the whole start reply.
    void InitRound(const MsgStartRoundFight& result);
    void InitTower(const MsgTowerStartFight& result);
    void InitTrialMoney(const MsgStartTrialMoney& result);
    void InitTrialExp(const MsgStartTrialExp& result);
    void InitTrialBoss(const MsgStartTrialBoss& result);
    void InitGuildBoss(const MsgStartGuildBossFight& result);
    void InitPVP(const MsgStartPVPFight& result);
    void InitWorldFight(const MsgWorldStartFight& result, bool boss, int targetId);
    void InitWorldPVPFight(const MsgWorldStartPVP& result, int targetId);

    // What differs between the fight kinds apart from their end messages.
    struct KindRow;
    static const KindRow& Row(FightKind kind);

    // The stored fight speed of the current player, at least 1.
    static float GetFightSpeed();

    // State, readable by tests and the result hand-off.
    DamageReport report;
    Refs<DBUserHero> heros;
    Refs<DBUserHero> monsters;
    int time = 0;
    bool fightWin = false;
    MapFight* mapFight = nullptr;
    std::vector<DBStory> storys;
    int fightId = 0;
    int wave = 1;
    FightKind fightKind = FightKind::关卡;
    bool inited = false;
    bool decided = false;  // an outcome was reached
    int endMessages = 0;   // end or lose messages sent
    bool quitting = false;

private:
    engine::Node _btnPaush, _btnSpeed, _txtSpeed, _txtTime, _groupBoss, _imgBoss, _txtHp, _progressHp,
        _progressPower, _groupWave, _imgWave, _txtWave, _fightStart, _groupUI, _groupPaush;
    // Bound by its name to the template's money pile node, which the scenarios address as well.
    engine::Node _ImgMoney;  // NOLINT(bugprone-reserved-identifier)
    engine::TimerHandle timer;
    engine::TimerHandle waitReply;

    void Created() override;
    void Start() override;
    void Destroyed() override;

    void InitCommon(FightKind kind, Refs<DBUserHero> own, Refs<DBUserHero> enemies, int id,
                    const std::string& description);
    void ShowRoundFight(const Ref<DBMap>& map);
    void BuildField(const std::string& mapName);
    void Abort(const std::string& what);
    void CreateHeros();
    void CreateMonsters();
    void StartFight();
    void ShowWave();
    void OnTimer();
    void MoveMerchant();
    void Decide(bool win);
    void Win();
    void Lose();
    void ShowWin();
    void ShowLoss();
    void ClearHud();
    void NextWave();
    void SlowCamera(std::function<void()> cb);
    void SlowStep(std::function<void()> cb);
    void ShowBoss(Role& boss);
    void AwaitReply();
    void HandReply(const Ref<DBUser>& user, const Refs<DropItem>& items);
    void QuitStep();
    void SendEnd(int damage, int star);
    void SendWorldLose();
    std::vector<DBStory> StoriesAt(int showTime) const;

    void ClickBtnPaush();
    void ClickBtnSpeed();
    void ClickBtnResume() { Resume(); }
    void ClickBtnClose() { Resume(); }
    void ClickBgClosePaush() { Resume(); }
    void ClickBtnClosePaush() { Resume(); }
    void ClickBtnQuit();
    void Resume();

    void EventHeroDamage(float damage, Role* role);
    void EventBossPowerChanged(Role* role);
    void EventRoleDie(Role* role);
    void EventDropItem(Role* role);
    void EventQuitFight();
    void OnWorldFightWin(const MsgWorldFightWin& msg);

    VELKOR_PAGE(PageFight, _btnPaush, _btnSpeed, _txtSpeed, _txtTime, _groupBoss, _imgBoss, _txtHp,
                _progressHp, _progressPower, _ImgMoney, _groupWave, _imgWave, _txtWave, _fightStart, _groupUI,
                _groupPaush, ClickBtnPaush, ClickBtnSpeed, ClickBtnResume, ClickBtnClose, ClickBgClosePaush,
                ClickBtnClosePaush, ClickBtnQuit, EventHeroDamage, EventBossPowerChanged, EventRoleDie,
                EventDropItem, EventQuitFight, OnWorldFightWin);
};

}  // namespace scripts
