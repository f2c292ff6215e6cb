#include "platform/DesktopNative.h"

#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "platform/SecretStore.h"

namespace platform {

namespace {

std::uint64_t Entropy() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

DesktopNative::DesktopNative(engine::Preferences& preferences, SecretStore& secrets,
                             std::filesystem::path sessionFile, Outlets outlets,
                             std::optional<std::uint64_t> seed)
    : preferences_(preferences),
      secrets_(secrets),
      session_(std::move(sessionFile)),
      outlets_(std::move(outlets)),
      random_(seed ? *seed : Entropy()) {}

std::string DesktopNative::Draw(std::string_view prefix, int length) {
    static constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string value(prefix);
    std::uniform_int_distribution<std::size_t> pick(0, kDigits.size() - 1);
    for (int i = 0; i < length; ++i) value += kDigits[pick(random_)];
    return value;
}

std::string DesktopNative::Identity(std::string_view key, std::string_view prefix, int length) {
    std::string value = preferences_.GetString(key);
    if (!value.empty()) return value;
    value = Draw(prefix, length);
    preferences_.SetString(key, value);
    preferences_.Save();
    return value;
}

std::string DesktopNative::Secret(std::string_view key, std::string_view prefix, int length) {
    const std::string name(key);
    if (secrets_.UsesKeyring()) {
        std::string value = secrets_.Get(name);
        if (!value.empty()) return value;
    }
    // Not in the keyring: kept by a run without one, or, by an older run, in the clear.
    const std::string kept = session_.Get(key);
    const std::string clear = preferences_.GetString(key);
    std::string value = !kept.empty() ? kept : !clear.empty() ? clear : Draw(prefix, length);
    if (secrets_.UsesKeyring()) secrets_.Set(name, value);
    if (secrets_.UsesKeyring()) {
        if (!kept.empty()) session_.Set(key, "");
    } else {
        if (!toldSessionFile_) {
            toldSessionFile_ = true;
            engine::Log::Info("没有桌面密钥环，登录会话保存在仅本用户可读的文件 {}",
                              session_.Path().string());
        }
        if (kept != value) session_.Set(key, value);
    }
    if (!clear.empty()) {
        preferences_.SetString(key, "");
        preferences_.Save();
    }
    return value;
}

void DesktopNative::Answer(const std::string& callback, const std::optional<std::string>& arg) {
    if (outlets_.callback) outlets_.callback(callback, arg);
}

void DesktopNative::Expect(const std::string& method, const std::vector<Value>& params, std::size_t count) {
    if (params.size() != count)
        throw std::invalid_argument("native method " + method + " takes " + std::to_string(count) +
                                    " arguments, not " + std::to_string(params.size()));
}

const std::string& DesktopNative::TextAt(const std::string& method, const std::vector<Value>& params,
                                         std::size_t i) {
    const std::string* text = std::get_if<std::string>(&params.at(i));
    if (text == nullptr)
        throw std::invalid_argument("native method " + method + " wants a text as argument " +
                                    std::to_string(i + 1));
    return *text;
}

void DesktopNative::Call(const std::string& method, const std::vector<Value>& params) {
    if (method == "Login") {
        Expect(method, params, 0);
        const std::string user = Identity(kChannelUser, "desk", 16);
        const std::string token = Secret(kChannelToken, "", 32);
        engine::Log::Info("桌面渠道登录");
        Answer("OnLogined", user + "/" + token);
    } else if (method == "LoginPhone") {
        Expect(method, params, 0);
        engine::Log::Info("桌面一键登录");
        Answer("OnPhoneLogined", Secret(kPhoneToken, "", 32));
    } else if (method == "LoginWechat") {
        Expect(method, params, 0);
        engine::Log::Info("桌面微信登录");
        Answer("OnWXLogined", Secret(kWechatToken, "", 32));
    } else if (method == "LoginQQ") {
        Expect(method, params, 0);
        engine::Log::Info("桌面QQ登录");
        // The central server takes the open id as account and password: letters and digits, 18 long.
        Answer("OnQQLogined", Secret(kQQOpenId, "qq", 16));
    } else if (method == "Logout") {
        Expect(method, params, 0);
        engine::Log::Info("桌面渠道登出");
    } else if (method == "ShowQuitDialog") {
        Expect(method, params, 0);
        Answer("OnQuit");
    } else if (method == "Quit") {
        Expect(method, params, 0);
        engine::Log::Info("退出游戏");
        if (outlets_.quit) outlets_.quit();
    } else if (method == "EnterGame" || method == "CreateRole") {
        Expect(method, params, 12);
        for (std::size_t i = 0; i < params.size(); ++i) TextAt(method, params, i);
        engine::Log::Info("{}：服务器{} 角色{}（{}级）", method == "EnterGame" ? "进入游戏" : "创建角色",
                          TextAt(method, params, 1), TextAt(method, params, 2), TextAt(method, params, 4));
    } else if (method == "Pay") {
        Expect(method, params, 17);
        for (std::size_t i = 0; i < 14; ++i) TextAt(method, params, i);
        const int* count = std::get_if<int>(&params[14]);
        const double* price = std::get_if<double>(&params[15]);
        if (count == nullptr || price == nullptr)
            throw std::invalid_argument("native method Pay wants an integer count and a double price");
        engine::Log::Info("桌面版不收款：订单{} {}×{} {}元，未经任何支付渠道，由服务器自行发货",
                          TextAt(method, params, 16), TextAt(method, params, 13), *count, *price);
    } else if (method == "Install") {
        Expect(method, params, 1);
        const std::string& path = TextAt(method, params, 0);
        engine::Log::Info("新版本安装包已下载到 {}，桌面版不自动安装", path);
        if (outlets_.tell) outlets_.tell("新版本的安装包已下载到 " + path + " ，请手动安装后重新启动游戏。");
    } else {
        throw std::invalid_argument("unknown native method " + method);
    }
}

}  // namespace platform
