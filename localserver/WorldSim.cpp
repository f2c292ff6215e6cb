/*
 * Runs the live map on a timer that is armed again after each pass. Start places the bosses,
 * monsters, events and walkers and schedules the first Tick. A Tick drops the figures of players
 * who have gone, refills stamina, brings back what is due, lets one walker act and then schedules
 * the next Tick. What stands on the map is held in elements_ and figures_, and the cell searches
 * ask Occupied, which reads both, so a thing has to be stored before the next one looks for a
 * cell. Take marks an element as gone and books its return, which a later Tick carries out.
 */
#include "localserver/WorldSim.h"

#include <algorithm>
#include <cmath>

#include "localserver/Handlers.h"
#include "localserver/Heroes.h"
#include "localserver/Hub.h"
#include "localserver/State.h"
#include "records/WorldMessages.h"
#include "records/worldmap/WorldMapData.h"

namespace localserver {

using namespace scripts;

namespace {

// Holds plain pointers and owns nothing: the constructor enters a simulation under its State's
// address and the destructor takes it out. Being a local static, the map is built on first use.
std::map<const State*, WorldSim*>& Registry() {
    static std::map<const State*, WorldSim*> all;
    return all;
}

const WorldTable& TableOf(Hub& hub) {
    return hub.state().tables().world;
}

// The fighters of one template: `count` heroes of its role in slots 1 and on.
Refs<DBUserHero> Fighters(const Tables& tables, const WorldFighter& f, int firstId) {
    Refs<DBUserHero> heros;
    heros.SetEmpty();
    // A count below 1 still gives one fighter, and a star below 1 is raised to 1.
    for (int i = 0; i < std::max(1, f.count); ++i) {
        Ref<DBUserHero> h = MakeHero(tables, f.roleId, f.level, std::max(1, f.star));
        // A hero that cannot be made is left out while i goes on, so the list can be shorter than
        // the count or empty; MakeRobot tests for that.
        if (!h) continue;
        h->id = firstId + i;
        h->pos = i + 1;
        heros.push_back(h);
    }
    return heros;
}

// Mixed into the game's seed for the world's own stream.
constexpr std::uint64_t kWorldStream = 0x9E3779B97F4A7C15ULL;

}  // namespace

WorldSim::WorldSim(Hub& hub)
    : hub_(hub), random_(hub.state().seed() ^ kWorldStream), walkerRandom_(hub.state().random()) {
    // Where the square's walker strolls and where walkers step off a house or a stall is drawn
    // from a generator of the world's own, started a stretch beyond the game's, so that the
    // game's own draws (summons, fights, the arena) stay as they would be without it.
    walkerRandom_.discard(3);
    Registry()[&hub.state()] = this;
}

// The pending timer callback holds `this`, so it has to be cancelled before the object goes.
WorldSim::~WorldSim() {
    Stop();
    auto& all = Registry();
    // The entry is erased only if it is still this object's: a later simulation on the same State
    // would have overwritten it, and must stay findable.
    if (auto it = all.find(&hub_.state()); it != all.end() && it->second == this) all.erase(it);
}

WorldSim* WorldSim::Of(const State& state) {
    auto& all = Registry();
    auto it = all.find(&state);
    return it == all.end() ? nullptr : it->second;
}

std::mt19937_64& WorldSim::random() {
    return random_;
}

void WorldSim::Start() {
    if (running_) return;
    running_ = true;
    Fill();
    // The floor of 200 milliseconds keeps a zero or tiny setting from running the timer without
    // pause. Tick uses the same floor when it arms the timer again.
    const int step = std::max(200, TableOf(hub_).settings->robotStepMillis);
    timer_ = hub_.clock().After(step, [this] { Tick(); });
}

// Ends the stepping but leaves elements and figures as they are. A timer_ of 0 stands for "none
// pending", and the cleared running_ makes a Tick that still arrives return at once.
void WorldSim::Stop() {
    running_ = false;
    if (timer_) hub_.clock().Cancel(timer_);
    timer_ = 0;
}

// Taken elements no longer hold their cell, though their entries stay in elements_. Figures count
// whether they are players or walkers.
bool WorldSim::Occupied(int x, int y) const {
    if (worldmap::Blocked(x, y)) return true;
    for (const auto& [id, p] : elements_)
        if (!p.taken && p.element->x == x && p.element->y == y) return true;
    for (const auto& [id, f] : figures_)
        if (f.record->posX == x && f.record->posY == y) return true;
    return false;
}

// Tries 200 random cells in the square of `radius` first, then searches outward ring by ring. The
// second search ignores `radius`, so the result can lie farther off than asked. Rings up to 100
// reach across the whole map, whose cells run from -50 to 49, so from a start on the map an empty
// result means that no cell is free.
std::optional<std::pair<int, int>> WorldSim::FreeCellNear(int x, int y, int radius) {
    std::uniform_int_distribution<int> d(-radius, radius);
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Draws past the edge are folded onto it: x = 49 with a draw of 3 gives 52, clamped to 49.
        // The x draw comes before the y draw, and swapping them would change the layout a seed
        // produces.
        const int cx = std::clamp(x + d(random()), -50, 49), cy = std::clamp(y + d(random()), -50, 49);
        if (!Occupied(cx, cy)) return std::make_pair(cx, cy);
    }
    // Only cells whose larger offset equals r are tested, so each ring is visited once and nearer
    // rings win. With r = 1 these are the eight neighbours.
    for (int r = 0; r <= 100; ++r)
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy)
                if (std::max(std::abs(dx), std::abs(dy)) == r && !Occupied(x + dx, y + dy) && x + dx >= -50 &&
                    x + dx <= 49 && y + dy >= -50 && y + dy <= 49)
                    return std::make_pair(x + dx, y + dy);
    return std::nullopt;
}

