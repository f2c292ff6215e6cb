// The leaderboards (MsgGetTops of controller "user"): fight power, level, arena rank and tower,
// over the players with a role and the seeded arena players, ten rows a page from page 0. After
// the last page `users` is null, but page 0 always carries a list, empty or not, so that the page
// shows itself; the player's own alliance comes with every page.

#include <algorithm>

#include "localserver/Handlers.h"
#include "localserver/Players.h"
#include "localserver/State.h"
#include "localserver/controllers/Controllers.h"
#include "records/UserMessages.h"

namespace localserver {
namespace {

using namespace scripts;

// The value a ranking compares, larger first; the arena rank counts the other way.
int Key(const DBUser& u, int kind) {
    switch (kind) {
        case 0:
            return u.fightPower;
        case 1:
            return u.level;
        case 2:
            return -u.pvpRank;
        default:
            return u.towerLevel;
    }
}

Answer GetTops(Call& call, MsgGetTops& m) {
    if (m.kind < 0 || m.kind > 3) return Refuse("没有这个排行榜。");
    State& state = call.state();
    std::vector<const DBUser*> rows;
    for (const auto& p : state.save().players)
        if (p->user && p->user->state != 1 && (m.kind != 2 || p->user->pvpRank > 0))
            rows.push_back(p->user.get());
    if (state.save().world)
        for (const auto& r : state.save().world->robots) rows.push_back(r->user.get());
    std::stable_sort(rows.begin(), rows.end(), [&](const DBUser* a, const DBUser* b) {
        const int ka = Key(*a, m.kind), kb = Key(*b, m.kind);
        return ka != kb ? ka > kb : a->id < b->id;
    });
    const DBUser& me = call.user();
    m.myRank = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->id == me.id) m.myRank = static_cast<int>(i) + 1;
    const int size = std::max(1, state.tables().world.settings->topsPageSize);
    const long first = static_cast<long>(std::max(0, m.page)) * size;
    m.users.SetNull();
    if (m.page <= 0 || first < static_cast<long>(rows.size())) {
        m.users.SetEmpty();
        for (long i = first; i < first + size && i < static_cast<long>(rows.size()); ++i)
            m.users.push_back(Listed(state, *rows[static_cast<std::size_t>(i)]));
    }
    m.myGuild = GuildOf(state, me);
    return Ok(m);
}

}  // namespace

void AddTopHandlers(Handlers& handlers) {
    handlers.Add(GetTops);
}

}  // namespace localserver
