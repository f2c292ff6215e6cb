// Controller "fight": the campaign (chapters, rounds in three difficulties, sweeps and star chests)
// and the idle battle.
//
// Rounds of one difficulty are played in order across the chapters: the next round is the first
// not yet won, and in elite and hell it also needs the same round won one difficulty lower. A
// won round costs one of the day's fights, a sweep one fight and one ticket each; used fights come
// back one every DBSetupFight.addFightCountInterval seconds and all at the daily reset.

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

// Null for an id that no campaign row carries; the handlers turn that into a refusal, since the id
// comes from the client's message.
const RoundRow* FindRound(const Tables& t, int roundId) {
    for (const auto& row : t.battle.campaign.rounds)
        if (row->round->id == roundId) return row.get();
    return nullptr;
}

const RoundRow* RoundAt(const Tables& t, int hard, int map, int number) {
    for (const auto& row : t.battle.campaign.rounds) {
        const DBRound& r = *row->round;
        if (r.hard == hard && r.mapNumber == map && r.number == number) return row.get();
    }
    return nullptr;
}

// Null while the round is not won. A record proves the win for unlocking and sweeping, and its
// star is the best result so far.
const UserRound* Won(const SavedBattle& b, int roundId) {
    for (const auto& w : b.won)
        if (w && w->roundId == roundId) return w.get();
    return nullptr;
}

// A place without a round in the tables counts as not won.
bool WonAt(const Tables& t, const SavedBattle& b, int hard, int map, int number) {
    const RoundRow* row = RoundAt(t, hard, map, number);
    return row && Won(b, row->round->id);
}

// The next round to play in a difficulty: the first not won, in chapter order; the last one when
// every round is won.
const RoundRow* CurrentRound(const Tables& t, const SavedBattle& b, int hard) {
    const int maps = static_cast<int>(t.battle.campaign.maps.size());
    const int perMap = t.rules.roundsPerMap;
    // Chapters and rounds are numbered from 1. The scan stops at the first gap, so everything
    // before the returned round is won.
    for (int map = 1; map <= maps; ++map)
        for (int n = 1; n <= perMap; ++n)
            if (!WonAt(t, b, hard, map, n)) return RoundAt(t, hard, map, n);
    return RoundAt(t, hard, maps, perMap);
}

// A won round stays open for replays. Otherwise it must be the next of its own difficulty, and
// above hard 0 its twin one step lower must be won: hard 1, chapter 2, round 3 needs hard 0,
// chapter 2, round 3.
bool Open(const Tables& t, const SavedBattle& b, const DBRound& r) {
    if (Won(b, r.id)) return true;
    if (CurrentRound(t, b, r.hard)->round->id != r.id) return false;
    return r.hard == 0 || WonAt(t, b, r.hard - 1, r.mapNumber, r.number);
}

// Takes whole elapsed intervals off the used fights. With 600 seconds, 3 used and 1500 seconds
// passed, 2 come back, 1 stays used and the clock moves on by 1200 seconds, so the 300 already
// waited still count.
void GiveBackFights(SavedBattle& b, std::int64_t now, int intervalSeconds) {
    // The lower bound of one second keeps the division below from dividing by zero, and widening
    // before the multiplication keeps the milliseconds from overflowing an int.
    const std::int64_t step = static_cast<std::int64_t>(std::max(intervalSeconds, 1)) * 1000;
    // With nothing used there is nothing to wait for, so the clock follows the present and idle
    // time is not saved up for later fights.
    if (b.fightCount <= 0) {
        b.fightCount = 0;
        b.fightCountSince = now;
        return;
    }
    const std::int64_t back = (now - b.fightCountSince) / step;
    if (back <= 0) return;
    b.fightCount = static_cast<int>(std::max<std::int64_t>(0, b.fightCount - back));
    b.fightCountSince = b.fightCount == 0 ? now : b.fightCountSince + back * step;
}

