/*
 * Answers the account requests by matching HTTP method, route and segment count, and turns each
 * outcome, refusals included, into a MsgLogin written as JSON. The four login routes check the
 * form of their input and then meet in Login, which finds or creates the account, issues a token
 * and builds the full reply. Enter later finds the account by that token and stores the chosen
 * server. Changes go straight into the State's records, and a request that made one is answered
 * with success only after Commit has returned true.
 */
#include "localserver/Central.h"

#include <boost/json.hpp>

#include <algorithm>
#include <charconv>
#include <optional>

#include "localserver/Crypto.h"
#include "localserver/Log.h"
#include "localserver/State.h"

namespace localserver {
namespace {

std::string Refusal(std::string text) {
    scripts::MsgLogin reply;
    reply.code = 1;
    reply.msg = std::move(text);
    return scripts::ToJson(reply);
}

// A reply left at its defaults serves as the success answer, so the default `code` of MsgLogin
// matters here; Login sets its 0 itself.
std::string Done() {
    scripts::MsgLogin reply;
    return scripts::ToJson(reply);
}

// The text of {"data": text}; null when the body is not that.
std::optional<std::string> PostedText(const std::string& body) {
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(body, ec);
    if (ec || !v.is_object()) return std::nullopt;
    const boost::json::value* data = v.as_object().if_contains("data");
    if (!data) return std::nullopt;
    // A null `data` becomes an empty text, which is not the same as nullopt: IOSPayed accepts it,
    // while LoginPhone still refuses it because Plausible wants at least one character.
    if (data->is_null()) return std::string();
    if (!data->is_string()) return std::nullopt;
    return std::string(data->as_string());
}

// True for an empty text, so callers test the length themselves. Only ASCII letters and digits
// pass on their own; the bytes of a Chinese character in UTF-8 match no range and must be let
// through by `extra`, which none of the functions here does.
bool AllOf(const std::string& s, bool extra(char)) {
    return std::all_of(s.begin(), s.end(), [extra](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || extra(c);
    });
}

bool AccountExtra(char c) {
    return c == '_' || c == '@' || c == '.';
}
bool NoExtra(char) {
    return false;
}
bool TokenExtra(char c) {
    return c == '_' || c == '-' || c == '.' || c == '=' || c == '+';
}

// A login road's own proof: a bounded text of letters, digits and a few marks.
bool Plausible(const std::string& s) {
    return !s.empty() && s.size() <= 256 && AllOf(s, TokenExtra);
}

HttpAnswer Json(std::string body) {
    return HttpAnswer{http::status::ok, "application/json; charset=utf-8", std::move(body), {}};
}

}  // namespace

Central::Central(State& state, unsigned short gamePort, unsigned short worldPort)
    : state_(state), gamePort_(gamePort), worldPort_(worldPort) {}

Refs<scripts::DBServer> Central::Servers() const {
    Refs<scripts::DBServer> servers;
    servers.SetEmpty();
    for (const auto& server : state_.tables().servers.servers) {
        if (!server) continue;
        // Each row is copied before the address is filled in, because the table's rows are shared
        // pointers and writing through them would change the loaded table.
        auto filled = std::make_shared<scripts::DBServer>(*server);
        filled->ip = "127.0.0.1";
        filled->port = std::to_string(gamePort_);
        filled->worldPort = std::to_string(worldPort_);
        servers.push_back(filled);
    }
    return servers;
}

HttpAnswer Central::Serve(const HttpRequest& request, const std::vector<std::string>& s) {
    bool get = request.method() == http::verb::get;
    bool post = request.method() == http::verb::post;
    const std::string route = s.empty() ? "" : s[0];

    if (get && route == "login" && s.size() == 3) {
        const std::string& account = s[1];
        const std::string& password = s[2];
        // Lengths are in bytes. Three Chinese characters in UTF-8 are 9 bytes, pass this test and
        // are then turned away by AllOf, so for accepted names bytes and characters are the same.
        if (account.size() < 6 || account.size() > 20) return Json(Refusal("帐号长度应在6-20位之间。"));
        if (password.size() < 6 || password.size() > 32) return Json(Refusal("密码长度应在6-32位之间。"));
        if (!AllOf(account, AccountExtra)) return Json(Refusal("帐号只能由数字或字母组成。"));
        if (!AllOf(password, NoExtra)) return Json(Refusal("密码只能由数字或字母组成。"));
        return Json(Login("account", account, password, "", password));
    }
    if (get && route == "LoginSDK" && s.size() == 4) {
        const std::string &userId = s[1], &platform = s[2], &token = s[3];
        if (!Plausible(userId) || !Plausible(platform) || !Plausible(token))
            return Json(Refusal("登录信息无效，请重新登录。"));
        // The token is passed as the secret: its hash is stored at the first login, and later
        // logins must bring the same token.
        return Json(Login("sdk", "sdk_" + platform + "_" + userId, token, platform, ""));
    }
    if (get && route == "LoginWX" && s.size() == 2) {
        if (!Plausible(s[1])) return Json(Refusal("微信登录信息无效，请重新登录。"));
        // The name is the prefix and the first 20 hex digits of the hash, so the same code leads
        // to the same account. Changing the prefix or the length would cut existing accounts off
        // from their logins.
        return Json(Login("wx", "wx_" + Sha256Hex(s[1]).substr(0, 20), "", "", ""));
    }
    if (post && route == "LoginPhone" && s.size() == 1) {
        auto token = PostedText(request.body());
        if (!token || !Plausible(*token)) return Json(Refusal("手机登录信息无效，请重新登录。"));
        return Json(Login("phone", "phone_" + Sha256Hex(*token).substr(0, 20), "", "", ""));
    }
    if (post && route == "enter" && s.size() == 3) return Json(Enter(s[1], s[2]));
    if (post && route == "FeedBack" && s.size() == 1) {
        auto text = PostedText(request.body());
        if (!text) return Json(Refusal("反馈内容无法读取。"));
        return Json(FeedBack(*text));
    }
    if (post && route == "IOSPayed" && s.size() == 1) {
        if (!PostedText(request.body())) return Json(Refusal("支付凭证无法读取。"));
        Log(LogLevel::Info, "收到商店支付凭证；本地服务器在下单时已发货");
        return Json(Done());
    }
    return Json(Refusal("没有这个接口。"));
}

std::string Central::Login(const std::string& road, const std::string& userName, const std::string& secret,
                           const std::string& platform, const std::string& passwdShown) {
    SavedAccount* account = state_.AccountByName(userName);
    bool created = false;
    if (account) {
        // An account name may contain underscores and so can look like "phone_" plus digits;
        // comparing the road keeps one login route from opening an account made by another.
        if (account->road.str() != road) return Refusal("帐号或密码错误。");
        // An account made without a secret, as the WeChat and phone routes do, has no hash, and
        // the check is skipped.
        if (!account->secretHash.empty() && !CheckPassword(secret, account->salt, account->secretHash))
            return Refusal(road == "account" ? "帐号或密码错误。" : "登录验证失败，请重新登录。");
    } else {
        account = &state_.AddAccount(userName, road);
        account->platform = platform;
        if (!secret.empty()) {
            // The salt is stored beside the hash because CheckPassword needs the same one at the
            // next login.
            account->salt = RandomSecret(16);
            account->secretHash = HashPassword(secret, account->salt.str());
        }
        created = true;
    }
    std::string token = state_.NewToken(*account);
    // The id is copied first and the account looked up again after Commit, so no pointer into the
    // records is relied on across that call.
    int accountId = account->id;
    if (!state_.Commit()) return Refusal("服务器存档失败，请稍后再试。");
    account = state_.Account(accountId);

    scripts::MsgLogin reply;
    reply.code = 0;
    reply.token = token;
    auto shown = std::make_shared<scripts::DBAccount>();
    shown->id = account->id;
    shown->userName = account->userName;
    shown->passwd = passwdShown;
    shown->serverId = account->serverId;
    shown->IP = "127.0.0.1";
    shown->createTime = account->createTime;
    shown->kind = account->road;
    shown->channel = "local";
    shown->platform = account->platform;
    shown->isNew = created ? 1 : 0;
    reply.account = shown;
    reply.serverId = account->serverId;
    reply.setup = state_.tables().setup.setup;
    const ServerTable& table = state_.tables().servers;
    reply.servers = Servers();
    reply.notifys = table.notifys;
    reply.serverGroups = table.serverGroups;
    Log(LogLevel::Info, std::string(created ? "新帐号 " : "帐号 ") + std::to_string(account->id) + " 登录");
    return scripts::ToJson(reply);
}

std::string Central::Enter(const std::string& token, const std::string& serverId) {
    SavedAccount* account = state_.AccountByToken(token);
    if (!account) return Refusal("登录已失效，请重新登录。");
    int id = 0;
    auto [end, ec] = std::from_chars(serverId.data(), serverId.data() + serverId.size(), id);
    const auto& servers = state_.tables().servers.servers;
    // The whole segment must be a number: "12a" parses as 12 but stops before the "a" and is
    // refused, as are an empty text and a value too large for int.
    bool known = ec == std::errc() && end == serverId.data() + serverId.size() &&
                 std::any_of(servers.begin(), servers.end(),
                             [id](const auto& server) { return server && server->id == id; });
    if (!known) return Refusal("没有这个服务器。");
    account->serverId = id;
    if (!state_.Commit()) return Refusal("服务器存档失败，请稍后再试。");
    return Done();
}

std::string Central::FeedBack(const std::string& text) {
    // The posted text is itself JSON, so a feedback is parsed twice: once as the body and once as
    // the MsgFeedBack inside `data`.
    auto message = scripts::FromJson<scripts::MsgFeedBack>(text);
    if (!message) return Refusal("反馈内容无法读取。");
    if (message->title.empty()) return Refusal("请输入反馈标题");
    // These limits count bytes too: 300 bytes hold 100 Chinese characters at three bytes each.
    if (message->title.size() > 300 || message->content.size() > 6000) return Refusal("反馈内容过长。");
    auto entry = std::make_shared<scripts::DBFeedBack>();
    // The id and the time are set by the server, whatever the message holds.
    entry->id = state_.NextFeedBackId();
    entry->userId = message->userId;
    entry->title = message->title;
    entry->content = message->content;
    entry->createTime = state_.clock().NowText();
    state_.FeedBacks().push_back(entry);
    if (!state_.Commit()) return Refusal("服务器存档失败，请稍后再试。");
    return Done();
}

}  // namespace localserver
