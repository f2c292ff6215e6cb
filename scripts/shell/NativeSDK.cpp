/*
 * Joins the game to the device: static functions look up the registered bridge through the pointer
 * `current` and work with its hooks, preferences and request lifetime. Outgoing calls funnel
 * through CallNative, and the role report doubles as the front part of a payment order. Answers
 * from the device enter by name through Receive, which picks a handler from a table. The login
 * handlers that ask the central server turn their text into a request, whose answer goes through
 * PostLogin onto the bus. The account password takes its own road through LoadSecret and
 * StoreSecret, after any copy in the preferences has been removed.
 */
#include "shell/NativeSDK.h"

#include <boost/json.hpp>

#include <stdexcept>

#include "engine/core/ChildAt.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/net/UniHttp.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/Manager.h"

namespace scripts {

namespace {

NativeSDK* current = nullptr;

constexpr const char* kPasswd = "passwd";

std::string Segment(std::string_view text) {
    return UniHttp::EscapePathSegment(text);
}

}  // namespace

// The initializer list reads `current` before the body replaces it, so previous_ remembers the
// bridge that was registered until now, or null.
NativeSDK::NativeSDK(engine::Preferences& preferences, GameUi& ui, Native native)
    : preferences_(preferences), ui_(ui), native_(std::move(native)), previous_(current) {
    current = this;
}

// Ends the lifetime that the HTTP requests were given, then puts the earlier bridge back. Bridges
// must go in reverse order of construction: with A made before B, destroying B restores A, but
// destroying A first leaves B holding a previous_ that points to a dead object.
NativeSDK::~NativeSDK() {
    life_.End();
    if (current == this) current = previous_;
}

NativeSDK* NativeSDK::Current() {
    return current;
}

// ----- Outward --------------------------------------------------------------------------------

void NativeSDK::CallNative(const std::string& method, const NativeParams& params) {
    if (current == nullptr || !current->native_.call) return;
    current->native_.call(method, params);
}

void NativeSDK::Login() {
    CallNative("Login");
}

void NativeSDK::Logout() {
    CallNative("Logout");
}

NativeParams NativeSDK::RoleReport() {
    const Config& config = Config::Get();
    if (!config.server || !config.me) throw std::runtime_error("角色上报缺少服务器或玩家");
    const DBServer& server = *config.server;
    const DBUser& me = *config.me;
    // The receiver gets a bare list without names, so position is the only key. A player without a
    // guild therefore still fills the guild-name place with an empty text, and numbers are sent as
    // text.
    return {
        std::to_string(server.id),
        server.name.str(),
        me.nickName.str(),
        std::to_string(me.id),
        std::to_string(me.level),
        std::to_string(me.vip),
        std::to_string(me.diamond),
        std::to_string(me.guildId),
        me.guildData ? me.guildData->name.str() : std::string(),
        std::to_string(UniHelper::TimeStamp(me.createTime.str())),
        std::string(me.sex == 1 ? "男" : "女"),
        std::to_string(me.fightPower),
    };
}

// RoleReport is evaluated inside the try, so its exception for a missing server or player is
// caught just like one from the native call.
void NativeSDK::EnterGame() {
    try {
        CallNative("EnterGame", RoleReport());
    } catch (const std::exception& e) {
        UniHelper::error("角色上报失败", e.what());
    }
}

void NativeSDK::CreateRole() {
    CallNative("CreateRole", RoleReport());
}

void NativeSDK::Pay(const std::string& goodsId, const std::string& goodsName, int count, double price,
                    int orderId) {
    // The five order values follow the twelve of the report, at indexes 12 to 16. A value added to
    // RoleReport would shift them all.
    NativeParams params = RoleReport();
    params.emplace_back(goodsId);
    params.emplace_back(goodsName);
    params.emplace_back(count);
    params.emplace_back(price);
    params.emplace_back(std::to_string(orderId));
    CallNative("Pay", params);
}

void NativeSDK::Install(const std::string& path) {
    CallNative("Install", {path});
}

void NativeSDK::Update() {
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) return;
    engine::Input* input = engine->FindService<engine::Input>();
    // This only passes the key press on. The game's own question opens later, if the device
    // answers with OnQuit.
    if (input != nullptr && input->BackPressed()) CallNative("ShowQuitDialog");
}

// ----- Inward ---------------------------------------------------------------------------------

namespace {

// Serves both as the text of the dialog and as the mark by which QuitQuestionOpen recognises it,
// so both uses must share this constant.
constexpr const char* kQuitQuestion = "确定要退出游戏吗?";

// Whether the quit question is on the screen: a confirm dialog under the canvas that asks it.
bool QuitQuestionOpen() {
    // The node name alone is not enough, because other questions use the same confirm template.
    // Comparing the text keeps an unrelated open confirm from blocking the quit question.
    for (engine::Node n : Manager::Canvas().Children())
        if (n.Name() == "confirm" &&
            UniTransform::GetText(engine::ChildAt(n, "dialog/text")) == kQuitQuestion)
            return true;
    return false;
}

}  // namespace