// The working view of one campaign call. It holds references into the call's state and player, so
// it must not outlive the call, and changes through `b` land directly in the saved battle section.
struct Campaign {
    Call& call;
    const Tables& t;
    SavedPlayer& me;
    SavedBattle& b;
    const DBSetupFight& setup;

    explicit Campaign(Call& c)
        : call(c),
          t(c.state().tables()),
          me(c.me()),
          b(BattleOf(c.state(), c.me())),
          setup(*c.state().tables().setup.setupFight) {
        // Building the view already changes the player: due fights are given back first, so the
        // counts read afterwards are up to date.
        GiveBackFights(b, call.Now(), setup.addFightCountInterval);
    }

    // `fightCount` holds the used fights, not the remaining ones: a base of 20, 5 extra by VIP and
    // 3 used leave 22.
    int FightsLeft() const {
        return setup.maxRoundFightCount + VipCount(t, me.user->vip, VIPFunc::每日关卡挑战次数) - b.fightCount;
    }
    // The first used fight starts the clock; later ones leave it alone, or every fight would
    // restart a wait already running. The limit is not tested here: StartRoundFight and ClearRound
    // do that beforehand.
    void UseFights(int n) {
        if (b.fightCount <= 0) b.fightCountSince = call.Now();
        b.fightCount += n;
    }
    int Tickets() const { return BagCount(me, t.battle.campaign.sweepTicketPropId); }
    // Each round is recorded once with its best star, so rounds won with 3, 2 and 3 stars add up
    // to 8 however often they were replayed.
    int StarsOf(int map, int hard) const {
        int stars = 0;
        for (const auto& w : b.won)
            if (w->map == map && w->hard == hard) stars += w->star;
        return stars;
    }
    // Seconds until the next used fight comes back: 250 seconds into an interval of 600 it is 350.
    // With none used it is the full interval.
    int LessTime() const {
        if (b.fightCount <= 0) return setup.addFightCountInterval;
        const auto elapsed = static_cast<int>((call.Now() - b.fightCountSince) / 1000);
        return std::max(0, setup.addFightCountInterval - elapsed);
    }

    // The won rounds travel as JSON array text and the opened chests as a comma list of their
    // keys. The current round is the one of hard 0, whichever difficulty the player is looking at.
    Ref<DBUserRoundInfo> RoundInfo() const {
        auto info = std::make_shared<DBUserRoundInfo>();
        info->userId = me.user->id;
        info->currRoundId = CurrentRound(t, b, 0)->round->id;
        info->fightCount = b.fightCount;
        info->lastAddCountTime = b.fightCountSince;
        std::string won = "[";
        // The text already holds the opening bracket, so a comma is due only when it is longer
        // than one character.
        for (const auto& w : b.won) won += (won.size() > 1 ? "," : "") + ToJson(*w);
        info->roundInfo = won + "]";
        std::string stars;
        for (const auto& key : b.chests) stars += (stars.empty() ? "" : ",") + key.str();
        info->starInfo = stars;
        return info;
    }
};

// Chapter 0 asks for the chapter of the next round. Difficulty and chapter are clamped instead of
// refused, which keeps the index into the chapter list in range.
Answer GetMapRound(Call& call, MsgGetMapRound& m) {
    Campaign c(call);
    const auto& maps = c.t.battle.campaign.maps;
    m.hard = std::clamp(m.hard, 0, 2);
    const RoundRow* current = CurrentRound(c.t, c.b, m.hard);
    int number = m.mapNumber == 0 ? current->round->mapNumber : m.mapNumber;
    number = std::clamp(number, 1, static_cast<int>(maps.size()));
    m.mapNumber = number;
    m.map = maps[number - 1];

    m.rounds.SetEmpty();
    for (const auto& row : c.t.battle.campaign.rounds)
        if (row->round->hard == m.hard && row->round->mapNumber == number) m.rounds.push_back(row->round);
    // The preselection below takes the first and last entry, so the rounds must be in order of
    // their number by then.
    std::stable_sort(m.rounds.begin(), m.rounds.end(),
                     [](const auto& a, const auto& b) { return a->number < b->number; });
    // The round to preselect: the next one when it is on this chapter, else this chapter's last
    // won round, or its first.
    if (current->round->mapNumber == number) {
        m.currRound = current->round;
    } else {
        // Rounds are won in order, so an earlier chapter is complete and its last round is a won
        // one; a later chapter has none won yet and falls back to its first.
        m.currRound = number < current->round->mapNumber ? m.rounds[m.rounds.size() - 1] : m.rounds[0];
    }

    m.starRewards.SetEmpty();
    for (const auto& chest : c.t.battle.campaign.chests)
        if (chest->map == number && chest->hard == m.hard) m.starRewards.push_back(chest);
    std::stable_sort(m.starRewards.begin(), m.starRewards.end(),
                     [](const auto& a, const auto& b) { return a->star < b->star; });
    m.ticketCount = c.Tickets();
    m.vipCount = VipCount(c.t, c.me.user->vip, VIPFunc::每日关卡挑战次数);
    m.roundInfo = c.RoundInfo();
    m.lessTime = c.LessTime();
    return Ok(m);
}