// Judges terrain and the town's layout alone, not whether something stands there, so callers pair
// it with Occupied. Cells that are not '+' pass here at once; blocked ones among them are caught
// by Occupied.
bool WorldSim::OpenToWalkers(int x, int y) {
    if (worldmap::TerrainAt(x, y) != '+') return true;
    // The wall runs round the paving's edge.
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        // A paved cell is refused if one of its four direct neighbours is neither '+' nor '='.
        const char next = worldmap::TerrainAt(x + dx, y + dy);
        if (next != '+' && next != '=') return false;
    }
    // Distance from the middle counted in square rings: (3, -4) has reach 4 and still belongs to
    // the square.
    const int reach = std::max(std::abs(x), std::abs(y));
    if (reach <= kSquare) {
        // The ornaments stand a step in from the square's edge: at its corners, sides and ends.
        constexpr int in = kSquare - 1;
        // With kSquare 4, `in` is 3, which closes eight cells: those where x and y are each 0, 3
        // or -3, the middle itself excepted. So (3, 0) and (-3, 3) are closed while (3, 1) is
        // open.
        return !((std::abs(x) == in || x == 0) && (std::abs(y) == in || y == 0) && (x != 0 || y != 0));
    }
    // Beyond the square two things stay open: the ring at reach 6 and the strips up to one cell
    // either side of the axes. So (6, 4) and (8, 1) pass, but (5, 3) does not.
    return reach == kSquare + 2 || std::abs(x) <= 1 || std::abs(y) <= 1;
}

// Gathers every fitting cell before drawing one, so an empty result means there is none, unlike
// the chance search of FreeWalkerCell. The nine cells at distance 0 or 1 from the middle are left
// out.
std::optional<std::pair<int, int>> WorldSim::FreeSquareCell(int x, int y, int radius) {
    std::vector<std::pair<int, int>> free;
    for (int cy = -kSquare; cy <= kSquare; ++cy)
        for (int cx = -kSquare; cx <= kSquare; ++cx)
            if (std::max(std::abs(cx), std::abs(cy)) >= 2 && std::abs(cx - x) <= radius &&
                std::abs(cy - y) <= radius && OpenToWalkers(cx, cy) && !Occupied(cx, cy))
                free.emplace_back(cx, cy);
    // Has to come before the draw, because size() - 1 on an empty list would wrap round to a huge
    // index.
    if (free.empty()) return std::nullopt;
    std::uniform_int_distribution<std::size_t> pick(0, free.size() - 1);
    return free[pick(walkerRandom_)];
}

