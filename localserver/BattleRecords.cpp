/*
 * Reads the campaign, tower, trial, idle and VIP tables into Tables, and keeps each player's
 * battle record while the server runs. The loaders share one checker, which throws TableError at
 * the first broken row and turns ids into links to props, equipment and roles, so those must
 * already be in Tables. Campaign comes before idle, because the idle check walks the campaign's
 * chapters. Later, BattleOf hands out the saved record with its daily counters brought up to date,
 * Enemies and Fighters build the two sides as separate objects, and StartFight and EndFight
 * bracket the one pending fight.
 */
#include "localserver/BattleRecords.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "localserver/Heroes.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "localserver/Tables.h"
#include "records/Reflect.h"

namespace localserver {

VELKOR_DEFINE_RECORDS(BattleRecords, PendingFight, SavedBattle, SharedBattle, EnemySlot, RoundRow,
                      CampaignTable, TowerRow, TowerTable, TrialTable, IdleProp, IdleRate, IdleTable,
                      BattleVipTable)

namespace {

using namespace scripts;

// Keeps references to the tables and the folder, so it must not outlive either. Its methods are
// const but still write links and names into the rows passed to them.
class Checker {
public:
    Checker(Tables& t, const std::filesystem::path& folder) : t_(t), folder_(folder) {}

    // Callers build the message before the test runs, so it must not read through a pointer that
    // the same call is checking for null.
    void Require(bool ok, const char* file, const std::string& what) const {
        if (!ok) throw TableError("数据表不完整: " + (folder_ / file).string() + ": " + what);
    }

    // Links each entry to its prop or equipment; only what the server can give.
    void Items(Refs<DBItem>& items, const char* file, const std::string& where) const {
        // A null list becomes an empty one, so the loop here and the later empty() checks can use
        // it directly.
        if (items.IsNull()) items.SetEmpty();
        for (auto& item : items) {
            Require(item != nullptr, file, where + ": an empty reward entry");
            // A positive equipId decides the case: the entry is linked as equipment and its propId
            // is not looked at.
            if (item->equipId > 0) {
                item->equipData = t_.Equip(item->equipId);
                Require(item->equipData != nullptr, file,
                        where + ": no equipment " + std::to_string(item->equipId));
                // A name written in the reward entry wins; the equipment's own name only fills a
                // blank.
                if (item->name.empty()) item->name = item->equipData->name;
                Require(PayableEquip(*item), file,
                        where + ": equipment " + std::to_string(item->equipId) + " cannot be given");
                continue;
            }
            item->propData = PropRef(item->propId);
            Require(item->propData != nullptr, file, where + ": no prop " + std::to_string(item->propId));
            if (item->name.empty()) item->name = item->propData->name;
            Require(Payable(*item), file,
                    where + ": prop " + std::to_string(item->propId) + " cannot be paid");
        }
    }

    // Checks the slots and gives the roles they name, in slot order, for the client's lists.
    Refs<DBRole> Enemies(Refs<EnemySlot>& slots, const char* file, const std::string& where) const {
        Require(!slots.empty() && slots.size() <= 5, file, where + ": one to five enemies");
        std::set<int> taken;
        Refs<DBRole> roles;
        roles.SetEmpty();
        for (const auto& slot : slots) {
            // The tests run left to right: null first, then the range, and only then is the
            // position recorded. Slots 1, 3, 3 fail at the third, because the second insert of 3
            // reports a duplicate.
            Require(slot && slot->pos >= 1 && slot->pos <= 5 && taken.insert(slot->pos).second, file,
                    where + ": every enemy needs a slot 1 to 5 of its own");
            Require(slot->roleId >= 1001, file, where + ": enemies are monsters or bosses");
            auto role = t_.Role(slot->roleId);
            Require(role != nullptr, file, where + ": no role " + std::to_string(slot->roleId));
            roles.push_back(role);
        }
        return roles;
    }