void NativeSDK::OnQuit() {
    if (current == nullptr) return;
    // One question at a time: another back press while it is open asks nothing more.
    if (QuitQuestionOpen()) return;
    // The callback runs when the player confirms, which can be much later, so it looks up
    // `current` again instead of keeping a pointer to the bridge. The device hears "Quit" before
    // the quit hook ends the application.
    GameUi::Call(current->ui_.showConfirm, "showConfirm", std::string(kQuitQuestion), [] {
        CallNative("Quit");
        if (current != nullptr && current->native_.quit) current->native_.quit();
    });
}

void NativeSDK::OnPayCancel() {
    if (current != nullptr) current->SetLastPayTime("0");
}

void NativeSDK::OnQQLogined(const std::string& openId) {
    UniHelper::log("QQ登录成功");
    // The central server takes the QQ open id as both account and password.
    const std::string id = Segment(openId);
    if (current != nullptr) current->GetLogin("app/login/" + id + "/" + id);
}

void NativeSDK::OnPhoneLogined(const std::string& token) {
    UniHelper::log("一键登录成功");
    if (current == nullptr) return;
    if (!Config::Get().HasCentralServer()) {
        UniHelper::error("没有设置中心服务器，无法登录");
        return;
    }
    // The token travels as the request body, so it needs no Segment. Text that yields no reply
    // object gives a null pointer, which PostLogin turns into the refusal.
    UniHttp::Post(Config::Get().centerServerUrl + "app/LoginPhone", token, current->life_,
                  [](const std::string& text) {
                      UniHelper::log("一键登录结果");
                      Ref<MsgLogin> reply = UniHelper::ToObject<MsgLogin>(text);
                      PostLogin(reply.get());
                  });
}

void NativeSDK::OnWXLogined(const std::string& token) {
    UniHelper::log("微信登录成功");
    if (current != nullptr) current->GetLogin("app/LoginWX/" + Segment(token));
}

void NativeSDK::OnLogined(const std::string& info) {
    UniHelper::log("渠道登录成功");
    // The user id ends at the first "/"; the token is the rest, so a token that holds "/" stays whole.
    const std::size_t cut = info.find('/');
    // Without a "/" `cut` is npos, so the whole text becomes the user id and the token stays
    // empty. "42/a/b" gives the id "42" and the token "a/b", whose slash is then encoded to keep
    // it one path segment.
    const std::string uid = info.substr(0, cut);
    const std::string token = cut == std::string::npos ? std::string() : info.substr(cut + 1);
    if (current != nullptr)
        current->GetLogin("app/LoginSDK/" + Segment(uid) + "/" + std::string(kPlatform) + "/" +
                          Segment(token));
}

void NativeSDK::OnLoginFail() {
    UniBus::Post<BusEventType::EventOnLoginFail>();
}

void NativeSDK::OnLogout() {
    if (current != nullptr) GameUi::Call(current->ui_.logout, "logout");
}

void NativeSDK::OnAliPayed(const std::string& id) {
    UniHelper::log("支付宝支付成功" + id);
}

void NativeSDK::OnWXPayed() {
    UniHelper::log("微信支付成功");
}

void NativeSDK::OnWXShared() {
    UniHelper::log("微信分享成功");
}

bool NativeSDK::OnWXInstalled() {
    return true;
}

void NativeSDK::OnIosPay(const std::string& result) {
    // Comes before the check for a bridge, so the loading display is hidden whatever the result
    // is.
    UniHelper::HideLoading();
    if (current == nullptr) return;
    // These two results reset the last pay time and send nothing. Any other text is taken as the
    // receipt token and posted with the server and order ids stored in the preferences; the
    // server's answer is not looked at.
    if (result == "1001" || result == "2000") {
        current->SetLastPayTime("0");
        return;
    }
    boost::json::object receipt;
    receipt["token"] = result;
    receipt["serverId"] = current->preferences_.GetString("serverId");
    receipt["orderId"] = current->preferences_.GetString("orderId");
    UniHttp::Post(Config::Get().centerServerUrl + "app/IOSPayed", boost::json::serialize(receipt),
                  current->life_, nullptr);
}

