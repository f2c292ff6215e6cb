// Controller "GM": the developer page's messages. They act only while the server's rules open
// them (ServerRules.gmOpen); otherwise the page's opening request gets an empty list, as a page's
// opening request is never refused, and the others are refused and change nothing.

#include "localserver/Handlers.h"
#include "localserver/Heroes.h"
#include "localserver/Log.h"
#include "localserver/Players.h"
#include "localserver/State.h"
#include "localserver/controllers/Controllers.h"
#include "records/Enums.h"
#include "records/ServiceMessages.h"

namespace localserver {
namespace {

using namespace scripts;

bool Open(Call& call) {
    return call.state().tables().rules.gmOpen == 1;
}

constexpr const char* kClosed = "开发者功能未开放。";

// Role ids below this are heroes; the rest are monsters and bosses, which no player owns.
constexpr int kFirstMonsterRole = 1000;

// The hero templates of Roles.json, in table order.
Answer GetRoles(Call& call, MsgGMGetRoles& m) {
    m.roles.SetEmpty();
    if (!Open(call)) return Ok(m);
    for (const auto& role : call.state().tables().roles.roles)
        if (role && role->id < kFirstMonsterRole) m.roles.push_back(role);
    return Ok(m);
}

// A new hero of the role, outside the line-up, as a summon would give it.
Answer GiveHero(Call& call, MsgGMCall& m) {
    if (!Open(call)) return Refuse(kClosed);
    const Tables& t = call.state().tables();
    auto role = m.roleId > 0 && m.roleId < kFirstMonsterRole ? t.Role(m.roleId) : nullptr;
    if (!role) return Refuse("没有编号为" + std::to_string(m.roleId) + "的武将。");
    auto hero = AddHero(call.state(), call.me(), role->id);
    if (!hero) return Refuse("没有编号为" + std::to_string(m.roleId) + "的武将。");
    Count(call.me(), static_cast<int>(TaskType::获得武将));
    RefreshHeroes(t, call.me());
    m.hero = hero;
    Log(LogLevel::Info,
        "开发者发放武将 " + std::to_string(role->id) + " 给玩家 " + std::to_string(call.user().id));
    return Ok(m);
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