    Ref<DBProp> PropRef(int id) const { return WithId(t_.props.props, id); }

private:
    Tables& t_;
    const std::filesystem::path& folder_;
};

void LoadCampaign(const std::filesystem::path& folder, Tables& t, const Checker& check) {
    const char* file = "Campaign.json";
    CampaignTable& c = t.battle.campaign;
    // The table is replaced in place before it is checked, so a throw further down leaves it
    // partly linked. Tables must not be used after a failed load.
    c = ReadTable<CampaignTable>(folder, file);
    check.Require(!c.maps.empty(), file, "at least one chapter");
    for (std::size_t i = 0; i < c.maps.size(); ++i)
        check.Require(
            c.maps[i] && c.maps[i]->number == static_cast<int>(i) + 1 && !c.maps[i]->imgName.empty(), file,
            "chapters are numbered from 1 in order, each with a battlefield");
    const int perMap = t.rules.roundsPerMap;
    std::set<int> ids;
    std::set<std::tuple<int, int, int>> places;
    for (auto& row : c.rounds) {
        check.Require(row && row->round, file, "an empty round");
        DBRound& r = *row->round;
        std::string where = "round " + std::to_string(r.id);
        check.Require(r.id > 0 && ids.insert(r.id).second, file, "every round needs an id of its own");
        // The insert comes last, so only places within range are counted. The total after the loop
        // relies on that.
        check.Require(r.hard >= 0 && r.hard <= 2 && r.mapNumber >= 1 &&
                          r.mapNumber <= static_cast<int>(c.maps.size()) && r.number >= 1 &&
                          r.number <= perMap && places.insert({r.hard, r.mapNumber, r.number}).second,
                      file, where + ": one place of a chapter and difficulty");
        check.Require(r.monsterLevel >= 1 && row->statPercent > 0, file, where + ": a level and a strength");
        check.Items(r.fristItemList, file, where);
        check.Items(r.itemList, file, where);
        r.monsterList = check.Enemies(row->enemies, file, where);
    }
    // Places are distinct and in range, so a matching count means there are no gaps. With 2
    // chapters of 10 rounds, 2 * 3 * 10 = 60 places are needed.
    check.Require(places.size() == c.maps.size() * 3 * static_cast<std::size_t>(perMap), file,
                  "every chapter has all its rounds in the three difficulties");
    check.Require(check.PropRef(c.sweepTicketPropId) != nullptr, file, "the sweep ticket");
    std::set<std::tuple<int, int, int>> chests;
    for (auto& chest : c.chests) {
        check.Require(chest && (chest->star == 12 || chest->star == 24 || chest->star == 36) &&
                          chests.insert({chest->map, chest->hard, chest->star}).second,
                      file, "chests are for 12, 24 or 36 stars, one each");
        check.Items(chest->itemList, file, "chest " + std::to_string(chest->id));
        // A chest must hold something, whereas the reward lists of a round or a floor may be
        // empty.
        check.Require(!chest->itemList.empty(), file, "chest " + std::to_string(chest->id) + ": rewards");
    }
    check.Require(chests.size() == c.maps.size() * 9, file,
                  "every chapter and difficulty has its three chests");
}

void LoadTower(const std::filesystem::path& folder, Tables& t, const Checker& check) {
    const char* file = "Tower.json";
    TowerTable& tower = t.battle.tower;
    tower = ReadTable<TowerTable>(folder, file);
    check.Require(!tower.floors.empty(), file, "at least one floor");
    for (std::size_t i = 0; i < tower.floors.size(); ++i) {
        auto& row = tower.floors[i];
        // Comparing with the index rules out gaps and duplicates at once: floors 1, 2, 4 fail at
        // the third, where 3 is expected.
        check.Require(row && row->floor && row->floor->level == static_cast<int>(i) + 1, file,
                      "floors are numbered from 1 in order");
        std::string where = "floor " + std::to_string(row->floor->level);
        check.Require(row->floor->monsterLevel >= 1 && row->statPercent > 0, file,
                      where + ": a level and a strength");
        check.Items(row->floor->fristItemList, file, where);
        check.Items(row->floor->itemList, file, where);
        row->floor->monsterList = check.Enemies(row->enemies, file, where);
    }
}

void LoadTrials(const std::filesystem::path& folder, Tables& t, const Checker& check) {
    const char* file = "Trials.json";
    TrialTable& trial = t.battle.trial;
    trial = ReadTable<TrialTable>(folder, file);
    check.Require(t.Role(trial.merchantRoleId) && t.Role(trial.lordRoleId), file,
                  "the merchant and the lord");
    check.Require(!trial.assassinIds.empty() && !trial.bossIds.empty() && trial.bossLevelStep > 0, file,
                  "assassins and bosses");
    for (int id : trial.assassinIds)
        check.Require(t.Role(id) != nullptr, file, "no role " + std::to_string(id));
    for (int id : trial.bossIds) check.Require(t.Role(id) != nullptr, file, "no role " + std::to_string(id));
    check.Require(trial.merchantStatPercent > 0 && trial.assassinStatPercent > 0 && trial.bossStatPercent > 0,
                  file, "strengths");
    check.Items(trial.bossItems, file, "the boss's rewards");
    check.Require(PropOfKind(t, ItemKind::银币) && PropOfKind(t, ItemKind::武将经验), file,
                  "the props of silver and hero experience");
}

void LoadIdle(const std::filesystem::path& folder, Tables& t, const Checker& check) {
    const char* file = "Idle.json";
    IdleTable& idle = t.battle.idle;
    idle = ReadTable<IdleTable>(folder, file);
    // With no chapters loaded yet this loop would check nothing and pass, hence the campaign is
    // read first.
    for (std::size_t m = 1; m <= t.battle.campaign.maps.size(); ++m) {
        bool found = std::any_of(idle.rates.begin(), idle.rates.end(),
                                 [m](const auto& r) { return r && r->mapNumber == static_cast<int>(m); });
        check.Require(found, file, "chapter " + std::to_string(m) + " has no income");
    }
    for (auto& p : idle.props) {
        check.Require(p && p->everyMinutes > 0 && p->count > 0, file, "a prop every so many minutes");
        p->prop = check.PropRef(p->propId);
        check.Require(p->prop && Payable(*p->prop), file, "no payable prop " + std::to_string(p->propId));
    }
    for (int id : {idle.moneyPropId, idle.expPropId, idle.heroExpPropId})
        check.Require(check.PropRef(id) != nullptr, file, "no prop " + std::to_string(id));
}

void ScaleEnemy(DBUserHero& hero, int statPercent) {
    const float k = static_cast<float>(statPercent) / 100.0f;
    hero.att = std::round(hero.att * k);
    hero.def = std::round(hero.def * k);
    // Health never falls below 1, so an enemy does not enter a fight already dead: 40 health at 1
    // percent is 0.4, rounds to 0 and is raised to 1. Attack and defence may reach 0.
    hero.hp = std::max(1.0f, std::round(hero.hp * k));
    // A weakened enemy dodges less too, so that the first rounds cannot be lost to misses.
    if (statPercent < 100) hero.dodge = hero.dodge * k;
}

// The day counted from the daily reset, "HH:MM" of DBSetup.resetTime.
int DayOf(std::int64_t millis, const std::string& resetTime) {
    int hours = 0, minutes = 0;
    // A half-read time such as "05" has already set the hours, so both are put back to midnight.
    if (std::sscanf(resetTime.c_str(), "%d:%d", &hours, &minutes) != 2) hours = minutes = 0;
    // Moving the clock back by the reset time makes the day change at that time. For "05:00" the
    // shift is 18,000,000 ms, so 103,400,000 is still day 0 and 104,400,000 is day 1.
    const std::int64_t shift = (static_cast<std::int64_t>(hours) * 60 + minutes) * 60'000;
    return static_cast<int>((millis - shift) / 86'400'000);
}

}  // namespace

void LoadBattleTables(const std::filesystem::path& folder, Tables& t) {
    Checker check(t, folder);
    LoadCampaign(folder, t, check);
    LoadTower(folder, t, check);
    LoadTrials(folder, t, check);
    LoadIdle(folder, t, check);
    // This table gets no checks here, so VipRow and VipCount skip null entries themselves.
    t.battle.vip = ReadTable<BattleVipTable>(folder, "BattleVip.json");
}

// Go through this before reading or raising a daily counter, otherwise the numbers may belong to
// an earlier day. The reference points into player.battle and lasts only as long as that object.
SavedBattle& BattleOf(State& state, SavedPlayer& player) {
    const std::int64_t now = state.clock().Now();
    if (!player.battle) {
        player.battle = std::make_shared<SavedBattle>();
        // Idle time starts at the first use, not at zero.
        player.battle->idleSince = now;
    }
    SavedBattle& b = *player.battle;
    if (b.won.IsNull()) b.won.SetEmpty();
    if (b.chests.IsNull()) b.chests.SetEmpty();
    const int day = DayOf(now, state.tables().setup.setup->resetTime.str());
    // Any different day clears the counters, even an earlier one after the clock is set back.
    // Wins, chests, idleSince and a pending fight carry over.
    if (b.day != day) {
        b.day = day;
        b.fightCount = 0;
        b.towerSweeps = 0;
        b.trialMoney = b.trialExp = b.trialBoss = 0;
        b.fastRewards = 0;
    }
    return b;
}

Ref<DBUserHero> Enemy(const Tables& t, int roleId, int pos, int level, int statPercent) {
    auto hero = MakeHero(t, roleId, level, 1);
    if (!hero) return nullptr;
    ScaleEnemy(*hero, statPercent);
    hero->pos = pos;
    // Positions are 1 to 5 in checked tables, so the id is unique within a fight even when a role
    // appears twice: role 1001 in slot 3 gets 10013.
    hero->id = roleId * 10 + pos;
    return hero;
}

// Slots are read without a null test, relying on the check made at load. A role that yields no
// hero is left out, so the result can be shorter than the slots.
Refs<DBUserHero> Enemies(const Tables& t, const Refs<EnemySlot>& slots, int level, int statPercent) {
    Refs<DBUserHero> enemies;
    enemies.SetEmpty();
    for (const auto& slot : slots)
        if (auto hero = Enemy(t, slot->roleId, slot->pos, level, statPercent)) enemies.push_back(hero);
    return enemies;
}

Refs<DBUserHero> Fighters(const Tables& t, const SavedPlayer& player) {
    Refs<DBUserHero> heroes;
    heroes.SetEmpty();
    for (const auto& hero : LineUp(player)) {
        // The fight gets copies, so filling in roleData here does not alter the saved heroes.
        // Heroes whose role is unknown are dropped.
        auto copy = std::make_shared<DBUserHero>(*hero);
        if (!copy->roleData) copy->roleData = t.Role(copy->roleId);
        if (copy->roleData) heroes.push_back(copy);
    }
    return heroes;
}

// Picks the highest row not above the player's level, in whatever order the rows stand: with rows
// 0, 3 and 5, level 4 gets row 3. Null if every row is higher.
Ref<DBVip> VipRow(const Tables& t, int vip) {
    Ref<DBVip> best;
    for (const auto& row : t.battle.vip.vips)
        if (row && row->vip <= vip && (!best || row->vip > best->vip)) best = row;
    return best;
}

// Only the chosen row is searched. A function it does not list counts as 0, even if a lower row
// lists it.
int VipCount(const Tables& t, int vip, VIPFunc func) {
    auto row = VipRow(t, vip);
    if (!row) return 0;
    for (const auto& f : row->funcList)
        if (f && f->func == static_cast<int>(func)) return f->count;
    return 0;
}

Ref<DBProp> PropOfKind(const Tables& t, ItemKind kind) {
    for (const auto& prop : t.props.props)
        if (prop && prop->kind == static_cast<int>(kind)) return prop;
    return nullptr;
}

bool InTutorial(const SavedPlayer& player) {
    return player.user->guideIndex < kGuideFinished;
}

// Replaces any fight still pending, so a player has at most one.
void StartFight(SavedBattle& battle, FightKind kind, int id) {
    battle.fight = std::make_shared<PendingFight>();
    battle.fight->kind = static_cast<int>(kind);
    battle.fight->id = id;
}

// A mismatch returns false and leaves the pending fight alone. A match clears it, so reporting the
// same fight twice succeeds only once. Without an id, the kind alone has to match.
bool EndFight(SavedBattle& battle, FightKind kind, std::optional<int> id) {
    if (!battle.fight || battle.fight->kind != static_cast<int>(kind)) return false;
    if (id && battle.fight->id != *id) return false;
    battle.fight = nullptr;
    return true;
}

}  // namespace localserver
