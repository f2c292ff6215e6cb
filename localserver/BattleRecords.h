#pragma once
// What the fight, tower and trial controllers keep: `SavedBattle` per player (SavedPlayer::battle),
// `SharedBattle` for the whole server (SaveFile::battle), and the form of their data tables. A save written
// before a member existed still reads, the member starting empty.
//
// Enemies are written in the tables as role ids with a slot, and made into complete fighters by
// the hero factory at the row's `monsterLevel`, their attack, defence and hit points then scaled
// by the row's `statPercent` (100 leaves them as the factory made them). That is how the first
// round stays winnable by the starting hero alone and how difficulty rises from there.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "localserver/RecordNames.h"

namespace localserver {

// ----- saved state ---------------------------------------------------------------------------

// The fight a player has started and not yet reported: its FightKind and its id (round id,
// tower floor, 0 for the trials). An end report is answered only for this fight, once.
struct PendingFight {
    int kind{-1};
    int id{};
};
VELKOR_RECORD(PendingFight, kind, id)

struct SavedBattle {
    int version{};                          // the form of this section, for reading older saves
    scripts::Refs<scripts::UserRound> won;  // every won round, with its best stars
    scripts::List<scripts::Text> chests;    // claimed star chests, "map-hard-star"
    int fightCount{};                       // campaign fights used and not yet given back
    std::int64_t fightCountSince{};         // ms: when the countdown to the next given-back fight began
    int day{};                              // the day (counted from the daily reset) of the counters below
    int towerSweeps{};
    int trialMoney{};
    int trialExp{};
    int trialBoss{};
    int fastRewards{};         // quick idle rewards taken
    std::int64_t idleSince{};  // ms: when the idle clock last started; 0 before the first look
    scripts::Ref<PendingFight> fight;
};
VELKOR_RECORD(SavedBattle, version, won, chests, fightCount, fightCountSince, day, towerSweeps, trialMoney,
              trialExp, trialBoss, fastRewards, idleSince, fight)

struct SharedBattle {
    int version{};  // the form of this section, for reading older saves
};
VELKOR_RECORD(SharedBattle, version)

// ----- tables --------------------------------------------------------------------------------

// One enemy of a line-up: a role id (monsters from 1001, bosses from 2001) in a slot 1 to 5.
struct EnemySlot {
    int roleId{};
    int pos{};
};
VELKOR_RECORD(EnemySlot, roleId, pos)

// A campaign round of one difficulty. `round` is what the client is sent (its monsterList is
// filled at load); `enemies`, `monsterLevel` and `statPercent` make the line-up.
struct RoundRow {
    scripts::Ref<scripts::DBRound> round;
    scripts::Refs<EnemySlot> enemies;
    int statPercent{};
};
VELKOR_RECORD(RoundRow, round, enemies, statPercent)

// data/Campaign.json: the chapters, their rounds in three difficulties, the star chests and the
// extra daily fights by VIP level (index = VIP level).
struct CampaignTable {
    scripts::Refs<scripts::DBMap> maps;
    scripts::Refs<RoundRow> rounds;
    scripts::Refs<scripts::DBRewardStar> chests;
    int sweepTicketPropId{};  // the prop one sweep costs, one each
};
VELKOR_RECORD(CampaignTable, maps, rounds, chests, sweepTicketPropId)

// A tower floor; `floor` is what the client is sent.
struct TowerRow {
    scripts::Ref<scripts::DBTower> floor;
    scripts::Refs<EnemySlot> enemies;
    int statPercent{};
};
VELKOR_RECORD(TowerRow, floor, enemies, statPercent)

// data/Tower.json: the floors from the lowest up.
struct TowerTable {
    scripts::Refs<TowerRow> floors;
};
VELKOR_RECORD(TowerTable, floors)

// data/Trials.json. The merchant of the silver trial pays `moneyBase` silver plus `moneyPerDamage`
// per point of damage dealt to it, up to `moneyMax`. The experience trial's assassins are drawn
// from `assassinIds`; the lord it protects is the role `lordRoleId`; a won trial pays
// `expBase` + `expPerLevel` × lord level hero experience. The boss trial's boss is the entry of
// `bossIds` picked by the lord's level (one per `bossLevelStep` levels), and pays `bossItems`.
struct TrialTable {
    int merchantRoleId{};
    int merchantLevel{};
    int merchantStatPercent{};
    int moneyBase{};
    int moneyPerDamage{};
    int moneyMax{};
    scripts::List<int> assassinIds;
    int assassinStatPercent{};
    int lordRoleId{};
    int expBase{};
    int expPerLevel{};
    scripts::List<int> bossIds;
    int bossLevelStep{};
    int bossStatPercent{};
    scripts::Refs<scripts::DBItem> bossItems;
};
VELKOR_RECORD(TrialTable, merchantRoleId, merchantLevel, merchantStatPercent, moneyBase, moneyPerDamage,
              moneyMax, assassinIds, assassinStatPercent, lordRoleId, expBase, expPerLevel, bossIds,
              bossLevelStep, bossStatPercent, bossItems)

// A prop the idle battle gathers: `count` of it every `everyMinutes` minutes.
struct IdleProp {
    int propId{};
    int everyMinutes{};
    int count{};
    scripts::Ref<scripts::DBProp> prop;  // linked at load
};
VELKOR_RECORD(IdleProp, propId, everyMinutes, count)

// The idle battle's income on one chapter, per minute.
struct IdleRate {
    int mapNumber{};
    int money{};
    int exp{};
    int heroExp{};
    int monsterLevel{};
    int statPercent{};
};
VELKOR_RECORD(IdleRate, mapNumber, money, exp, heroExp, monsterLevel, statPercent)

// data/Idle.json. While the tutorial is unfinished a claim counts at least `guideMinutes` and
// pays no lord experience, so that it always gives something and raises no level.
struct IdleTable {
    scripts::Refs<IdleRate> rates;
    scripts::Refs<IdleProp> props;
    int guideMinutes{};
    int moneyPropId{};
    int expPropId{};
    int heroExpPropId{};
};
VELKOR_RECORD(IdleTable, rates, props, guideMinutes, moneyPropId, expPropId, heroExpPropId)

// data/BattleVip.json: the battle privileges of each VIP level, as the trial page reads them.
struct BattleVipTable {
    scripts::Refs<scripts::DBVip> vips;
};
VELKOR_RECORD(BattleVipTable, vips)

struct BattleTables {
    CampaignTable campaign;
    TowerTable tower;
    TrialTable trial;
    IdleTable idle;
    BattleVipTable vip;
};

}  // namespace localserver

