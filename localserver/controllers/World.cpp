// Controller "world": the world map. Entering with the login token, moves, the dialogs of
// monsters, bosses, events and other players, world fights and their outcomes. The live map is
// WorldSim's; what a player keeps (stamina, cell, the fight under way) is SavedWorld.

#include <algorithm>
#include <random>

#include "localserver/Handlers.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "localserver/WorldSim.h"
#include "localserver/controllers/Controllers.h"
#include "records/WorldMessages.h"
#include "records/worldmap/WorldMapData.h"

namespace localserver {
namespace {

using namespace scripts;

// For handlers that cannot work without the map: a missing one is a fault in how the server was
// set up, so it throws instead of refusing. WorldHint asks WorldSim::Of itself because it has an
// answer for that case.
WorldSim& Sim(Call& call) {
    WorldSim* sim = WorldSim::Of(call.state());
    if (!sim) throw std::logic_error("the world server runs without its map");
    return *sim;
}

const WorldSettings& Settings(Call& call) {
    return *call.state().tables().world.settings;
}

// Creates the saved state on first use, so callers always get a valid reference. The starting cell
// and stamina are not set here but in WorldUserEnter.
SavedWorld& WorldOf(SavedPlayer& player) {
    if (!player.world) player.world = std::make_shared<SavedWorld>();
    return *player.world;
}

// The player's figure on the map; null before the entry.
WorldSim::Figure* MyFigure(Call& call) {
    // Figures are keyed by world id, which WorldIdOf derives from the user id; the user id itself
    // is not the key.
    return Sim(call).FindFigure(WorldSim::WorldIdOf(call.user().id));
}

MsgWorldPowerChanged PowerPush(Call& call, int power) {
    MsgWorldPowerChanged m;
    m.power = power;
    m.maxPower = Settings(call).maxPower;
    return m;
}

// Takes `cost` stamina and tells the player; false when there is not enough.
bool SpendPower(Call& call, int cost) {
    SavedWorld& w = WorldOf(call.me());
    // Stamina is brought up to the present before the comparison, so what has built up since the
    // last call counts.
    Sim(call).Refill(w, call.Now());
    if (w.power < cost) return false;
    // A cost of 0 succeeds without a push, as nothing has changed.
    if (cost > 0) {
        w.power -= cost;
        // Stamina is held both in the saved state and in the figure's record that other players
        // are shown, so both must change together.
        if (WorldSim::Figure* f = MyFigure(call)) f->record->power = w.power;
        call.Push(call.user().id, PowerPush(call, w.power));
    }
    return true;
}

// Changes the flag and tells everyone on the map, the fighter included. WorldStartPVP refuses
// targets that carry this flag.
void SetFighting(Call& call, WorldSim::Figure& f, bool value) {
    f.fighting = value;
    MsgWorldUserFightState state;
    state.userId = f.record->id;
    state.value = value;
    call.PushAll(state);
}

// The end of the player's fight: their figure on the map, if it is there, stands free again.
template <class T>
Answer FightOver(Call& call, T& m) {
    if (WorldSim::Figure* f = MyFigure(call)) SetFighting(call, *f, false);
    return Ok(m);
}

// A won fight: the winner is told what it brought them, then the fight is over.
template <class T>
Answer FightWon(Call& call, MsgWorldFightWin& win, T& m) {
    // Callers give the rewards first, so the user sent here already reflects them. The winner gets
    // this push before the figure is announced as free.
    win.user = call.MyUser();
    call.Push(call.user().id, win);
    return FightOver(call, m);
}

// Places the player on the map, sends them everything on it and announces them to the others. Like
// the game server's Enter it goes by the token, because the connection is not bound yet.
Answer WorldUserEnter(Call& call, MsgWorldUserEnter& m) {
    State& state = call.state();
    // Kept as a copy, because the reply's token is blanked before Bind needs it.
    const std::string token = m.token.str();
    SavedAccount* account = state.AccountByToken(token);
    if (!account) return Refuse("登录已失效，请重新登录。");
    SavedPlayer* player = state.PlayerOfAccount(account->id);
    if (!player || player->user->state == 1) return Refuse("请先创建角色。");
    const DBUser& user = *player->user;
    WorldSim& sim = Sim(call);
    SavedWorld& w = WorldOf(*player);
    const int worldId = WorldSim::WorldIdOf(user.id);
    // A second entry (a reconnect) takes the figure off the map before it is placed again.
    sim.figures().erase(worldId);
    // Only the first entry sets the start cell and start stamina; later ones go on from the saved
    // values.
    if (!w.entered) {
        w.entered = true;
        w.power = Settings(call).startPower;
        w.lastAddPowerTime = call.Now();
        w.posX = 0;
        w.posY = 0;
    }
    sim.Refill(w, call.Now());
    // The player's own old figure is already gone, so it cannot make their saved cell look taken.
    if (sim.Occupied(w.posX, w.posY)) {
        auto cell = sim.FreeCellNear(w.posX, w.posY, 3);
        // Beside where they stood, on open ground rather than in a house, a stall or an ornament.
        if (cell && !WorldSim::OpenToWalkers(cell->first, cell->second))
            if (auto open = sim.FreeWalkerCell(w.posX, w.posY, 3)) cell = open;
        // The search for open ground only improves on a cell already found. If it fails, that cell
        // is kept, and the entry is refused only when no free cell was found at all.
        if (!cell) return Refuse("世界地图已满，请稍后再来。");
        // Saved as well, so the next entry starts from the cell really used.
        w.posX = cell->first;
        w.posY = cell->second;
    }

    WorldSim::Figure f;
    auto figure = std::make_shared<DBUserWorld>();
    figure->id = worldId;
    figure->userId = user.id;
    figure->posX = w.posX;
    figure->posY = w.posY;
    figure->power = w.power;
    // Fight power, name, level, face, VIP and the line-up below are taken at entry. The handlers
    // here do not refresh them, so they stay as they are until the player enters again.
    figure->fightPower = user.fightPower;
    figure->nickName = user.nickName;
    figure->level = user.level;
    figure->face = user.face;
    figure->vip = user.vip;
    figure->lastAddPowerTime = w.lastAddPowerTime;
    f.record = figure;
    f.heros = LineUp(*player);
    sim.figures()[worldId] = f;

    m.user = figure;
    m.elements = sim.Elements();
    m.bossInfos = sim.Bosses();
    m.users.SetEmpty();
    // The newcomer's figure was added above, so the list includes them.
    for (const auto& [id, other] : sim.figures()) m.users.push_back(other.record);
    m.token = "";
    // The others need only the new figure, so they get a separate message with empty lists instead
    // of the whole map.
    MsgWorldUserEnter arrival;
    arrival.user = figure;
    arrival.elements.SetEmpty();
    arrival.bossInfos.SetEmpty();
    arrival.users.SetEmpty();
    call.PushAll(arrival, user.id);
    call.Bind(account->id, user.id, token);
    return Ok(m);
}

// Moves the figure in one step to the given cell.
Answer WorldUserMove(Call& call, MsgWorldUserMove& m) {
    WorldSim::Figure* f = MyFigure(call);
    if (!f) return Refuse("请先进入世界地图。");
    // This is the world id of the figure, not the player's user id.
    if (m.userId != f->record->id) return Refuse("只能移动自己。");
    // Both axes run from -50 to 49. The range is tested first, so Blocked is asked only about
    // cells on the map.
    if (m.x < -50 || m.x > 49 || m.y < -50 || m.y > 49 || worldmap::Blocked(m.x, m.y))
        return Refuse("那里无法到达。");
    // The figure shows the position to others, and the saved state brings the player back to it at
    // the next entry; both must be written.
    f->record->posX = m.x;
    f->record->posY = m.y;
    SavedWorld& w = WorldOf(call.me());
    w.posX = m.x;
    w.posY = m.y;
    call.PushAll(m, call.user().id);
    return Ok(m);
}

// Shows what WorldStartFight would set up, at no cost. Elements of kind 1 and 2 can be fought. A
// boss index of 0 or more picks a row with its own stamina cost and items; a negative one means a
// common monster with the shared values.
Answer WorldGetMonsterInfo(Call& call, MsgWorldGetMonsterInfo& m) {
    WorldSim& sim = Sim(call);
    WorldSim::Placed* p = sim.FindElement(m.id);
    if (!p || (p->element->kind != 1 && p->element->kind != 2)) return Refuse("目标已经离开。");
    const WorldTable& t = call.state().tables().world;
    m.monsters = sim.MonstersOf(*p);
    m.fightPower = WorldSim::PowerOf(m.monsters);
    m.needPower = p->boss >= 0 ? t.bosses[static_cast<std::size_t>(p->boss)]->needPower
                               : Settings(call).monsterNeedPower;
    m.items = p->boss >= 0 ? t.bosses[static_cast<std::size_t>(p->boss)]->items : t.monsterItems;
    return Ok(m);
}

Answer WorldStartFight(Call& call, MsgWorldStartFight& m) {
    WorldSim& sim = Sim(call);
    WorldSim::Figure* f = MyFigure(call);
    if (!f) return Refuse("请先进入世界地图。");
    WorldSim::Placed* p = sim.FindElement(m.elementId);
    if (!p || (p->element->kind != 1 && p->element->kind != 2)) return Refuse("目标已经离开。");
    const WorldTable& t = call.state().tables().world;
    const int need = p->boss >= 0 ? t.bosses[static_cast<std::size_t>(p->boss)]->needPower
                                  : Settings(call).monsterNeedPower;
    if (LineUp(call.me()).empty()) return Refuse("请先在布阵中安排上阵武将。");
    // The last check, because it takes the stamina when it succeeds; a refusal after it would cost
    // the player for nothing.
    if (!SpendPower(call, need)) return Refuse("体力不足，无法战斗。");
    SavedWorld& w = WorldOf(call.me());
    // A player has one fight at a time, so starting this one clears a fight against a player. 0 in
    // either field means none.
    w.fightElement = m.elementId;
    w.fightTarget = 0;
    m.monsters = sim.MonstersOf(*p);
    m.heros = LineUp(call.me());
    SetFighting(call, *f, true);
    return Ok(m);
}

Answer WorldWinFight(Call& call, MsgWorldWinFight& m) {
    WorldSim& sim = Sim(call);
    SavedWorld& w = WorldOf(call.me());
    // The test for 0 is needed because 0 means no fight, and a request with id 0 would otherwise
    // match it.
    if (w.fightElement == 0 || w.fightElement != m.elementId) return Refuse("没有进行中的战斗。");
    WorldSim::Placed* p = sim.FindElement(m.elementId);
    const WorldTable& t = call.state().tables().world;
    MsgWorldFightWin win;
    win.items.SetEmpty();
    // The element can be gone by now, for instance when another player beat it first. The win then
    // brings no items and no task count, but the fight still ends normally.
    if (p) {
        Count(call.me(), static_cast<int>(p->boss >= 0 ? TaskType::世界boss : TaskType::世界怪物));
        const auto& items =
            p->boss >= 0 ? t.bosses[static_cast<std::size_t>(p->boss)]->items : t.monsterItems;
        win.items = GiveItems(call.state(), call.me(), items);
        MsgWorldElementFree free;
        free.id = m.elementId;
        // Everything read through p comes before this call, which takes the element off the map.
        // When it returns a boss list, that goes to all players after the notice of the freed
        // cell.
        auto bosses = sim.Take(m.elementId);
        call.PushAll(free);
        if (bosses) call.PushAll(*bosses);
    }
    w.fightElement = 0;
    return FightWon(call, win, m);
}

// Only ends the fight: the element stays on the map and the stamina spent is not returned.
Answer WorldLoseFight(Call& call, MsgWorldLoseFight& m) {
    SavedWorld& w = WorldOf(call.me());
    if (w.fightElement != m.elementId) return Refuse("没有进行中的战斗。");
    w.fightElement = 0;
    return FightOver(call, m);
}

// Events are elements of kind 3 and must carry data; anything else is answered as an empty place.
Answer WorldGetEventInfo(Call& call, MsgWorldGetEventInfo& m) {
    WorldSim::Placed* p = Sim(call).FindElement(m.id);
    if (!p || p->element->kind != 3 || !p->element->data) return Refuse("这里已经什么都没有了。");
    m.data = p->element->data;
    return Ok(m);
}

Answer WorldGetEventReward(Call& call, MsgWorldGetEventReward& m) {
    WorldSim& sim = Sim(call);
    if (!MyFigure(call)) return Refuse("请先进入世界地图。");
    WorldSim::Placed* p = sim.FindElement(m.id);
    if (!p || p->element->kind != 3 || !p->element->data) return Refuse("这里已经什么都没有了。");
    // The cost applies whether or not the player wants the reward, and so do the task count and
    // the removal below. With getReward false only the items are left out.
    if (!SpendPower(call, p->element->data->needPower)) return Refuse("体力不足。");
    Count(call.me(), static_cast<int>(TaskType::世界宝箱));
    if (m.getReward) {
        MsgWorldGetItems items;
        // Given before Take, because the item list is reached through the element.
        items.items = GiveItems(call.state(), call.me(), p->element->data->itemList);
        items.user = call.MyUser();
        call.Push(call.user().id, items);
    }
    MsgWorldElementFree free;
    free.id = m.id;
    sim.Take(m.id);
    call.PushAll(free);
    return Ok(m);
}

Answer WorldGetUserInfo(Call& call, MsgWorldGetUserInfo& m) {
    WorldSim& sim = Sim(call);
    WorldSim::Figure* target = sim.FindFigure(m.targetId);
    if (!target) return Refuse("该玩家已经离开。");
    m.user = target->record;
    m.heros = target->heros;
    m.items = call.state().tables().world.pvpItems;
    m.needPower = Settings(call).pvpNeedPower;
    // A robot's protection is kept on its figure. A real player's is in their saved world state,
    // which outlives the figure, so that value takes precedence when it exists.
    std::int64_t until = target->protectUntil;
    if (!target->robot)
        if (SavedPlayer* other = call.state().Player(target->record->userId); other && other->world)
            until = other->world->protectUntil;
    // Rounded up to whole seconds and held at 0 once it has passed: 1500 ms left give 2, while a
    // time 5 seconds ago gives 0.
    m.pvpProtectTime = std::max<std::int64_t>(0, (until - call.Now() + 999) / 1000);
    return Ok(m);
}

// Protection, a fight under way and the player's own line-up are all checked before stamina is
// taken. The target is not marked as fighting, only the challenger is.
Answer WorldStartPVP(Call& call, MsgWorldStartPVP& m) {
    WorldSim& sim = Sim(call);
    WorldSim::Figure* me = MyFigure(call);
    if (!me) return Refuse("请先进入世界地图。");
    WorldSim::Figure* target = sim.FindFigure(m.targetId);
    if (!target) return Refuse("该玩家已经离开。");
    if (target == me) return Refuse("不能挑战自己。");
    std::int64_t until = target->protectUntil;
    SavedPlayer* other = target->robot ? nullptr : call.state().Player(target->record->userId);
    // Uses the same source of protection as WorldGetUserInfo, so the time shown there is the one
    // enforced here.
    if (other && other->world) until = other->world->protectUntil;
    if (until > call.Now()) return Refuse("该玩家处于保护期，暂时无法挑战。");
    if (target->fighting) return Refuse("该玩家正在战斗中。");
    if (LineUp(call.me()).empty()) return Refuse("请先在布阵中安排上阵武将。");
    if (!SpendPower(call, Settings(call).pvpNeedPower)) return Refuse("体力不足，无法战斗。");
    SavedWorld& w = WorldOf(call.me());
    w.fightTarget = m.targetId;
    w.fightElement = 0;
    // The target fights with the line-up their figure holds, the challenger with their current
    // one.
    m.targetHeros = target->heros;
    m.heros = LineUp(call.me());
    SetFighting(call, *me, true);
    return Ok(m);
}

Answer WorldWinPVP(Call& call, MsgWorldWinPVP& m) {
    WorldSim& sim = Sim(call);
    SavedWorld& w = WorldOf(call.me());
    if (w.fightTarget == 0 || w.fightTarget != m.targetId) return Refuse("没有进行中的战斗。");
    // Cleared before anything is given, so a repeated report of the same win finds no fight.
    w.fightTarget = 0;
    // The 64-bit factor keeps the conversion from seconds to milliseconds out of int range
    // trouble.
    const std::int64_t until = call.Now() + Settings(call).pvpProtectSeconds * std::int64_t{1000};
    // A target who has left the map gets no protection, but the winner is paid all the same.
    if (WorldSim::Figure* target = sim.FindFigure(m.targetId)) {
        if (target->robot)
            target->protectUntil = until;
        else if (SavedPlayer* other = call.state().Player(target->record->userId))
            WorldOf(*other).protectUntil = until;
    }
    Count(call.me(), static_cast<int>(TaskType::世界pvp));
    MsgWorldFightWin win;
    win.items = GiveItems(call.state(), call.me(), call.state().tables().world.pvpItems);
    return FightWon(call, win, m);
}

// Ends the fight without touching the target: protection is given only to a target who was beaten.
Answer WorldLosePVP(Call& call, MsgWorldLosePVP& m) {
    SavedWorld& w = WorldOf(call.me());
    if (w.fightTarget != m.targetId) return Refuse("没有进行中的战斗。");
    w.fightTarget = 0;
    return FightOver(call, m);
}

}  // namespace

// Without a map there is nothing to hint at. A player who has not entered yet gets the hint, and
// later it shows only when stamina, brought up to date first, has reached its maximum.
bool WorldHint(Call& call) {
    WorldSim* sim = WorldSim::Of(call.state());
    if (!sim) return false;
    SavedWorld& w = WorldOf(call.me());
    if (!w.entered) return true;
    sim->Refill(w, call.Now());
    return w.power >= Settings(call).maxPower;
}

void AddWorldHandlers(Handlers& handlers) {
    // Open to anyone because the handler itself checks the token and then binds the connection, on
    // which the others depend.
    handlers.Add(WorldUserEnter, Access::Anyone);
    handlers.Add(WorldUserMove);
    handlers.Add(WorldGetMonsterInfo);
    handlers.Add(WorldStartFight);
    handlers.Add(WorldWinFight);
    handlers.Add(WorldLoseFight);
    handlers.Add(WorldGetEventInfo);
    handlers.Add(WorldGetEventReward);
    handlers.Add(WorldGetUserInfo);
    handlers.Add(WorldStartPVP);
    handlers.Add(WorldWinPVP);
    handlers.Add(WorldLosePVP);
}

}  // namespace localserver
