#pragma once
// The enumerations shared by several parts of the game. Values travel as integers; member names
// matter too where they key a map or name a counter, so each is described for look-up by name.
//
// The names are part of the interface wherever they are used as text: the red-dot map is keyed
// by HintType names, the task counters of DBUserTask are found by TaskType names, and the names
// of ItemKind, VIPFunc and GuildJob members are shown to the player as labels. Never rename a
// member, nor renumber one: both are fixed by the servers.

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace scripts {

// The areas of the red-dot check. MsgCheckHint.type asks about one; the reply's hintInfo maps
// member names to whether the area has something new.
enum class HintType : int {
    全部 = 0,  // every area at once
    社交 = 1,  // friends and mail
    试炼 = 2,
    活动 = 3,
    任务 = 4,
    首充提醒 = 5,
    首充隐藏 = 6,  // true hides the first-purchase button, not a dot
    酒馆 = 7,      // summoning
    探险 = 8,      // the idle battle
    联盟 = 9,
    镇龙塔 = 10,
    征战 = 11,  // the campaign
    武将 = 12,
    装备 = 13,
    竞技场 = 14,
    VIP = 15,
    世界 = 16,  // the world map
};
BOOST_DESCRIBE_ENUM(HintType, 全部, 社交, 试炼, 活动, 任务, 首充提醒, 首充隐藏, 酒馆, 探险, 联盟, 镇龙塔,
                    征战, 武将, 装备, 竞技场, VIP, 世界)

// The kinds of tasks, in DBTask.type, DBAchievement.type and DBActivityTask.type. A member's name
// is the name of its progress counter in DBUserTask, and its value picks the page that the task's
// go button opens.
//
// Six members name no counter, because the counters spell the legion as 联盟 or have none:
// 军团boss, 在线, 加入军团, 军团签到次数, 银币消耗 and 元宝消耗. Their progress reads 0. Neither
// side may be corrected: the counters are wire names, the members the look-up keys.
enum class TaskType : int {
    通关次数 = 0,
    普通关卡进度 = 1,
    镇龙塔次数 = 2,
    镇龙塔进度 = 3,
    竞技场 = 4,
    挂机奖励 = 5,
    快速挂机 = 6,
    强化装备 = 7,
    升级武将 = 8,
    普通召唤 = 9,
    至尊召唤 = 10,
    军团boss = 11,
    boss活动 = 12,  // the boss trial
    在线 = 13,
    银币活动 = 14,  // the silver trial
    经验活动 = 15,  // the experience trial
    主公等级 = 16,
    银币获取 = 17,
    元宝获取 = 18,
    获得武将 = 19,
    获得神将 = 20,
    升星武将 = 21,
    升级技能 = 22,
    遣返武将 = 23,
    获得装备 = 24,
    熔炼装备 = 25,
    加入军团 = 26,
    添加好友 = 27,
    购买商品 = 28,
    世界宝箱 = 29,
    世界怪物 = 30,
    世界boss = 31,
    世界pvp = 32,
    精英关卡进度 = 33,
    军团签到次数 = 34,
    签到次数 = 35,
    获得名将 = 36,
    获得5星武将 = 37,
    获得6星武将 = 38,
    升到60级武将 = 39,
    银币消耗 = 40,
    元宝消耗 = 41,
    地狱关卡进度 = 42,
};
BOOST_DESCRIBE_ENUM(TaskType, 通关次数, 普通关卡进度, 镇龙塔次数, 镇龙塔进度, 竞技场, 挂机奖励, 快速挂机,
                    强化装备, 升级武将, 普通召唤, 至尊召唤, 军团boss, boss活动, 在线, 银币活动, 经验活动,
                    主公等级, 银币获取, 元宝获取, 获得武将, 获得神将, 升星武将, 升级技能, 遣返武将, 获得装备,
                    熔炼装备, 加入军团, 添加好友, 购买商品, 世界宝箱, 世界怪物, 世界boss, 世界pvp,
                    精英关卡进度, 军团签到次数, 签到次数, 获得名将, 获得5星武将, 获得6星武将, 升到60级武将,
                    银币消耗, 元宝消耗, 地狱关卡进度)

// Daily or main task. The client uses neither member.
enum class TaskKind : int {
    日常任务 = 0,
    主线任务 = 1,
};
BOOST_DESCRIBE_ENUM(TaskKind, 日常任务, 主线任务)

// The kind of fight that the fight page sets up. It never travels: it is the fight page's own
// state and chooses the request that ends the fight.
enum class FightKind : int {
    关卡 = 0,
    镇龙塔 = 1,
    银币活动 = 2,  // the silver trial
    经验活动 = 3,  // the experience trial
    boss活动 = 4,  // the boss trial
    联盟boss = 5,
    pvp = 6,  // the arena
    世界怪物 = 7,
    世界Boss = 8,
    世界玩家 = 9,
};
BOOST_DESCRIBE_ENUM(FightKind, 关卡, 镇龙塔, 银币活动, 经验活动, boss活动, 联盟boss, pvp, 世界怪物, 世界Boss,
                    世界玩家)

// The kind of a prop, in DBProp.kind and DBUserProp.kind. The name is the kind label of the
// prop's tooltip; the bag's use button picks a page by it.
enum class ItemKind : int {
    主公经验 = 0,
    武将经验 = 1,
    银币 = 2,
    元宝 = 3,
    扫荡券 = 4,
    挑战令 = 5,
    装备碎片 = 6,
    武将碎片 = 7,
    技能石 = 8,
    强化石 = 9,
    荣誉 = 10,
    功勋 = 11,
    礼包 = 12,  // a pack of other props
    食物 = 13,
    普通装备 = 14,
    稀有装备 = 15,
    武将 = 16,
    将魂 = 17,
    随机武将碎片 = 18,
    普通召唤券 = 19,
    至尊召唤券 = 20,
};
BOOST_DESCRIBE_ENUM(ItemKind, 主公经验, 武将经验, 银币, 元宝, 扫荡券, 挑战令, 装备碎片, 武将碎片, 技能石,
                    强化石, 荣誉, 功勋, 礼包, 食物, 普通装备, 稀有装备, 武将, 将魂, 随机武将碎片, 普通召唤券,
                    至尊召唤券)

// The kinds of recorded player actions, in DBUserAction.action. The client gets the actions
// already sorted into lists by kind and reads no member.
enum class UserAction : int {
    首冲奖励 = 0,
    VIP特权礼包 = 1,
    银币试炼 = 2,
    经验试炼 = 3,
    boss试炼 = 4,
    活跃礼包 = 5,
    扫荡妖塔 = 6,  // tower sweep
    购买充值商品 = 7,
    联盟签到 = 8,
    联盟boss = 9,
    星星奖励 = 10,
    获得武将 = 11,
    快速挂机 = 12,
    在线奖励 = 13,
    成就奖励 = 14,
    登录 = 15,
};
BOOST_DESCRIBE_ENUM(UserAction, 首冲奖励, VIP特权礼包, 银币试炼, 经验试炼, boss试炼, 活跃礼包, 扫荡妖塔,
                    购买充值商品, 联盟签到, 联盟boss, 星星奖励, 获得武将, 快速挂机, 在线奖励, 成就奖励, 登录)

// The kinds of VIP privileges, in DBVipFunc.func. The VIP page writes a privilege as its name,
// "+" and its count.
enum class VIPFunc : int {
    每日关卡挑战次数 = 0,
    劫富济贫活动次数 = 1,  // silver-trial attempts
    保卫主公活动次数 = 2,  // experience-trial attempts
    神魔之巅活动次数 = 3,  // boss-trial attempts
    快速获取挂机收益次数 = 4,
    镇龙塔扫荡次数 = 5,
    每日竞技场次数 = 6,
    联盟boss次数 = 7,
    战斗加速 = 8,
    世界自动探索 = 9,
};
BOOST_DESCRIBE_ENUM(VIPFunc, 每日关卡挑战次数, 劫富济贫活动次数, 保卫主公活动次数, 神魔之巅活动次数,
                    快速获取挂机收益次数, 镇龙塔扫荡次数, 每日竞技场次数, 联盟boss次数, 战斗加速,
                    世界自动探索)

// The kinds of top-up goods, in DBPayGoods.type.
enum class PayGoodsType : int {
    元宝 = 0,
    成长基金 = 1,
    礼包 = 2,
    月卡 = 3,
    季卡 = 4,
    终身卡 = 5,
    每日充值礼包 = 6,
    定向礼包 = 7,
    武将养成礼包I = 8,
    武将养成礼包II = 9,
    每日充值至尊礼包 = 10,
};
BOOST_DESCRIBE_ENUM(PayGoodsType, 元宝, 成长基金, 礼包, 月卡, 季卡, 终身卡, 每日充值礼包, 定向礼包,
                    武将养成礼包I, 武将养成礼包II, 每日充值至尊礼包)

// A second list of goods kinds; the client uses no member.
enum class PayGoodsKind : int {
    元宝 = 0,
    月卡 = 1,
    至尊卡 = 2,
    成长基金 = 3,
    特卖礼包 = 4,
    武将养成礼包I = 5,
    武将养成礼包II = 6,
};
BOOST_DESCRIBE_ENUM(PayGoodsKind, 元宝, 月卡, 至尊卡, 成长基金, 特卖礼包, 武将养成礼包I, 武将养成礼包II)

// The jobs in an alliance, in DBGuildMember.job and MsgChangeGuildJob.job. The name is the job's
// label; the rank rises with the value.
enum class GuildJob : int {
    申请中 = 0,
    成员 = 1,
    精英 = 2,
    副盟主 = 3,
    盟主 = 4,
};
BOOST_DESCRIBE_ENUM(GuildJob, 申请中, 成员, 精英, 副盟主, 盟主)

// The kinds of world-map elements, in the kind of the world elements that the world server sends.
enum class ElementKind : int {
    none = 0,
    boss = 1,
    怪物 = 2,
    事件奖励 = 3,
    玩家 = 4,
};
BOOST_DESCRIBE_ENUM(ElementKind, none, boss, 怪物, 事件奖励, 玩家)

// An enumeration declared with BOOST_DESCRIBE_ENUM.
template <class E>
concept DescribedEnum = std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value;

// The member's name exactly as declared, in UTF-8; empty for a value that is no member.
template <DescribedEnum E>
std::string_view EnumName(E value) {
    std::string_view name;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
        if (name.empty() && value == d.value) name = d.name;
    });
    return name;
}

// The member of this exact name, matched letter for letter; nothing for an unknown name.
template <DescribedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    std::optional<E> found;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
        if (!found && name == d.name) found = d.value;
    });
    return found;
}

// The text that a label shows for a value: the member's name, or the value's decimal digits when
// it is no member (a prop of an unknown kind 25 shows "25").
template <DescribedEnum E>
std::string EnumLabel(E value) {
    std::string_view name = EnumName(value);
    return name.empty() ? std::to_string(static_cast<std::underlying_type_t<E>>(value)) : std::string(name);
}

// The same for a value that arrives as the integer of a record's field.
template <DescribedEnum E>
std::string EnumLabel(std::underlying_type_t<E> value) {
    return EnumLabel(static_cast<E>(value));
}

}  // namespace scripts
