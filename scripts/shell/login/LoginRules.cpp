/*
 * Stateless rules for the login pages: each function works from its arguments alone and returns
 * text, a picture name or a server, leaving display to the caller. PreselectServer builds on
 * LastServer, and ServerStateName on ServerStateImage, so each pair agrees.
 */
#include "shell/login/LoginRules.h"

#include <array>
#include <cstdint>

#include "records/Records.h"
#include "shell/create/NameLists.h"

namespace scripts {

namespace {

// Works byte by byte, so any non-ASCII character fails. Empty text passes; the caller checks
// lengths first.
bool AllOf(std::string_view text, std::string_view extra) {
    for (char c : text) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  extra.find(c) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// An empty result means the form is accepted; otherwise the first failed rule is returned, lengths
// before characters. The bounds are inclusive.
std::string CheckAccountForm(std::string_view account, std::string_view passwd) {
    std::size_t a = CharCount(account);
    std::size_t p = CharCount(passwd);
    if (a < 6 || a > 20) return "帐号长度应在6-20位之间。";
    if (p < 6 || p > 32) return "密码长度应在6-32位之间。";
    if (!AllOf(account, "_@.")) return "帐号只能由数字或字母组成。";
    if (!AllOf(passwd, "")) return "密码只能由数字或字母组成。";
    return {};
}

Ref<DBServer> LastServer(const MsgLogin& reply) {
    for (const Ref<DBServer>& s : reply.servers)
        if (s && s->id == reply.serverId) return s;
    return nullptr;
}

Ref<DBServer> PreselectServer(const MsgLogin& reply) {
    if (Ref<DBServer> last = LastServer(reply)) return last;
    // Walks from the end, so with no last server the final non-null entry is chosen; null only
    // when there is none.
    for (auto it = reply.servers.vector().rbegin(); it != reply.servers.vector().rend(); ++it)
        if (*it) return *it;
    return nullptr;
}

// The order decides: closed beats any load, and red is tested before yellow. With yellow at 100
// and red at 500, 99 users give state1, 100 state2 and 500 state3. Without a setup only the
// server's own closed flag counts.
std::string ServerStateImage(const DBServer& server, const DBSetup* setup) {
    if (server.closed == 1 || (setup && setup->serverClosed == 1)) return "server_state0";
    if (setup && server.userCount >= setup->serverRedCount) return "server_state3";
    if (setup && server.userCount >= setup->serverYellowCount) return "server_state2";
    return "server_state1";
}

std::string_view ServerStateName(const DBServer& server, const DBSetup* setup) {
    static constexpr std::array<std::string_view, 4> kNames = {"维护", "流畅", "繁忙", "爆满"};
    const std::string image = ServerStateImage(server, setup);
    // The picture name's last digit is the index: "server_state2" gives "繁忙". Every name returned
    // there must therefore end in 0 to 3.
    return kNames[static_cast<std::size_t>(image.back() - '0')];
}

// Notices 3 and 5 give "8"; no notices give "0".
std::string NotifySum(const MsgLogin& reply) {
    std::int64_t sum = 0;
    for (const Ref<DBNotify>& n : reply.notifys)
        if (n) sum += n->id;
    return std::to_string(sum);
}

}  // namespace scripts
