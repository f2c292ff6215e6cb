// Controller "GM": the developer page's messages. They act only while the server's rules open
// them (ServerRules.gmOpen); otherwise the page's opening request gets an empty list, as a page's
// opening request is never refused, and the others are refused and change nothing.

#include "localserver/Handlers.h"
#include "localserver/Log.h"
#include "localserver/State.h"
#include "localserver/controllers/Controllers.h"
#include "records/ServiceMessages.h"

namespace localserver {
namespace {

using namespace scripts;

bool Open(Call& call) {
    return call.state().tables().rules.gmOpen == 1;
}

constexpr const char* kClosed = "开发者功能未开放。";

// The role templates come with the hero controller; until then there are none to list.
Answer GetRoles(Call&, MsgGMGetRoles& m) {
    m.roles.SetEmpty();
    return Ok(m);
}

// Granting a hero needs the hero controller's roster; until then no role id is known.
Answer GiveHero(Call& call, MsgGMCall& m) {
    if (!Open(call)) return Refuse(kClosed);
    return Refuse("没有编号为" + std::to_string(m.roleId) + "的武将。");
}

Answer Reload(Call& call, MsgGMReload& m) {
    if (!Open(call)) return Refuse(kClosed);
    std::string why;
    if (!call.state().ReloadTables(&why)) {
        Log(LogLevel::Warn, "数据表重载失败，仍用原表: " + why);
        return Refuse("数据表重载失败，仍用原表：" + why);
    }
    Log(LogLevel::Info, "数据表已重载");
    return Ok(m);
}

}  // namespace

void AddGmHandlers(Handlers& handlers) {
    handlers.Add(GetRoles);
    handlers.Add(GiveHero);
    handlers.Add(Reload);
}

}  // namespace localserver
