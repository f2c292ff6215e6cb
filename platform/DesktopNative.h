#pragma once
// The desktop's native side: what a phone's login and payment SDKs, quit dialog and installer do
// for the game, done locally and honestly.
//
// The game calls a method by name with texts, integers and doubles (Call); the answers come back at
// once through the game's bridge callbacks, by name (Outlets::callback):
//
//   method          answer
//   Login           OnLogined with "USERID/TOKEN" of the channel login
//   LoginPhone      OnPhoneLogined with the phone login's token
//   LoginWechat     OnWXLogined with the WeChat login's token
//   LoginQQ         OnQQLogined with the QQ open id
//   ShowQuitDialog  OnQuit (the game's own confirm dialog stands for the native one)
//   Quit            ends the program (Outlets::quit)
//   Logout, EnterGame, CreateRole   logged; the ids stay, so the same accounts come back
//   Pay             logged: no money is taken, and no provider is reached; the server credits the
//                   order itself
//   Install         runs nothing; the player is told where the package lies (Outlets::tell)
//
// Each road's id and token are made on first use from letters and digits, so a later run logs in
// to the same accounts. The channel's user id is kept in the preferences; the tokens and the QQ
// open id, which the central server takes as passwords, are the login session, which a phone's
// SDK keeps in the app's private storage: here the desktop keyring when there is one, else the
// session file in the data folder that only the user can read (SessionFile), which the log names
// once. A session kept by a run without keyring moves into the keyring once there is one. None of
// the ids and tokens is ever logged.
//
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/SessionFile.h"

namespace engine {
class Preferences;
}

namespace platform {

class SecretStore;

class DesktopNative {
public:
    // One argument of a method: a text, a 32-bit integer or a double.
    using Value = std::variant<std::string, int, double>;

    struct Outlets {
        // Calls a callback of the game's bridge by name with one text or none; gives its answer.
        std::function<std::optional<std::string>(const std::string& name,
                                                 const std::optional<std::string>& arg)>
            callback;
        // Tells the player something in the game.
        std::function<void(const std::string& text)> tell;
        // Ends the program.
        std::function<void()> quit;
    };

    // The keys of the locally made ids and tokens: the first in the preferences, the others in the
    // protected store.
    static constexpr std::string_view kChannelUser = "native.channelUser";
    static constexpr std::string_view kChannelToken = "native.channelToken";
    static constexpr std::string_view kPhoneToken = "native.phoneToken";
    static constexpr std::string_view kWechatToken = "native.wechatToken";
    static constexpr std::string_view kQQOpenId = "native.qqOpenId";

    // `preferences` keeps the user id, `secrets` the tokens when it is the keyring, and
    // `sessionFile` (made on first use) the tokens otherwise; the first two must outlive this
    // object. With a seed, new ids are drawn from it, so a run can be repeated; without one, from
    // the system's entropy.
    DesktopNative(engine::Preferences& preferences, SecretStore& secrets, std::filesystem::path sessionFile,
                  Outlets outlets, std::optional<std::uint64_t> seed = {});

    // Runs a method. Throws std::invalid_argument for an unknown method or arguments that do not
    // fit it.
    void Call(const std::string& method, const std::vector<Value>& params);

private:
    // The value under `key`, made and stored on first use: `prefix` and `length` random characters.
    std::string Identity(std::string_view key, std::string_view prefix, int length);
    // The same for a token of the login session, kept in the keyring or the session file; one
    // left in the preferences by an older run moves there.
    std::string Secret(std::string_view key, std::string_view prefix, int length);
    std::string Draw(std::string_view prefix, int length);
    void Answer(const std::string& callback, const std::optional<std::string>& arg = std::nullopt);
    static void Expect(const std::string& method, const std::vector<Value>& params, std::size_t count);
    static const std::string& TextAt(const std::string& method, const std::vector<Value>& params,
                                     std::size_t i);

    engine::Preferences& preferences_;
    SecretStore& secrets_;
    SessionFile session_;
    bool toldSessionFile_ = false;
    Outlets outlets_;
    std::mt19937_64 random_;
};

}  // namespace platform
