/*
 * Pins the enum names and numbers and the record text that other data relies on, so that a
 * renamed, moved or dropped member fails here. Enum lookups are checked in both directions, from
 * value to name and back, first for chosen members and then by walking the Boost.Describe
 * description of whole enums. Further tests cover unknown input and the label that falls back to
 * digits. The record tests compare a complete JSON text, read it back, and look types up by name
 * in the registry.
 */
#include <gtest/gtest.h>

#include "records/Enums.h"
#include "records/Registry.h"
#include "records/ServerRecords.h"

namespace scripts {
namespace {

// A member whose name or value others rely on: a map key, a counter name or a label.
struct NamedValue {
    std::string_view name;
    // Written as a literal in each row, while member is taken from the enum itself, so renumbering
    // the enum makes the two differ.
    int value;  // as it travels
    int member;
    // Plain function pointers over int hide the enum's type, which lets rows for different enums
    // share one array.
    std::string_view (*toName)(int value);
    std::optional<int> (*fromName)(std::string_view name);
};

template <class E>
NamedValue Row(std::string_view name, E member, int value) {
    // The lambdas capture nothing, since E is a template parameter and not a variable. That is
    // what allows them to convert to the function pointers in NamedValue.
    return {name, value, static_cast<int>(member), [](int v) { return EnumName(static_cast<E>(v)); },
            [](std::string_view n) -> std::optional<int> {
                auto e = EnumFromName<E>(n);
                // Keeps "not found" apart from a member whose value is 0, such as HintType::全部.
                return e ? std::optional<int>(static_cast<int>(*e)) : std::nullopt;
            }};
}

TEST(Enums, NamesAndValuesRoundTrip) {
    // 武将养成礼包II appears twice, as 9 in PayGoodsType and as 6 in PayGoodsKind, so a name has a value
    // only together with its enum.
    const NamedValue rows[] = {
        Row("全部", HintType::全部, 0),
        Row("任务", HintType::任务, 4),
        Row("VIP", HintType::VIP, 15),
        Row("世界", HintType::世界, 16),
        Row("通关次数", TaskType::通关次数, 0),
        Row("军团boss", TaskType::军团boss, 11),
        Row("获得5星武将", TaskType::获得5星武将, 37),
        Row("地狱关卡进度", TaskType::地狱关卡进度, 42),
        Row("世界Boss", FightKind::世界Boss, 8),
        Row("将魂", ItemKind::将魂, 17),
        Row("至尊召唤券", ItemKind::至尊召唤券, 20),
        Row("登录", UserAction::登录, 15),
        Row("每日关卡挑战次数", VIPFunc::每日关卡挑战次数, 0),
        Row("武将养成礼包II", PayGoodsType::武将养成礼包II, 9),
        Row("武将养成礼包II", PayGoodsKind::武将养成礼包II, 6),
        Row("副盟主", GuildJob::副盟主, 3),
        Row("none", ElementKind::none, 0),
        Row("玩家", ElementKind::玩家, 4),
    };
    for (const NamedValue& row : rows) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(row.member, row.value);
        EXPECT_EQ(row.toName(row.value), row.name);
        // An optional without a value compares unequal to any int, so an unknown name fails here
        // without being dereferenced.
        EXPECT_EQ(row.fromName(row.name), row.value);
    }
}

// The number of described members when they run in value order from 0, each found again by its
// name; -1 otherwise. A member left out of the description would have no name.
template <class E>
int DescribedInOrder() {
    using Members = boost::describe::describe_enumerators<E>;
    int next = 0;
    boost::mp11::mp_for_each<Members>([&](auto d) {
        // Moves on just when the member has the expected value and its name leads back to it. For
        // values 0, 1, 3 the count stops at 2, which differs from the 3 described members and
        // gives -1.
        if (static_cast<int>(d.value) == next && EnumFromName<E>(d.name) == d.value) ++next;
    });
    return next == static_cast<int>(boost::mp11::mp_size<Members>::value) ? next : -1;
}

TEST(Enums, EveryMemberIsDescribedInValueOrder) {
    // The expected counts are written by hand, so adding a member means changing its row. They
    // also catch a last member missing from the description, which leaves no gap: HintType without
    // 世界 (16) would give 16 instead of 17.
    struct {
        std::string_view name;
        int described;
        int members;
    } const rows[] = {
        {"HintType", DescribedInOrder<HintType>(), 17},
        {"TaskType", DescribedInOrder<TaskType>(), 43},
        {"TaskKind", DescribedInOrder<TaskKind>(), 2},
        {"FightKind", DescribedInOrder<FightKind>(), 10},
        {"ItemKind", DescribedInOrder<ItemKind>(), 21},
        {"UserAction", DescribedInOrder<UserAction>(), 16},
        {"VIPFunc", DescribedInOrder<VIPFunc>(), 10},
        {"PayGoodsType", DescribedInOrder<PayGoodsType>(), 11},
        {"PayGoodsKind", DescribedInOrder<PayGoodsKind>(), 7},
        {"GuildJob", DescribedInOrder<GuildJob>(), 5},
        {"ElementKind", DescribedInOrder<ElementKind>(), 5},
    };
    for (const auto& row : rows) EXPECT_EQ(row.described, row.members) << row.name;
}

TEST(Enums, UnknownValuesAndNamesGiveNothing) {
    // 25 lies beyond the last ItemKind, 20. Such a value gives an empty name, not an error.
    EXPECT_EQ(EnumName(static_cast<ItemKind>(25)), "");
    EXPECT_EQ(EnumName(static_cast<HintType>(-1)), "");
    EXPECT_EQ(EnumFromName<HintType>("仕务"), std::nullopt);
    EXPECT_EQ(EnumFromName<HintType>(""), std::nullopt);
    EXPECT_EQ(EnumFromName<HintType>("vip"), std::nullopt);  // letter for letter
    // The legion counters are spelt 联盟 in DBUserTask; the member keeps 军团.
    EXPECT_EQ(EnumFromName<TaskType>("联盟boss"), std::nullopt);
    // A name that is a prefix of a member's, or a member's name within a longer one.
    EXPECT_EQ(EnumFromName<PayGoodsType>("武将养成礼包"), std::nullopt);
    // The trailing space counts: names are compared whole, with no trimming.
    EXPECT_EQ(EnumFromName<ItemKind>("将魂 "), std::nullopt);
}

TEST(Enums, LabelsFallBackToTheDigits) {
    EXPECT_EQ(EnumLabel<ItemKind>(17), "将魂");
    EXPECT_EQ(EnumLabel<ItemKind>(25), "25");
    // The type must be named when a bare number is passed, as an int does not say which enum it
    // belongs to. Negative numbers keep their sign in the fallback.
    EXPECT_EQ(EnumLabel<GuildJob>(-2), "-2");
    EXPECT_EQ(EnumLabel(VIPFunc::每日关卡挑战次数) + "+" + std::to_string(2), "每日关卡挑战次数+2");
}

// Compares the whole text, so adding, renaming or moving a member of DBReport shows up here.
// Members left unset appear too, numbers as 0 and texts as null.
TEST(ServerRecords, ReportTravelsUnderItsChineseNamesInDeclarationOrder) {
    DBReport report;
    // Too large for 32 bits, whose unsigned maximum is 4294967295, so a narrowed id would come out
    // changed.
    report.id = 5'000'000'000;
    report.date = "2024-03-01";
    report.次3留 = 12;
    // 0.25 is exact in binary, so both its text and the equality check after reading are free of
    // rounding.
    report.流失率 = 0.25f;
    report.平均在线 = 7;
    const std::string wire = ToJson(report);
    EXPECT_EQ(
        wire,
        R"({"id":5000000000,"date":"2024-03-01","server":null,"channel":null,"新增注册":0,"新增角色":0,)"
        R"("登录人数":0,"在线用户":0,"最高在线":0,"充值人数":0,"新增充值人数":0,"充值金额":0,)"
        R"("新增充值金额":0,"银币总数":0,"元宝总数":0,"银币消耗":0,"元宝消耗":0,"在线时长":0,)"
        R"("启动次数":0,"回流数":0,"次留":0,"次3留":12,"次5留":0,"次7留":0,"次14留":0,"次30留":0,)"
        R"("支付ID":null,"在线等级信息":null,"在线充值信息":null,"分时在线信息":null,"活跃流失数":0,)"
        R"("新增流失数":0,"充值流失数":0,"回流流失数":0,"流失率":0.25,"流失等级信息":null,)"
        R"("流失充值信息":null,"流失用户信息":null,"用户在线信息":null,"回流充值人数":0,)"
        R"("充值金额信息":null,"充值等级信息":null,"商品购买信息":null,"商品等级信息":null,)"
        R"("关卡信息":null,"道具信息":null,"任务信息":null,"平均在线":7})");

    auto back = FromJson<DBReport>(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, 5'000'000'000);
    EXPECT_EQ(back->次3留, 12);
    EXPECT_EQ(back->流失率, 0.25f);
    // A null text comes back as null and does not turn into an empty one.
    EXPECT_TRUE(back->支付ID.IsNull());
}

TEST(ServerRecords, EveryTypeIsRegistered) {
    // The types are looked up by text, so one that compiles but was left out of the registry is
    // still noticed.
    for (std::string_view name : {"DBAdmin",       "DBAdminClientError",
                                  "DBAdminLog",    "DBAdminModel",
                                  "DBAdminModule", "DBAdminPermission",
                                  "DBAdminRecord", "DBAdminRole",
                                  "DBChannel",     "DBCode",
                                  "DBDelegate",    "DBDelegateHero",
                                  "DBFeedBack",    "DBReport",
                                  "DBRoleInfo",    "DBServerInfo",
                                  "DBTip",         "DBUserAutoInfo",
                                  "DBUserLog",     "DBUserMoneyRecord"})
        EXPECT_NE(FindType(name), nullptr) << name;
}

}  // namespace
}  // namespace scripts
