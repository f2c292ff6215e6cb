// The shipped data tables, and the checks that keep a broken table from starting the server.

#include "../support/TempFolder.h"
#include "TestClient.h"
#include "localserver/Tables.h"

namespace localserver::test {
namespace {

using namespace scripts;

TEST(TablesTest, TheShippedTablesLoadWithLinkedRewardsAndStories) {
    Tables t = Tables::Load(VELKOR_LOCALSERVER_DATA);
    ASSERT_FALSE(t.mainTasks.tasks.empty());
    for (const auto& task : t.mainTasks.tasks) {
        EXPECT_FALSE(task->itemList.empty()) << task->name.str();
        for (const auto& item : task->itemList) EXPECT_TRUE(item->propData) << task->name.str();
    }
    ASSERT_FALSE(t.giftCodes.codes.empty());
    for (const auto& code : t.giftCodes.codes) EXPECT_TRUE(code->itemData) << code->code.str();

    // The opening round has lines for all three moments, in order.
    Refs<DBStory> opening = t.StoriesOf(1, 1);
    ASSERT_FALSE(opening.empty());
    for (int when : {0, 1, 2})
        EXPECT_TRUE(std::any_of(opening.begin(), opening.end(), [when](const auto& l) {
            return l->showTime == when;
        })) << when;
    for (std::size_t i = 1; i < opening.size(); ++i) EXPECT_LT(opening[i - 1]->orderId, opening[i]->orderId);
    EXPECT_EQ(t.GiftCode(" xinshou888\t")->id, 1);
    EXPECT_EQ(t.GiftCode("xinshou88"), nullptr);
}

class BrokenTableTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder_{"velkor-tables"};
};

TEST_F(BrokenTableTest, ATableThatTheServerCouldNotServeStopsTheLoad) {
    using Edit = std::function<void(boost::json::object&)>;
    auto first = [](boost::json::object& table, const char* list) -> boost::json::object& {
        return table[list].as_array()[0].as_object();
    };
    struct Case {
        const char* name;
        const char* file;
        Edit edit;
    };
    const Case cases[] = {
        {"a speaker without a name or portrait", "Stories.json",
         [&](auto& t) { first(t, "stories")["speaker"] = 16; }},
        {"a line of no known kind", "Stories.json", [&](auto& t) { first(t, "stories")["showType"] = 2; }},
        {"a main task whose jump opens no page", "MainTasks.json",
         [&](auto& t) { first(t, "tasks")["type"] = 16; }},
        {"a reward of an unknown prop", "MainTasks.json",
         [&](auto& t) { first(t, "tasks")["itemList"].as_array()[0].as_object()["propId"] = 999; }},
        {"a reward of equipment", "MainTasks.json",
         [&](auto& t) { first(t, "tasks")["itemList"].as_array()[0].as_object()["equipId"] = 3; }},
        {"a reward without a count", "MainTasks.json",
         [&](auto& t) { first(t, "tasks")["itemList"].as_array()[0].as_object()["minCount"] = 0; }},
        {"a gift code of an unknown prop", "GiftCodes.json",
         [&](auto& t) { first(t, "codes")["itemId"] = 999; }},
        {"two codes of one text", "GiftCodes.json",
         [&](auto& t) { t["codes"].as_array()[1].as_object()["code"] = "xinshou888"; }},
        {"a pack inside a pack", "Props.json",
         [&](auto& t) {
             for (auto& p : t["props"].as_array())
                 if (p.as_object()["id"] == 20)
                     p.as_object()["packItemsList"].as_array()[0].as_object()["propId"] = 21;
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder_ / "t");
        std::filesystem::copy(VELKOR_LOCALSERVER_DATA, folder_ / "t");
        std::ifstream in(folder_ / "t" / c.file);
        boost::json::object table =
            boost::json::parse(std::string((std::istreambuf_iterator<char>(in)), {})).as_object();
        c.edit(table);
        std::ofstream(folder_ / "t" / c.file) << boost::json::serialize(table);
        try {
            Tables::Load(folder_ / "t");
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const TableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace localserver::test
