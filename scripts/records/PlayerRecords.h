#pragma once
// The player's own state: the player record, owned heroes, equipment and props, action counters, summon
// state, campaign progress, the world figure, arena records and task counters.
//
// The current player's DBUser is replaced whole by the `user` of most replies. DBUserHero is also the
// unit of every fight line-up, enemies included.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// A player: the current one, or another one in friend, alliance, ranking, arena and chat replies.
struct DBUser {
    int id{};
    int accountId{};
    Text token;  // the login token, sent back to the central server on entering a game server
    Text nickName;
    int face{};  // avatar number: "imgs/face/face" + face
    int sex{};   // 1 male, otherwise female
    int level{};
    std::int64_t exp{};      // lord experience within the level
    std::int64_t heroExp{};  // the shared pool that hero level-ups spend
    int nextLevelExp{};      // lord experience needed for the next level
    int vip{};
    Text maxHero;
    int fightPower{};
    int robot{};
    Text phone;
    Text ip;
    int state{};  // 1 on entering a server: no role yet, role creation opens
    Text createTime;
    int pvpRank{};
    int online{};  // 1 while online
    Text loginTime;
    int loginDay{};
    std::int64_t offlineTime{};  // milliseconds since 1970
    Text blacks;                 // ids of the players this player blocked, joined by ","
    int guildId{};               // 0 when in no alliance
    Ref<DBGuild> guildData;      // null when in no alliance
    std::int64_t guildQuitTime{};
    int payedMoney{};  // total paid, in the unit of DBVip.needPay
    int payedCount{};
    Text lastPayTime;
    int guideIndex{};  // the tutorial step reached
    int activeValue{};
    std::int64_t money{};    // silver (银币)
    std::int64_t diamond{};  // ingots (元宝)
    Text channel;
    int backLogin{};
    Text UnFreezingTime;
    Text freezingReason;
    int towerLevel{};  // highest tower level cleared, 0 when none
    int mainTaskIndex{};
};
VELKOR_RECORD(DBUser, id, accountId, token, nickName, face, sex, level, exp, heroExp, nextLevelExp, vip,
              maxHero, fightPower, robot, phone, ip, state, createTime, pvpRank, online, loginTime, loginDay,
              offlineTime, blacks, guildId, guildData, guildQuitTime, payedMoney, payedCount, lastPayTime,
              guideIndex, activeValue, money, diamond, channel, backLogin, UnFreezingTime, freezingReason,
              towerLevel, mainTaskIndex)

// A hero the player owns, or a fighter of a line-up.
struct DBUserHero {
    int id{};
    int userId{};
    int roleId{};
    Ref<DBRole> roleData;
    int fightPower{};
    int pos{};   // slot 1 to 5 of the line-up, 0 when not in it
    int star{};  // at most 6
    int level{};
    float att{};
    float def{};
    float hp{};
    float cirt{};        // critical chance, percent
    float cirtDamage{};  // critical damage, percent
    float speed{};       // attack speed, percent
    float hit{};
    float dodge{};
    Text equipIds;
    Refs<DBUserEquip> equipList;  // the pieces the hero wears
    Text skillLevels;             // levels joined by ",", one per skill of roleData.skillList, same order
    int state{};                  // 1 listed in the roster; the hero page sets 2 while picked for dismissal
    std::int64_t createTime{};
    int isNew{};  // 1: obtained for the first time
};
VELKOR_RECORD(DBUserHero, id, userId, roleId, roleData, fightPower, pos, star, level, att, def, hp, cirt,
              cirtDamage, speed, hit, dodge, equipIds, equipList, skillLevels, state, createTime, isNew)

// An equipment piece the player owns.
struct DBUserEquip {
    int id{};
    int userId{};
    int equipId{};
    Ref<DBEquip> equipData;
    int heroId{};  // the DBUserHero.id wearing it, 0 when in the bag
    int fightPower{};
    int oriFightPower{};  // base power, compared to find the strongest piece of a slot
    int quality{};        // 0 to 4
    int strong{};         // strengthening level
    float hp{};
    float def{};
    float att{};
    float cirt{};
    float cirtDamage{};
    float speed{};
    float hit{};
    float dodge{};
    int pos{};  // slot 0 to 5: weapon, helmet, armour, ring, necklace, book
    Text createTime;
    int star{};  // at most 6
};
VELKOR_RECORD(DBUserEquip, id, userId, equipId, equipData, heroId, fightPower, oriFightPower, quality, strong,
              hp, def, att, cirt, cirtDamage, speed, hit, dodge, pos, createTime, star)

// A prop in the bag.
struct DBUserProp {
    int id{};
    int userId{};
    int kind{};  // an ItemKind, equal to propData.kind
    int propId{};
    Ref<DBProp> propData;
    int count{};
    int addCount{};
    std::int64_t createTime{};
};
VELKOR_RECORD(DBUserProp, id, userId, kind, propId, propData, count, addCount, createTime)

