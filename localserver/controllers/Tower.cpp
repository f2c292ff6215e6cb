// Controller "tower": the floors of 镇龙塔, climbed one at a time from the lowest, and the daily
// sweeps that pay the regular rewards of every cleared floor again.

#include <algorithm>
#include <map>

#include "localserver/BattleRecords.h"
#include "localserver/Handlers.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "localserver/controllers/Controllers.h"
#include "records/Enums.h"
#include "records/FightMessages.h"

namespace localserver {
namespace {

using namespace scripts;

// The daily limit is the base from the fight setup plus the count VipCount gives for the player's
// VIP level. The info page, the sweep and the hint all ask here, so the limit they show and the
// one they enforce agree.
int SweepsAllowed(const Tables& t, const DBUser& user) {
    return t.setup.setupFight->towerClearCount + VipCount(t, user.vip, VIPFunc::镇龙塔扫荡次数);
}

Answer GetTowerInfo(Call& call, MsgGetTowerInfo& m) {
    const Tables& t = call.state().tables();
    SavedBattle& b = BattleOf(call.state(), call.me());
    // The page draws the list from the top floor down.
    m.towers.SetEmpty();
    const auto& floors = t.battle.tower.floors;
    // The test compares i before lowering it, so the unsigned index cannot run below zero inside
    // the body: three floors give 2, 1, 0, and an empty list gives no pass at all.
    for (std::size_t i = floors.size(); i-- > 0;) m.towers.push_back(floors[i]->floor);
    m.towerTotalLevel = static_cast<int>(t.battle.tower.floors.size());
    m.clearCount = b.towerSweeps;
    m.totalCount = SweepsAllowed(t, call.user());
    // towerLevel is the highest cleared floor, 0 before the first win, so the next fight is for
    // towerLevel + 1.
    m.level = call.user().towerLevel;
    return Ok(m);
}

// The floor comes from the saved level, not from the request. All refusals stand before
// StartFight, so a refused start records no fight; rewards and progress wait for TowerEndFight.
Answer TowerStartFight(Call& call, MsgTowerStartFight& m) {
    const Tables& t = call.state().tables();
    SavedBattle& b = BattleOf(call.state(), call.me());
    const auto& floors = t.battle.tower.floors;
    const int next = call.user().towerLevel + 1;
    if (next > static_cast<int>(floors.size())) return Refuse("已登上镇龙塔顶层，没有更高的层数了。");
    // Floors count from 1 and the vector from 0, so floor 1 is floors[0]. The check on the top
    // floor above keeps this index in range.
    const TowerRow& row = *floors[next - 1];
    m.heros = Fighters(t, call.me());
    if (m.heros.empty()) return Refuse("阵容中没有武将，请先布阵。");
    m.monsters = Enemies(t, row.enemies, row.floor->monsterLevel, row.statPercent);
    m.tower = row.floor;
    StartFight(b, FightKind::镇龙塔, next);
    return Ok(m);
}

// Settles a win on the floor above the highest cleared one, worked out again from towerLevel,
// which rises only further down.
Answer TowerEndFight(Call& call, MsgTowerEndFight& m) {
    const Tables& t = call.state().tables();
    SavedBattle& b = BattleOf(call.state(), call.me());
    const int next = call.user().towerLevel + 1;
    // Kind and floor must match the fight that TowerStartFight recorded. The index below has no
    // range check of its own and leans on this one.
    if (!EndFight(b, FightKind::镇龙塔, next)) return Refuse("没有进行中的镇龙塔战斗。");
    const DBTower& floor = *t.battle.tower.floors[next - 1]->floor;
    // Both reward lists are paid on a first win and joined into one reply, so a prop that is in
    // both can show up twice.
    m.items = GiveItems(call.state(), call.me(), floor.fristItemList);
    for (const auto& d : GiveItems(call.state(), call.me(), floor.itemList)) m.items.push_back(d);
    // From here on TowerClear counts this floor among those it pays.
    call.user().towerLevel = next;
    Count(call.me(), static_cast<int>(TaskType::镇龙塔次数));
    m.user = call.MyUser();
    return Ok(m);
}

// Pays without any fight, from the lowest floor up to towerLevel. Nothing is given or counted
// until both refusals are passed.
Answer TowerClear(Call& call, MsgTowerClear& m) {
    const Tables& t = call.state().tables();
    SavedBattle& b = BattleOf(call.state(), call.me());
    const int cleared = call.user().towerLevel;
    if (cleared <= 0) return Refuse("尚未通关任何一层，无法扫荡。");
    if (b.towerSweeps >= SweepsAllowed(t, call.user())) return Refuse("今日扫荡次数已用完。");
    // One drop per prop: the regular rewards of every cleared floor, summed.
    std::map<int, std::pair<Ref<DBProp>, long long>> totals;
    // The map sorts by prop id, so this list keeps the order in which props first appear. If floor
    // 1 gives 10 of prop 7 and floor 2 gives 5 of prop 3 and 20 of prop 7, the reply holds 30 of
    // prop 7, then 5 of prop 3.
    std::vector<int> order;
    for (int level = 1; level <= cleared; ++level) {
        for (const auto& item : t.battle.tower.floors[level - 1]->floor->itemList) {
            auto& entry = totals[item->propId];
            // A fresh map entry has a null prop, which marks the first sighting; the test must
            // come before the next line fills it.
            if (!entry.first) order.push_back(item->propId);
            entry.first = item->propData;
            entry.second += item->minCount;
        }
    }
    m.items.SetEmpty();
    for (int id : order) {
        const auto& [prop, count] = totals[id];
        // The sum is kept in 64 bits and capped at a billion, so the narrowing to int cannot
        // overflow.
        const int n = static_cast<int>(std::min<long long>(count, 1'000'000'000));
        m.items.push_back(std::make_shared<DropItem>(GiveProp(call.state(), call.me(), *prop, n)));
    }
    ++b.towerSweeps;
    m.clearCount = b.towerSweeps;
    m.totalCount = SweepsAllowed(t, call.user());
    m.user = call.MyUser();
    return Ok(m);
}

}  // namespace

// True under the same two conditions that TowerClear checks: a cleared floor and a sweep left
// today.
bool TowerHint(Call& call) {
    const Tables& t = call.state().tables();
    return call.user().towerLevel > 0 &&
           BattleOf(call.state(), call.me()).towerSweeps < SweepsAllowed(t, call.user());
}

void AddTowerHandlers(Handlers& handlers) {
    handlers.Add(GetTowerInfo);
    handlers.Add(TowerStartFight);
    handlers.Add(TowerEndFight);
    handlers.Add(TowerClear);
}

}  // namespace localserver