// Checks the entry and opens the fight, but charges nothing: the fight is counted as used in
// EndRoundFight, so one that is lost or abandoned costs none.
Answer StartRoundFight(Call& call, MsgStartRoundFight& m) {
    Campaign c(call);
    const RoundRow* row = FindRound(c.t, m.roundId);
    if (!row) return Refuse("没有这个关卡。");
    const DBRound& r = *row->round;
    if (!Open(c.t, c.b, r)) return Refuse("该关卡尚未解锁，请先通关前面的关卡。");
    if (c.FightsLeft() <= 0) return Refuse("今日挑战次数已用完，请稍后再来。");
    m.heros = Fighters(c.t, c.me);
    if (m.heros.empty()) return Refuse("阵容中没有武将，请先布阵。");
    m.monsters = Enemies(c.t, row->enemies, r.monsterLevel, row->statPercent);
    m.map = c.t.battle.campaign.maps[r.mapNumber - 1];
    m.round = row->round;
    // The tutorial's mask would cover the story player, so the first fight comes without stories.
    m.storys.SetEmpty();
    if (r.hard == 0 && !(InTutorial(c.me) && r.mapNumber == 1 && r.number == 1))
        m.storys = c.t.StoriesOf(r.mapNumber, r.number);
    // Opened under this kind and round id; EndRoundFight and LoseRoundFight pass the same pair to
    // EndFight and refuse when it returns false.
    StartFight(c.b, FightKind::关卡, r.id);
    return Ok(m);
}

// Settles a won fight. The first win pays the first-win items on top of the ordinary ones, records
// the round and thereby unlocks the next; a replay pays the ordinary items and can only raise the
// star.
Answer EndRoundFight(Call& call, MsgEndRoundFight& m) {
    Campaign c(call);
    if (!EndFight(c.b, FightKind::关卡, m.roundId)) return Refuse("没有进行中的这场关卡战斗。");
    const RoundRow* row = FindRound(c.t, m.roundId);
    if (!row) return Refuse("没有这个关卡。");
    const DBRound& r = *row->round;
    // The star is the client's report; the clamp makes a win worth at least one star and at most
    // three.
    const int star = std::clamp(m.star, 1, 3);

    m.items.SetEmpty();
    // Looked up before a record is added, because its absence is what marks the first win.
    const UserRound* before = Won(c.b, r.id);
    if (!before) {
        for (const auto& d : GiveItems(call.state(), c.me, r.fristItemList)) m.items.push_back(d);
        auto won = std::make_shared<UserRound>();
        won->hard = r.hard;
        won->map = r.mapNumber;
        won->round = r.number;
        won->star = star;
        won->roundId = r.id;
        c.b.won.push_back(won);
        static constexpr TaskType kProgress[] = {TaskType::普通关卡进度, TaskType::精英关卡进度,
                                                 TaskType::地狱关卡进度};
        // The difficulty is the index into the list above. Standing in the first-win branch, the
        // progress grows once per round, while the count of cleared rounds further down grows with
        // each win.
        Count(c.me, static_cast<int>(kProgress[r.hard]));
    } else if (before->star < star) {
        // The record found above is read-only, so it is looked up again for writing. A result no
        // better than the old one leaves the star as it is.
        for (auto& w : c.b.won)
            if (w->roundId == r.id) w->star = star;
    }
    for (const auto& d : GiveItems(call.state(), c.me, r.itemList)) m.items.push_back(d);
    c.UseFights(1);
    Count(c.me, static_cast<int>(TaskType::通关次数));
    m.map = c.t.battle.campaign.maps[r.mapNumber - 1];
    m.round = row->round;
    m.user = call.MyUser();
    return Ok(m);
}