// Has no ring search to fall back on, so it can come back empty while free cells exist. Callers
// then use another cell or leave the walker where it is.
std::optional<std::pair<int, int>> WorldSim::FreeWalkerCell(int x, int y, int radius) {
    std::uniform_int_distribution<int> d(-radius, radius);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int cx = std::clamp(x + d(walkerRandom_), -50, 49),
                  cy = std::clamp(y + d(walkerRandom_), -50, 49);
        if (OpenToWalkers(cx, cy) && !Occupied(cx, cy)) return std::make_pair(cx, cy);
    }
    return std::nullopt;
}

// The pointer goes into a std::map, so it stays valid while other figures come and go, until this
// figure itself is erased.
WorldSim::Figure* WorldSim::FindFigure(int worldId) {
    auto it = figures_.find(worldId);
    return it == figures_.end() ? nullptr : &it->second;
}

// A taken element counts as missing, so it cannot be found a second time.
WorldSim::Placed* WorldSim::FindElement(int id) {
    auto it = elements_.find(id);
    return it == elements_.end() || it->second.taken ? nullptr : &it->second;
}

Refs<Element> WorldSim::Elements() const {
    Refs<Element> out;
    out.SetEmpty();
    for (const auto& [id, p] : elements_)
        if (!p.taken) out.push_back(p.element);
    return out;
}

Refs<Boss> WorldSim::Bosses() const {
    Refs<Boss> out;
    out.SetEmpty();
    const auto& rows = TableOf(hub_).bosses;
    const std::int64_t now = hub_.clock().Now();
    for (std::size_t i = 0; i < bosses_.size() && i < rows.size(); ++i) {
        auto b = std::make_shared<Boss>();
        b->name = rows[i]->name;
        auto it = elements_.find(bosses_[i].element);
        if (bosses_[i].element != 0 && it != elements_.end() && !it->second.taken) {
            b->element = it->second.element;
            b->rebronTime = 0;
        } else {
            // Rounds up to whole seconds, so a boss with 1 millisecond left still shows 1 and not
            // 0, the value a living boss has. An overdue time is held at 0.
            b->rebronTime =
                static_cast<int>(std::max<std::int64_t>(0, (bosses_[i].rebornAt - now + 999) / 1000));
        }
        out.push_back(b);
    }
    return out;
}

// Builds the line-up anew from the table row on each call. Hero ids start at ten times the element
// id: element 12 gives 120, 121 and so on, so up to ten heroes stay clear of element 13's ids.
// Events carry -1 in both indexes and get an empty list.
Refs<DBUserHero> WorldSim::MonstersOf(const Placed& placed) const {
    const WorldTable& t = TableOf(hub_);
    if (placed.boss >= 0 && placed.boss < static_cast<int>(t.bosses.size()))
        return Fighters(hub_.state().tables(), *t.bosses[static_cast<std::size_t>(placed.boss)]->fighter,
                        placed.element->id * 10);
    if (placed.fighter >= 0 && placed.fighter < static_cast<int>(t.monsters.size()))
        return Fighters(hub_.state().tables(), *t.monsters[static_cast<std::size_t>(placed.fighter)],
                        placed.element->id * 10);
    Refs<DBUserHero> none;
    none.SetEmpty();
    return none;
}

int WorldSim::PowerOf(const Refs<DBUserHero>& heros) {
    int sum = 0;
    for (const auto& h : heros)
        if (h) sum += h->fightPower;
    return sum;
}

