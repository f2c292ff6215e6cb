// The shipped data tables, and the checks that keep a broken table from starting the server.

#include "../support/TempFolder.h"
#include "TestClient.h"
#include "localserver/Tables.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Loads the shipped tables as they are, then copies of them in a temporary folder with something
// changed. For a broken table, one JSON file is parsed, edited, written back and loaded again, and
// the load must throw a TableError that names the file and, where the case asks for it, the row. A
// null entry in a list is the exception: it is dropped and the load succeeds.
TEST(TablesTest, TheShippedTablesLoadWithLinkedRewardsAndStories) {
    Tables t = Tables::Load(VELKOR_LOCALSERVER_DATA);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(t.mainTasks.tasks.empty());
    for (const auto& task : t.mainTasks.tasks) {
        EXPECT_FALSE(task->itemList.empty()) << task->name.str();
        // The JSON rows name a prop by propId; propData is the record that the load links to it.
        for (const auto& item : task->itemList) EXPECT_TRUE(item->propData) << task->name.str();
    }
    ASSERT_FALSE(t.giftCodes.codes.empty());
    for (const auto& code : t.giftCodes.codes) EXPECT_TRUE(code->itemData) << code->code.str();

    // The opening round has lines for all three moments, in order.
    Refs<DBStory> opening = t.StoriesOf(1, 1);
    ASSERT_FALSE(opening.empty());
    // Each showTime needs at least one line. The failing value is printed, since the loop would
    // otherwise hide which one is absent.
    for (int when : {0, 1, 2})
        EXPECT_TRUE(std::any_of(opening.begin(), opening.end(), [when](const auto& l) {
            return l->showTime == when;
        })) << when;
    // Strictly less, so two lines with the same orderId fail as well as lines out of order.
    for (std::size_t i = 1; i < opening.size(); ++i) EXPECT_LT(opening[i - 1]->orderId, opening[i]->orderId);
    // Blanks and tabs around a typed code are ignored, but the code itself must match in full: one
    // digit short finds nothing.
    EXPECT_EQ(t.GiftCode(" xinshou888\t")->id, 1);
    EXPECT_EQ(t.GiftCode("xinshou88"), nullptr);
}

// GoogleTest builds a new fixture object for each test, so the tests do not share a folder.
class BrokenTableTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder_{"velkor-tables"};
};