// ----- what the three controllers share ------------------------------------------------------

namespace localserver {

struct Tables;
struct SavedPlayer;
class State;

// Reads the battle tables of `folder` into `t.battle`, linking every reward entry to its prop and
// every enemy to its role; `t.props` and the role table must be loaded. Throws TableError.
void LoadBattleTables(const std::filesystem::path& folder, Tables& t);

// The player's battle section, made on first use; its daily counters start afresh on a new day
// (days turn at DBSetup.resetTime).
SavedBattle& BattleOf(State& state, SavedPlayer& player);

// The enemies of a line-up as complete fighters.
scripts::Refs<scripts::DBUserHero> Enemies(const Tables& t, const scripts::Refs<EnemySlot>& slots, int level,
                                           int statPercent);
// One enemy in slot `pos`.
scripts::Ref<scripts::DBUserHero> Enemy(const Tables& t, int roleId, int pos, int level, int statPercent);
// The player's line-up as fighters, by slot.
scripts::Refs<scripts::DBUserHero> Fighters(const Tables& t, const SavedPlayer& player);

// The VIP privilege of that kind at `vip`; 0 when the level has none.
int VipCount(const Tables& t, int vip, scripts::VIPFunc func);
// The VIP row of `vip` (the highest row not above it), or null.
scripts::Ref<scripts::DBVip> VipRow(const Tables& t, int vip);

// Remembers the fight that was just started, replacing any other.
void StartFight(SavedBattle& battle, scripts::FightKind kind, int id);
// True once for the fight that was started with this kind (and id, when `id` is given): it is
// then over. False for a fight never started or already reported.
bool EndFight(SavedBattle& battle, scripts::FightKind kind, std::optional<int> id = std::nullopt);

// The first prop template of that kind (the currencies), or null.
scripts::Ref<scripts::DBProp> PropOfKind(const Tables& t, scripts::ItemKind kind);
// Whether the basic tutorial is still under way for this player.
bool InTutorial(const SavedPlayer& player);

// The basic tutorial is finished from this guide index on.
inline constexpr int kGuideFinished = 32;

}  // namespace localserver