// Adds one point per whole step and carries the rest over. With a step of 300 seconds and 700 gone
// by, power rises by 2 and the time moves on by 600, leaving 100 counted towards the next point.
// The return value speaks of power alone: lastAddPowerTime may change while it is false.
bool WorldSim::Refill(SavedWorld& world, std::int64_t now) const {
    const WorldSettings& s = *TableOf(hub_).settings;
    const std::int64_t step = std::max(1, s.addPowerSeconds) * std::int64_t{1000};
    if (world.power >= s.maxPower) {
        // Keeps the clock at now while stamina is full, so that time spent full does not pay out
        // at once after some is used.
        world.lastAddPowerTime = now;
        return false;
    }
    // An unset time, or one lying in the future, starts counting from now; otherwise the
    // difference would be enormous or negative.
    if (world.lastAddPowerTime <= 0 || world.lastAddPowerTime > now) world.lastAddPowerTime = now;
    const std::int64_t steps = (now - world.lastAddPowerTime) / step;
    if (steps <= 0) return false;
    world.power = static_cast<int>(std::min<std::int64_t>(s.maxPower, world.power + steps));
    world.lastAddPowerTime += steps * step;
    return true;
}

// Needs at least one monster row, since the size less one would wrap round on an empty table.
Ref<Element> WorldSim::NewMonster(int x, int y) {
    const WorldTable& t = TableOf(hub_);
    std::uniform_int_distribution<std::size_t> pick(0, t.monsters.size() - 1);
    const std::size_t row = pick(random());
    auto el = std::make_shared<Element>();
    el->id = nextElementId_++;
    el->x = x;
    el->y = y;
    el->kind = 2;
    el->level = t.monsters[row]->level;
    el->fileName = "monster";
    el->monsters.SetEmpty();
    Placed p{el, -1, static_cast<int>(row), false};
    // MonstersOf reads the element id and the row index, so both have to be set first. The entry
    // shares `el`, so the power written here shows in the stored element too.
    el->fightPower = PowerOf(MonstersOf(p));
    elements_[el->id] = p;
    return el;
}

Ref<Element> WorldSim::NewEvent(int x, int y) {
    const WorldTable& t = TableOf(hub_);
    std::uniform_int_distribution<std::size_t> pick(0, t.events.size() - 1);
    const auto& row = t.events[pick(random())];
    auto el = std::make_shared<Element>();
    el->id = nextElementId_++;
    el->x = x;
    el->y = y;
    el->kind = 3;
    el->fileName = row->fileName;
    el->monsters.SetEmpty();
    el->data = row;
    // With -1 for both boss and fighter, MonstersOf gives no fighters and Take books an ordinary
    // respawn.
    elements_[el->id] = Placed{el, -1, -1, false};
    return el;
}

Ref<Element> WorldSim::NewBoss(int boss, int x, int y) {
    const WorldTable& t = TableOf(hub_);
    const auto& row = t.bosses[static_cast<std::size_t>(boss)];
    auto el = std::make_shared<Element>();
    el->id = nextElementId_++;
    el->x = x;
    el->y = y;
    el->kind = 1;
    el->level = row->fighter->level;
    if (auto role = hub_.state().tables().Role(row->fighter->roleId)) el->fileName = role->fileName;
    el->monsters.SetEmpty();
    Placed p{el, boss, -1, false};
    el->fightPower = PowerOf(MonstersOf(p));
    elements_[el->id] = p;
    // Ties the boss slot to its living element and clears the return time. Tick reads this slot to
    // learn whether the placing worked, and Bosses reads it for the list. Fill has to have sized
    // bosses_ beforehand.
    bosses_[static_cast<std::size_t>(boss)] = BossState{el->id, 0};
    return el;
}