TEST_F(BrokenTableTest, ATableThatTheServerCouldNotServeStopsTheLoad) {
    using Edit = std::function<void(boost::json::object&)>;
    // The return type is spelled out because a lambda would otherwise return a copy, and the edits
    // would never reach the table.
    auto first = [](boost::json::object& table, const char* list) -> boost::json::object& {
        return table[list].as_array()[0].as_object();
    };
    struct Case {
        const char* name;
        const char* file;
        Edit edit;
        // Null means that naming the file is enough.
        const char* row = nullptr;  // what the message must also name
    };
    // The index counts from 0 while the messages use ids: goods(t, 0) is expected as "shop goods
    // 1" and goods(t, 1) as "shop goods 2".
    auto goods = [&](boost::json::object& table, std::size_t i) -> boost::json::object& {
        return first(table, "shops")["goodsList"].as_array()[i].as_object();
    };
    auto without = [](boost::json::object& table, const char* list, int id) {
        auto& rows = table[list].as_array();
        for (auto it = rows.begin(); it != rows.end(); ++it)
            if (it->as_object()["id"] == id) {
                // Erasing invalidates the iterator, so the function must return before the loop
                // advances it. An id that is not found leaves the table unchanged.
                rows.erase(it);
                return;
            }
    };
    // Each edit starts from a fresh copy of the shipped tables, so the refusal can be put down to
    // that edit alone.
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
             // The prop is found by its id, not its position, so reordering the table does not
             // break the case. Its first content becomes prop 21, itself a pack.
             for (auto& p : t["props"].as_array())
                 if (p.as_object()["id"] == 20)
                     p.as_object()["packItemsList"].as_array()[0].as_object()["propId"] = 21;
         }},
        {"shop goods of an unknown piece", "Commerce.json",
         [&](auto& t) {
             // Replaces the whole itemData, so the unknown equipId is the only thing the goods
             // refer to. The case of a prop and a hero at once instead adds roleId beside what is
             // there.
             goods(t, 0)["itemData"] = {{"id", 1}, {"equipId", 999}, {"minCount", 1}};
         },
         "shop goods 1"},
        {"shop goods of a monster", "Commerce.json",
         [&](auto& t) {
             goods(t, 1)["itemData"] = {{"id", 2}, {"roleId", 1001}, {"minCount", 1}};
         },
         "shop goods 2"},
        {"shop goods of a prop and a hero at once", "Commerce.json",
         [&](auto& t) { goods(t, 0)["itemData"].as_object()["roleId"] = 7; }, "shop goods 1"},
        {"shop goods in no currency", "Commerce.json", [&](auto& t) { goods(t, 0)["moneyKind"] = 7; },
         "shop goods 1"},
        {"shop goods whose limit overflows the count paid", "Commerce.json",
         [&](auto& t) {
             // Either value alone fits an int, but 1,000,000 a purchase times a limit of 10,000 is
             // 10,000,000,000, far above the 2,147,483,647 that a 32-bit count can hold.
             goods(t, 0)["itemData"].as_object()["minCount"] = 1'000'000;
             goods(t, 0)["buyLimit"] = 10'000;
         },
         "shop goods 1"},
        {"two shop goods of one id", "Commerce.json", [&](auto& t) { goods(t, 1)["id"] = 1; },
         "shop goods 1"},
        {"a summon pool without entries", "Calls.json",
         [&](auto& t) { first(t, "calls")["itemList"] = boost::json::array(); }, "pool"},
        {"summon chances that add up past any number", "Calls.json",
         [&](auto& t) {
             // 1e308 is still a finite double, but two of them add up to more than the largest
             // one, about 1.8e308, and become infinity. The sum has to be checked, not just each
             // rate.
             for (auto& item : first(t, "calls")["itemList"].as_array()) item.as_object()["rate"] = 1e308;
         },
         "pool"},
        {"no hero for the first premium summon", "Roles.json", [&](auto& t) { without(t, "roles", 7); },
         "role 7"},
        {"no hero for a new player", "Roles.json", [&](auto& t) { without(t, "roles", 11); }, "role 11"},
        {"hero pieces of a monster", "Props.json",
         [&](auto& t) {
             for (auto& p : t["props"].as_array())
                 if (p.as_object()["id"] == 40) p.as_object()["roleId"] = 1001;
         },
         "prop 40"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's edit. It is also needed because copy, without an overwrite
        // option, fails on files that already exist. In the first round there is nothing to
        // remove, which is no error.
        std::filesystem::remove_all(folder_ / "t");
        std::filesystem::copy(VELKOR_LOCALSERVER_DATA, folder_ / "t");
        std::ifstream in(folder_ / "t" / c.file);
        boost::json::object table =
            boost::json::parse(std::string((std::istreambuf_iterator<char>(in)), {})).as_object();
        c.edit(table);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(folder_ / "t" / c.file) << boost::json::serialize(table);
        try {
            Tables::Load(folder_ / "t");
            // Reached only when Load did not throw. ADD_FAILURE records the case and lets the loop
            // go on to the rest.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const TableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << c.name << ": " << e.what();
            if (c.row) {
                EXPECT_NE(std::string(e.what()).find(c.row), std::string::npos) << c.name << ": " << e.what();
            }
        }
    }
}

// A null entry in a list of records is read away, so the pools beside it are served as they are.
TEST_F(BrokenTableTest, ANullSummonPoolIsReadAwayAndTheOthersServe) {
    std::filesystem::copy(VELKOR_LOCALSERVER_DATA, folder_ / "t");
    // Counted before the edit, so the test does not depend on how many pools are shipped.
    const std::size_t shipped = Tables::Load(folder_ / "t").calls.calls.size();
    std::ifstream in(folder_ / "t" / "Calls.json");
    boost::json::object table =
        boost::json::parse(std::string((std::istreambuf_iterator<char>(in)), {})).as_object();
    in.close();
    // Appends a JSON null after the real pools.
    table["calls"].as_array().push_back(nullptr);
    std::ofstream(folder_ / "t" / "Calls.json") << boost::json::serialize(table);
    const Tables tables = Tables::Load(folder_ / "t");
    // The same count as before means that the null was dropped and no real pool went with it.
    ASSERT_EQ(tables.calls.calls.size(), shipped);
    for (const auto& pool : tables.calls.calls) EXPECT_NE(pool, nullptr);
}

}  // namespace
}  // namespace localserver::test
