/*
 * Pins the JSON text of the client's messages and the way replies are read back into typed
 * objects. Some tests build a message in code and compare ToJson with literal text, others feed a
 * literal reply to FromJson and look at the fields. Two more walk AllTypes and reach messages and
 * members through their descriptions, so they also cover types this code never names. The drop
 * tests check that an item's kind decides which typed record its data is read into. The only data
 * they share is one constant reply.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "records/FightMessages.h"
#include "records/MessageRecords.h"
#include "records/PlayerRecords.h"
#include "records/Registry.h"
#include "records/SocialMessages.h"
#include "records/TemplateRecords.h"
#include "records/UserMessages.h"

namespace scripts {
namespace {

// The message is built inside write, so nothing is serialized until the loop calls it. The
// controller here only labels a failure; the one in the wire text has to come from ToJson itself.
struct WireCase {
    const char* controller;
    std::function<std::string()> write;
    const char* wire;
};

// The whole text is compared, so a member that is added, moved or renamed fails here even though a
// JSON reader would not care about key order. Unset texts, lists and records are expected as null,
// numbers as 0 and flags as false, and none of them may be left out.
TEST(Messages, WriteEveryFieldInDeclarationOrderWithNullsForEachController) {
    const WireCase cases[] = {
        {"user",
         [] {
             MsgChat m;
             m.content = "你好";
             m.kind = 2;
             return ToJson(m);
         },
         R"({"controller":"user","action":"MsgChat","token":null,"content":"你好","kind":2,"targetId":0,)"
         R"("sender":null})"},
        {"hero",
         [] {
             // Reply fields are not gathered at the end: user comes before userHeroId here, but
             // after it in the equip message below. Each message follows its own declaration.
             MsgHeroLevelUp m;
             m.userHeroId = 12;
             m.level = 1;
             return ToJson(m);
         },
         R"({"controller":"hero","action":"MsgHeroLevelUp","user":null,"userHeroId":12,"level":1,)"
         R"("hero":null})"},
        {"equip",
         [] {
             MsgQuickStrongEquip m;
             m.userHeroId = 4;
             return ToJson(m);
         },
         R"({"controller":"equip","action":"MsgQuickStrongEquip","userHeroId":4,"userEquipId":0,"user":null,)"
         R"("hero":null,"equips":null,"stoneCount":0})"},
        {"prop",
         [] {
             MsgUseProp m;
             m.propId = 5;
             m.useAll = true;
             return ToJson(m);
         },
         R"({"controller":"prop","action":"MsgUseProp","propId":5,"items":null,"user":null,"useAll":true})"},
        {"call", [] { return ToJson(MsgGetCallInfo{}); },
         R"({"controller":"call","action":"MsgGetCallInfo","calls":null,"userCall":null,"normalLessTime":0,)"
         R"("richLessTime":0,"normalTicketCount":0,"richTicketCount":0})"},
        {"fight",
         [] {
             MsgClearRound m;
             m.roundId = 7;
             m.count = 3;
             return ToJson(m);
         },
         R"({"controller":"fight","action":"MsgClearRound","roundId":7,"count":3,"user":null,"results":null,)"
         R"("ticketCount":0,"fightCount":0})"},
        {"tower",
         [] {
             MsgTowerEndFight m;
             m.damage = 1234;
             return ToJson(m);
         },
         R"({"controller":"tower","action":"MsgTowerEndFight","user":null,"items":null,"damage":1234})"},
        {"trial",
         [] {
             MsgEndTrialMoney m;
             m.damage = 50;
             return ToJson(m);
         },
         R"({"controller":"trial","action":"MsgEndTrialMoney","damage":50,"user":null,"items":null})"},
        {"pvp",
         [] {
             MsgPVPWin m;
             m.targetId = 4;
             m.damage = 900;
             return ToJson(m);
         },
         R"({"controller":"pvp","action":"MsgPVPWin","targetId":4,"damage":900,"user":null,"items":null})"},
        {"mail", [] { return ToJson(MsgDelAllMail{}); }, R"({"controller":"mail","action":"MsgDelAllMail"})"},
        {"friend", [] { return ToJson(MsgRecommondFriend{}); },
         R"({"controller":"friend","action":"MsgRecommondFriend","word":"","users":null})"},
        {"guild",
         [] {
             MsgGetGuildInfo m;
             // The word signed is a C++ keyword, so the member carries a trailing underscore while
             // the wire key stays "signed".
             m.signed_ = true;
             return ToJson(m);
         },
         R"({"controller":"guild","action":"MsgGetGuildInfo","guildName":null,"user":null,"guild":null,)"
         R"("records":null,"guildUsers":null,"signed":true,"bossTotalCount":0,"bossFightCount":0,)"
         R"("setup":null})"},
    };
    // A mismatch does not stop the loop, so one run reports every controller whose text differs.
    for (const WireCase& c : cases) EXPECT_EQ(c.write(), c.wire) << c.controller;
}

// A Text can be null or empty, and the two are written differently: null as null, empty as "".
// That is why the friend case above expects "word":"" where other unset texts give null.
TEST(Messages, NewTextsAreNullButTheRecommendationWord) {
    EXPECT_TRUE(MsgRequestFriend{}.nickName.IsNull());
    EXPECT_FALSE(MsgRecommondFriend{}.word.IsNull());
    EXPECT_EQ(MsgRecommondFriend{}.word, "");
}

TEST(Messages, KeywordMemberReadsUnderItsWireName) {
    auto reply = FromJson<MsgGetGuildInfo>(R"({"signed":true,"bossTotalCount":3})");
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->signed_);
    EXPECT_EQ(reply->bossTotalCount, 3);
}

TEST(Messages, ReplyReadLeavesAbsentFieldsAtZeroAndSkipsUnknownOnes) {
    // The unknown "bonus" holds an object with an array inside, so skipping it must pass over a
    // whole nested value before "items" can be read.
    auto reply = FromJson<MsgGetStarReward>(
        R"({"controller":"fight","action":"MsgGetStarReward","hard":2,"star":12,"bonus":{"x":[1]},)"
        R"("items":[]})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->map, 0);
    EXPECT_EQ(reply->hard, 2);
    EXPECT_EQ(reply->star, 12);
    // An empty list on the wire is not the same as an absent one: [] gives a list that is not null
    // but has no entries.
    EXPECT_FALSE(reply->items.IsNull());
    EXPECT_FALSE(reply->user);
    EXPECT_EQ(reply->rewardId, 0);
}

TEST(Messages, EveryClassIsRegisteredUnderItsController) {
    // These are exact counts, so adding or removing a message under one of these controllers means
    // changing its number here.
    const std::map<std::string, int> expected = {
        {"user", 10}, {"hero", 8},  {"equip", 6}, {"prop", 2}, {"call", 2},   {"fight", 10},
        {"tower", 4}, {"trial", 7}, {"pvp", 6},   {"mail", 6}, {"friend", 9}, {"guild", 18},
    };
    std::map<std::string, int> found;
    for (const RecordType* t : AllTypes()) {
        // Plain records have no action and are passed over, as are messages of controllers that
        // the map does not name.
        if (t->action.empty() || !expected.contains(std::string(t->controller))) continue;
        ++found[std::string(t->controller)];
        // The lookup must return this very description. If two types shared an action, FindMessage
        // could return only one of them and the other would fail here.
        EXPECT_EQ(FindMessage(t->action), t) << t->name;
    }
    // Comparing the maps whole also catches a controller for which nothing was found, since its
    // key would be missing.
    EXPECT_EQ(found, expected);
}

TEST(Messages, EveryListOfRecordsDropsItsNullEntries) {
    // Every record and message, so that a server answering a list with null in it never hands a
    // page an empty hero, task or mail.
    int lists = 0;
    for (const RecordType* t : AllTypes()) {
        for (const Member& m : t->members) {
            // Only a list whose direct element is a record counts. A list of lists, such as the
            // results of MsgClearRound, is passed over because its element is itself a list.
            if (m.type->kind != FieldType::Kind::List || m.type->element->kind != FieldType::Kind::Record)
                continue;
            ++lists;
            // For a member named items this gives {"items":[null,{},null]}. The nulls sit on both
            // sides of the one real entry, so dropping only a leading or only a trailing null
            // would still fail the size check.
            const std::string json = "{\"" + std::string(m.name) + "\":[null,{},null]}";
            JsonError error;
            std::shared_ptr<void> object = ReadJson(*t, json, &error);
            ASSERT_TRUE(object) << t->name << "." << m.name << ": " << error.Message();
            // The static type is unknown here, so the list is reached only through the
            // description's own size and at functions.
            const void* list = m.Get(object.get());
            ASSERT_EQ(m.type->size(list), 1u) << t->name << "." << m.name;
            EXPECT_NE(m.type->element->getRecord(m.type->at(list, 0)), nullptr) << t->name << "." << m.name;
        }
    }
    // Without a lower bound the test would also pass if the loop matched no list at all.
    EXPECT_GT(lists, 50) << "the heroes, tasks, mails, goods and the rest";
}

// A reward reply with one drop of each kind, then drops whose data does not fit their kind.
constexpr const char* kUseCodeReply = R"({"controller":"user","action":"MsgUseCode","items":[)"
                                      R"({"kind":0,"count":500,"data":{"name":"银币"}},)"
                                      R"({"kind":1,"count":1,"data":{"id":31}},)"
                                      R"({"kind":2,"count":1,"data":{"id":12,"level":3}},)"
                                      R"({"kind":2,"count":1,"data":{"id":"twelve"}},)"
                                      R"({"kind":0,"count":1,"data":null},)"
                                      R"({"kind":1,"count":1,"data":[1,2]},)"
                                      R"({"kind":9,"count":1,"data":{"id":1}}],"user":{"id":77}})";

TEST(DropItem, ReadsIntoTheTypedRecordOfItsKind) {
    auto reply = FromJson<MsgUseCode>(kUseCodeReply);
    ASSERT_TRUE(reply);
    // All seven drops are kept, including the four whose data cannot be read into a typed record,
    // so positions in the list still match the reply.
    ASSERT_EQ(reply->items.size(), 7u);
    const DropItem& prop = *reply->items[0];
    ASSERT_TRUE(prop.prop);
    EXPECT_EQ(prop.prop->name, "银币");
    EXPECT_EQ(prop.count, 500);
    EXPECT_FALSE(prop.equip || prop.hero);

    const DropItem& equip = *reply->items[1];
    ASSERT_TRUE(equip.equip);
    EXPECT_EQ(equip.equip->id, 31);
    EXPECT_FALSE(equip.prop || equip.hero);

    const DropItem& hero = *reply->items[2];
    ASSERT_TRUE(hero.hero);
    EXPECT_EQ(hero.hero->id, 12);
    EXPECT_EQ(hero.hero->level, 3);
    EXPECT_FALSE(hero.prop || hero.equip);
    // The raw data stays beside the typed record exactly as it arrived, not written again from the
    // hero, which would add the hero's other members.
    EXPECT_EQ(hero.data.str(), R"({"id":12,"level":3})");
}

TEST(DropItem, DataThatDoesNotReadLeavesTheTypedRecordNullAndTheMessageWhole) {
    auto reply = FromJson<MsgUseCode>(kUseCodeReply);
    ASSERT_TRUE(reply);
    // Drops 3 to 6 each miss in their own way: an id that is a text, data that is null, data that
    // is an array, and kind 9, for which no typed record is filled.
    for (std::size_t i = 3; i < reply->items.size(); ++i) {
        const DropItem& drop = *reply->items[i];
        EXPECT_FALSE(drop.prop || drop.equip || drop.hero) << "drop " << i;
    }
    EXPECT_EQ(reply->items[3]->data.str(), R"({"id":"twelve"})");
    // The user comes after the items in the reply, so finding it shows that a drop with unreadable
    // data does not end the reading of the message.
    ASSERT_TRUE(reply->user);
    EXPECT_EQ(reply->user->id, 77);
}

TEST(DropItem, TypedRecordIsFilledWhereverTheDropSits) {
    auto money = FromJson<MsgEndTrialMoney>(R"({"items":{"kind":0,"count":800,"data":{"name":"银币"}}})");
    ASSERT_TRUE(money && money->items && money->items->prop);
    EXPECT_EQ(money->items->prop->name, "银币");

    // The silver and experience trials answer with one drop, the boss trial with a list.
    JsonError error;
    // The member is a single record, so even an empty array is refused, and the error names the
    // member that did not fit.
    EXPECT_FALSE(FromJson<MsgEndTrialMoney>(R"({"items":[]})", &error));
    EXPECT_EQ(error.Message(), "items: expected an object");

    auto sweep = FromJson<MsgClearRound>(R"({"results":[[{"kind":2,"count":1,"data":{"id":5}}],[],)"
                                         R"([{"kind":0,"count":2,"data":{"name":"扫荡券"}}]]})");
    ASSERT_TRUE(sweep);
    ASSERT_EQ(sweep->results.size(), 3u);
    ASSERT_TRUE(sweep->results[0][0]->hero);
    EXPECT_EQ(sweep->results[0][0]->hero->id, 5);
    // The empty inner list keeps its place. If it were dropped, the third group would move to
    // index 1 and the drops would no longer line up with the reply.
    EXPECT_TRUE(sweep->results[1].empty());
    ASSERT_TRUE(sweep->results[2][0]->prop);
    EXPECT_EQ(sweep->results[2][0]->prop->name, "扫荡券");
}

TEST(DropItem, BuiltDropsCarryTheirRecordOnTheWireAndInCode) {
    DBProp prop;
    prop.name = "强化石";
    DBUserEquip equip;
    equip.id = 31;
    DBUserHero hero;
    hero.id = 12;

    // The order matters: the loop below uses the index as the expected kind, so prop must be 0,
    // equip 1 and hero 2.
    const DropItem drops[] = {MakeDrop(prop, 20), MakeDrop(equip, 1), MakeDrop(hero, 1)};
    for (int kind = 0; kind < 3; ++kind) {
        const DropItem& made = drops[kind];
        EXPECT_EQ(made.kind, kind);
        // Reading the written drop back must choose the same typed record from kind alone, and
        // must give the same raw data and count.
        auto read = FromJson<DropItem>(ToJson(made));
        ASSERT_TRUE(read) << kind;
        EXPECT_EQ(read->data, made.data) << kind;
        EXPECT_EQ(read->count, made.count) << kind;
        EXPECT_EQ(read->prop != nullptr, kind == 0);
        EXPECT_EQ(read->equip != nullptr, kind == 1);
        EXPECT_EQ(read->hero != nullptr, kind == 2);
    }
    // These are the drops as built, not as read, so MakeDrop itself must set the typed record as
    // well as the raw data.
    ASSERT_TRUE(drops[0].prop && drops[1].equip && drops[2].hero);
    EXPECT_EQ(drops[0].prop->name, "强化石");
    EXPECT_EQ(drops[0].count, 20);
    EXPECT_EQ(drops[1].equip->id, 31);
    EXPECT_EQ(drops[2].hero->id, 12);
    // A result of 0 means the text starts this way. Only the start is pinned, because the hero
    // writes more members after its id.
    EXPECT_EQ(ToJson(drops[2]).find(R"({"kind":2,"count":1,"data":{"id":12,)"), 0u);
}

}  // namespace
}  // namespace scripts
