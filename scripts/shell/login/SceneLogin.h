#pragma once
// SceneLogin: the client's front door. It shows the logo, runs the update check and its progress,
// starts the login (the native login, or in phone-debug mode the account form and the central
// server's account login), shows the notices and the server list, and on enter opens the game
// connection. When the game server has taken the player, it tells the central server and the
// native side and changes to the city.
//
// A refused or unanswered login always leaves something to tap: the account form in phone-debug
// mode, the native login button otherwise.
//
// In phone-debug mode the back button shows the account form and still starts the native login;
// a reply that arrives over the bus then is dropped, so the form stays up until the player logs in
// with it (its account login, or one of its phone, WeChat and QQ buttons). The account login puts
// the account and the password into the path each as one escaped segment.

#include <cstdint>

#include "engine/core/Node.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Forward.h"
#include "records/Types.h"
#include "shell/update/UniUpdate.h"

namespace scripts {

class SceneLogin final : public UniPage {
public:
    static constexpr std::string_view kAgreementToast = "请选择同意Quelt科技用户协议和隐私保护指引";
    static constexpr std::int64_t kEnterInterval = 5000;  // ms between two accepted taps on enter

    bool agreementChecked = true;
    Refs<DBServer> servers;
    Ref<DBServer> selectServer;
    Ref<DBServer> lastServer;
    std::int64_t lastClickEnterTime = 0;

    void ShowLogin();
    void Login(const std::string& account, const std::string& passwd);
    void ShowNotify(const Ref<DBNotify>& notify);
    // `group` null: the "最近登录" tab.
    void OnServerGroupClick(const Ref<DBServerGroup>& group);

    void EventUpdateInfo(UpdateMsg state);
    void EventCurrentVersion(float app, float res);
    void EventUpdateProgress(float download, float total);
    void EventUpdateApkProgress(float download, float fraction);
    void EventOnLogined(const MsgLogin& result);
    void EventOnLoginFail();
    void EventEnterCity(bool freeCanvas);

    void ClickBtnLogin();
    void ClickBtnEnter();
    // Opens or closes the server list, with the shade that dims the scene behind it; the logo is
    // away while it is open.
    void ShowServers(bool show);
    void ClickTxtServer();
    void ClickBtnCloseServer();
    void ClickBtnNotify();
    void ClickBtnCloseNotify();
    void ClickCheckAgreement();
    void ClickImgAgreement();
    void ClickBtnCloseAgreement();
    void ClickBtnBack();
    void ClickBtnLoginSDK();
    void ClickBtnLoginPhone();
    void ClickBtnWechat();
    void ClickBtnLoginQQ();

protected:
    void Start() override;

private:
    engine::Node _txtVersion, _progress, _txtInfo, _groupUpdate, _groupLogo, _inputAccount, _inputPasswd,
        _groupLogin, _txtServer, _itemServer, _checkAgreement, _listServer, _listServerGroup, _dialogServer,
        _itemServerGroup, _groupServer, _txtTitle, _txtContent, _listTitle, _itemTitle, _groupNotify,
        _groupAgreement, _btnLoginSDK;

    // Whether the form that the back button showed waits for the player (phone-debug mode).
    bool formAfterBack_ = false;

    void TakeLoginReply(const MsgLogin& result);
    void LeaveSomethingToTap();
    void SelectServer(const Ref<DBServer>& server);
    static engine::Node ListContent(engine::Node list);
    engine::Node AddCopy(engine::Node list, engine::Node item);

    VELKOR_PAGE(SceneLogin, _txtVersion, _progress, _txtInfo, _groupUpdate, _groupLogo, _inputAccount,
                _inputPasswd, _groupLogin, _txtServer, _itemServer, _checkAgreement, _listServer,
                _listServerGroup, _dialogServer, _itemServerGroup, _groupServer, _txtTitle, _txtContent,
                _listTitle, _itemTitle, _groupNotify, _groupAgreement, _btnLoginSDK, EventUpdateInfo,
                EventCurrentVersion, EventUpdateProgress, EventUpdateApkProgress, EventOnLogined,
                EventOnLoginFail, EventEnterCity, ClickBtnLogin, ClickBtnEnter, ClickTxtServer,
                ClickBtnCloseServer, ClickBtnNotify, ClickBtnCloseNotify, ClickCheckAgreement,
                ClickImgAgreement, ClickBtnCloseAgreement, ClickBtnBack, ClickBtnLoginSDK, ClickBtnLoginPhone,
                ClickBtnWechat, ClickBtnLoginQQ);
};

}  // namespace scripts
