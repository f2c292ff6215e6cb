#pragma once
// SceneCity: the hub that the player reaches after entering a game server. It shows the player
// header with currencies and red dots, the town whose buildings open the feature pages, the side
// buttons, the folding bottom menu and the main-task bar. Seven features are gated by the
// function-unlock table; below its level a gate toasts and opens nothing (in debug mode it opens
// after the toast). Feature pages are opened by class name, so a page that the program does not
// hold yet is logged and nothing opens.
//
// When the page comes up it hides the developer button in release and white builds, polls the red
// dots every 10 s, opens the chat panel, starts the tutorial while it is unfinished, plays the city
// music and lets the game socket deliver the pushes it has held back. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Forward.h"
#include "records/Types.h"
#include "shell/city/UIMode.h"

namespace scripts {

// What the city needs of the game around it, filled once by the composition root. An empty hook
// is logged as missing and does nothing.
struct CityRoutes {
    std::function<void(const std::string& text)> toast;
    std::function<void(const std::string& scene)> changeScene;
    // A task type's page (behind its own gate).
    std::function<void(int taskType)> goPage;
    std::function<void(const Ref<DBUser>& user)> updateMyInfo;
    std::function<void(const Refs<DropItem>& items)> openGetItems;
    // Closes the cloud curtain, then runs `then`.
    std::function<void(std::function<void()> then)> closeCloud;
    // Opens the basic tutorial while it is unfinished.
    std::function<void()> startGuide;
    // Plays looping music by resource name.
    std::function<void(std::string_view music)> playMusic;

    static CityRoutes& Get();
};

class SceneCity final : public UniPage {
public:
    // The header, from Config.me.
    void EventUpdateMyInfo();
    // Red dots and the main-task bar.
    void EventFuncHint(const MsgCheckHint& msg);
    void EventChangeUIMode(UIMode mode);
    // Greys the buildings whose functions are still locked.
    void ShowFunc();
    void EventUpdateLockInfo() { ShowFunc(); }

    bool ButtomMenuOpen() const { return buttomMenuOpen; }

private:
    engine::Node _yun1_1, _yun1_2;
    engine::Node _hintTower, _btnTower, _buildTower, _hintGuild, _btnGuild, _buildGuild, _hintCall, _btnCall,
        _buildCall, _hintPVP, _btnPVP, _buildPVP, _hintAuto, _btnAuto, _buildAuto, _hintRound, _btnRound,
        _buildRound, _btnTop, _buildTop, _hintShop, _btnShop, _buildShop, _hintFarm, _btnFarm, _buildFarm,
        _hintWorld, _btnWorld, _buildWorld;
    engine::Node _groupCity, _scrollCity;
    engine::Node _imgFace, _txtName, _exp, _txtLevel, _txtPower, _hintVip, _txtVip, _groupUser;
    engine::Node _groupButtomButtonsBG, _hintHero, _btnHero, _hintBag, _btnBag, _hintTask, _btnTask,
        _hintFriend, _btnFriend, _groupButtomButtons, _btnMenu;
    engine::Node _hintFristPay, _btnFristPay, _hintPay, _btnPay, _hintTrial, _btnTrial, _hintActivity,
        _btnActivity;
    engine::Node _txtDiamond, _txtMoney, _txtTask, _groupTask, _groupUI;

    bool buttomMenuOpen = true;
    std::shared_ptr<bool> menuOpen_ = std::make_shared<bool>(true);
    Ref<DBTask> mainTask;
    int mainTaskProgress = 0;

    void Created() override;
    void Start() override;

    // True when the gate `func` is open, or when debug mode lets a locked one through after its toast.
    bool Gate(std::string_view func, std::string_view toast);
    void Open(std::string_view page, bool hide = true);

    void ClickBtnCall() { Open("PageCall"); }
    void ClickRectBtnCall() { ClickBtnCall(); }
    void ClickBtnTower();
    void ClickRectBtnTower() { ClickBtnTower(); }
    void ClickBtnGuild();
    void ClickRectBtnGuild() { ClickBtnGuild(); }
    void ClickBtnShop() { Open("PageShop"); }
    void ClickRectBtnShop() { ClickBtnShop(); }
    void ClickBtnAddMoney() { ClickBtnShop(); }
    void ClickBtnPVP();
    void ClickRectBtnPVP() { ClickBtnPVP(); }
    void ClickBtnAuto();
    void ClickRectBtnAuto() { ClickBtnAuto(); }
    void ClickTxtVip() { Open("PageVip"); }
    void ClickImgVip() { ClickTxtVip(); }
    void ClickBtnWorld();
    void ClickRectBtnWorld() { ClickBtnWorld(); }
    void ClickBtnHero() { Open("PageHero"); }
    void ClickBtnBag() { Open("PageEquip"); }
    void ClickBtnMenu();
    void ClickBtnTrial();
    void ClickBtnTask();
    void ClickBtnPay() { Open("PagePay"); }
    void ClickBtnAddDiamond() { ClickBtnPay(); }
    void ClickBtnFristPay() { Open("PageFristPay"); }
    void ClickBtnFriend() { Open("PageFriend"); }
    void ClickBtnTop() { Open("PageTops"); }
    void ClickRectBtnTop() { ClickBtnTop(); }
    void ClickImgFace() { Open("PageMyInfo"); }
    void ClickBtnRound() { Open("PageRound"); }
    void ClickRectBtnRound() { ClickBtnRound(); }
    void ClickBtnFarm();
    void ClickRectBtnFarm() { ClickBtnFarm(); }
    void ClickBtnActivity();
    void ClickBtnGM() { Open("PageGM", false); }
    void ClickTxtTask() {}
    void ClickGroupTask();

    // More names than one VELKOR_PAGE list takes, so the class declaration is spelled out in parts.
public:
    static const BehaviourClass& StaticClass();
    const BehaviourClass& GetClass() const override { return StaticClass(); }

private:
    inline static const bool velkorRegistered_ = RegisterBehaviourClass(&StaticClass);
};

}  // namespace scripts