std::optional<std::string> NativeSDK::Receive(std::string_view callback,
                                              const std::optional<std::string>& arg) {
    const std::string text = arg.value_or(std::string());
    using Handler = std::function<std::optional<std::string>(const std::string&)>;
    // Both adapters copy the function pointer into the handler, because the static table outlives
    // this call and its locals. A handler made by `plain` ignores the argument; one made by
    // `withText` receives "" when the device sent none.
    auto plain = [](void (*fn)()) -> Handler {
        return [fn](const std::string&) -> std::optional<std::string> {
            fn();
            return std::nullopt;
        };
    };
    auto withText = [](void (*fn)(const std::string&)) -> Handler {
        return [fn](const std::string& a) -> std::optional<std::string> {
            fn(a);
            return std::nullopt;
        };
    };
    static const std::map<std::string, Handler, std::less<>> callbacks = {
        {"OnQuit", plain(&OnQuit)},
        {"OnPayCancel", plain(&OnPayCancel)},
        {"OnQQLogined", withText(&OnQQLogined)},
        {"OnPhoneLogined", withText(&OnPhoneLogined)},
        {"OnWXLogined", withText(&OnWXLogined)},
        {"OnLogined", withText(&OnLogined)},
        {"OnLoginFail", plain(&OnLoginFail)},
        {"OnLogout", plain(&OnLogout)},
        {"OnAliPayed", withText(&OnAliPayed)},
        {"OnWXPayed", plain(&OnWXPayed)},
        {"OnWXShared", plain(&OnWXShared)},
        {"OnWXInstalled",
         [](const std::string&) -> std::optional<std::string> { return OnWXInstalled() ? "true" : "false"; }},
        {"OnIosPay", withText(&OnIosPay)},
    };
    auto it = callbacks.find(callback);
    if (it == callbacks.end()) {
        UniHelper::error("没有这个原生回调", callback);
        return std::nullopt;
    }
    return it->second(text);
}

// ----- Logins ---------------------------------------------------------------------------------

void NativeSDK::GetLogin(const std::string& path) {
    // The refusal is posted before this call returns, so whoever waits for a login reply gets one
    // even though no request was made.
    if (!Config::Get().HasCentralServer()) {
        UniHelper::error("没有设置中心服务器，无法登录");
        PostLogin(nullptr);
        return;
    }
    UniHttp::Get<MsgLogin>(Config::Get().centerServerUrl + path, life_,
                           [](const MsgLogin* reply) { PostLogin(reply); });
}

// Null means that no readable answer came. A reply that exists is passed on unchanged, whatever
// its code, so receivers must check the code themselves.
void NativeSDK::PostLogin(const MsgLogin* reply) {
    if (reply != nullptr) {
        UniBus::Post<BusEventType::EventOnLogined>(*reply);
        return;
    }
    MsgLogin failed;
    failed.code = 1;
    failed.msg = std::string(kConnectFailed);
    UniBus::Post<BusEventType::EventOnLogined>(failed);
}

void NativeSDK::SetLastPayTime(std::string_view value) {
    preferences_.SetString("lastPayTime", value);
}

// ----- The password ---------------------------------------------------------------------------

std::string NativeSDK::LoadSecret(const std::string& key) {
    // Loading and storing each test their own hook, so supply both or neither. With only one of
    // them, a value would be written to one place and looked for in another.
    if (native_.loadSecret) return native_.loadSecret(key);
    auto it = memorySecrets_.find(key);
    return it == memorySecrets_.end() ? std::string() : it->second;
}

void NativeSDK::StoreSecret(const std::string& key, const std::string& value) {
    if (native_.storeSecret) {
        native_.storeSecret(key, value);
    } else if (value.empty()) {
        // Erasing on an empty value matches what LoadSecret returns for an absent key, so cleared
        // and never stored look the same.
        memorySecrets_.erase(key);
    } else {
        memorySecrets_.insert_or_assign(key, value);
    }
}

std::string NativeSDK::Passwd() {
    if (current == nullptr) return {};
    engine::Preferences& preferences = current->preferences_;
    if (preferences.HasKey(kPasswd)) {
        // A password that an older run left in the plain file moves into the protected store, and the
        // file is rewritten at once without it.
        std::string plain = preferences.GetString(kPasswd);
        preferences.DeleteKey(kPasswd);
        preferences.Save();
        // An empty leftover is dropped without being stored, since storing "" would clear a
        // password already in the protected store. As the key is now gone, later reads skip this
        // move.
        if (!plain.empty()) current->StoreSecret(kPasswd, plain);
    }
    return current->LoadSecret(kPasswd);
}

void NativeSDK::SetPasswd(const std::string& passwd) {
    if (current == nullptr) return;
    // The old plain entry has to go first. Otherwise the next Passwd would find it, move it into
    // the store and overwrite the password set here.
    if (current->preferences_.HasKey(kPasswd)) {
        current->preferences_.DeleteKey(kPasswd);
        current->preferences_.Save();
    }
    current->StoreSecret(kPasswd, passwd);
}

}  // namespace scripts