// Closes the open fight without items, counters or a used fight, so the player can try again at
// once.
Answer LoseRoundFight(Call& call, MsgLoseRoundFight& m) {
    SavedBattle& b = BattleOf(call.state(), call.me());
    if (!EndFight(b, FightKind::关卡, m.roundId)) return Refuse("没有进行中的这场关卡战斗。");
    return Ok(m);
}

// Sweeping pays the ordinary items only, since a round must be won before it can be swept. It
// opens no fight, so StartFight and EndFight play no part.
Answer ClearRound(Call& call, MsgClearRound& m) {
    Campaign c(call);
    const RoundRow* row = FindRound(c.t, m.roundId);
    if (!row) return Refuse("没有这个关卡。");
    if (m.count < 1 || m.count > 10) return Refuse("一次可扫荡1到10次。");
    if (!Won(c.b, m.roundId)) return Refuse("通关该关卡后才能扫荡。");
    if (c.FightsLeft() < m.count) return Refuse("今日挑战次数不足。");
    // Taking the tickets is the first change, so it comes after the other checks; a false result
    // means too few were in the bag.
    if (!TakeProp(c.me, c.t.battle.campaign.sweepTicketPropId, m.count)) return Refuse("扫荡券不足。");
    m.results.SetEmpty();
    // One item list per sweep, kept apart so that the reply shows what each one gave.
    for (int i = 0; i < m.count; ++i)
        m.results.push_back(GiveItems(call.state(), c.me, row->round->itemList));
    c.UseFights(m.count);
    Count(c.me, static_cast<int>(TaskType::通关次数), m.count);
    m.ticketCount = c.Tickets();
    m.fightCount = c.b.fightCount;
    m.user = call.MyUser();
    return Ok(m);
}

// Stars are a threshold and are not spent: with chests at 5 and 10, a total of 12 opens both, each
// once.
Answer GetStarReward(Call& call, MsgGetStarReward& m) {
    Campaign c(call);
    const DBRewardStar* chest = nullptr;
    for (const auto& row : c.t.battle.campaign.chests)
        if (row->map == m.map && row->hard == m.hard && row->star == m.star) chest = row.get();
    if (!chest) return Refuse("没有这个宝箱。");
    // Chapter 3, difficulty 1 and 15 stars give "3-1-15". CampaignHint builds the same text, so
    // the format must change in both places, and saved keys of another format would no longer
    // match.
    const std::string key =
        std::to_string(m.map) + "-" + std::to_string(m.hard) + "-" + std::to_string(m.star);
    if (std::find(c.b.chests.begin(), c.b.chests.end(), Text(key)) != c.b.chests.end())
        return Refuse("这个宝箱已经领取过了。");
    if (c.StarsOf(m.map, m.hard) < m.star) return Refuse("星星数量不足，无法开启宝箱。");
    c.b.chests.push_back(key);
    m.items = GiveItems(call.state(), c.me, chest->itemList);
    m.rewardId = chest->id;
    m.user = call.MyUser();
    return Ok(m);
}

// ----- the idle battle ---------------------------------------------------------------------

struct Idle {
    const Tables& t;
    SavedPlayer& me;
    SavedBattle& b;
    // Stays null when the table has no row for the chapter; Items then returns an empty list.
    const IdleRate* rate = nullptr;
    const RoundRow* round =
        nullptr;  // the round the player is on, whose chapter the idle battle is fought in

