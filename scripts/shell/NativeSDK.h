#pragma once
// NativeSDK: the one place where the game meets the native side of the device, which holds the
// login SDKs (channel, phone, WeChat, QQ), payment, the quit dialog, the app installer and the
// protected credential store.
//
// Outward, CallNative invokes a method of the native side by name with a list of texts, integers
// and doubles; Login, Logout, EnterGame, CreateRole, Pay and Install build those calls. Inward, the
// native side calls the callbacks below by name (Receive), with one text or none. Every login road
// ends in the central server's login reply, posted as EventOnLogined; a road that gets no readable
// answer posts a refusal (code 1) whose msg is the connection-failure text, so the login scene
// shows the same toast either way.
//
// Ids and tokens that the native side hands over go into the central server's URL paths each as
// one percent-encoded segment, and none of them is logged.
//
// The password of the account login ("passwd") is kept in the protected store that the native side
// offers, never in the preference file; without one it is kept in memory for the run only.
//
// The state lives in the one NativeSDK that the composition root makes; the static members act on
// it. Without one, or without a native side attached, outward calls do nothing. Main thread only.
//
//   NativeSDK bridge(preferences, ui, {
//       .call = [&](const std::string& method, const NativeParams& params) { device.Call(method, params); },
//       .loadSecret = [&](const std::string& key) { return keyring.Get(key); },
//       .storeSecret = [&](const std::string& key, const std::string& value) { keyring.Set(key, value); },
//       .quit = [&] { running = false; },
//   });
//   // and the device answers through NativeSDK::Receive(name, arg); NativeSDK::Update() once a frame.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/bus/Owner.h"
#include "records/Forward.h"
#include "shell/GameUi.h"

namespace engine {
class Preferences;
}

namespace scripts {

// One argument of a native method: a text, a 32-bit integer or a double.
using NativeValue = std::variant<std::string, int, double>;
using NativeParams = std::vector<NativeValue>;

class NativeSDK {
public:
    // What the composition root hands over of the native side; every member may stay empty.
    struct Native {
        // Calls a native method by name; a failure is thrown to the caller.
        std::function<void(const std::string& method, const NativeParams& params)> call;
        // The protected credential store: a key's value ("" when none), and storing one ("" clears).
        std::function<std::string(const std::string& key)> loadSecret;
        std::function<void(const std::string& key, const std::string& value)> storeSecret;
        // Ends the application once the player confirmed the quit.
        std::function<void()> quit;
    };

    // The platform's name in the channel login's path.
    static constexpr std::string_view kPlatform = "Linux";
    static constexpr std::string_view kConnectFailed = "连接服务器失败，请检查您的网络连接是否正常。";

    // `preferences` holds "lastPayTime", "serverId", "orderId" and, from older runs, a plain
    // "passwd" that the first read moves into the protected store. Both must outlive this object.
    NativeSDK(engine::Preferences& preferences, GameUi& ui, Native native = {});
    ~NativeSDK();
    NativeSDK(const NativeSDK&) = delete;
    NativeSDK& operator=(const NativeSDK&) = delete;

    static NativeSDK* Current();

    // ----- Outward ----------------------------------------------------------------------------
    static void CallNative(const std::string& method, const NativeParams& params = {});
    static void Login();
    static void Logout();
    // The role report on entering the city; a missing player or a failing call is logged and
    // swallowed, so the scene change that follows always happens.
    static void EnterGame();
    // The role report after the role was created; errors reach the caller.
    static void CreateRole();
    // The payment order: the role report, then goodsId, goodsName, count (an int), price (a double)
    // and orderId as text. Errors reach the caller.
    static void Pay(const std::string& goodsId, const std::string& goodsName, int count, double price,
                    int orderId);
    // Hands a downloaded app package to the native side by its full path.
    static void Install(const std::string& path);
    // The twelve texts of the role report, from Config.server and Config.me; throws without them.
    static NativeParams RoleReport();
    // Once a frame: the back key (Escape) asks the native side for its quit dialog.
    static void Update();

    // ----- Inward: the callbacks of the native side --------------------------------------------
    static void OnQuit();
    static void OnPayCancel();
    static void OnQQLogined(const std::string& openId);
    static void OnPhoneLogined(const std::string& token);
    static void OnWXLogined(const std::string& token);
    // `info` is the channel user id and token joined by "/".
    static void OnLogined(const std::string& info);
    static void OnLoginFail();
    static void OnLogout();
    static void OnAliPayed(const std::string& id);
    static void OnWXPayed();
    static void OnWXShared();
    static bool OnWXInstalled();
    static void OnIosPay(const std::string& result);
    // A callback by its name, as the native side calls it; the answer of one that answers ("true"
    // from OnWXInstalled). An unknown name is logged and answers nothing.
    static std::optional<std::string> Receive(std::string_view callback,
                                              const std::optional<std::string>& arg);

    // ----- The stored password ----------------------------------------------------------------
    static std::string Passwd();
    // "" clears it.
    static void SetPasswd(const std::string& passwd);

private:
    void GetLogin(const std::string& path);
    static void PostLogin(const MsgLogin* reply);
    void SetLastPayTime(std::string_view value);
    std::string LoadSecret(const std::string& key);
    void StoreSecret(const std::string& key, const std::string& value);

    engine::Preferences& preferences_;
    GameUi& ui_;
    Native native_;
    std::map<std::string, std::string, std::less<>> memorySecrets_;
    Lifetime life_;
    NativeSDK* previous_ = nullptr;
};

}  // namespace scripts
