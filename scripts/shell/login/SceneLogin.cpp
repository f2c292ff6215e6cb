/*
 * Leads the player from the logo to the city. Start goes to ShowLogin either at once or by way of
 * the update check, whose news arrives in EventUpdateInfo. Login results come on two roads, the
 * central server's reply in Login and the native side's in EventOnLogined, and both end in
 * TakeLoginReply, which fills Config, the server tabs and the notices. The chosen server passes
 * from SelectServer to ClickBtnEnter, which connects and puts it into Config, where EventEnterCity
 * reads it.
 */
#include "shell/login/SceneLogin.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "framework/UniHelper.h"
#include "framework/assets/UniAsset.h"
#include "framework/assets/UniAudio.h"
#include "framework/net/UniHttp.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/NativeSDK.h"
#include "shell/connections/GameSocket.h"
#include "shell/login/LoginRules.h"
#include "shell/login/LoginServices.h"

namespace scripts {

namespace {

constexpr std::string_view kTitleSelected = "#63494C";
constexpr std::string_view kTitleOther = "#e2c8a5";

std::string ShortFloat(float v) {
    return fmt::format("{}", v);
}

}  // namespace

// Rows hang under the list's child "content" if it has one, else on the list itself. Filling,
// clearing and counting go through here and so agree on the parent.
engine::Node SceneLogin::ListContent(engine::Node list) {
    engine::Node content = list.FindChild("content");
    return content ? content : list;
}

engine::Node SceneLogin::AddCopy(engine::Node list, engine::Node item) {
    engine::Node copy = UniTransform::Instantiate(item);
    UniTransform::AddChild(ListContent(list), copy);
    UniTransform::SetActive(copy, true);
    return copy;
}

void SceneLogin::Start() {
    UniAudio::Init();
    for (engine::Node group : {_groupUpdate, _groupLogin, _groupNotify, _groupServer, _groupAgreement})
        UniTransform::ToCenter(group, false);
    UniTransform::SetActive(_btnLoginSDK, false);
    UniTransform::SetActive(_itemServer, false);
    UniTransform::SetActive(_itemServerGroup, false);
    UniTransform::SetActive(_itemTitle, false);
    UniTransform::SetText(_txtVersion, "");
    UniTransform::AddClick(
        _groupNotify.FindChild("bg"), [this](const TouchEvent&) { ClickBtnCloseNotify(); }, false);
    UniTransform::AddClick(
        _groupAgreement.FindChild("bg"), [this](const TouchEvent&) { ClickBtnCloseAgreement(); }, false);

    Config& config = Config::Get();
    // A debug run skips the logo and the update check, and so does a return to this scene after
    // ClickBtnEnter has stored a server in Config. The early return also leaves out the music
    // started below.
    if (config.debugMode || config.server || config.phoneDebugMode) {
        UniTransform::SetActive(_groupLogo, false);
        ShowLogin();
        return;
    }
    UniTransform::ToCenter(_groupLogo, true);
    UniTransform::PlayAnimation(_groupLogo);
    // The six seconds leave the logo animation its time. `whiteMode` passes over the update check;
    // otherwise ShowLogin waits for EventUpdateInfo.
    After(6.0f, [this] {
        if (Config::Get().whiteMode) {
            ShowLogin();
        } else {
            UniUpdate::CheckUpdate(Config::Get().updateUrl);
        }
        UniAudio::PlayMusic(Config::musicIndex, true);
    });
}

// ----- The update display ---------------------------------------------------------------------

void SceneLogin::EventUpdateInfo(UpdateMsg state) {
    // Two outcomes lead on to the login: no update needed, and a failed update, which is told by a
    // toast but does not keep the player out.
    switch (state) {
        case UpdateMsg::未找本地版本信息:
            UniHelper::error("未找本地版本信息");
            UniTransform::SetText(_txtInfo, "未找本地版本信息");
            UniTransform::Show(_groupUpdate);
            break;
        case UpdateMsg::准备更新:
            UniHelper::log("准备更新");
            UniTransform::SetText(_txtInfo, "准备更新");
            UniTransform::Show(_groupUpdate);
            break;
        case UpdateMsg::更新完毕:
            UniHelper::log("更新完毕。");
            UniTransform::SetText(_txtInfo, "更新完毕");
            // Timers and tweens go first, so that none is left running on this scene's nodes when
            // "index" replaces it.
            UniTransform::FreeTimerTween(GetNode());
            engine::KillAllTweens();
            UniAsset::LoadScene("index");
            break;
        case UpdateMsg::无需更新:
            UniHelper::log("无需更新");
            ShowLogin();
            break;
        case UpdateMsg::重新下载安装包:
            UniHelper::log("检测到新版本，请重新下载文件。");
            UniTransform::SetText(_txtInfo, "检测到新版本，正在下载文件...");
            UniTransform::Show(_groupUpdate);
            UniUpdate::DownloadAPK(Config::Get().appUrl);
            break;
        case UpdateMsg::更新失败:
            UniHelper::error("更新失败");
            LoginServices::Toast(std::string(NativeSDK::kConnectFailed));
            ShowLogin();
            break;
        default:
            UniHelper::log(static_cast<int>(state));
            break;
    }
}

void SceneLogin::EventCurrentVersion(float app, float res) {
    std::string text = "AppVersion:" + ShortFloat(app) + " ResVersion:" + ShortFloat(res);
    UniHelper::log(text);
    UniTransform::SetText(_txtVersion, text);
}

void SceneLogin::EventUpdateProgress(float download, float total) {
    UniTransform::SetText(_txtInfo, fmt::format("检测到新版本，正在更新文件...{:.1f}M/{:.1f}M",
                                                download / 1024 / 1024, total / 1024 / 1024));
    // A total of 0 would divide by zero, so the bar then stands full. With 5242880 of 10485760
    // bytes the text reads 5.0M/10.0M and the bar stands at 0.5.
    UniTransform::SetProgress(_progress, total > 0 ? download / total : 1.0f);
}

void SceneLogin::EventUpdateApkProgress(float download, float fraction) {
    UniTransform::SetText(_txtInfo, fmt::format("检测到新版本，正在更新文件...{:.1f}M/{:.1f}%",
                                                download / 1024 / 1024, fraction * 100));
    UniTransform::SetProgress(_progress, fraction);
}

// ----- The login road -------------------------------------------------------------------------

void SceneLogin::ShowLogin() {
    UniTransform::Hide(_groupUpdate);
    // Outside phone-debug mode the native side logs in, and its answer comes back through
    // EventOnLogined or EventOnLoginFail.
    if (!Config::Get().phoneDebugMode) {
        NativeSDK::Login();
        return;
    }
    std::string account = LoginServices::GetString("account");
    std::string passwd = NativeSDK::Passwd();
    // Both halves must be stored for a login without the form. ClickBtnBack empties both, so the
    // old account is not used again after it.
    if (account.empty() || passwd.empty()) {
        UniTransform::Show(_groupLogin);
    } else {
        Login(account, passwd);
    }
}

void SceneLogin::ClickBtnLogin() {
    std::string account = UniTransform::GetText(_inputAccount);
    std::string passwd = UniTransform::GetText(_inputPasswd);
    if (std::string why = CheckAccountForm(account, passwd); !why.empty()) {
        LoginServices::Toast(why);
        return;
    }
    Login(account, passwd);
}

void SceneLogin::Login(const std::string& account, const std::string& passwd) {
    // The stored account is sent without the form's checks, so each part travels as one escaped
    // segment whatever it holds.
    UniHttp::Get<MsgLogin>(Config::Get().centerServerUrl + "app/login/" +
                               UniHttp::EscapePathSegment(account) + "/" + UniHttp::EscapePathSegment(passwd),
                           GetNode(), [this](const MsgLogin* reply) {
                               // A missing reply is turned into a refusal with code 1, so that
                               // TakeLoginReply handles both alike: a toast, then something to
                               // tap.
                               if (reply) {
                                   TakeLoginReply(*reply);
                               } else {
                                   MsgLogin failed;
                                   failed.code = 1;
                                   failed.msg = std::string(NativeSDK::kConnectFailed);
                                   TakeLoginReply(failed);
                               }
                           });
}

void SceneLogin::LeaveSomethingToTap() {
    if (Config::Get().phoneDebugMode) {
        UniTransform::Show(_groupLogin);
    } else {
        UniTransform::SetActive(_btnLoginSDK, true);
    }
}

void SceneLogin::EventOnLogined(const MsgLogin& result) {
    if (formAfterBack_) {
        // The native login that the back button started answers for an account the player did
        // not choose; the account form stays until the player logs in with it.
        UniHelper::log("帐号表单打开，忽略原生登录结果");
        return;
    }
    TakeLoginReply(result);
}

void SceneLogin::TakeLoginReply(const MsgLogin& result) {
    // A refusal returns before anything is written, so the token, the servers and the notices of
    // an earlier login stay as they were.
    if (result.code == 1) {
        LoginServices::Toast(result.msg.empty() ? std::string(NativeSDK::kConnectFailed)
                                                : std::string(result.msg));
        LeaveSomethingToTap();
        return;
    }
    // An accepted login ends the wait that ClickBtnBack began; from here native answers are taken
    // again.
    formAfterBack_ = false;
    Config& config = Config::Get();
    config.token = result.token;
    UniHelper::log("获取token");
    // `setup` has to be stored before SelectServer and OnServerGroupClick run below, since both
    // read it from Config for the load marks.
    config.setup = result.setup;
    if (result.account) {
        LoginServices::SetString("account", result.account->userName);
        NativeSDK::SetPasswd(result.account->passwd.str());
    }

    // The "最近登录" tab walks `servers` and compares each with `lastServer`, so both are set before
    // the tabs are drawn.
    lastServer = LastServer(result);
    SelectServer(PreselectServer(result));
    servers = result.servers;

    // The player can log in again after going back, so the tabs of the previous reply are removed
    // first; they would otherwise stand twice.
    UniTransform::ClearChildren(ListContent(_listServerGroup));
    engine::Node recent = AddCopy(_listServerGroup, _itemServerGroup);
    UniTransform::SetText(recent.FindChild("name"), "最近登录");
    // The empty reference marks the recent tab. It is stored under the same type as the real
    // groups, so that OnServerGroupClick can read the data of both kinds of tab alike.
    UniTransform::SetData(recent, std::any(Ref<DBServerGroup>()));
    UniTransform::AddClick(recent, [this](const TouchEvent&) { OnServerGroupClick(nullptr); });
    for (const Ref<DBServerGroup>& group : result.serverGroups) {
        if (!group) continue;
        engine::Node tab = AddCopy(_listServerGroup, _itemServerGroup);
        UniTransform::SetText(tab.FindChild("name"), group->name);
        UniTransform::SetData(tab, std::any(group));
        // The group is captured by value, because `result` is only a reference and the tap comes
        // after this call has ended.
        UniTransform::AddClick(tab, [this, group](const TouchEvent&) { OnServerGroupClick(group); });
    }
    OnServerGroupClick(nullptr);

    UniTransform::ClearChildren(ListContent(_listTitle));
    for (const Ref<DBNotify>& notify : result.notifys) {
        if (!notify) continue;
        engine::Node tab = AddCopy(_listTitle, _itemTitle);
        UniTransform::SetText(tab.FindChild("title"), notify->name);
        UniTransform::SetData(tab, std::any(notify));
        UniTransform::AddClick(tab, [this, notify](const TouchEvent&) { ShowNotify(notify); });
    }
    std::string sum = NotifySum(result);
    if (!result.notifys.empty() && result.notifys[0]) ShowNotify(result.notifys[0]);

    // With `autoLogin` in debug mode the enter button is pressed for the player and the panels
    // below are not opened; the checks in ClickBtnEnter still apply.
    if (config.autoLogin && config.debugMode && !LoginServices::GetString("account").empty()) {
        ClickBtnEnter();
    } else {
        // The notices open by themselves only when their sum differs from the stored one: ids 3
        // and 5 give "8", and a stored "8" keeps them closed.
        if (sum != LoginServices::GetString("notifyId")) UniTransform::Show(_groupNotify);
        UniTransform::ShowScale(_groupNotify.FindChild("dialog"), 0.3f);
        UniTransform::Hide(_groupLogin);
        ShowServers(false);
        UniTransform::Show(_groupServer);
    }
    // Stored after the comparison above; written earlier, the sum would equal itself and the
    // notices would never open by themselves.
    LoginServices::SetString("notifyId", sum);
}

// Brings back the button that ClickBtnLoginSDK hides, so that the player can try again.
void SceneLogin::EventOnLoginFail() {
    UniTransform::SetActive(_btnLoginSDK, true);
}

// ----- Servers and notices --------------------------------------------------------------------

void SceneLogin::SelectServer(const Ref<DBServer>& server) {
    selectServer = server;
    UniTransform::SetText(_txtServer, server ? std::string(server->name) : std::string());
    // The dialog's foot names the chosen server and how it runs.
    engine::Node chosen = _dialogServer.FindChild("foot").FindChild("chosen");
    UniTransform::SetText(chosen, server ? fmt::format("当前选择：{}（{}）", std::string(server->name),
                                                       ServerStateName(*server, Config::Get().setup.get()))
                                         : std::string());
}

void SceneLogin::ShowServers(bool show) {
    // The logo stands taller than the room above the dialog: it steps aside while the list is up.
    UniTransform::SetActive(_groupLogo.FindChild("logo"), !show);
    UniTransform::SetActive(GetNode().FindChild("serverShade"), show);
    UniTransform::SetActive(_dialogServer, show);
}

void SceneLogin::ClickTxtServer() {
    ShowServers(true);
    UniTransform::ShowScale(_dialogServer, 0.3f);
}

void SceneLogin::ClickBtnCloseServer() {
    ShowServers(false);
}

void SceneLogin::OnServerGroupClick(const Ref<DBServerGroup>& group) {
    for (engine::Node tab : ListContent(_listServerGroup).Children()) {
        // `carried` is null when a tab holds no data of this type. On the recent tab the stored
        // reference is empty, so a null `group` marks that one.
        const Ref<DBServerGroup>* carried = UniTransform::GetData<Ref<DBServerGroup>>(tab);
        bool selected = carried && *carried == group;
        UniTransform::SetColor(tab.FindChild("name"), selected ? kTitleSelected : kTitleOther);
        UniTransform::SetImage(tab, resPath() + (selected ? "server_tab1" : "server_tab2"));
        UniTransform::SetActive(tab.FindChild("selected"), selected);
    }
    UniTransform::ClearChildren(ListContent(_listServer));
    const DBSetup* setup = Config::Get().setup.get();
    for (const Ref<DBServer>& server : servers) {
        if (!server) continue;
        // A real group takes the servers carrying its id. Without one the only match is
        // `lastServer`; if that is null nothing matches, as null entries were skipped above.
        bool belongs = group ? server->groupId == group->id : server == lastServer;
        if (!belongs) continue;
        engine::Node row = AddCopy(_listServer, _itemServer);
        UniTransform::SetText(row.FindChild("name"), server->name);
        UniTransform::SetActive(row.FindChild("new"), server->isNew == 1);
        UniTransform::SetImage(row.FindChild("state"), resPath() + ServerStateImage(*server, setup));
        UniTransform::SetData(row, std::any(server));
        UniTransform::AddClick(row, [this, server](const TouchEvent&) {
            SelectServer(server);
            ShowServers(false);
        });
    }
    engine::Node empty = _dialogServer.FindChild("empty");
    UniTransform::SetText(empty.FindChild("txt"), group ? "本区暂无服务器" : "暂无最近登录的服务器");
    UniTransform::SetActive(empty, ListContent(_listServer).Children().empty());
}

void SceneLogin::ShowNotify(const Ref<DBNotify>& notify) {
    if (!notify) return;
    UniTransform::SetText(_txtTitle, notify->name);
    UniTransform::SetText(_txtContent, notify->content);
    for (engine::Node tab : ListContent(_listTitle).Children()) {
        const Ref<DBNotify>* carried = UniTransform::GetData<Ref<DBNotify>>(tab);
        bool selected = carried && *carried == notify;
        UniTransform::SetImage(tab, resPath() + (selected ? "tab1" : "tab2"));
        UniTransform::SetColor(tab.FindChild("title"), selected ? kTitleSelected : kTitleOther);
    }
}

void SceneLogin::ClickBtnNotify() {
    UniTransform::Show(_groupNotify);
}
void SceneLogin::ClickBtnCloseNotify() {
    UniTransform::Hide(_groupNotify);
}

// The flag starts as true, so the first tap takes the consent away, and ClickBtnEnter refuses
// until it is given again.
void SceneLogin::ClickCheckAgreement() {
    agreementChecked = !agreementChecked;
    UniTransform::SetActive(_checkAgreement.FindChild("checked"), agreementChecked);
}

void SceneLogin::ClickImgAgreement() {
    UniTransform::Show(_groupAgreement);
}
void SceneLogin::ClickBtnCloseAgreement() {
    UniTransform::Hide(_groupAgreement);
}

// ----- Enter, back and the native buttons ------------------------------------------------------

void SceneLogin::ClickBtnEnter() {
    // The checks that refuse come before the time check, so a refused tap does not use up the
    // interval.
    if (!agreementChecked) {
        LoginServices::Toast(std::string(kAgreementToast));
        return;
    }
    if (!selectServer) return;
    if (selectServer->closed == 1) {
        LoginServices::Toast("服务器暂未开放。");
        return;
    }
    std::int64_t now = UniHelper::TimeStamp();
    // After a tap accepted at 10000, one at 14999 is dropped without a word and one at 15000 goes
    // through. Dropped taps do not move the mark, so steady tapping cannot put off the next
    // attempt.
    if (now - lastClickEnterTime < kEnterInterval) return;
    lastClickEnterTime = now;
    std::string host = Config::Get().debugMode ? std::string("127.0.0.1") : std::string(selectServer->ip);
    int port = 0;
    // The port arrives as text. std::stoi throws on text without a leading number and on a value
    // out of range; either way the port is 0.
    try {
        port = std::stoi(std::string(selectServer->port));
    } catch (const std::exception&) {
        port = 0;
    }
    GameSocket::Connect(host, port);
    // EventEnterCity needs the server for its report, and Start takes a stored server as the sign
    // to skip the logo.
    Config::Get().server = selectServer;
}

void SceneLogin::ClickBtnBack() {
    Config::Get().token.clear();
    LoginServices::SetString("account", "");
    NativeSDK::SetPasswd("");
    UniTransform::Hide(_groupServer);
    UniTransform::Hide(_groupLogin);
    // Set before NativeSDK::Login, so that an answer is dropped even if it comes while that call
    // still runs.
    formAfterBack_ = Config::Get().phoneDebugMode;
    NativeSDK::Logout();
    NativeSDK::Login();
    if (Config::Get().phoneDebugMode) UniTransform::Show(_groupLogin);
}

void SceneLogin::ClickBtnLoginSDK() {
    NativeSDK::Login();
    UniTransform::SetActive(_btnLoginSDK, false);
}

// The form's native buttons: the player chose that road, so its answer is taken.
void SceneLogin::ClickBtnLoginPhone() {
    formAfterBack_ = false;
    NativeSDK::CallNative("LoginPhone");
}
void SceneLogin::ClickBtnWechat() {
    formAfterBack_ = false;
    NativeSDK::CallNative("LoginWechat");
}
void SceneLogin::ClickBtnLoginQQ() {
    formAfterBack_ = false;
    NativeSDK::CallNative("LoginQQ");
}

// ----- Entering the city ----------------------------------------------------------------------

void SceneLogin::EventEnterCity(bool) {
    Config& config = Config::Get();
    // The report needs both the player's token and the server's id; if either is missing it is
    // left out and the city still opens. Nothing here waits for its answer.
    if (config.me && config.server) {
        UniHttp::Post(fmt::format("{}app/enter/{}/{}", config.centerServerUrl,
                                  UniHttp::EscapePathSegment(config.me->token), config.server->id),
                      std::string(), {}, {});
    }
    NativeSDK::EnterGame();
    LoginServices::ChangeScene("city");
}

}  // namespace scripts
