// Controller "world": entering the world server. The map itself is not served yet.

#include "localserver/Handlers.h"
#include "localserver/State.h"
#include "localserver/controllers/Controllers.h"
#include "records/WorldMessages.h"

namespace localserver {
namespace {

using namespace scripts;

Answer WorldUserEnter(Call& call, MsgWorldUserEnter& m) {
    State& state = call.state();
    SavedAccount* account = state.AccountByToken(m.token);
    if (!account) return Refuse("登录已失效，请重新登录。");
    SavedPlayer* player = state.PlayerOfAccount(account->id);
    if (!player || player->user->state == 1) return Refuse("请先创建角色。");
    const DBUser& user = *player->user;

    auto figure = std::make_shared<DBUserWorld>();
    figure->id = user.id;
    figure->userId = user.id;
    figure->fightPower = user.fightPower;
    figure->nickName = user.nickName;
    figure->level = user.level;
    figure->face = user.face;
    figure->vip = user.vip;
    m.user = figure;
    m.elements.SetEmpty();
    m.bossInfos.SetEmpty();
    m.users.SetEmpty();
    call.Bind(account->id, user.id, m.token.str());
    return Ok(m);
}

}  // namespace

void AddWorldHandlers(Handlers& handlers) {
    handlers.Add(WorldUserEnter, Access::Anyone);
}

}  // namespace localserver
