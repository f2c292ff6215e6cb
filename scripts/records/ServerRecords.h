#pragma once
// Records that only the servers use; the client carries them so that the data model is whole.
// No message that the client sends or reads carries one, and the client reads none of their
// members; what the servers keep in their texts is the servers' matter.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// An account of the administration console.
struct DBAdmin {
    int id{};
    Text userName;
    int role{};
    Text loginTime;
    Text password;
    int super{};
    Text ip;
    Text token;
    int state{};
    Text createTime;
};
VELKOR_RECORD(DBAdmin, id, userName, role, loginTime, password, super, ip, token, state, createTime)

// An error that a client reported to the console.
struct DBAdminClientError {
    int id{};
    Text msg;
    Text time;
};
VELKOR_RECORD(DBAdminClientError, id, msg, time)

// A line of the console's log.
struct DBAdminLog {
    int id{};
    Text msg;
    Text time;
};
VELKOR_RECORD(DBAdminLog, id, msg, time)

// A data model of the console: its namespace and files.
struct DBAdminModel {
    int id{};
    Text nameSpace;
    Text filePath;
    Text dataPath;
};
VELKOR_RECORD(DBAdminModel, id, nameSpace, filePath, dataPath)

// A module of the console's menu.
struct DBAdminModule {
    int id{};
    int up{};  // the parent module's id
    Ref<DBAdminModule> upData;
    Text name;
    Text tableName;
    Text icon;
    int orderId{};
    int common{};
    int readOnly{};
    int state{};
};
VELKOR_RECORD(DBAdminModule, id, up, upData, name, tableName, icon, orderId, common, readOnly, state)

// What a console role may do in a module.
struct DBAdminPermission {
    int id{};
    int moduleId{};
    int roleId{};
    int actionAdd{};
    int actionModify{};
    int actionDelete{};
};
VELKOR_RECORD(DBAdminPermission, id, moduleId, roleId, actionAdd, actionModify, actionDelete)

// A change made through the console.
struct DBAdminRecord {
    int id{};
    Text admin;
    Text name;
    Text module;
    Text dataValue;
    Text dataId;
    Text dataField;
    Text time;
    Text ip;
    Text note;
};
VELKOR_RECORD(DBAdminRecord, id, admin, name, module, dataValue, dataId, dataField, time, ip, note)

// A role of the console's accounts.
struct DBAdminRole {
    int id{};
    Text name;
};
VELKOR_RECORD(DBAdminRole, id, name)

// A distribution channel.
struct DBChannel {
    int id{};
    Text name;
    Text code;
};
VELKOR_RECORD(DBChannel, id, name, code)

// A gift code and the prop it grants.
struct DBCode {
    int id{};
    Text code;
    int itemId{};  // the DBProp's id
    Ref<DBProp> itemData;
    int forevery{};
    int state{};
    Text channel;
    Text createTime;
    int enableDay{};
};
VELKOR_RECORD(DBCode, id, code, itemId, itemData, forevery, state, channel, createTime, enableDay)

// A delegation, with its heroes and reward items.
struct DBDelegate {
    int id{};
    Text name;
    Text des;
    Text heros;
    Text itemIds;  // DBItem ids joined by ","
    Refs<DBItem> itemList;
};
VELKOR_RECORD(DBDelegate, id, name, des, heros, itemIds, itemList)

// A hero entry of the delegations: job, quality and level.
struct DBDelegateHero {
    int id{};
    Text name;
    int herojob{};
    int heroquality{};
    Text heroLevel;
};
VELKOR_RECORD(DBDelegateHero, id, name, herojob, heroquality, heroLevel)

// A player's feedback as the servers store it.
struct DBFeedBack {
    int id{};
    int userId{};
    Text title;
    Text content;
    Text createTime;
};
VELKOR_RECORD(DBFeedBack, id, userId, title, content, createTime)

