// The task, shop, activity, pay, hint and system messages, the world-server messages, and the
// central-server, developer and server-to-server messages.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "records/CommerceMessages.h"
#include "records/LoginRecords.h"
#include "records/MessageRecords.h"
#include "records/Registry.h"
#include "records/ServiceMessages.h"
#include "records/WorldMessages.h"

namespace scripts {
namespace {

// The wire text of a new message after `fill` has set its request fields.
template <class T, class Fill>
std::string Wire(Fill fill) {
    // T appears in no parameter, so callers must name it, while Fill is deduced from the lambda.
    // The message is passed by reference; a lambda taking it by value would fill a copy and leave
    // the text unchanged.
    T message;
    fill(message);
    return ToJson(message);
}

TEST(ServiceMessages, WriteEveryMemberInDeclarationOrderWithNulls) {
    // The text is stored already written, so every message is built while the array is set up,
    // before the first comparison runs.
    struct Case {
        std::string written;
        const char* expected;
    };
    const Case cases[] = {
        {ToJson(MsgFinishMainTask{}),
         R"({"controller":"task","action":"MsgFinishMainTask","user":null,"items":null,"task":null,"progress":0})"},
        {Wire<MsgBuyGoods>([](auto& m) {
             // The two request fields are set together but do not travel together: the reply's
             // user, userGoodses and props stand between them, as the declaration has it.
             m.amount = 3;
             m.goodsId = 12;
         }),
         R"({"controller":"shop","action":"MsgBuyGoods","amount":3,"user":null,"userGoodses":null,"props":null,)"
         R"("goodsId":12,"buyedItems":null})"},
        {ToJson(MsgGetSevenInfo{}),
         R"({"controller":"activity","action":"MsgGetSevenInfo","rewards":null,"currDay":0,"todayGeted":false})"},
        {Wire<MsgGetFundReward>([](auto& m) { m.id = 4; }),
         R"({"controller":"activity","action":"MsgGetFundReward","id":4,"item":null,"user":null})"},
        {Wire<MsgGetVipReward>([](auto& m) { m.vip = 5; }),
         R"({"controller":"pay","action":"MsgGetVipReward","items":null,"user":null,"vip":5})"},
        {Wire<MsgCheckHint>([](auto& m) { m.type = 7; }),
         R"({"controller":"hint","action":"MsgCheckHint","type":7,"hintInfo":null,"mainTask":null,"progress":0})"},
        {ToJson(MsgShowDirectGift{}),
         R"({"controller":"system","action":"MsgShowDirectGift","gift":null,"lessTime":0,"showDialog":false})"},
        {ToJson(MsgReset{}), R"({"controller":"system","action":"MsgReset"})"},
        {Wire<MsgWorldUserEnter>([](auto& m) { m.token = "tk"; }),
         R"({"controller":"world","action":"MsgWorldUserEnter","token":"tk","user":null,"elements":null,)"
         R"("bossInfos":null,"users":null})"},
        {Wire<MsgWorldWinFight>([](auto& m) {
             m.totalDamage = 5400;
             m.elementId = 17;
         }),
         R"({"controller":"world","action":"MsgWorldWinFight","totalDamage":5400,"elementId":17})"},
        {Wire<MsgWorldGetUserInfo>([](auto& m) { m.targetId = 8; }),
         R"({"controller":"world","action":"MsgWorldGetUserInfo","targetId":8,"user":null,"heros":null,)"
         R"("items":null,"needPower":0,"pvpProtectTime":0})"},
        {Wire<MsgGMCall>([](auto& m) { m.roleId = 101; }),
         R"({"controller":"GM","action":"MsgGMCall","roleId":101,"hero":null})"},
        {Wire<MsgFeedBack>([](auto& m) {
             // The content is left unset on purpose, to show that a null text is written as null
             // next to one that has a value.
             m.userId = 9;
             m.title = "卡顿";
         }),
         R"({"controller":"app","action":"MsgFeedBack","userId":9,"title":"卡顿","content":null})"},
        {ToJson(MsgServiceSendMail{}),
         R"({"controller":"Service","action":"MsgServiceSendMail","mailId":0,"target":null,"channel":null,)"
         R"("mail":null})"},
        {Wire<MsgServiceCreateWorldUserItem>([](auto& m) {
             // The action expected here lacks the word World that the class name has. The tests
             // below treat this as the one exception.
             m.userId = 3;
             m.itemIds = "4,5";
         }),
         R"({"controller":"Service","action":"MsgServiceCreateUserItem","userId":3,"itemIds":"4,5"})"},
        {ToJson(MsgServiceUseWorldIItem{}),
         R"({"controller":"World","action":"MsgServiceUseWorldIItem","userId":0,"itemId":0})"},
        {ToJson(MsgLogin{}),
         R"({"code":0,"msg":null,"token":null,"account":null,"serverId":0,"setup":null,"servers":null,)"
         R"("notifys":null,"serverGroups":null})"},
    };
    // No label is needed, since a failure prints both texts and these name the message.
    for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

TEST(ServiceMessages, EachControllerHoldsItsClassesUnderTheirClassNames) {
    // Controllers are case-sensitive: "world" and "World" are separate entries, with 21 messages
    // and 1.
    std::map<std::string_view, int> expected = {
        {"task", 7},   {"shop", 2}, {"activity", 24}, {"pay", 7},      {"hint", 1},  {"system", 4},
        {"world", 21}, {"GM", 3},   {"app", 1},       {"Service", 11}, {"World", 1},
    };
    std::map<std::string_view, int> found;
    for (const RecordType* type : AllTypes()) {
        // MsgLogin has an empty controller, so it is passed over here although its name starts
        // like a message's.
        if (!expected.contains(type->controller)) continue;
        ++found[type->controller];
        // For every other message counted here the action equals the class name, so a misspelled
        // action shows up at once.
        if (type->name != "MsgServiceCreateWorldUserItem") {
            EXPECT_EQ(type->action, type->name);
        }
    }
    // Looking up a controller that was never found inserts a 0, so a missing controller fails as a
    // plain count mismatch with its name.
    for (const auto& [controller, count] : expected) EXPECT_EQ(found[controller], count) << controller;
}

TEST(ServiceMessages, CreateWorldUserItemIsKnownOnlyUnderItsWireAction) {
    const RecordType* type = FindMessage("MsgServiceCreateUserItem");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name, "MsgServiceCreateWorldUserItem");
    // Messages are looked up by action only, so the class name finds nothing when the two differ.
    EXPECT_EQ(FindMessage("MsgServiceCreateWorldUserItem"), nullptr);
}

TEST(ServiceMessages, LoginIsAPlainRecordReadFromTheWholeBody) {
    EXPECT_TRUE(TypeOf<MsgLogin>().controller.empty());
    EXPECT_TRUE(TypeOf<MsgLogin>().action.empty());
    // FindMessage goes by action and this type has none, so it can be reached only by its type
    // name. The next line compares addresses: the registry must hold the same description that
    // TypeOf gives.
    EXPECT_EQ(FindMessage("MsgLogin"), nullptr);
    EXPECT_EQ(FindType("MsgLogin"), &TypeOf<MsgLogin>());

    // The reply has no controller or action around it. It also carries an unknown "extra", an
    // empty list and an explicit null, which must be skipped, kept empty and kept null in that
    // order.
    auto login = FromJson<MsgLogin>(
        R"({"code":200,"msg":null,"token":"tk","account":{"id":5,"userName":"lubu"},"serverId":3,)"
        R"("servers":[{"id":3,"port":"7001"}],"notifys":[],"serverGroups":null,"extra":1})");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->code, 200);
    EXPECT_EQ(login->token, "tk");
    ASSERT_TRUE(login->account);
    EXPECT_EQ(login->account->userName, "lubu");
    EXPECT_EQ(login->serverId, 3);
    ASSERT_EQ(login->servers.size(), 1U);
    // The port arrives as a quoted text and is kept as one, not turned into a number.
    EXPECT_EQ(login->servers[0]->port, "7001");
    EXPECT_FALSE(login->notifys.IsNull());
    EXPECT_TRUE(login->serverGroups.IsNull());
}

TEST(ServiceMessages, HintInfoKeepsItsChineseKeysThroughARoundTrip) {
    // The text is written in wire order with every member present, so the final comparison can
    // demand exactly the same text, including the order of the three hint keys.
    const std::string text =
        R"({"controller":"hint","action":"MsgCheckHint","type":0,)"
        R"("hintInfo":{"酒馆":true,"联盟":false,"首充提醒":true},"mainTask":null,"progress":3})";
    auto hint = FromJson<MsgCheckHint>(text);
    ASSERT_TRUE(hint);
    // Find returns a pointer, null when the key is missing, so each key is asserted before its
    // value is read. A hint that is present and false, like 联盟, thus stays distinct from one that
    // was not sent, like 任务.
    ASSERT_NE(hint->hintInfo.Find("酒馆"), nullptr);
    EXPECT_TRUE(*hint->hintInfo.Find("酒馆"));
    ASSERT_NE(hint->hintInfo.Find("联盟"), nullptr);
    EXPECT_FALSE(*hint->hintInfo.Find("联盟"));
    EXPECT_EQ(hint->hintInfo.Find("任务"), nullptr);
    EXPECT_EQ(hint->progress, 3);
    EXPECT_EQ(ToJson(*hint), text);
}

TEST(ServiceMessages, FundRewardCarriesOneDropAsAnObject) {
    auto reward =
        FromJson<MsgGetFundReward>(R"({"id":2,"item":{"kind":0,"count":50,"data":null},"user":null})");
    ASSERT_TRUE(reward);
    ASSERT_TRUE(reward->item);
    EXPECT_EQ(reward->item->count, 50);

    JsonError error;
    // One drop wrapped in an array is refused rather than unwrapped, and the error path names only
    // the member.
    EXPECT_FALSE(FromJson<MsgGetFundReward>(R"({"id":2,"item":[{"kind":0,"count":50}]})", &error));
    EXPECT_EQ(error.path, "item");
}

}  // namespace
}  // namespace scripts
