/*
 * Covers the wire form of alliance, friend, mail, shop, activity and campaign records. Records
 * that are written are compared as full text, which fixes names, order and nulls, and then read
 * back to check their values. Records that are only read use short texts with a few members, so
 * absent ones keep their defaults. Several tests also tell apart a list that is null from one that
 * is empty, and a text that contains JSON from JSON that is nested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/CampaignRecords.h"
#include "records/CommerceRecords.h"
#include "records/PlayerRecords.h"
#include "records/Registry.h"
#include "records/SocialRecords.h"
#include "records/TemplateRecords.h"

namespace scripts {
namespace {

// Gives the names in the order of the description, which is also the order they are written in, so
// comparing the result checks both spelling and order.
std::vector<std::string> WireNames(const RecordType& type) {
    std::vector<std::string> names;
    for (const Member& m : type.members) names.emplace_back(m.name);
    return names;
}

TEST(SocialRecords, EveryTypeOfTheThreeFamiliesIsRegistered) {
    for (const char* name :
         {"DBGuild",    "DBGuildMember", "DBGuildRecord",  "DBUserFriend", "DBUserMail",
          "MailItem",   "DBActivity",    "DBActivityTask", "DBDirectGift", "DBPayGoods",
          "DBShop",     "DBShopGoods",   "DBUserActivity", "DBUserGoods",  "DBUserPayRecord",
          "DBVip",      "DBVipFunc",     "DBMap",          "DBRound",      "DBTower",
          "DBStory",    "DBTask",        "DBAchievement",  "DBMail",       "DBWorldElement",
          "DBReward",   "DBRewardFund",  "DBRewardOnLine", "DBRewardSign", "DBRewardStar",
          "DBRewardTop"}) {
        const RecordType* type = FindType(name);
        // Must stop the test here, because the next line reads through the pointer.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->name, name);
    }
}

// The alliance settings travel back to the server as the record the client holds, so its whole
// wire form matters: order, nulls and a 64-bit experience.
TEST(SocialRecords, GuildWritesEveryMemberInOrderWithNullsAndLongExperience) {
    DBGuild guild;
    guild.id = 12;
    guild.name = "蜀汉";
    guild.autoPass = 1;
    // Five billion is beyond 32 bits, so a narrower member would not bring this value back.
    guild.exp = 5'000'000'000;
    // The quotes inside the text must be escaped when written and restored when read, or the JSON
    // would end the text early.
    guild.notify = "今晚\"八点\"打boss";
    EXPECT_EQ(ToJson(guild),
              R"({"id":12,"name":"蜀汉","level":0,"userCount":0,"maxUser":0,"autoPass":1,"des":null,)"
              R"("exp":5000000000,"joinNeedLevel":0,"joinNeedPower":0,"createTime":null,"nextExp":0,)"
              R"("notify":"今晚\"八点\"打boss"})");
    auto back = FromJson<DBGuild>(ToJson(guild));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->exp, 5'000'000'000);
    EXPECT_EQ(back->notify, guild.notify);
    // A null text must come back as null and not as an empty one.
    EXPECT_TRUE(back->des.IsNull());
}

TEST(SocialRecords, MembersFriendsAndMailReadTheirLinkedPlayers) {
    auto member = FromJson<DBGuildMember>(R"({"userId":7,"userData":{"id":7,"nickName":"关羽"},"job":4})");
    ASSERT_TRUE(member);
    ASSERT_TRUE(member->userData);
    EXPECT_EQ(member->userData->nickName, "关羽");
    EXPECT_EQ(member->job, 4);

    // The linked player is given as an explicit null, which reads the same as a missing one and
    // does not disturb the members after it.
    auto friendship = FromJson<DBUserFriend>(R"({"friendId":3,"friendData":null,"state":2,"oldFriend":1})");
    ASSERT_TRUE(friendship);
    EXPECT_FALSE(friendship->friendData);
    EXPECT_EQ(friendship->state, 2);
    EXPECT_EQ(friendship->oldFriend, 1);
}

// The attachments of a mail are a JSON array inside a text; each element reads as a MailItem.
TEST(SocialRecords, MailAttachmentsStayTextAndReadAsMailItems) {
    // One text serves two checks: wrapped in an array it becomes the mail's itemInfo, and alone it
    // is parsed as a MailItem.
    const std::string attachment = R"({"data":{"id":1,"name":"银币"},"itemId":1,"count":500})";
    DBUserMail mail;
    mail.id = 4;
    mail.itemInfo = "[" + attachment + "]";
    // Since itemInfo is a text, its brackets travel inside quotes and each inner quote is written
    // as \". A reader has to parse the mail first and the attachments in a second step.
    EXPECT_EQ(ToJson(mail), R"({"id":4,"userId":0,"readed":0,"geted":0,"createTime":null,"name":null,)"
                            R"("content":null,"itemInfo":"[{\"data\":{\"id\":1,\"name\":\"银币\"},)"
                            R"(\"itemId\":1,\"count\":500}]"})");
    auto back = FromJson<DBUserMail>(ToJson(mail));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->itemInfo, mail.itemInfo);

    auto item = FromJson<MailItem>(attachment);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->data);
    EXPECT_EQ(item->data->name, "银币");
    EXPECT_EQ(item->count, 500);
    // The wire order is data, itemId, count, the same as in the attachment above.
    EXPECT_EQ(WireNames(TypeOf<MailItem>()), (std::vector<std::string>{"data", "itemId", "count"}));
}

// Every member after id and userId is named in Chinese; a wrong character loses the value silently.
TEST(CommerceRecords, UserActivityKeepsItsChineseNamesInOrder) {
    // Five members spread over the record are set and the rest left alone, so the expected text
    // shows both values and defaults across the whole list of names.
    DBUserActivity activity;
    activity.消费元宝 = 300;
    activity.累计充值奖励信息 = "5,7";
    activity.月卡天数 = 29;
    activity.定向礼包id = 2;
    // This progress map is JSON kept as a text, so it is written with escaped quotes and read back
    // unparsed, as the check on the shorter map below shows.
    activity.新手任务信息 = R"({"12":3,"13":-1})";
    const std::string wire = ToJson(activity);
    EXPECT_EQ(
        wire,
        R"({"id":0,"userId":0,"消费元宝":300,"消费元宝奖励信息":null,"累计充值":0,)"
        R"("累计充值奖励信息":"5,7","签到信息":null,"累计签到信息":null,"七日签到信息":null,)"
        R"("成长基金":0,"成长基金信息":null,"在线时间":0,"在线奖励信息":null,"每日充值礼包信息":null,)"
        R"("每日充值至尊礼包":0,"月卡天数":29,"季卡天数":0,"终身卡购买":0,"武将养成礼包1天数":0,)"
        R"("武将养成礼包2天数":0,"定向礼包id":2,"定向礼包时间":null,"新手任务信息":"{\"12\":3,\"13\":-1}"})");

    auto back = FromJson<DBUserActivity>(
        R"({"终身卡购买":1,"签到信息":"2024-05-01 08:00:00,2024-05-02 09:30:00","新手任务信息":"{\"12\":3}"})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->终身卡购买, 1);
    EXPECT_EQ(back->签到信息, "2024-05-01 08:00:00,2024-05-02 09:30:00");
    EXPECT_EQ(back->新手任务信息, R"({"12":3})");
    // The reply did not mention this counter, so it keeps its starting 0.
    EXPECT_EQ(back->消费元宝, 0);
}

TEST(CommerceRecords, GoodsKeepTheirWireSpellingAndNestedRows) {
    // The goods carry one list of their own and another inside mailData. Each must be filled from
    // its own place, hence the different item names.
    auto goods = FromJson<DBPayGoods>(
        R"({"id":101,"type":7,"price":30,"recommon":1,"itemList":[{"id":1,"name":"元宝"},null],)"
        R"("mailData":{"id":9,"itemList":[{"id":2,"name":"将魂"}]}})");
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->recommon, 1);
    ASSERT_EQ(goods->itemList.size(), 1u) << "the null entry is dropped";
    EXPECT_EQ(goods->itemList[0]->name, "元宝");
    ASSERT_TRUE(goods->mailData);
    ASSERT_EQ(goods->mailData->itemList.size(), 1u);
    EXPECT_EQ(goods->mailData->itemList[0]->name, "将魂");

    auto gift = FromJson<DBDirectGift>(R"({"goodsId":101,"goodsData":{"id":101,"price":30},"time":60})");
    ASSERT_TRUE(gift);
    ASSERT_TRUE(gift->goodsData);
    EXPECT_EQ(gift->goodsData->price, 30);
    // A linked record that the text leaves out stays null, so it has to be tested before use.
    EXPECT_FALSE(gift->roundData);

    auto order =
        FromJson<DBUserPayRecord>(R"({"id":88,"goodsId":101,"goodsName":"月卡","price":30,"paykind":"x"})");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->paykind, "x");
    EXPECT_EQ(order->goodsName, "月卡");

    auto vip = FromJson<DBVip>(R"({"vip":3,"needPay":300,"funcList":[{"func":1,"count":2}]})");
    ASSERT_TRUE(vip);
    ASSERT_EQ(vip->funcList.size(), 1u);
    EXPECT_EQ(vip->funcList[0]->func, 1);
    EXPECT_EQ(vip->funcList[0]->count, 2);
}

TEST(CampaignRecords, RoundsAndTowersReadTheirFirstClearRewards) {
    // The round has three lists in three states: fristItemList with one entry, itemList empty and
    // monsterList null. The first-clear items also come twice, as a text of ids and as resolved
    // rows.
    auto round = FromJson<DBRound>(
        R"({"id":5,"mapNumber":1,"number":12,"lockRoundData":{"id":4,"number":11},)"
        R"("fristItemIds":"1","fristItemList":[{"id":1,"name":"银币"}],"itemList":[],"monsterList":null})");
    ASSERT_TRUE(round);
    ASSERT_TRUE(round->lockRoundData);
    // The linked round's number is 11 while the outer one is 12, so reading the outer value by
    // mistake would be noticed.
    EXPECT_EQ(round->lockRoundData->number, 11);
    ASSERT_EQ(round->fristItemList.size(), 1u);
    EXPECT_EQ(round->fristItemList[0]->name, "银币");
    EXPECT_FALSE(round->itemList.IsNull());
    EXPECT_TRUE(round->itemList.empty());
    EXPECT_TRUE(round->monsterList.IsNull());

    auto tower =
        FromJson<DBTower>(R"({"level":3,"fristItemList":[{"id":2}],"monsterList":[{"id":8,"name":"吕布"}]})");
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->fristItemList.size(), 1u);
    ASSERT_EQ(tower->monsterList.size(), 1u);
    EXPECT_EQ(tower->monsterList[0]->name, "吕布");
}

TEST(CampaignRecords, WorldElementKeepsOptionsTextAndADoubleRate) {
    DBWorldElement element;
    element.id = 3;
    // The slashes are written unchanged, while the line break becomes \n in the JSON and must turn
    // back into a real line break on reading.
    element.options = "打开/获得宝物/空空如也\n离开";
    element.needPower = 5;
    // 12.35 has no exact binary form. Held as a float and widened, it would be about 12.35000038,
    // so the short text and the equal value after reading both depend on a double.
    element.rewardRate = 12.35;
    EXPECT_EQ(ToJson(element),
              R"({"id":3,"kind":0,"name":null,"content":null,"options":"打开/获得宝物/空空如也\n离开",)"
              R"("itemIds":null,"itemList":null,"needPower":5,"fileName":null,"rewardRate":12.35})");
    auto back = FromJson<DBWorldElement>(ToJson(element));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rewardRate, 12.35);
    EXPECT_EQ(back->options, element.options);
}

TEST(CampaignRecords, RewardTablesReadTheirOwnNames) {
    // The linked row gives only an id, which is enough for an entry: a record with missing members
    // is kept, and only null entries are dropped.
    auto top = FromJson<DBRewardTop>(R"({"start":4,"end":10,"rewardItemList":[{"id":1}]})");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->start, 4);
    EXPECT_EQ(top->end, 10);
    EXPECT_EQ(top->rewardItemList.size(), 1u);

    // The same text holds hard, map and star with three different numbers, so a value stored under
    // a neighbouring name would not pass.
    auto star = FromJson<DBRewardStar>(R"({"hard":2,"map":3,"star":36})");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->map, 3);
    EXPECT_EQ(star->star, 36);

    auto sign = FromJson<DBRewardSign>(R"({"day":7,"addSign":1,"vipDouble":4})");
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->addSign, 1);
    EXPECT_EQ(sign->vipDouble, 4);

    // Three of the numbers are 1 and only showTime is 2, so the check on it would fail if a
    // neighbour's value were stored there.
    auto story = FromJson<DBStory>(R"({"showType":1,"showTime":2,"pos":1,"speaker":1,"content":"出发"})");
    ASSERT_TRUE(story);
    EXPECT_EQ(story->showTime, 2);
    EXPECT_EQ(story->content, "出发");
}

}  // namespace
}  // namespace scripts
