#pragma once
// The tuning values that the servers send at login and entry.
//
// A growth rate is in percent per level: the value at level n is base × (1 + rate / 100)^n. A "table"
// is a text of integers joined by ",", indexed from 0.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// Global settings.
struct DBSetup {
    int id{};
    Text gameName;
    int serverClosed{};  // 1: every server of the list shows as closed
    int reportOpen{};
    int userLog{};
    int reportTime{};
    Text initHeroIds;
    Refs<DBRole> initHeroList;
    int fristCallHeroId{};
    Ref<DBRole> fristCallHeroData;
    Text resetTime;  // time of day of the daily reset, shown as it is
    int regMoney{};
    int regDiamond{};
    int serverRedCount{};     // players from which a server shows the third load mark
    int serverYellowCount{};  // players from which a server shows the second load mark
    int serverMaxReg{};
    float userLevelUpValue{};
    int userMaxLevel{};  // level cap of heroes and of hero skills
    int topRefreshTime{};
    int worldChannelChatTime{};  // seconds between two lines in the world chat channel
    int maxFriend{};
    int codeNeedLevel{};       // lord level needed to redeem a gift code
    int autoWorldVip{};        // VIP level needed for auto-explore on the world map
    int fastFightNeedLevel{};  // lord level from which the fight-speed button works
    int fastFightNeedVip{};    // VIP level from which it works whatever the lord level
};
VELKOR_RECORD(DBSetup, id, gameName, serverClosed, reportOpen, userLog, reportTime, initHeroIds, initHeroList,
              fristCallHeroId, fristCallHeroData, resetTime, regMoney, regDiamond, serverRedCount,
              serverYellowCount, serverMaxReg, userLevelUpValue, userMaxLevel, topRefreshTime,
              worldChannelChatTime, maxFriend, codeNeedLevel, autoWorldVip, fastFightNeedLevel,
              fastFightNeedVip)

// Campaign, idle-battle and battle settings.
struct DBSetupFight {
    int id{};
    int addFightCountInterval{};  // seconds after which one used campaign challenge comes back
    float attAddRate{};
    float defAddRate{};
    float hpAddRate{};
    float cirtAddRate{};
    float cirtDamageAddRate{};
    float speedAddRate{};
    float hitAddRate{};
    float dodgeAddRate{};
    float heroBaseSpeed{};  // seconds between two actions of a fighter at speed 0
    int fastAutoTime{};     // minutes of idle reward that one fast collection grants
    int fastAutoCount{};
    int autoEquipCreateTime{};
    float roundAddRate{};
    int autoFightMaxHour{};    // hours of idle time after which the idle reward stops growing
    int maxMap{};              // highest campaign map number
    int maxRoundFightCount{};  // campaign challenges per day before the VIP extra
    int behitAddPower{};       // rage gained when hit, divided by the hits of the skill
    int attAddPower{};         // rage gained for each attack made
    int roundFinishTime{};     // fight seconds up to which a won campaign fight earns its time star
    int roundHeroDie{};        // fallen heroes with which a won campaign fight still earns its survival star
    int pvpAddPointer{};
    Text pvpItemIds;
    Refs<DBItem> pvpItemList;
    int pvpMailId{};
    Ref<DBMail> pvpMailData;
    int towerMaxLevel{};
    int towerClearCount{};
};
VELKOR_RECORD(DBSetupFight, id, addFightCountInterval, attAddRate, defAddRate, hpAddRate, cirtAddRate,
              cirtDamageAddRate, speedAddRate, hitAddRate, dodgeAddRate, heroBaseSpeed, fastAutoTime,
              fastAutoCount, autoEquipCreateTime, roundAddRate, autoFightMaxHour, maxMap, maxRoundFightCount,
              behitAddPower, attAddPower, roundFinishTime, roundHeroDie, pvpAddPointer, pvpItemIds,
              pvpItemList, pvpMailId, pvpMailData, towerMaxLevel, towerClearCount)

// Hero training settings.
struct DBSetupHero {
    int id{};
    Text heroCallRate;
    Text heroBackSoul;
    int heroSkillMoney{};           // silver cost of raising a skill, grown per skill level
    float heroSkillMoneyRate{};     // growth rate of that cost
    float heroSkillLevelAddRate{};  // percent added to a skill's damage per level above 1, not compounded
    float heroSkillAddPower{};
    float heroStarAddRate{};
    Text heroStarNeedHeroCount;  // table by star count minus 1: other copies of the hero a star-up needs
    float heroLevelAddRate{};
    int heroMaxLevel{};
    int heroLevelUpMoney{};        // silver cost of a level-up, grown per level
    float heroLevelUpMoneyRate{};  // growth rate of that cost
    int heroLevelUpExp{};          // hero-experience cost of a level-up, grown per level
    float heroLevelUpExpRate{};    // growth rate of that cost
    Text heroPieceCounts;          // table by quality: pieces that make a hero
    int rebronNeedDiamod{};        // ingots that a rebirth costs
};
VELKOR_RECORD(DBSetupHero, id, heroCallRate, heroBackSoul, heroSkillMoney, heroSkillMoneyRate,
              heroSkillLevelAddRate, heroSkillAddPower, heroStarAddRate, heroStarNeedHeroCount,
              heroLevelAddRate, heroMaxLevel, heroLevelUpMoney, heroLevelUpMoneyRate, heroLevelUpExp,
              heroLevelUpExpRate, heroPieceCounts, rebronNeedDiamod)