void WorldSim::PlaceRandom(int kind, int boss) {
    // Monsters and events keep out of the town; bosses stand in their own regions.
    std::uniform_int_distribution<int> d(-46, 46);
    int x = 0, y = 0;
    if (kind == 1) {
        const auto& row = TableOf(hub_).bosses[static_cast<std::size_t>(boss)];
        x = std::clamp(row->homeX, -50, 49);
        y = std::clamp(row->homeY, -50, 49);
    } else {
        // Looks for a free cell more than 12 from the middle on at least one axis: (13, 0) will
        // do, (12, -12) will not. After 50 misses the last draw stands as the starting point for
        // the search below.
        for (int attempt = 0; attempt < 50; ++attempt) {
            x = d(random());
            y = d(random());
            if ((std::abs(x) > 12 || std::abs(y) > 12) && !Occupied(x, y)) break;
        }
    }
    // A radius of 0 takes exactly the drawn cell if it is free, and otherwise the nearest ring
    // with a free one. Bosses get a random free cell within 3 of home.
    auto cell = FreeCellNear(x, y, kind == 1 ? 3 : 0);
    if (!cell) return;
    if (kind == 1)
        NewBoss(boss, cell->first, cell->second);
    else if (kind == 2)
        NewMonster(cell->first, cell->second);
    else
        NewEvent(cell->first, cell->second);
}

void WorldSim::Fill() {
    const WorldTable& t = TableOf(hub_);
    // Has to run before the first boss is placed, because NewBoss writes into its slot by index.
    bosses_.assign(t.bosses.size(), BossState{});
    // A monster and an event just outside the town's east gate, in sight of a newcomer standing in
    // the middle of the town.
    if (auto c = FreeCellNear(13, 3, 1)) NewMonster(c->first, c->second);
    if (auto c = FreeCellNear(13, -3, 1)) NewEvent(c->first, c->second);
    for (int i = 0; i < static_cast<int>(t.bosses.size()); ++i) PlaceRandom(1, i);
    // Starts at 1 because the monster by the gate is counted already: a monsterCount of 5 means
    // that one and four more. The events below work the same way.
    for (int i = 1; i < t.settings->monsterCount; ++i) PlaceRandom(2);
    for (int i = 1; i < t.settings->eventCount; ++i) PlaceRandom(3);
    for (int i = 0; i < t.settings->robotCount; ++i) {
        Figure f = MakeRobot(robotsMade_++);
        // Stored before the next walker is made, so that the next one sees its cell as occupied
        // and the square as kept.
        figures_[f.record->id] = f;
    }
}

// Derives everything but the cell from the index. With 20 names, index 23 gives the fourth name,
// userId 800004, level 10 + 161 % 30 = 21, face 6 and vip 3. The index comes from a counter that
// only grows, so a world id is not used again, while names and user ids repeat. The name list must
// not be empty, as the index is taken modulo its size.
WorldSim::Figure WorldSim::MakeRobot(int index) {
    const WorldTable& t = TableOf(hub_);
    const int names = static_cast<int>(t.robotNames.size());
    Figure f;
    f.robot = true;
    auto r = std::make_shared<DBUserWorld>();
    r->id = 900001 + index;
    r->userId = 800001 + (index % names);
    r->nickName = t.robotNames[static_cast<std::size_t>(index % names)];
    r->level = 10 + (index * 7) % 30;
    r->face = 1 + index % 6;
    r->vip = index % 4;
    r->power = 100;
    // The first walker to come while nobody keeps the square keeps it.
    f.keepsSquare =
        std::ranges::none_of(figures_, [](const auto& entry) { return entry.second.keepsSquare; });
    // Drawn in every case, so random_ moves on alike whether or not this walker keeps the square.
    // It also serves as the fallback when the stricter searches find nothing.
    const auto near = FreeCellNear(0, 0, 10).value_or(std::make_pair(1, 1));
    auto cell = f.keepsSquare                            ? FreeSquareCell().value_or(near)
                : OpenToWalkers(near.first, near.second) ? near
                                                         : FreeWalkerCell(0, 0, 10).value_or(near);
    r->posX = cell.first;
    r->posY = cell.second;
    f.heros.SetEmpty();
    for (int i = 0; i < 3 && !t.robotHeroes.empty(); ++i) {
        // Picks roles three rows apart, wrapping round: index 4 with 8 roles takes rows 4, 7 and
        // 2. `one` is a copy, so setting level and count leaves the table as it was.
        WorldFighter one = *t.robotHeroes[static_cast<std::size_t>((index + i * 3) % t.robotHeroes.size())];
        one.level = r->level;
        one.count = 1;
        auto made = Fighters(hub_.state().tables(), one, r->id * 10 + i);
        if (made.empty()) continue;
        auto h = made[0];
        h->pos = i + 1;
        f.heros.push_back(h);
    }
    r->fightPower = PowerOf(f.heros);
    f.record = r;
    return f;
}

