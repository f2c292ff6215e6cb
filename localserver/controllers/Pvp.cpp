// Controller "pvp": the arena. Every player has a rank, 1 the best; the server keeps seeded arena
// players (SharedWorld::robots) with line-ups and distinct ranks, the fight records and the daily
// rank reward bands. A challenge costs one 挑战令 from the bag; a win over a better-ranked player
// swaps the two ranks.

#include <algorithm>
#include <cstdint>
#include <random>

#include "localserver/Clock.h"
#include "localserver/Handlers.h"
#include "localserver/Heroes.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "localserver/controllers/Arena.h"
#include "localserver/controllers/Controllers.h"
#include "records/FightMessages.h"

namespace localserver {
namespace {

using namespace scripts;

constexpr int kTokenProp = 6;  // 挑战令
constexpr int kHonorProp = 9;  // 荣誉

SharedWorld& Shared(State& state) {
    SaveFile& save = state.save();
    if (!save.world) save.world = std::make_shared<SharedWorld>();
    return *save.world;
}

SavedWorld& WorldOf(SavedPlayer& player) {
    if (!player.world) player.world = std::make_shared<SavedWorld>();
    return *player.world;
}

// A fighter of a seeded arena player: a hero of the template's role at the player's level.
Ref<DBUserHero> RobotHero(const Tables& tables, const WorldFighter& f, int id, int level, int pos,
                          bool recruit) {
    Ref<DBUserHero> h = MakeHero(tables, f.roleId, level, recruit ? 1 : 1 + level / 20);
    if (!h) return nullptr;
    h->id = id;
    h->pos = pos;
    return h;
}

// Seeds the arena players once: better ranks field higher levels.
void SeedRobots(State& state, const std::string& now) {
    SharedWorld& shared = Shared(state);
    if (!shared.robots.empty()) return;
    const WorldTable& t = state.tables().world;
    const int count = t.settings->arenaRobots;
    shared.robots.SetEmpty();
    for (int i = 0; i < count; ++i) {
        auto robot = std::make_shared<ArenaRobot>();
        auto u = std::make_shared<DBUser>();
        u->id = 800001 + i;
        u->nickName = t.robotNames[static_cast<std::size_t>(i) % t.robotNames.size()];
        if (i >= static_cast<int>(t.robotNames.size())) u->nickName = u->nickName.str() + std::to_string(i);
        // The best field five heroes at level 60; the last ten, just above a newcomer, one raw recruit.
        const int fromBottom = count - 1 - i;
        u->level = fromBottom < 10 ? 1 : std::max(5, 60 - i);
        u->face = 1 + i % 6;
        u->sex = u->face <= 3 ? 0 : 1;
        u->vip = (count - i) / 6;
        u->robot = 1;
        u->pvpRank = i + 1;
        u->towerLevel = std::max(1, 80 - 2 * i);
        u->createTime = now;
        u->blacks = "";
        robot->heros.SetEmpty();
        const int heroCount = std::min<int>(fromBottom < 10 ? 1 : 5, static_cast<int>(t.robotHeroes.size()));
        for (int k = 0; k < heroCount; ++k) {
            // The recruits field the last, plainest roles of the list.
            const std::size_t row = fromBottom < 10
                                        ? t.robotHeroes.size() - 1 - static_cast<std::size_t>(i % 2)
                                        : static_cast<std::size_t>((i + k * 3)) % t.robotHeroes.size();
            const auto& f = t.robotHeroes[row];
            if (auto h = RobotHero(state.tables(), *f, u->id * 10 + k, u->level, k + 1, fromBottom < 10))
                robot->heros.push_back(h);
        }
        int power = 0;
        for (const auto& h : robot->heros) power += h->fightPower;
        u->fightPower = power;
        robot->user = u;
        shared.robots.push_back(robot);
    }
}

ArenaRobot* Robot(State& state, int id) {
    for (auto& r : Shared(state).robots)
        if (r->user->id == id) return r.get();
    return nullptr;
}

// The arena record of anybody, robot or player.
DBUser* Fighter(State& state, int id) {
    if (ArenaRobot* r = Robot(state, id)) return r->user.get();
    SavedPlayer* p = state.Player(id);
    return p && p->user->state != 1 ? p->user.get() : nullptr;
}

int LowestRank(State& state) {
    int rank = 0;
    for (const auto& r : Shared(state).robots) rank = std::max(rank, r->user->pvpRank);
    for (const auto& p : state.save().players) rank = std::max(rank, p->user->pvpRank);
    return rank;
}

Ref<DBUserPVPRecord> Record(Call& call, int attacker, int defender, int result) {
    State& state = call.state();
    SharedWorld& shared = Shared(state);
    auto rec = std::make_shared<DBUserPVPRecord>();
    rec->id = ++shared.lastRecordId;
    rec->userId = attacker;
    rec->targetId = defender;
    DBUser* a = Fighter(state, attacker);
    DBUser* d = Fighter(state, defender);
    rec->userData = a ? PublicUser(*a) : nullptr;
    rec->targetData = d ? PublicUser(*d) : nullptr;
    rec->result = result;
    rec->userRank = a ? a->pvpRank : 0;
    rec->targetRank = d ? d->pvpRank : 0;
    rec->createTime = call.NowText();
    shared.records.push_back(rec);
    return rec;
}

// The first visit: a rank below everybody, the first tokens, and a history against the seeded
// players, attacks and defences, more than one page of it. The history is told as it would have
// happened: spread over the last few days, newest a few minutes ago, and with the player's rank
// moving as the fights went, so that it ends at the rank the player holds now.
void FirstVisit(Call& call) {
    SavedPlayer& me = call.me();
    GiveArenaRank(call.state(), me, call.NowText());
    SavedWorld& w = WorldOf(me);
    if (w.arenaSeeded) return;
    w.arenaSeeded = true;
    const WorldTable& t = call.state().tables().world;
    if (const DBProp* token = call.state().tables().Prop(kTokenProp);
        token && t.settings->arenaFirstTokens > 0)
        GiveProp(call.state(), me, *token, t.settings->arenaFirstTokens);
    const auto& robots = Shared(call.state()).robots;
    const int n = static_cast<int>(robots.size());
    const int count = n > 0 ? t.settings->recordsPageSize + 4 : 0;
    struct Fight {
        int other;
        bool attack;
        int result;
    };
    std::vector<Fight> fights;
    for (int i = 0; i < count; ++i) {
        const int other = robots[static_cast<std::size_t>(n - 1 - (i * 7) % std::min(n, 20))]->user->id;
        if (i % 2 == 0)
            fights.push_back({other, false, i % 4 == 0 ? 0 : 1});
        else
            fights.push_back({other, true, i % 3 == 0 ? 1 : 0});
    }
    // Walks back from the newest fight: a won attack climbed a few places, a lost defence fell
    // a few, anything else kept the rank.
    std::vector<int> rankAfter(fights.size());
    int rank = me.user->pvpRank;
    for (std::size_t k = fights.size(); k-- > 0;) {
        rankAfter[k] = rank;
        const int step = 1 + static_cast<int>((k * 5) % 7);
        if (fights[k].attack && fights[k].result == 1) rank += step;
        if (!fights[k].attack && fights[k].result == 1) rank = std::max(1, rank - step);
    }
    const std::int64_t now = call.Now();
    for (std::size_t k = 0; k < fights.size(); ++k) {
        const Fight& f = fights[k];
        const int mine = rankAfter[k];
        const int before = k == 0 ? rank : rankAfter[k - 1];
        // The other side took the place the player lost or left; otherwise it stood above the
        // player it attacked, or below the player that attacked it.
        const int gap = 1 + static_cast<int>((k * 3) % 9);
        const int theirs = mine != before ? before : f.attack ? mine - gap : mine + gap;
        Ref<DBUserPVPRecord> rec = f.attack ? Record(call, me.user->id, f.other, f.result)
                                            : Record(call, f.other, me.user->id, f.result);
        rec->userRank = f.attack ? mine : std::max(1, theirs);
        rec->targetRank = f.attack ? std::max(1, theirs) : mine;
        // Minutes before now, newest first: 4 minutes, then ever wider gaps, to about three days.
        const auto age = static_cast<std::int64_t>(fights.size() - 1 - k);
        const std::int64_t minutes = 4 + age * age * 27 + (age * 13) % 17;
        rec->createTime = Clock::Format(now - minutes * 60 * 1000);
    }
}

Refs<DBUserHero> LineUpOf(State& state, int id) {
    if (ArenaRobot* r = Robot(state, id)) return r->heros;
    if (SavedPlayer* p = state.Player(id)) return LineUp(*p);
    Refs<DBUserHero> none;
    none.SetEmpty();
    return none;
}

Answer GetPVPInfo(Call& call, MsgGetPVPInfo& m) {
    FirstVisit(call);
    State& state = call.state();
    const int myRank = call.user().pvpRank;
    const int myId = call.user().id;
    m.tokenCount = BagCount(call.me(), kTokenProp);
    m.honor = BagCount(call.me(), kHonorProp);
    m.heros = LineUp(call.me());
    // Opponents: a few of the ten ranks just above the player's (below it for the first).
    std::vector<DBUser*> pool;
    for (const auto& r : Shared(state).robots) pool.push_back(r->user.get());
    for (const auto& p : state.save().players)
        if (p->user->id != myId && p->user->pvpRank > 0 && p->user->state != 1) pool.push_back(p->user.get());
    std::vector<DBUser*> near;
    for (DBUser* u : pool)
        if (myRank > 1 ? (u->pvpRank < myRank && u->pvpRank >= myRank - 10)
                       : (u->pvpRank > 1 && u->pvpRank <= 11))
            near.push_back(u);
    std::shuffle(near.begin(), near.end(), call.random());
    near.resize(std::min<std::size_t>(
        near.size(), static_cast<std::size_t>(state.tables().world.settings->arenaOpponents)));
    std::stable_sort(near.begin(), near.end(), [](DBUser* a, DBUser* b) { return a->pvpRank < b->pvpRank; });
    m.pvpUsers.SetEmpty();
    for (DBUser* u : near) m.pvpUsers.push_back(Listed(state, *u));
    m.items.SetEmpty();
    return Ok(m);
}

Answer GetPVPRecord(Call& call, MsgGetPVPRecord& m) {
    FirstVisit(call);
    const int myId = call.user().id;
    const int size = call.state().tables().world.settings->recordsPageSize;
    std::vector<Ref<DBUserPVPRecord>> mine;
    const auto& all = Shared(call.state()).records;
    for (const auto& rec : all)
        if (rec->userId == myId || rec->targetId == myId) mine.push_back(rec);
    std::reverse(mine.begin(), mine.end());
    m.records.SetEmpty();
    const long first = static_cast<long>(std::max(0, m.page)) * size;
    // The saved records keep the players as they were; their alliances are told as they are now.
    auto now = [&](const Ref<DBUser>& then, int id) -> Ref<DBUser> {
        if (!then) return then;
        const SavedPlayer* p = call.state().Player(id);
        Ref<DBUser> shown = Listed(call.state(), *then);
        shown->guildData = p && p->user ? GuildOf(call.state(), *p->user) : nullptr;
        return shown;
    };
    for (long i = first; i < first + size && i < static_cast<long>(mine.size()); ++i) {
        auto shown = std::make_shared<DBUserPVPRecord>(*mine[static_cast<std::size_t>(i)]);
        shown->userData = now(shown->userData, shown->userId);
        shown->targetData = now(shown->targetData, shown->targetId);
        m.records.push_back(shown);
    }
    return Ok(m);
}

Answer GetPVPReward(Call& call, MsgGetPVPReward& m) {
    m.rewards = call.state().tables().world.arenaRewards;
    return Ok(m);
}

Answer StartPVPFight(Call& call, MsgStartPVPFight& m) {
    FirstVisit(call);
    State& state = call.state();
    if (m.targetId == call.user().id) return Refuse("不能挑战自己。");
    DBUser* target = Fighter(state, m.targetId);
    if (!target || target->pvpRank <= 0) return Refuse("对手不存在。");
    if (LineUp(call.me()).empty()) return Refuse("请先在布阵中安排上阵武将。");
    SavedPlayer& me = call.me();
    auto token = std::find_if(me.props.begin(), me.props.end(),
                              [](const auto& p) { return p && p->propId == kTokenProp && p->count > 0; });
    if (token == me.props.end()) return Refuse("挑战令不足，无法挑战。");
    if (--(*token)->count <= 0) me.props.erase(token);
    WorldOf(me).arenaTarget = m.targetId;
    m.heros = LineUp(me);
    m.target = Listed(state, *target);
    m.enemys = LineUpOf(state, m.targetId);
    Count(me, static_cast<int>(TaskType::竞技场));
    return Ok(m);
}

Answer PVPWin(Call& call, MsgPVPWin& m) {
    SavedWorld& w = WorldOf(call.me());
    if (w.arenaTarget == 0 || w.arenaTarget != m.targetId) return Refuse("没有进行中的挑战。");
    w.arenaTarget = 0;
    DBUser* target = Fighter(call.state(), m.targetId);
    DBUser& me = call.user();
    if (target && target->pvpRank > 0 && target->pvpRank < me.pvpRank) std::swap(target->pvpRank, me.pvpRank);
    Record(call, me.id, m.targetId, 1);
    m.items = GiveItems(call.state(), call.me(), call.state().tables().world.arenaWinItems);
    m.user = call.MyUser();
    return Ok(m);
}

Answer PVPLose(Call& call, MsgPVPLose& m) {
    SavedWorld& w = WorldOf(call.me());
    if (w.arenaTarget == 0 || w.arenaTarget != m.targetId) return Refuse("没有进行中的挑战。");
    w.arenaTarget = 0;
    Record(call, call.user().id, m.targetId, 0);
    return Ok(m);
}

}  // namespace

void GiveArenaRank(State& state, SavedPlayer& player, const std::string& now) {
    if (!player.user || player.user->state == 1 || player.user->pvpRank > 0) return;
    SeedRobots(state, now);
    player.user->pvpRank = LowestRank(state) + 1;
}

bool ArenaHint(Call& call) {
    return BagCount(call.me(), kTokenProp) > 0;
}

void AddPvpHandlers(Handlers& handlers) {
    handlers.Add(GetPVPInfo);
    handlers.Add(GetPVPRecord);
    handlers.Add(GetPVPReward);
    handlers.Add(StartPVPFight);
    handlers.Add(PVPWin);
    handlers.Add(PVPLose);
}

}  // namespace localserver