// Equipment settings.
struct DBSetupEquip {
    int id{};
    float equipQualityAddRate{};
    float equipStrongAddRate{};
    float equipStarAddRate{};
    float equipDropRate{};
    Text equipQualityDrapRate;
    int equipStrongMoney{};           // silver cost of strengthening, grown per strengthening level
    float equipStrongMoneyAddRate{};  // growth rate of that cost
    int equipStrongStone{};           // strengthening stones per strengthening, grown per level
    float equipStrongStoneAddRate{};  // growth rate of that count
    Text equipPieceCounts;
    int equipSplitMoney{};
    float equipSplitStoneRate{};
    Text equipStarNeedCount;  // table by star count minus 1: pieces a star-up consumes
    float equipBaseAtt{};
    float equipBaseDef{};
    float equipBaseHp{};
    float equipBaseSpeed{};
    float equipBaseCirt{};
    float equipBaseCirtDamage{};
    float equipBaseHit{};
    float equipBaseDodge{};
    float equipLevelAddRate{};
};
VELKOR_RECORD(DBSetupEquip, id, equipQualityAddRate, equipStrongAddRate, equipStarAddRate, equipDropRate,
              equipQualityDrapRate, equipStrongMoney, equipStrongMoneyAddRate, equipStrongStone,
              equipStrongStoneAddRate, equipPieceCounts, equipSplitMoney, equipSplitStoneRate,
              equipStarNeedCount, equipBaseAtt, equipBaseDef, equipBaseHp, equipBaseSpeed, equipBaseCirt,
              equipBaseCirtDamage, equipBaseHit, equipBaseDodge, equipLevelAddRate)

// Settings of the silver, experience and boss trials.
struct DBSetupTrial {
    int id{};
    int trialMoneyCount{};  // daily attempts before the VIP extra
    int trialExpCount{};    // daily attempts before the VIP extra
    int trialBossCount{};   // daily attempts before the VIP extra
    int trialMoneyBossId{};
    Ref<DBRole> trialMoneyBossData;
    int trialMoneyTime{};  // seconds a silver-trial fight lasts
    int trialMoneyPercent{};
    Text trialExpMonsterIds;
    Refs<DBRole> trialExpMonsterList;
    Text trialExpBossIds;
    Refs<DBRole> trialExpBossList;
    int trialExpWave{};  // monster waves of an experience-trial fight
    int trialExpMonsterHard{};
    float trialExpPercent{};
    int trialExpKingLevel{};
    Text trialBossIds;
    Refs<DBRole> trialBossList;
    int trialBossLevel{};
    Text trialBossItemIds;
    Refs<DBItem> trialBossItemList;
};
VELKOR_RECORD(DBSetupTrial, id, trialMoneyCount, trialExpCount, trialBossCount, trialMoneyBossId,
              trialMoneyBossData, trialMoneyTime, trialMoneyPercent, trialExpMonsterIds, trialExpMonsterList,
              trialExpBossIds, trialExpBossList, trialExpWave, trialExpMonsterHard, trialExpPercent,
              trialExpKingLevel, trialBossIds, trialBossList, trialBossLevel, trialBossItemIds,
              trialBossItemList)

// Activity settings.
struct DBSetupActivity {
    int id{};
};
VELKOR_RECORD(DBSetupActivity, id)

// Alliance settings.
struct DBSetupGuild {
    int id{};
    int guildDiamond{};  // ingots that founding an alliance costs
    int guildInitMaxUser{};
    int guildLevelUpValue{};
    int guildLevelUpMaxUser{};
    int guildQuitCDTime{};  // hours after leaving an alliance before another can be joined
    Text guildSignItemIds;
    Refs<DBItem> guildSignItemList;
    int guildSignAddExp{};
    int guildBossAddExp{};
    int guildBossId{};
    Ref<DBRole> guildBossData;
    int guildBossLevel{};
    int guildBossFightCount{};
    Text guildBossItemIds;
    Refs<DBItem> guildBossItemList;
    float guildLevelAddRate{};
};
VELKOR_RECORD(DBSetupGuild, id, guildDiamond, guildInitMaxUser, guildLevelUpValue, guildLevelUpMaxUser,
              guildQuitCDTime, guildSignItemIds, guildSignItemList, guildSignAddExp, guildBossAddExp,
              guildBossId, guildBossData, guildBossLevel, guildBossFightCount, guildBossItemIds,
              guildBossItemList, guildLevelAddRate)

// World-map settings; the client carries them and reads none.
struct DBSetupWorld {
    int id{};
    int mapGridRow{};
    int mapGridRol{};
    Text mapResInfo;
    Text bornPos;
    float eventPercent{};
    float monsterPercent{};
    int maxPower{};
    int addPowerTime{};
    Text monsterIds;
    Refs<DBRole> monsterList;
    Text bossIds;
    Refs<DBRole> bossList;
    std::int64_t pvpProtectTime{};
    int maxUser{};
    int bossRebronTime{};
};
VELKOR_RECORD(DBSetupWorld, id, mapGridRow, mapGridRol, mapResInfo, bornPos, eventPercent, monsterPercent,
              maxPower, addPowerTime, monsterIds, monsterList, bossIds, bossList, pvpProtectTime, maxUser,
              bossRebronTime)

}  // namespace scripts
