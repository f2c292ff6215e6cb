// Controller "trial": the three daily trials. A try is counted when the trial starts, since a
// lost trial reports nothing; a won one is paid once, for the trial that was started.

#include <algorithm>

#include "localserver/BattleRecords.h"
#include "localserver/Handlers.h"
#include "localserver/Heroes.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "localserver/controllers/Controllers.h"
#include "records/Enums.h"
#include "records/FightMessages.h"

namespace localserver {
namespace {

using namespace scripts;

// The three trials, one row each.
struct Trial {
    // Recorded by Begin. The End handlers name their kind directly instead of reading this row, so
    // a changed kind must be changed there too.
    FightKind kind;
    // A pointer to member that picks the trial's own counter in SavedBattle, which lets TriesLeft
    // and Begin serve all three trials without a switch.
    int SavedBattle::*used;
    // Picks the setup field that holds the number of tries before any VIP bonus.
    int DBSetupTrial::*base;
    // The VIP function whose count is added to the base.
    VIPFunc bonus;
    // The task that advances when a trial starts, whether or not it is won later.
    TaskType task;
};
constexpr Trial kMoney{FightKind::银币活动, &SavedBattle::trialMoney, &DBSetupTrial::trialMoneyCount,
                       VIPFunc::劫富济贫活动次数, TaskType::银币活动};
constexpr Trial kExp{FightKind::经验活动, &SavedBattle::trialExp, &DBSetupTrial::trialExpCount,
                     VIPFunc::保卫主公活动次数, TaskType::经验活动};
constexpr Trial kBoss{FightKind::boss活动, &SavedBattle::trialBoss, &DBSetupTrial::trialBossCount,
                      VIPFunc::神魔之巅活动次数, TaskType::boss活动};

// The tries of a trial left today.
int TriesLeft(Call& call, const Trial& trial) {
    const Tables& t = call.state().tables();
    // With a base of 2, a VIP bonus of 1 and 3 tries used, the result is 0. It drops below zero if
    // the allowance shrinks after tries were used, so callers compare with 0 by order and not by
    // equality.
    const int allowed = (*t.setup.setupTrial).*trial.base + VipCount(t, call.user().vip, trial.bonus);
    return allowed - BattleOf(call.state(), call.me()).*trial.used;
}

// Counts a try of the trial and gives the line-up; a refusal when no try is left or the line-up
// is empty.
std::optional<Answer> Begin(Call& call, const Trial& trial, Refs<DBUserHero>& heros) {
    const Tables& t = call.state().tables();
    SavedBattle& b = BattleOf(call.state(), call.me());
    // Both refusals come before the counter moves, so a refused start costs no try. An empty
    // optional at the end tells the caller to go on and fill in the enemies.
    if (TriesLeft(call, trial) <= 0) return Refuse("今日挑战次数已用完，明日再来吧。");
    heros = Fighters(t, call.me());
    if (heros.empty()) return Refuse("阵容中没有武将，请先布阵。");
    // The parentheses are needed: ++ binds tighter than .* and would otherwise apply to b itself.
    ++(b.*trial.used);
    Count(call.me(), static_cast<int>(trial.task));
    // A trial has no floors, so the number that the tower uses for its floor is 0 here.
    StartFight(b, trial.kind, 0);
    return std::nullopt;
}

// Sends the tries already used, not those left; the VIP row goes along with them.
Answer GetTrialInfo(Call& call, MsgGetTrialInfo& m) {
    SavedBattle& b = BattleOf(call.state(), call.me());
    m.activityMoneyCount = b.trialMoney;
    m.activityExpCount = b.trialExp;
    m.activityBossCount = b.trialBoss;
    m.vip = VipRow(call.state().tables(), call.user().vip);
    // Without a table row for this VIP level the reply gets a row with the level and an empty
    // function list, so m.vip is set in either case.
    if (!m.vip) {
        m.vip = std::make_shared<DBVip>();
        m.vip->vip = call.user().vip;
        m.vip->funcList.SetEmpty();
    }
    return Ok(m);
}

// Begin writes the line-up straight into the reply, so only the enemy remains to be added once it
// returns nothing.
Answer StartTrialMoney(Call& call, MsgStartTrialMoney& m) {
    if (auto refused = Begin(call, kMoney, m.heros)) return *refused;
    const TrialTable& trial = call.state().tables().battle.trial;
    m.monster =
        Enemy(call.state().tables(), trial.merchantRoleId, 4, trial.merchantLevel, trial.merchantStatPercent);
    return Ok(m);
}

// Adds the lord to the player's own line-up and sets the assassins against them, all at the
// player's level.
Answer StartTrialExp(Call& call, MsgStartTrialExp& m) {
    if (auto refused = Begin(call, kExp, m.heros)) return *refused;
    const Tables& t = call.state().tables();
    const int level = call.user().level;
    // The lord stands in the middle, at slot 6.
    if (auto lord = MakeHero(t, t.battle.trial.lordRoleId, level, 1)) {
        lord->pos = 6;
        // The role is copied before it is renamed, so the player's nickname goes into this hero's
        // own role and not into an object that others may share through the same pointer.
        lord->roleData = std::make_shared<DBRole>(*lord->roleData);
        lord->roleData->name = call.user().nickName;
        m.heros.push_back(lord);
    }
    m.monsters.SetEmpty();
    // The slot advances for each id, even when Enemy gives nothing: if the second of three
    // assassins is missing, the others still stand at 1 and 3.
    int pos = 1;
    for (int id : t.battle.trial.assassinIds)
        if (auto hero = Enemy(t, id, pos++, level, t.battle.trial.assassinStatPercent))
            m.monsters.push_back(hero);
    return Ok(m);
}

Answer StartTrialBoss(Call& call, MsgStartTrialBoss& m) {
    if (auto refused = Begin(call, kBoss, m.heros)) return *refused;
    const Tables& t = call.state().tables();
    const TrialTable& trial = t.battle.trial;
    const int level = call.user().level;
    // Every bossLevelStep levels bring the next boss, and the last one stays for all higher
    // levels. With a step of 10 and three bosses, levels 1 to 10 give index 0, level 11 gives 1,
    // and level 35 gives 3, cut to 2. This needs a level of at least 1, a positive step and a boss
    // list that is not empty.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>((level - 1) / trial.bossLevelStep),
                                             trial.bossIds.size() - 1);
    m.boss = Enemy(t, trial.bossIds[index], 2, level, trial.bossStatPercent);
    return Ok(m);
}

// The only trial whose reward depends on the reported damage.
Answer EndTrialMoney(Call& call, MsgEndTrialMoney& m) {
    SavedBattle& b = BattleOf(call.state(), call.me());
    // Must succeed before anything is paid, since it ties the reward to a trial that was started.
    if (!EndFight(b, FightKind::银币活动)) return Refuse("没有进行中的劫富济贫。");
    const Tables& t = call.state().tables();
    const TrialTable& trial = t.battle.trial;
    // The product is formed in 64 bits and capped before it is narrowed to int, and negative
    // damage counts as 0. With a base of 1000, 2 silver per damage and a maximum of 50000, damage
    // 3000 pays 7000 and damage 40000 pays 50000 instead of 81000.
    const long long silver =
        std::min<long long>(trial.moneyMax, trial.moneyBase + static_cast<long long>(std::max(m.damage, 0)) *
                                                                  trial.moneyPerDamage);
    m.items = std::make_shared<DropItem>(
        GiveProp(call.state(), call.me(), *PropOfKind(t, ItemKind::银币), static_cast<int>(silver)));
    m.user = call.MyUser();
    return Ok(m);
}

Answer EndTrialExp(Call& call, MsgEndTrialExp& m) {
    SavedBattle& b = BattleOf(call.state(), call.me());
    if (!EndFight(b, FightKind::经验活动)) return Refuse("没有进行中的保卫主公。");
    const Tables& t = call.state().tables();
    // Uses the level at the end of the trial: a base of 500 and 20 per level give 1100 at level
    // 30.
    const int exp = t.battle.trial.expBase + t.battle.trial.expPerLevel * call.user().level;
    m.items = std::make_shared<DropItem>(
        GiveProp(call.state(), call.me(), *PropOfKind(t, ItemKind::武将经验), exp));
    m.user = call.MyUser();
    return Ok(m);
}

// The reward is the fixed list from the trial table, whichever boss the level had picked.
Answer EndTrialBoss(Call& call, MsgEndTrialBoss& m) {
    SavedBattle& b = BattleOf(call.state(), call.me());
    if (!EndFight(b, FightKind::boss活动)) return Refuse("没有进行中的神魔之战。");
    m.items = GiveItems(call.state(), call.me(), call.state().tables().battle.trial.bossItems);
    m.user = call.MyUser();
    return Ok(m);
}

}  // namespace

// Stops at the first trial with a try left. It looks at the tries only, so an empty line-up does
// not switch the hint off.
bool TrialHint(Call& call) {
    for (const Trial* trial : {&kMoney, &kExp, &kBoss})
        if (TriesLeft(call, *trial) > 0) return true;
    return false;
}

void AddTrialHandlers(Handlers& handlers) {
    handlers.Add(GetTrialInfo);
    handlers.Add(StartTrialMoney);
    handlers.Add(StartTrialExp);
    handlers.Add(StartTrialBoss);
    handlers.Add(EndTrialMoney);
    handlers.Add(EndTrialExp);
    handlers.Add(EndTrialBoss);
}

}  // namespace localserver