// A second call for the same id changes nothing, so one element cannot book two returns. The
// result is empty for monsters and events as well as for an unknown id, so it does not tell
// whether something was taken.
std::optional<MsgWorldBossInfo> WorldSim::Take(int elementId) {
    auto it = elements_.find(elementId);
    if (it == elements_.end() || it->second.taken) return std::nullopt;
    Placed& p = it->second;
    p.taken = true;
    const WorldSettings& s = *TableOf(hub_).settings;
    const std::int64_t now = hub_.clock().Now();
    if (p.boss >= 0) {
        // The slot is updated before Bosses() runs, so the list handed back already shows the
        // countdown.
        bosses_[static_cast<std::size_t>(p.boss)] =
            BossState{0, now + s.bossRebornSeconds * std::int64_t{1000}};
        MsgWorldBossInfo info;
        info.infos = Bosses();
        return info;
    }
    // Only the kind is kept: the replacement is a fresh draw of row and cell, not the same element
    // again.
    respawns_.emplace_back(now + s.respawnSeconds * std::int64_t{1000}, p.element->kind);
    return std::nullopt;
}

void WorldSim::PushWorld(const std::string& frame, int exceptUserId) {
    hub_.PushAll(Door::World, frame, exceptUserId);
}

void WorldSim::Tick() {
    // This timer has fired, so its id is dropped and Stop will not try to cancel it.
    timer_ = 0;
    if (!running_) return;
    State& state = hub_.state();
    const std::int64_t now = hub_.clock().Now();
    const WorldTable& t = state.tables().world;

    // Players whose world connection has closed leave the map.
    const std::vector<int> online = hub_.Players(Door::World);
    for (auto it = figures_.begin(); it != figures_.end();) {
        // binary_search needs the user ids from Players in ascending order. Walkers have no
        // connection and are exempt.
        if (!it->second.robot &&
            !std::binary_search(online.begin(), online.end(), it->second.record->userId)) {
            MsgWorldUserQuit quit;
            // The message carries the world id, the key of figures_, and not the account's user
            // id.
            quit.userId = it->first;
            it = figures_.erase(it);
            PushWorld(PushFrame(quit));
        } else {
            ++it;
        }
    }

    // Stamina refills for the players on the map.
    bool changed = false;
    for (int userId : online) {
        SavedPlayer* player = state.Player(userId);
        if (!player || !player->world) continue;
        if (Refill(*player->world, now)) {
            changed = true;
            MsgWorldPowerChanged power;
            power.power = player->world->power;
            power.maxPower = t.settings->maxPower;
            // The figure's record holds its own copy of the stamina, which has to follow the saved
            // value.
            if (Figure* f = FindFigure(WorldIdOf(userId))) f->record->power = power.power;
            hub_.Push(userId, Door::World, PushFrame(power));
        }
    }
    if (changed) state.Commit();

    // What was beaten comes back.
    for (std::size_t i = 0; i < bosses_.size(); ++i)
        if (bosses_[i].element == 0 && bosses_[i].rebornAt <= now) {
            PlaceRandom(1, static_cast<int>(i));
            if (bosses_[i].element != 0) {
                MsgWorldElementCreate create;
                create.element = elements_[bosses_[i].element].element;
                PushWorld(PushFrame(create));
                MsgWorldBossInfo info;
                info.infos = Bosses();
                PushWorld(PushFrame(info));
            }
        }
    for (auto it = respawns_.begin(); it != respawns_.end();) {
        if (it->first > now) {
            ++it;
            continue;
        }
        const int kind = it->second;
        it = respawns_.erase(it);
        // A placed element takes the next id, which is `before`. So a moved counter shows that the
        // placing worked, and `before` finds the new element.
        const int before = nextElementId_;
        PlaceRandom(kind);
        if (nextElementId_ != before) {
            MsgWorldElementCreate create;
            create.element = elements_[before].element;
            PushWorld(PushFrame(create));
        }
    }

    StepRobots();
    timer_ = hub_.clock().After(std::max(200, t.settings->robotStepMillis), [this] { Tick(); });
}

