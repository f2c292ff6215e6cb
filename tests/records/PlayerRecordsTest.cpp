/*
 * Checks that player, template and tuning records keep their wire names, member order and number
 * widths. Most tests read a short JSON text with FromJson and look at the fields, while two write
 * a record and compare the full text. Names are also looked up directly in the type descriptions,
 * which shows that a near spelling is not accepted as an alias. Where a read must fail, the
 * JsonError message is compared whole, including the path to the value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "records/PlayerRecords.h"
#include "records/TemplateRecords.h"
#include "records/TuningRecords.h"

namespace scripts {
namespace {

TEST(PlayerRecords, ArenaRecordWritesItsMembersInWireOrderWithNulls) {
    DBUserPVPRecord record;
    record.userId = 7;
    record.result = 1;
    record.targetRank = 12;
    EXPECT_EQ(ToJson(record),
              R"({"id":0,"userId":7,"userData":null,"targetId":0,"targetData":null,"result":1,)"
              R"("userRank":0,"targetRank":12,"createTime":null})");
}

TEST(PlayerRecords, TaskCountersTravelUnderTheirChineseNamesInWireOrder) {
    DBUserTask task;
    // The two counters get different values, so the test would notice if their wire names were
    // exchanged or if either were bound to another member.
    task.获得5星武将 = 3;
    task.地狱关卡进度 = 42;
    EXPECT_EQ(
        ToJson(task),
        R"({"id":0,"userId":0,"kind":0,"通关次数":0,"普通关卡进度":0,"镇龙塔次数":0,"镇龙塔进度":0,)"
        R"("竞技场":0,"挂机奖励":0,"快速挂机":0,"强化装备":0,"升级武将":0,"普通召唤":0,"至尊召唤":0,)"
        R"("联盟boss":0,"boss活动":0,"银币活动":0,"经验活动":0,"主公等级":0,"银币获取":0,"元宝获取":0,)"
        R"("获得武将":0,"获得神将":0,"升星武将":0,"升级技能":0,"遣返武将":0,"获得装备":0,"熔炼装备":0,)"
        R"("加入联盟":0,"添加好友":0,"购买商品":0,"世界宝箱":0,"世界怪物":0,"世界boss":0,"世界pvp":0,)"
        R"("精英关卡进度":0,"联盟签到次数":0,"签到次数":0,"获得名将":0,"获得5星武将":3,"获得6星武将":0,)"
        R"("升到60级武将":0,"地狱关卡进度":42})");

    auto back = FromJson<DBUserTask>(ToJson(task));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->获得5星武将, 3);
    EXPECT_EQ(back->地狱关卡进度, 42);
}

TEST(PlayerRecords, TaskCountersAreReadByNameAndUnknownNamesGiveNothing) {
    auto task = FromJson<DBUserTask>(R"({"世界pvp":4,"签到次数":9,"军团boss":5})");
    ASSERT_TRUE(task);
    // A known counter that is absent from the JSON is still found and gives 0, while an unknown
    // name is not found at all. Callers can tell the two apart only by the returned flag, since
    // value is 0 in both cases.
    const struct {
        std::string_view name;
        bool found;
        std::int64_t value;
    } cases[] = {
        {"世界pvp", true, 4},      {"签到次数", true, 9},
        {"升到60级武将", true, 0}, {"军团boss", false, 0},  // a task type with no counter, skipped on reading
        {"在线", false, 0},
    };
    for (const auto& c : cases) {
        // Set anew for each case, so a lookup that finds nothing cannot show the number left by
        // the case before it.
        std::int64_t value = 0;
        EXPECT_EQ(ReadNumber(TypeOf<DBUserTask>(), task.get(), c.name, value), c.found) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST(PlayerRecords, WireNamesKeepTheirSpellingAndNoCorrectedFormIsKnown) {
    // Both spellings are checked because these names are a contract with the server: the odd one
    // must be present, and the tidy one must not be known as a second name.
    const struct {
        const RecordType& type;
        std::string_view wire;
        std::string_view corrected;
    } cases[] = {
        {TypeOf<DBUser>(), "UnFreezingTime", "unFreezingTime"},
        {TypeOf<DBUserHero>(), "cirtDamage", "critDamage"},
        {TypeOf<DBUserEquip>(), "cirt", "crit"},
        {TypeOf<DBSkill>(), "tigger", "trigger"},
        {TypeOf<DBSkill>(), "dealy", "delay"},
        {TypeOf<DBSkill>(), "rang", "range"},
        {TypeOf<DBSetup>(), "fristCallHeroId", "firstCallHeroId"},
        {TypeOf<DBSetupHero>(), "rebronNeedDiamod", "rebornNeedDiamond"},
        {TypeOf<DBSetupEquip>(), "equipQualityDrapRate", "equipQualityDropRate"},
        {TypeOf<DBSetupWorld>(), "mapGridRol", "mapGridCol"},
        {TypeOf<DBSetupWorld>(), "bossRebronTime", "bossRebornTime"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(c.type.Find(c.wire), nullptr) << c.type.name << "." << c.wire;
        EXPECT_EQ(c.type.Find(c.corrected), nullptr) << c.type.name << "." << c.corrected;
    }
}

TEST(PlayerRecords, WideNumbersKeepTheirPrecision) {
    auto user = FromJson<DBUser>(R"({"money":5000000000,"diamond":-3000000000,"offlineTime":1718000000123})");
    ASSERT_TRUE(user);
    // Both amounts lie outside the 32-bit range, which ends at 2147483647, so these members need
    // 64 bits.
    EXPECT_EQ(user->money, 5000000000);
    EXPECT_EQ(user->diamond, -3000000000);
    EXPECT_EQ(user->offlineTime, 1718000000123);

    // This is 2^32 + 3, so a kind cut to 32 bits would read as 3 and look like a valid small
    // number.
    auto buff = FromJson<DBSkillBuff>(R"({"kind":4294967299})");
    ASSERT_TRUE(buff);
    EXPECT_EQ(buff->kind, 4294967299);

    // Twelve decimal digits are more than a float can hold, so both the member and the number
    // writer must work in double.
    auto item = FromJson<DBItem>(R"({"rate":0.123456789012})");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->rate, 0.123456789012);
    EXPECT_NE(ToJson(*item).find(R"("rate":0.123456789012,)"), std::string::npos);
}

// Cut to 32 bits, 5000000000 would become 705032704. The reader refuses the whole record instead
// of storing that.
TEST(PlayerRecords, ThirtyTwoBitCountersRefuseWideNumbers) {
    JsonError error;
    EXPECT_FALSE(FromJson<DBUser>(R"({"nextLevelExp":5000000000})", &error));
    EXPECT_EQ(error.Message(), "nextLevelExp: number out of range");
}

TEST(PlayerRecords, HeroReadsItsResolvedTemplatesAllTheWayDown) {
    auto hero = FromJson<DBUserHero>(R"({
        "id":11,"roleId":3,"pos":3,"skillLevels":"3,1","createTime":1718000000000,
        "roleData":{"id":3,"name":"赵云","hpBarOffY":1.25,
            "skillList":[{"id":1,"multi":0,"bufferList":[{"id":8,"kind":5,"rate":100,"toSelf":1}]},null]},
        "equipList":[{"id":21,"heroId":11,"createTime":"2024-06-10 12:00:00",
            "equipData":{"id":5,"suitId":2,"suitData":{"eff4Type":6,"eff4Value":12.5}}}]
    })");
    ASSERT_TRUE(hero);
    ASSERT_TRUE(hero->roleData);
    EXPECT_EQ(hero->roleData->name, "赵云");
    EXPECT_EQ(hero->roleData->hpBarOffY, 1.25);
    ASSERT_EQ(hero->roleData->skillList.size(), 1u) << "the null skill is dropped";
    // The list held a null after this skill, so index 0 is the same before and after nulls are
    // dropped.
    const auto& buff = hero->roleData->skillList[0]->bufferList[0];
    EXPECT_EQ(buff->kind, 5);
    EXPECT_EQ(buff->toSelf, 1);
    ASSERT_EQ(hero->equipList.size(), 1u);
    // The equipment's createTime is a text, while the hero's own createTime, checked below, is a
    // number of the same name.
    EXPECT_EQ(hero->equipList[0]->createTime, "2024-06-10 12:00:00");
    EXPECT_EQ(hero->equipList[0]->equipData->suitData->eff4Value, 12.5f);
    EXPECT_EQ(hero->createTime, 1718000000000);

    JsonError error;
    // The bad value lies four levels down, and the message gives the full path with list indexes,
    // so a fault in a large reply can be located.
    EXPECT_FALSE(FromJson<DBUserHero>(R"({"roleData":{"skillList":[{"bufferList":[{"name":3}]}]}})", &error));
    EXPECT_EQ(error.Message(), "roleData.skillList[0].bufferList[0].name: expected a text");
}

TEST(PlayerRecords, TuningRecordsReadTheirLinkedRows) {
    auto guild = FromJson<DBSetupGuild>(
        R"({"guildQuitCDTime":24,"guildBossData":{"id":900},"guildBossItemList":[{"propId":4,"maxCount":2}]})");
    ASSERT_TRUE(guild);
    EXPECT_EQ(guild->guildQuitCDTime, 24);
    EXPECT_EQ(guild->guildBossData->id, 900);
    EXPECT_EQ(guild->guildBossItemList[0]->maxCount, 2);
    // This list is absent from the text and stays null, whereas bossList below arrives as [] and
    // must be empty but not null.
    EXPECT_TRUE(guild->guildSignItemList.IsNull());

    auto world = FromJson<DBSetupWorld>(R"({"pvpProtectTime":86400000000,"bossList":[]})");
    ASSERT_TRUE(world);
    // 86400000000 does not fit in 32 bits, so this time is held in a 64-bit member.
    EXPECT_EQ(world->pvpProtectTime, 86400000000);
    EXPECT_FALSE(world->bossList.IsNull());
    EXPECT_TRUE(world->bossList.empty());
}

}  // namespace
}  // namespace scripts