    explicit Idle(Call& call)
        : t(call.state().tables()), me(call.me()), b(BattleOf(call.state(), call.me())) {
        // The chapter follows the next round of hard 0, so progress in the higher difficulties
        // does not change the idle income.
        round = CurrentRound(t, b, 0);
        for (const auto& r : t.battle.idle.rates)
            if (r->mapNumber == round->round->mapNumber) rate = r.get();
    }

    // Waiting beyond autoFightMaxHour earns nothing more: a limit of 12 hours stops at 43200
    // seconds. A start time lying in the future gives 0.
    std::int64_t Seconds(std::int64_t now) const {
        const std::int64_t most = static_cast<std::int64_t>(t.setup.setupFight->autoFightMaxHour) * 3600;
        return std::clamp<std::int64_t>((now - b.idleSince) / 1000, 0, most);
    }

    // What `minutes` of idling gives: silver, lord and hero experience at the chapter's rates and
    // the props every so many minutes. The same minutes always give the same items.
    Refs<AutoItem> Items(std::int64_t minutes) const {
        const IdleTable& idle = t.battle.idle;
        const bool tutorial = InTutorial(me);
        // During the tutorial the time counts as at least guideMinutes, so a claim moments after
        // the start still has income.
        if (tutorial) minutes = std::max<std::int64_t>(minutes, idle.guideMinutes);
        Refs<AutoItem> items;
        items.SetEmpty();
        if (!rate) return items;  // a chapter without an idle rate pays nothing
        auto add = [&](int propId, std::int64_t count) {
            // Nothing earned adds no entry, which keeps the list empty for GetFightReward to
            // refuse on.
            if (count <= 0) return;
            auto item = std::make_shared<AutoItem>();
            for (const auto& p : t.props.props)
                if (p->id == propId) item->data = p;
            item->itemId = propId;
            // The cap keeps the 64-bit product within an int before it is narrowed.
            item->count = static_cast<int>(std::min<std::int64_t>(count, 1'000'000'000));
            items.push_back(item);
        };
        add(idle.moneyPropId, rate->money * minutes);
        // Lord experience could raise the level in the middle of the tutorial.
        if (!tutorial) add(idle.expPropId, rate->exp * minutes);
        add(idle.heroExpPropId, rate->heroExp * minutes);
        // The division comes first and drops the unfinished part: 150 minutes at 2 props every 60
        // give 2 * 2 = 4, not 5.
        for (const auto& p : idle.props) add(p->propId, minutes / p->everyMinutes * p->count);
        return items;
    }

    // Like the campaign's fights, `fastRewards` counts the claims already used, so it is
    // subtracted from the base plus the VIP extra.
    int FastLeft() const {
        return t.setup.setupFight->fastAutoCount + VipCount(t, me.user->vip, VIPFunc::快速获取挂机收益次数) -
               b.fastRewards;
    }

    // Hands the items over through GiveProp and returns what each gave. It moves no clock and
    // counts no claim; the callers do that.
    Refs<DropItem> Pay(State& state, const Refs<AutoItem>& items) {
        Refs<DropItem> drops;
        drops.SetEmpty();
        for (const auto& item : items)
            drops.push_back(std::make_shared<DropItem>(GiveProp(state, me, *item->data, item->count)));
        return drops;
    }
};

Answer GetAutoFightInfo(Call& call, MsgGetAutoFightInfo& m) {
    Idle idle(call);
    const DBRound& r = *idle.round->round;
    m.map = idle.t.battle.campaign.maps[r.mapNumber - 1];
    m.roundName = r.name;
    m.money = idle.rate->money;
    // Matches Items, which leaves lord experience out during the tutorial, so the page promises
    // nothing that the claim would not pay.
    m.exp = InTutorial(idle.me) ? 0 : idle.rate->exp;
    m.heroExp = idle.rate->heroExp;
    m.userHeros = Fighters(idle.t, idle.me);
    // The chapter's monsters, each once, at the chapter's idle strength.
    m.monsters.SetEmpty();
    std::vector<int> seen;
    for (const auto& row : idle.t.battle.campaign.rounds) {
        if (row->round->hard != 0 || row->round->mapNumber != r.mapNumber) continue;
        for (const auto& slot : row->enemies) {
            if (slot->roleId >= 2000 || std::find(seen.begin(), seen.end(), slot->roleId) != seen.end())
                continue;
            seen.push_back(slot->roleId);
            if (auto hero = Enemy(idle.t, slot->roleId, 1, idle.rate->monsterLevel, idle.rate->statPercent))
                m.monsters.push_back(hero);
        }
    }
    return Ok(m);
}

// A preview: it computes the same items as GetFightReward but leaves the idle clock alone, so it
// can be asked for repeatedly.
Answer ShowFightReward(Call& call, MsgShowFightReward& m) {
    Idle idle(call);
    m.time = idle.Seconds(call.Now());
    m.userItems = idle.Items(m.time / 60);
    m.fastRewardCount = idle.FastLeft();
    return Ok(m);
}

// The income is worked out again from the server's clock, not taken from the preview, and so may
// have grown since. Only whole minutes pay: 125 seconds count as 2.
Answer GetFightReward(Call& call, MsgGetFightReward& m) {
    Idle idle(call);
    Refs<AutoItem> items = idle.Items(idle.Seconds(call.Now()) / 60);
    // Refused before the clock is reset, so the time waited so far keeps counting.
    if (items.empty()) return Refuse("挂机时间太短，暂无收益可以领取。");
    m.items = idle.Pay(call.state(), items);
    // Must follow the computation of the items, which reads the old start time.
    idle.b.idleSince = call.Now();
    Count(idle.me, static_cast<int>(TaskType::挂机奖励));
    m.user = call.MyUser();
    return Ok(m);
}

// Pays a fixed fastAutoTime minutes at the current chapter's rates. The idle clock is not touched,
// so the ordinary income goes on waiting.
Answer GetFastFightReward(Call& call, MsgGetFastFightReward& m) {
    Idle idle(call);
    if (idle.FastLeft() <= 0) return Refuse("今日快速挂机次数已用完。");
    m.items = idle.Pay(call.state(), idle.Items(idle.t.setup.setupFight->fastAutoTime));
    ++idle.b.fastRewards;
    Count(idle.me, static_cast<int>(TaskType::快速挂机));
    // Read after the increment, so the reply already excludes the claim just made.
    m.rewardCount = idle.FastLeft();
    m.user = call.MyUser();
    return Ok(m);
}

}  // namespace

// Applies the same two tests as GetStarReward, enough stars and a key not yet stored, so a lit dot
// means that a claim would succeed.
bool CampaignHint(Call& call) {
    Campaign c(call);
    for (const auto& chest : c.t.battle.campaign.chests) {
        const std::string key = std::to_string(chest->map) + "-" + std::to_string(chest->hard) + "-" +
                                std::to_string(chest->star);
        if (c.StarsOf(chest->map, chest->hard) >= chest->star &&
            std::find(c.b.chests.begin(), c.b.chests.end(), Text(key)) == c.b.chests.end())
            return true;
    }
    return false;
}

bool IdleHint(Call& call) {
    Idle idle(call);
    // Exactly 3600 seconds is not enough for the first test, but a remaining quick claim lights
    // the dot whatever the waiting time.
    return idle.Seconds(call.Now()) > 3600 || idle.FastLeft() > 0;
}

void AddFightHandlers(Handlers& handlers) {
    handlers.Add(GetMapRound);
    handlers.Add(StartRoundFight);
    handlers.Add(EndRoundFight);
    handlers.Add(LoseRoundFight);
    handlers.Add(ClearRound);
    handlers.Add(GetStarReward);
    handlers.Add(GetAutoFightInfo);
    handlers.Add(ShowFightReward);
    handlers.Add(GetFightReward);
    handlers.Add(GetFastFightReward);
}

}  // namespace localserver