// One day's operating figures of a server and channel.
struct DBReport {
    std::int64_t id{};
    Text date;
    Text server;
    Text channel;
    std::int64_t 新增注册{};
    std::int64_t 新增角色{};
    std::int64_t 登录人数{};
    std::int64_t 在线用户{};
    std::int64_t 最高在线{};
    std::int64_t 充值人数{};
    std::int64_t 新增充值人数{};
    std::int64_t 充值金额{};
    std::int64_t 新增充值金额{};
    std::int64_t 银币总数{};
    std::int64_t 元宝总数{};
    std::int64_t 银币消耗{};
    std::int64_t 元宝消耗{};
    std::int64_t 在线时长{};
    std::int64_t 启动次数{};
    std::int64_t 回流数{};
    std::int64_t 次留{};
    std::int64_t 次3留{};
    std::int64_t 次5留{};
    std::int64_t 次7留{};
    std::int64_t 次14留{};
    std::int64_t 次30留{};
    Text 支付ID;
    Text 在线等级信息;
    Text 在线充值信息;
    Text 分时在线信息;
    std::int64_t 活跃流失数{};
    std::int64_t 新增流失数{};
    std::int64_t 充值流失数{};
    std::int64_t 回流流失数{};
    float 流失率{};
    Text 流失等级信息;
    Text 流失充值信息;
    Text 流失用户信息;
    Text 用户在线信息;
    std::int64_t 回流充值人数{};
    Text 充值金额信息;
    Text 充值等级信息;
    Text 商品购买信息;
    Text 商品等级信息;
    Text 关卡信息;
    Text 道具信息;
    Text 任务信息;
    std::int64_t 平均在线{};
};
VELKOR_RECORD(DBReport, id, date, server, channel, 新增注册, 新增角色, 登录人数, 在线用户, 最高在线, 充值人数,
              新增充值人数, 充值金额, 新增充值金额, 银币总数, 元宝总数, 银币消耗, 元宝消耗, 在线时长,
              启动次数, 回流数, 次留, 次3留, 次5留, 次7留, 次14留, 次30留, 支付ID, 在线等级信息, 在线充值信息,
              分时在线信息, 活跃流失数, 新增流失数, 充值流失数, 回流流失数, 流失率, 流失等级信息,
              流失充值信息, 流失用户信息, 用户在线信息, 回流充值人数, 充值金额信息, 充值等级信息,
              商品购买信息, 商品等级信息, 关卡信息, 道具信息, 任务信息, 平均在线)

// A placed hero: its role, position, wave and level.
struct DBRoleInfo {
    int id{};
    Text name;
    int roleId{};
    int pos{};
    int wave{};
    int level{};
};
VELKOR_RECORD(DBRoleInfo, id, name, roleId, pos, wave, level)

// A game server's own state: its last reset and the growth-fund purchases.
struct DBServerInfo {
    int id{};
    Text lastResetTime;
    int fundBuyCount{};
};
VELKOR_RECORD(DBServerInfo, id, lastResetTime, fundBuyCount)

// A tip text.
struct DBTip {
    int id{};
    Text tip;
    int state{};
};
VELKOR_RECORD(DBTip, id, tip, state)

// A player's idle-reward state as the servers keep it.
struct DBUserAutoInfo {
    int id{};
    int userId{};
    int fastRewardCount{};
    std::int64_t lastCreateTime{};
    std::int64_t createdTime{};
    Text itemInfo;
};
VELKOR_RECORD(DBUserAutoInfo, id, userId, fastRewardCount, lastCreateTime, createdTime, itemInfo)

// A line of a player's log.
struct DBUserLog {
    int id{};
    Text channel;
    int userId{};
    Text name;
    Text memo;
    Text time;
};
VELKOR_RECORD(DBUserLog, id, channel, userId, name, memo, time)

// One change of a player's money.
struct DBUserMoneyRecord {
    int id{};
    Text channel;
    Text nickName;
    int userId{};
    Text name;
    int type{};
    int moneyKind{};
    std::int64_t money{};
    Text time;
    std::int64_t less{};
};
VELKOR_RECORD(DBUserMoneyRecord, id, channel, nickName, userId, name, type, moneyKind, money, time, less)

}  // namespace scripts