// One roll from 0 to 99 decides: below 8 a walker leaves, below 16 one comes, below 26 a fight
// starts or ends, and the rest is walking. A case whose condition fails falls through to the next,
// so a roll of 5 with only two walkers present brings a newcomer if there is room.
void WorldSim::StepRobots() {
    std::vector<int> robots, leavers;
    for (const auto& [id, f] : figures_)
        if (f.robot) {
            robots.push_back(id);
            if (!f.keepsSquare) leavers.push_back(id);
        }
    const WorldTable& t = hub_.state().tables().world;
    std::uniform_int_distribution<int> roll(0, 99);
    const int r = roll(random());
    // One robot acts each step: mostly a walk, sometimes a fight, now and then one leaves or comes.
    if (r < 8 && robots.size() > 2 && !leavers.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, robots.size() - 1);
        MsgWorldUserQuit quit;
        quit.userId = robots[pick(random())];
        // The square's walker stays: another leaves in its place.
        if (std::ranges::find(leavers, quit.userId) == leavers.end()) quit.userId = leavers.front();
        figures_.erase(quit.userId);
        PushWorld(PushFrame(quit));
        return;
    }
    // Lets the number drift up to two above robotCount. An empty map takes this branch on any
    // roll, so the pick further down has something to choose from.
    if ((r < 16 && static_cast<int>(robots.size()) < t.settings->robotCount + 2) || robots.empty()) {
        Figure f = MakeRobot(robotsMade_++);
        figures_[f.record->id] = f;
        MsgWorldUserEnter enter;
        enter.user = f.record;
        enter.elements.SetEmpty();
        enter.bossInfos.SetEmpty();
        enter.users.SetEmpty();
        PushWorld(PushFrame(enter));
        return;
    }
    std::uniform_int_distribution<std::size_t> pick(0, robots.size() - 1);
    Figure& f = figures_[robots[pick(random())]];
    if (r < 26) {
        // The square's walker never fights, so that a newcomer may always challenge it: it stops
        // a while to look about instead.
        if (f.keepsSquare) {
            f.pausing = !f.pausing;
            return;
        }
        // The same roll starts and ends a fight, and until it comes up again for this walker, it
        // does not walk.
        f.fighting = !f.fighting;
        MsgWorldUserFightState fight;
        fight.userId = f.record->id;
        fight.value = f.fighting;
        PushWorld(PushFrame(fight));
        return;
    }
    if (f.fighting || f.pausing) return;
    // A walk of a few cells, kept near the town so that players meet the walkers; the square's
    // walker strolls about the square.
    const int homeX = std::clamp(f.record->posX, -20, 20), homeY = std::clamp(f.record->posY, -20, 20);
    // Run for the square's walker too, although its result is replaced, so random_ moves on by
    // this search whoever was picked.
    auto cell = FreeCellNear(homeX, homeY, 6);
    if (f.keepsSquare)
        cell = FreeSquareCell(f.record->posX, f.record->posY, 3);
    else if (cell && !OpenToWalkers(cell->first, cell->second))
        cell = FreeWalkerCell(homeX, homeY, 6);
    if (cell) {
        f.record->posX = cell->first;
        f.record->posY = cell->second;
        MsgWorldUserMove move;
        move.userId = f.record->id;
        move.x = cell->first;
        move.y = cell->second;
        PushWorld(PushFrame(move));
    }
}

}  // namespace localserver