// One recorded action of the player; replies send them split into lists by kind.
struct DBUserAction {
    int id{};
    int userId{};
    int action{};  // a UserAction
    int value{};   // what it concerns: an obtained role id, a task id, a chest, a VIP level, a goods id
    Text time;
    Text memo;
    int clear{};
};
VELKOR_RECORD(DBUserAction, id, userId, action, value, time, memo, clear)

// The player's summon counters.
struct DBUserCall {
    int id{};
    int userId{};
    int normalCount{};
    std::int64_t normalTime{};
    int normalTodayCount{};  // free normal summons left today
    int richCount{};
    int richTodayCount{};
    std::int64_t richTime{};
};
VELKOR_RECORD(DBUserCall, id, userId, normalCount, normalTime, normalTodayCount, richCount, richTodayCount,
              richTime)

// The player's campaign progress.
struct DBUserRoundInfo {
    int id{};
    int userId{};
    int currRoundId{};
    int fightCount{};  // campaign challenges used
    std::int64_t lastAddCountTime{};
    // JSON array of the rounds played, each {hard, map, round, star, roundId}; empty or null when none
    Text roundInfo;
    // claimed star rewards joined by ",", each "map-hard-stars", e.g. "3-0-24"
    Text starInfo;
};
VELKOR_RECORD(DBUserRoundInfo, id, userId, currRoundId, fightCount, lastAddCountTime, roundInfo, starInfo)

// One played campaign round: an element of the JSON array kept as text in DBUserRoundInfo.roundInfo.
struct UserRound {
    int hard{};     // 0 normal, 1 elite, 2 hell
    int map{};      // map number
    int round{};    // round number on the map
    int star{};     // stars earned in the round
    int roundId{};  // the DBRound id
};
VELKOR_RECORD(UserRound, hard, map, round, star, roundId)

// The player's figure on the world map.
struct DBUserWorld {
    int id{};      // the figure's id on the world server
    int userId{};  // the player's DBUser.id
    int skinId{};
    int posX{};  // cell of the world grid
    int posY{};
    int power{};  // world stamina
    int fightPower{};
    Text nickName;
    int level{};
    int face{};
    int vip{};
    std::int64_t lastAddPowerTime{};
    std::int64_t lastPVPTime{};
};
VELKOR_RECORD(DBUserWorld, id, userId, skinId, posX, posY, power, fightPower, nickName, level, face, vip,
              lastAddPowerTime, lastPVPTime)

// One arena fight of the player's record list.
struct DBUserPVPRecord {
    int id{};
    int userId{};  // the attacker
    Ref<DBUser> userData;
    int targetId{};  // the defender
    Ref<DBUser> targetData;
    int result{};      // 1 the attacker won, 0 the defender held
    int userRank{};    // the attacker's rank after the fight
    int targetRank{};  // the defender's rank after the fight
    Text createTime;
};
VELKOR_RECORD(DBUserPVPRecord, id, userId, userData, targetId, targetData, result, userRank, targetRank,
              createTime)

// Task counters, of the current day or of the whole game. A task's progress is the counter named as
// its TaskType member, read by name; 联盟boss, 加入联盟 and 联盟签到次数 match no member.
struct DBUserTask {
    int id{};
    int userId{};
    int kind{};
    int 通关次数{};
    int 普通关卡进度{};
    int 镇龙塔次数{};
    int 镇龙塔进度{};
    int 竞技场{};
    int 挂机奖励{};
    int 快速挂机{};
    int 强化装备{};
    int 升级武将{};
    int 普通召唤{};
    int 至尊召唤{};
    int 联盟boss{};
    int boss活动{};
    int 银币活动{};
    int 经验活动{};
    int 主公等级{};
    int 银币获取{};
    int 元宝获取{};
    int 获得武将{};
    int 获得神将{};
    int 升星武将{};
    int 升级技能{};
    int 遣返武将{};
    int 获得装备{};
    int 熔炼装备{};
    int 加入联盟{};
    int 添加好友{};
    int 购买商品{};
    int 世界宝箱{};
    int 世界怪物{};
    int 世界boss{};
    int 世界pvp{};
    int 精英关卡进度{};
    int 联盟签到次数{};
    int 签到次数{};
    int 获得名将{};
    int 获得5星武将{};
    int 获得6星武将{};
    int 升到60级武将{};
    int 地狱关卡进度{};
};
VELKOR_RECORD(DBUserTask, id, userId, kind, 通关次数, 普通关卡进度, 镇龙塔次数, 镇龙塔进度, 竞技场, 挂机奖励,
              快速挂机, 强化装备, 升级武将, 普通召唤, 至尊召唤, 联盟boss, boss活动, 银币活动, 经验活动,
              主公等级, 银币获取, 元宝获取, 获得武将, 获得神将, 升星武将, 升级技能, 遣返武将, 获得装备,
              熔炼装备, 加入联盟, 添加好友, 购买商品, 世界宝箱, 世界怪物, 世界boss, 世界pvp, 精英关卡进度,
              联盟签到次数, 签到次数, 获得名将, 获得5星武将, 获得6星武将, 升到60级武将, 地狱关卡进度)

}  // namespace scripts
