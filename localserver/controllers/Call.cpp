// Controller "call": the two summon pools.
//
// A summon spends the free draw first (when it is due), then tickets, then, in the premium pool
// only, `price` ingots for each missing ticket. The very first premium summon is free and gives a
// hero the player does not have yet.

#include <algorithm>
#include <cmath>
#include <random>

#include "localserver/Handlers.h"
#include "localserver/Heroes.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "localserver/controllers/CommerceRules.h"
#include "localserver/controllers/Controllers.h"
#include "records/Enums.h"
#include "records/UserMessages.h"

namespace localserver {
namespace {

using namespace scripts;

constexpr std::int64_t kDay = 24LL * 3600 * 1000;

// Creates the hero section on first use and returns a reference into the player's record, so
// changes made through the result are kept there.
SavedHeroes& Saved(Call& call) {
    auto& section = call.me().hero;
    if (!section) section = std::make_shared<SavedHeroes>();
    return *section;
}

// Starts a new day's free normal summons when the day has turned.
void NewDay(Call& call, const DBCall& normal) {
    SavedHeroes& s = Saved(call);
    int today = static_cast<int>(call.Now() / kDay);
    // The count is set back to freeCount rather than added to, so free summons left over from
    // earlier days do not pile up, however many days were skipped.
    if (s.normalFreeDay != today) {
        s.normalFreeDay = today;
        s.normalTodayCount = normal.freeCount;
    }
}

// Pool 0 needs both a free summon left today and its cooldown over, so NewDay has to run first or
// the count of an earlier day is used. The other pool has no daily count: it is free until
// firstRichCall is set, and from then on whenever richFreeAt has been reached.
bool FreeDue(Call& call, int kind) {
    SavedHeroes& s = Saved(call);
    if (kind == 0) return s.normalTodayCount > 0 && call.Now() >= s.normalFreeAt;
    return s.firstRichCall == 0 || call.Now() >= s.richFreeAt;
}

// Rounds up to whole seconds: 1 ms left gives (1 + 999) / 1000 = 1 and 1001 ms gives 2, so 0 means
// the moment has come. Past moments also give 0.
std::int64_t SecondsTo(Call& call, std::int64_t at) {
    return std::max<std::int64_t>(0, (at - call.Now() + 999) / 1000);
}

ItemKind TicketKind(int kind) {
    return kind == 0 ? ItemKind::普通召唤券 : ItemKind::至尊召唤券;
}

// Tickets are recognised by prop kind, not by id, so several props of one kind add up to a single
// total.
int Tickets(Call& call, int kind) {
    int count = 0;
    for (const auto& prop : call.state().tables().props.props)
        if (prop && prop->kind == static_cast<int>(TicketKind(kind))) count += BagCount(call.me(), prop->id);
    return count;
}

// Works through the bag in order until `count` is used up: with ticket entries of 3 and 5 and a
// count of 4, the first is removed and the second keeps 4. A shortfall is not reported, so the
// caller caps the count with Tickets.
void TakeTickets(Call& call, int kind, int count) {
    auto& props = call.me().props;
    for (auto it = props.begin(); it != props.end() && count > 0;) {
        const DBProp* prop = *it ? call.state().tables().Prop((*it)->propId) : nullptr;
        if (prop && prop->kind == static_cast<int>(TicketKind(kind))) {
            int used = std::min(count, (*it)->count);
            (*it)->count -= used;
            count -= used;
        }
        // erase already returns the following entry, so only the other branch steps forward.
        it = (*it && (*it)->count <= 0) ? props.erase(it) : it + 1;
    }
}

// One entry of the pool, with chances in proportion to `rate`; null when there is none to draw.
const DBItem* Draw(Call& call, const DBCall& pool) {
    double total = 0;
    const DBItem* last = nullptr;
    for (const auto& item : pool.itemList)
        if (item && item->rate > 0) {
            total += item->rate;
            last = item.get();
        }
    // With no positive rate `last` is still null. A total that is not finite cannot be given to
    // the distribution, so the last drawable entry is returned instead.
    if (!last || !std::isfinite(total)) return last;
    std::uniform_real_distribution<double> roll(0, total);
    double at = roll(call.random());
    // Subtracts each rate until the roll falls below zero: rates 10, 30 and 60 with a roll of 25
    // go to 15, then -15, so the second entry is drawn.
    for (const auto& item : pool.itemList) {
        if (!item || item->rate <= 0) continue;
        at -= item->rate;
        if (at < 0) return item.get();
    }
    // Reached when rounding in the subtractions leaves the roll at zero or above after the last
    // entry.
    return last;
}

Ref<DropItem> GiveHero(Call& call, int roleId) {
    return localserver::GiveHero(call.state(), call.me(), roleId);
}

// The hero of the first premium summon: the chosen one, or the first hero role the player lacks;
// the chosen one again when the player has them all.
int FirstCallRole(Call& call) {
    const Tables& t = call.state().tables();
    auto owned = ObtainedRoles(call.me());
    auto lacks = [&](int id) { return std::find(owned.begin(), owned.end(), id) == owned.end(); };
    if (t.Role(kFirstCallRole) && lacks(kFirstCallRole)) return kFirstCallRole;
    for (const auto& role : t.roles.roles)
        if (role && role->id < 1000 && lacks(role->id)) return role->id;
    return kFirstCallRole;
}

Answer GetCallInfo(Call& call, MsgGetCallInfo& m) {
    const Tables& t = call.state().tables();
    const DBCall* normal = t.Call(0);
    NewDay(call, *normal);
    SavedHeroes& s = Saved(call);
    m.calls = t.calls.calls;
    m.calls.SetEmpty();
    for (const auto& pool : t.calls.calls) m.calls.push_back(pool);
    auto state = std::make_shared<DBUserCall>();
    state->id = call.user().id;
    state->userId = call.user().id;
    state->normalCount = s.normalCount;
    state->normalTime = s.normalFreeAt;
    state->normalTodayCount = s.normalTodayCount;
    state->richCount = s.richCount;
    state->richTodayCount = FreeDue(call, 1) ? 1 : 0;
    state->richTime = s.richFreeAt;
    m.userCall = state;
    // While free summons are left today the wait is for the cooldown. With none left it runs to
    // the start of the next day, when NewDay refills the count.
    m.normalLessTime = s.normalTodayCount > 0 ? SecondsTo(call, s.normalFreeAt)
                                              : SecondsTo(call, (s.normalFreeDay + 1) * kDay);
    m.richLessTime = s.firstRichCall == 0 ? 0 : SecondsTo(call, s.richFreeAt);
    m.normalTicketCount = Tickets(call, 0);
    m.richTicketCount = Tickets(call, 1);
    return Ok(m);
}

Answer CallHero(Call& call, MsgCallHero& m) {
    const Tables& t = call.state().tables();
    if (m.kind != 0 && m.kind != 1) return Refuse("没有这种招募。");
    if (m.count != 1 && m.count != 10) return Refuse("招募次数有误。");
    const DBCall& pool = *t.Call(m.kind);
    NewDay(call, *t.Call(0));
    SavedHeroes& s = Saved(call);
    // Read before the free branch sets firstRichCall, because the draw loop still has to know that
    // this is the first premium summon.
    bool first = m.kind == 1 && s.firstRichCall == 0;
    bool free = FreeDue(call, m.kind);
    // A free draw pays for one draw only: ten premium draws with one free and 4 tickets need 9,
    // use 4 and miss 5, which cost 5 * price ingots.
    int need = m.count - (free ? 1 : 0);
    int tickets = std::min(need, Tickets(call, m.kind));
    int missing = need - tickets;
    DBUser& user = call.user();
    std::int64_t price = static_cast<std::int64_t>(pool.price) * missing;
    if (missing > 0 && m.kind == 0) return Refuse("普通招募券不足。");
    if (missing > 0 && user.diamond < price) return Refuse("元宝不足。");

    if (free) {
        if (m.kind == 0) {
            --s.normalTodayCount;
            // freeTime is in seconds and Now() in milliseconds. The cooldown starts at this
            // summon, not at the moment the free draw became due.
            s.normalFreeAt = call.Now() + static_cast<std::int64_t>(pool.freeTime) * 1000;
        } else {
            s.firstRichCall = 1;
            s.richFreeAt = call.Now() + static_cast<std::int64_t>(pool.freeTime) * 1000;
        }
    }
    TakeTickets(call, m.kind, tickets);
    // Ingots go through the one spending road, which the spending activity counts.
    if (price > 0) Spend(call, 1, price);
    m.items.SetEmpty();
    // Whatever a draw cannot pay refuses the whole summon, which undoes what was taken and given.
    constexpr const char* kFailed = "招募失败，请稍后再试。";
    for (int i = 0; i < m.count; ++i) {
        // Only the first draw is the guaranteed hero; in a first summon of ten the other nine come
        // from the pool.
        if (first && i == 0) {
            auto drop = GiveHero(call, FirstCallRole(call));
            if (!drop) return Refuse(kFailed);
            m.items.push_back(drop);
            continue;
        }
        const DBItem* item = Draw(call, pool);
        if (!item) return Refuse(kFailed);
        if (item->roleId > 0) {
            auto drop = GiveHero(call, item->roleId);
            if (!drop) return Refuse(kFailed);
            m.items.push_back(drop);
        } else {
            if (!item->propData || !Payable(*item)) return Refuse(kFailed);
            // minCount is the amount unless maxCount is larger. Both ends are included, so 2 and 5
            // give 2, 3, 4 or 5.
            int count = item->minCount;
            if (item->maxCount > item->minCount)
                count = std::uniform_int_distribution<int>(item->minCount, item->maxCount)(call.random());
            m.items.push_back(
                std::make_shared<DropItem>(GiveProp(call.state(), call.me(), *item->propData, count)));
        }
    }
    if (m.kind == 0)
        s.normalCount += m.count;
    else
        s.richCount += m.count;
    Count(call.me(), static_cast<int>(m.kind == 0 ? TaskType::普通召唤 : TaskType::至尊召唤), m.count);
    RefreshHeroes(t, call.me());
    m.user = call.MyUser();
    return Ok(m);
}

}  // namespace

bool CallHint(Call& call) {
    NewDay(call, *call.state().tables().Call(0));
    return FreeDue(call, 0) || FreeDue(call, 1);
}

void AddCallHandlers(Handlers& handlers) {
    handlers.Add(GetCallInfo);
    handlers.Add(CallHero);
}

}  // namespace localserver
