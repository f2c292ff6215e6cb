/*
 * Checks the static helpers of UniHelper group by group, from JSON and comma lists to files and
 * the log, mostly with tables of inputs and expected results. The random generator and the named
 * fields are reached through static calls and so are shared; tests that use them first create a
 * UniHelperState, which seeds the one and empties the other. File tests work in a temporary
 * folder, log checks gather lines through a hook, and the screen tests run on an engine with a
 * fixed window size.
 */
#include "framework/UniHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "../support/TempFolder.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Graphics.h"
#include "records/LoginRecords.h"
#include "records/MessageRecords.h"
#include "records/PlayerRecords.h"
#include "records/SocialRecords.h"
#include "records/TemplateRecords.h"
#include "records/UserMessages.h"

namespace scripts {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with it.
struct TempFolder : testing_support::TempFolder {
    // Passes a fixed name to the shared helper, which gives the folder and removes it again.
    TempFolder() : testing_support::TempFolder("velkor-helper") {}
};

// Creates the missing folders first. The stream is a temporary, so it is closed and the bytes are
// on their way to disk before the next statement reads them.
void Write(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Binary mode keeps zero bytes and line ends as they are. A file that cannot be opened gives an
// empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gathers the log lines written while it lives.
class LogLines {
public:
    // The hook copies each line into a string, since the view it gets need not outlive the call,
    // and does so under the lock, since lines may come from another thread.
    LogLines()
        : hook_([this](engine::LogLevel level, std::string_view line) {
              std::lock_guard lock(mutex_);
              lines_.emplace_back(level, line);
          }) {}
    // Returns a copy made under the lock, so a test can walk the lines while new ones arrive.
    std::vector<std::pair<engine::LogLevel, std::string>> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
    // Declared last, so it is built after the mutex and the list and removed before them. In
    // another order a line could reach members that do not exist.
    engine::LogHook hook_;
};

// ----- JSON ------------------------------------------------------------------------------------

TEST(UniHelperJson, WritesRecordsAndANullRecordAsEmptyObject) {
    DBServerGroup group;
    group.id = 3;
    group.name = "电信一区";
    EXPECT_EQ(UniHelper::ToJson(group), R"({"id":3,"name":"电信一区"})");
    // A null record on its own is written as an empty object, but inside a list it stays null, as
    // the next check shows, so the list keeps its length.
    EXPECT_EQ(UniHelper::ToJson(Ref<DBServerGroup>()), "{}");

    Refs<DBServerGroup> list;
    list.push_back(std::make_shared<DBServerGroup>(group));
    list.push_back(nullptr);
    EXPECT_EQ(UniHelper::ToJson(list), R"([{"id":3,"name":"电信一区"},null])");
    // A default-made list is a null list and not an empty one, hence null instead of [].
    EXPECT_EQ(UniHelper::ToJson(Refs<DBServerGroup>()), "null");
}

TEST(UniHelperJson, ReadsRecordsListsAndUntypedTrees) {
    // The members come in another order than in the record, with an unknown one between them that
    // is skipped.
    Ref<DBServerGroup> group = UniHelper::ToObject<DBServerGroup>(R"({"name":"二区","extra":[1],"id":7})");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->id, 7);
    EXPECT_EQ(group->name, "二区");

    // The error says where reading failed: a text in place of a number gives no record at all and
    // the path id.
    JsonError error;
    EXPECT_FALSE(UniHelper::ToObject<DBServerGroup>(R"({"id":"seven"})", &error));
    EXPECT_EQ(error.path, "id");
    EXPECT_FALSE(UniHelper::ToObject<DBServerGroup>("not json"));

    auto mails = UniHelper::ToObject<Refs<MailItem>>(R"([{"itemId":5,"count":2},{"itemId":6}])");
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0]->count, 2);
    EXPECT_EQ(mails[1]->itemId, 6);
    // Broken text gives a null list, which can be told apart from a list that was read and has no
    // elements.
    EXPECT_TRUE(UniHelper::ToObject<Refs<MailItem>>("{").IsNull());

    boost::json::value tree = UniHelper::ToObject(R"({"a":[1,"b"]})");
    EXPECT_EQ(tree.at("a").at(1).as_string(), "b");
    // The untyped form has no error argument here; a JSON null is the sign of failure.
    EXPECT_TRUE(UniHelper::ToObject("{oops").is_null());
    EXPECT_EQ(UniHelper::ToJson(tree), R"({"a":[1,"b"]})");
}

// Data whose type is known only at run time is turned into a record by way of JSON. Raw text, an
// untyped tree and another record all take this path.
TEST(UniHelperJson, ConvertsUntypedDataByRoundTrip) {
    DropItem drop;
    drop.kind = 0;
    drop.data = RawJson(R"({"id":12,"name":"铜钱","kind":1})");
    Ref<DBProp> prop = UniHelper::ToObject<DBProp>(drop.data);
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->id, 12);
    EXPECT_EQ(prop->name, "铜钱");

    // Parses the raw text to a tree first, to show that both forms end in the same record.
    Ref<DBProp> fromTree = UniHelper::ToObject<DBProp>(UniHelper::ToObject(drop.data.str()));
    ASSERT_TRUE(fromTree);
    EXPECT_EQ(fromTree->name, "铜钱");

    // From one record to another with overlapping members.
    auto user = std::make_shared<DBUser>();
    user->id = 4;
    user->nickName = "曹操";
    // The two types share nickName, which is carried over. What they do not share must not make
    // the conversion fail.
    Ref<DBUserWorld> world = UniHelper::ToObject<DBUserWorld>(user);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->nickName, "曹操");
}

// ----- Comma lists -----------------------------------------------------------------------------

TEST(UniHelperLists, SplitsIntLists) {
    struct Case {
        const char* text;
        std::vector<int> list;
    };
    // An empty text has no parts, but a trailing comma opens one more, so "8," gives 8 and 0.
    // 99999999999 does not fit an int and counts as malformed, giving 0.
    const Case cases[] = {
        {"", {}},
        {"7", {7}},
        {"1,2,3", {1, 2, 3}},
        {" -4 , +5,6 ", {-4, 5, 6}},
        // A malformed part keeps its place, so a parallel list stays aligned.
        {"1,,3", {1, 0, 3}},
        {"1,x,3", {1, 0, 3}},
        {"8,", {8, 0}},
        {"99999999999,1", {0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(UniHelper::GetIntList(c.text), c.list) << c.text;
    // A default-made Text is treated like an empty one.
    EXPECT_TRUE(UniHelper::GetIntList(Text()).empty());
}

// Unlike the number lists, parts are kept as written, with their spaces. A single comma therefore
// gives two empty parts, while an empty text gives none.
TEST(UniHelperLists, SplitsStringListsKeepingEmptyParts) {
    struct Case {
        const char* text;
        std::vector<std::string> list;
    };
    const Case cases[] = {
        {"", {}},
        {",", {"", ""}},
        {"a", {"a"}},
        {" a ,,b", {" a ", "", "b"}},
        {"曹操,刘备", {"曹操", "刘备"}},
    };
    for (const Case& c : cases) EXPECT_EQ(UniHelper::GetStringList(c.text), c.list) << c.text;
    EXPECT_TRUE(UniHelper::GetStringList(Text()).empty());
}

// ----- Random numbers --------------------------------------------------------------------------

TEST(UniHelperRandom, StaysWithinItsBounds) {
    // The fixed seed makes the draws the same on every run, so the checks on random values cannot
    // fail now and then.
    UniHelperState state(42);
    struct Case {
        int max, min;
    };
    // The upper bound comes first and is excluded, so (-3, -10) draws from -10 to -4. The last
    // case spans 4294967295 values, more than an int holds, so the width must not be computed as
    // an int.
    for (Case c : {Case{5, 0}, Case{1, 0}, Case{-3, -10}, Case{2147483647, -2147483647 - 1}}) {
        for (int i = 0; i < 2000; ++i) {
            int n = UniHelper::Random(c.max, c.min);
            ASSERT_GE(n, c.min) << c.max << " " << c.min;
            ASSERT_LT(n, c.max) << c.max << " " << c.min;
        }
    }
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(UniHelper::Random(5, 0));
    // 500 draws over five values must hit each of them, both ends included, but not 5 itself.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
    // Equal or crossed bounds give the lower one.
    EXPECT_EQ(UniHelper::Random(3, 3), 3);
    // The second argument is what comes back, even where it is the larger number: (2, 9) gives 9.
    EXPECT_EQ(UniHelper::Random(2, 9), 9);
}

// Values are whole hundredths below the bound: for 1 they run from 0.00 to 0.99, a hundred in all.
TEST(UniHelperRandom, FloatsStepByHundredths) {
    UniHelperState state(7);
    std::set<int> hundredths;
    for (int i = 0; i < 5000; ++i) {
        float f = UniHelper::RandomFloat(1);
        ASSERT_GE(f, 0.f);
        ASSERT_LT(f, 1.f);
        float scaled = f * 100;
        // A float cannot hold most hundredths exactly, so the scaled value is compared with its
        // nearest whole number within a tolerance.
        ASSERT_NEAR(scaled, std::round(scaled), 1e-3);
        hundredths.insert(static_cast<int>(std::lround(scaled)));
    }
    EXPECT_EQ(hundredths.size(), 100u);
    EXPECT_EQ(*hundredths.rbegin(), 99);
    // 0.005 is half of one hundredth, so no step above 0 fits below the bound. A negative bound
    // gives 0 as well.
    EXPECT_EQ(UniHelper::RandomFloat(0.005f), 0.f);
    EXPECT_EQ(UniHelper::RandomFloat(-2), 0.f);
}

TEST(UniHelperRandom, PicksElementsAndGivesDefaultForEmptyWithoutDrawing) {
    UniHelperState state(1);
    const int array[] = {10, 20, 30};
    for (int i = 0; i < 50; ++i) {
        int n = UniHelper::RandomArray(array);
        EXPECT_TRUE(n == 10 || n == 20 || n == 30);
    }
    Refs<DBServerGroup> groups;
    groups.push_back(std::make_shared<DBServerGroup>());
    EXPECT_EQ(UniHelper::RandomList(groups), groups[0]);

    // An empty list does not move the generator.
    UniHelper::Seed(99);
    // Notes the first number after the seed. Drawing it again after the two empty lists gives the
    // same number only if those calls took nothing from the generator.
    const int first = UniHelper::Random(1000000, 0);
    UniHelper::Seed(99);
    // The default depends on the element type: null for records, 0 for ints.
    EXPECT_EQ(UniHelper::RandomList(Refs<DBServerGroup>()), nullptr);
    EXPECT_EQ(UniHelper::RandomList(std::vector<int>()), 0);
    EXPECT_EQ(UniHelper::Random(1000000, 0), first);
}

// One seed gives one sequence, whether it is given when the state is made or later through Seed.
// The second block starts from another seed to prove that Seed replaces it.
TEST(UniHelperRandom, RepeatsFromASeedAndEachStateStartsClean) {
    std::vector<int> a, b;
    {
        UniHelperState state(2024);
        for (int i = 0; i < 20; ++i) a.push_back(UniHelper::Random(100000, 0));
    }
    {
        UniHelperState state(5);
        UniHelper::Seed(2024);
        for (int i = 0; i < 20; ++i) b.push_back(UniHelper::Random(100000, 0));
    }
    EXPECT_EQ(a, b);
}

// The threads share one generator. Their order of drawing is not fixed, so the test checks the
// range of the numbers and not their sequence.
TEST(UniHelperRandom, AnyThreadMayDraw) {
    UniHelperState state(3);
    std::vector<std::thread> threads;
    threads.reserve(4);
    // Counted in an atomic and checked after the joins, so the worker threads make no test
    // assertions themselves.
    std::atomic<int> outside{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                int n = UniHelper::Random(10, 0);
                if (n < 0 || n >= 10) ++outside;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(outside, 0);
}

// ----- Members by name and copies --------------------------------------------------------------

TEST(UniHelperMembers, ReadsMembersByNameAndDottedPaths) {
    // Builds three linked records, so that a dotted path can step from message to user to guild.
    MsgUseCode msg;
    msg.code = "ABC";
    msg.user = std::make_shared<DBUser>();
    msg.user->level = 37;
    msg.user->guildData = std::make_shared<DBGuild>();
    msg.user->guildData->name = "蜀汉";

    EXPECT_EQ(UniHelper::GetValue(msg, "controller").ToText(), "user");
    EXPECT_EQ(UniHelper::GetValue(msg, "action").ToText(), "MsgUseCode");
    EXPECT_EQ(UniHelper::GetValue(msg, "code").ToText(), "ABC");
    EXPECT_EQ(UniHelper::GetValue(msg, "user.level").ToLong(), 37);
    // As gives a pointer to the value in its stored type, and null for any other type, as the
    // check with Text below shows. ToLong and ToText read the value without naming that type.
    EXPECT_EQ(*UniHelper::GetValue(msg, "user.level").As<int>(), 37);
    EXPECT_EQ(UniHelper::GetValue(msg, "user.guildData.name").ToText(), "蜀汉");
    EXPECT_EQ(UniHelper::GetValue(msg, "user").As<Ref<DBUser>>()->get(), msg.user.get());
    EXPECT_EQ(UniHelper::GetValue(msg, "user.level").As<Text>(), nullptr);

    // None: no such member, a step through a member that is no record, a null record.
    for (const char* name : {"nothing", "user.nothing", "code.length", "user.", ""})
        EXPECT_TRUE(UniHelper::GetValue(msg, name).IsNone()) << name;
    // The same path worked above. With the link in the middle null it gives none instead of
    // following it.
    msg.user->guildData = nullptr;
    EXPECT_TRUE(UniHelper::GetValue(msg, "user.guildData.name").IsNone());
    EXPECT_TRUE(UniHelper::GetValue(Ref<MsgUseCode>(), "code").IsNone());
    // None reads as 0, so a caller that has to know whether the member exists must ask IsNone.
    EXPECT_EQ(UniHelper::GetValue(msg, "nothing").ToLong(), 0);
}

// Task counters are members whose identifiers are the kind names themselves, so a kind read from
// data can serve directly as a member name. An unknown kind reads as 0, just like a counter that
// has not moved.
TEST(UniHelperMembers, ReadsATaskCounterByItsKindName) {
    DBUserTask task;
    task.镇龙塔次数 = 4;
    EXPECT_EQ(UniHelper::GetValue(task, "镇龙塔次数").ToLong(), 4);
    EXPECT_EQ(UniHelper::GetValue(task, "不存在").ToLong(), 0);
}

// The copy is one level deep. Plain members become independent, but a linked record is the same
// object in both, so a change to the guild would be seen through either user.
TEST(UniHelperMembers, CloneCopiesMembersAndSharesLinkedRecords) {
    auto user = std::make_shared<DBUser>();
    user->nickName = "孙权";
    user->guildData = std::make_shared<DBGuild>();
    Ref<DBUser> copy = UniHelper::Clone(user);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), user.get());
    EXPECT_EQ(copy->guildData.get(), user->guildData.get());
    copy->nickName = "周瑜";
    EXPECT_EQ(user->nickName, "孙权");
    EXPECT_EQ(UniHelper::Clone(Ref<DBUser>()), nullptr);
}

// ----- Fields store ----------------------------------------------------------------------------

TEST(UniHelperFields, StoresReplacesAndConverts) {
    UniHelperState state(0);
    // A missing field gives a null pointer in the raw form, while the typed readers give 0, false
    // or an empty text.
    EXPECT_EQ(UniHelper::GetFields("autoTime"), nullptr);
    EXPECT_EQ(UniHelper::GetIntFields("absent"), 0);
    EXPECT_EQ(UniHelper::GetLongFields("absent"), 0);
    EXPECT_EQ(UniHelper::GetDoubleFields("absent"), 0);
    EXPECT_FALSE(UniHelper::GetBoolFields("absent"));
    EXPECT_EQ(UniHelper::GetStringFields("absent"), "");

    UniHelper::SetFields("autoTime", std::int64_t{5});
    // The same key again replaces the value. 86400 * 400 is 34560000, which still fits an int, so
    // the int and long readers agree.
    UniHelper::SetFields("autoTime", std::int64_t{86400LL * 400});
    EXPECT_EQ(UniHelper::GetLongFields("autoTime"), 86400LL * 400);
    EXPECT_EQ(UniHelper::GetIntFields("autoTime"), 34560000);

    UniHelper::SetFields("half", 2.5f);
    EXPECT_EQ(UniHelper::GetIntFields("half"), 2);  // ties to even
    EXPECT_FLOAT_EQ(UniHelper::GetFloatFields("half"), 2.5f);
    // Text is converted when it is read: 42 becomes a number, yet reading it as text gives it back
    // unchanged.
    UniHelper::SetFields("text", "42");
    EXPECT_EQ(UniHelper::GetIntFields("text"), 42);
    EXPECT_EQ(UniHelper::GetStringFields("text"), "42");
    UniHelper::SetFields("flag", true);
    EXPECT_TRUE(UniHelper::GetBoolFields("flag"));
    EXPECT_EQ(UniHelper::GetIntFields("flag"), 1);
    // The word True reads as true but not as a number, so the int reader gives 0, whereas a stored
    // bool true gives 1.
    UniHelper::SetFields("word", std::string("True"));
    EXPECT_TRUE(UniHelper::GetBoolFields("word"));
    EXPECT_EQ(UniHelper::GetIntFields("word"), 0);

    auto user = std::make_shared<DBUser>();
    UniHelper::SetFields("me", user);
    // The raw form points to the stored std::any, and any_cast needs the exact type that was set,
    // here Ref<DBUser>. The field shares the record instead of copying it.
    EXPECT_EQ(*std::any_cast<Ref<DBUser>>(UniHelper::GetFields("me")), user);
    EXPECT_EQ(UniHelper::GetLongFields("me"), 0);
}

// Guards against values left by an earlier test: the fields are static, and making a new state is
// what empties them.
TEST(UniHelperFields, EachStateStartsEmpty) {
    {
        UniHelperState state(0);
        UniHelper::SetFields("autoTime", 9);
    }
    UniHelperState state(0);
    EXPECT_EQ(UniHelper::GetFields("autoTime"), nullptr);
}

// ----- Numbers and angles ----------------------------------------------------------------------

TEST(UniHelperNumbers, CompoundsPercentagesWithBankersRounding) {
    EXPECT_FLOAT_EQ(UniHelper::GetPercent(200, 15), 30);
    struct Case {
        int value;
        float percent;
        int count;
        int result;
    };
    // The value grows by the percentage count times: 100 at 10 % goes to 110 and then 121.
    // Rounding is done once at the end: 300 at 7.5 % for 20 times gives about 1274.36, so 1274,
    // while rounding at every step would end at 1270.
    const Case cases[] = {
        {100, 10, 2, 121},
        {100, 10, 0, 100},
        {1000, 5, 10, 1629},
        {300, 7.5f, 20, 1274},
        // Ties go to the even neighbour.
        {1, 50, 1, 2},
        {3, 50, 1, 4},
        {5, 50, 1, 8},
        {7, 50, 1, 10},
        // The factor is single precision: 1 - 0.9f is a little above 0.1, so 2.5000006 → 3.
        {25, -90, 1, 3},
        {5, 10, 1, 6},
        // Beyond the range of an int the result stays at its end.
        {2000000000, 100, 5, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UniHelper::GetPercentAddValue(c.value, c.percent, c.count), c.result)
            << c.value << " " << c.percent << " " << c.count;
}

// Rotations are in degrees from +x, counter-clockwise, so up is 90 and down is -90; GetAngle gives
// the same in radians. Only the direction between the points counts, so (1, 1) to (2, 2) is 45.
TEST(UniHelperAngles, RotationsAndPoints) {
    const glm::vec3 o{0, 0, 0};
    EXPECT_FLOAT_EQ(UniHelper::GetRotation(o, {0, 1, 0}), 90);
    EXPECT_FLOAT_EQ(UniHelper::GetRotation(o, {-1, 0, 0}), 180);
    EXPECT_FLOAT_EQ(UniHelper::GetRotation(o, {0, -1, 0}), -90);
    EXPECT_FLOAT_EQ(UniHelper::GetRotation({1, 1, 0}, {2, 2, 0}), 45);
    EXPECT_NEAR(UniHelper::GetAngle(o, {-1, 0, 0}), 3.14159265f, 1e-6);

    // Walks 2 units from the first point toward the second: from y 1 toward 5 gives 3. The result
    // has z 0 whatever the two points had.
    glm::vec3 p = UniHelper::GetPoint({1, 1, 7}, {1, 5, 3}, 2);
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_EQ(p.z, 0);

    // Here 90 degrees lead down, to y -2, although GetRotation calls up 90. The z of the start is
    // kept, unlike in GetPoint.
    glm::vec3 q = UniHelper::GetPointByRotation({0, 0, 5}, 90, 2);
    EXPECT_NEAR(q.x, 0, 1e-5);
    EXPECT_NEAR(q.y, -2, 1e-5);
    EXPECT_EQ(q.z, 5);
}

// ----- Screen and canvas -----------------------------------------------------------------------

class UniHelperScreen : public testing::Test {
protected:
    UniHelperScreen() {
        // A window twice the canvas, wider than its aspect: bars of 160 px at either side.
        engine::GetScreen().SetSize({2880, 1440}, {2880, 1440});
    }
    // Members are built before the constructor body runs, so the engine already exists when the
    // window size is set.
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
};

TEST_F(UniHelperScreen, ConvertsBetweenScreenCanvasAndWorld) {
    engine::Node camera = engine::Node::Create("Main Camera");
    camera.Add<engine::Camera>();
    // Moved off the origin, so that a conversion which forgets the camera gives a wrong x.
    camera.SetPosition({1, 0, 0});

    // One world unit is 100 canvas pixels, here 200 screen pixels; the canvas centre is (1440, 720).
    engine::Node hero = engine::Node::Create("hero");
    hero.SetPosition({2, 1, 0});
    // The hero is 1 unit right of the camera and 1 above it, at 200 screen pixels per unit: (1440
    // + 200, 720 + 200).
    glm::vec3 screen = UniHelper::GetScreenPosition(hero);
    EXPECT_NEAR(screen.x, 1440 + 200, 1e-3);
    EXPECT_NEAR(screen.y, 720 + 200, 1e-3);
    EXPECT_EQ(screen.z, 0);

    engine::Node canvas = engine::Node::CreateUI("Canvas");
    canvas.Add<engine::Canvas>();
    engine::Node button = engine::Node::CreateUI("btn", canvas);
    button.SetPosition({-640, 360, 0});  // the canvas's top-left corner
    // A node under the canvas is converted by the canvas scale of 2 and not through the camera:
    // -640 * 2 + 1440 is 160 and 360 * 2 + 720 is 1440. The 160 is the width of the left bar.
    screen = UniHelper::GetScreenPosition(button);
    EXPECT_NEAR(screen.x, 160, 1e-3);
    EXPECT_NEAR(screen.y, 1440, 1e-3);

    // The way back from the point just found: (160 - 1440) / 2 is -640 and (1440 - 720) / 2 is
    // 360. The z passed in is dropped.
    glm::vec3 ui = UniHelper::GetUIPosition({160, 1440, 9});
    EXPECT_NEAR(ui.x, -640, 1e-3);
    EXPECT_NEAR(ui.y, 360, 1e-3);
    EXPECT_EQ(ui.z, 0);

    engine::Node marker = engine::Node::Create("marker");
    marker.SetPosition({1640, 920, 0});  // a screen point
    // Reads the node's own position as a screen point: (1640 - 1440) / 200 plus the camera's 1
    // gives x 2, and (920 - 720) / 200 gives y 1.
    glm::vec3 world = UniHelper::GetWorldPosition(marker);
    EXPECT_NEAR(world.x, 2, 1e-4);
    EXPECT_NEAR(world.y, 1, 1e-4);

    // The canvas keeps its aspect: the bars are not part of it.
    EXPECT_EQ(UniHelper::GetScreenWidth(), 1280);
    EXPECT_EQ(UniHelper::GetScreenHeight(), 720);
}

TEST_F(UniHelperScreen, LightMeshChangesTheMeshChildOrTheNodeNamedMesh) {
    engine::Node hero = engine::Node::Create("hero");
    // The hero has a sprite of its own next to the mesh child, to show that the child is changed
    // and the node itself is not.
    auto* own = hero.Add<engine::SpriteRenderer>();
    engine::Node mesh = engine::Node::Create("mesh", hero);
    auto* sprite = mesh.Add<engine::SpriteRenderer>();
    auto* image = mesh.Add<engine::Image>();

    UniHelper::LightMesh(hero, true);
    EXPECT_EQ(sprite->GetLook(), engine::Look::Lit);
    EXPECT_EQ(image->GetLook(), engine::Look::Lit);
    EXPECT_EQ(own->GetLook(), engine::Look::Normal);
    // Passed directly, a node named mesh is itself the one to change.
    UniHelper::LightMesh(mesh, false);
    EXPECT_EQ(sprite->GetLook(), engine::Look::Normal);

    UniHelper::LightMesh(mesh, true);
    UniHelper::LightMesh(engine::Node::Create("bare"), false);  // no mesh: nothing
    UniHelper::LightMesh({}, false);
    // The sprite was lit before the two calls that have nothing to change, so it would show if
    // either of them reached it.
    EXPECT_EQ(sprite->GetLook(), engine::Look::Lit);
}

// ----- Colours and texts -----------------------------------------------------------------------

TEST(UniHelperText, ReadsHtmlColours) {
    struct Case {
        const char* text;
        glm::vec4 color;
    };
    // Short forms double each digit, so the last 8 of #0f08 is an alpha of 0x88. Without alpha
    // digits the colour is opaque. Unreadable texts have alpha 0, which tells them from a real
    // black.
    const Case cases[] = {
        {"#6BD3C2", {0x6b / 255.f, 0xd3 / 255.f, 0xc2 / 255.f, 1}},
        {"#ffffff", {1, 1, 1, 1}},
        {"#f00", {1, 0, 0, 1}},
        {"#0f08", {0, 1, 0, 0x88 / 255.f}},
        {"#00000080", {0, 0, 0, 0x80 / 255.f}},
        {"Red", {1, 0, 0, 1}},
        {"grey", {0x80 / 255.f, 0x80 / 255.f, 0x80 / 255.f, 1}},
        // Unreadable texts give transparent black.
        {"6BD3C2", {0, 0, 0, 0}},
        {"#6BD3C", {0, 0, 0, 0}},
        {"#GGGGGG", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        glm::vec4 got = UniHelper::HexToColor(c.text);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.color[i], 1e-6) << c.text << " channel " << i;
    }
}

// Two measures that agree on plain letters and Chinese characters, 1 and 2 columns, but differ on
// a few signs, so they cannot stand in for each other.
TEST(UniHelperText, MeasuresDisplayWidths) {
    struct Case {
        const char* text;
        int real;   // RealStringLength
        int ascii;  // GetStringRealLength
    };
    // In the first measure ^ counts 2 and ? counts 1, in the second it is the other way round:
    // "a中^" is 1 + 2 + 2 = 5 against 1 + 2 + 1 = 4.
    const Case cases[] = {
        {"", 0, 0},     {"a中^", 5, 4}, {"a中?", 4, 5},
        {"abc", 3, 3},  {"关羽", 4, 4}, {"😀", 4, 2},  // two UTF-16 units; one character
        {"\xff", 2, 2},                               // a stray byte counts as a wide character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UniHelper::RealStringLength(c.text), c.real) << c.text;
        EXPECT_EQ(UniHelper::GetStringRealLength(c.text), c.ascii) << c.text;
    }
}

// ----- Files -----------------------------------------------------------------------------------

TEST(UniHelperFiles, SaveFileReplacesWholeAndCreatesFolders) {
    TempFolder folder;
    const fs::path file = folder / "a/b/updateInfo.json";
    ASSERT_TRUE(UniHelper::SaveFile(file, std::string_view("{\"v\":1}")));
    EXPECT_EQ(Read(file), "{\"v\":1}");
    // Four bytes over an earlier seven, so a save that did not replace the whole file would leave
    // a tail. The zero byte shows that the length is taken from the span and not from a
    // terminator.
    const std::uint8_t bytes[] = {0, 1, 2, 0xff};
    ASSERT_TRUE(UniHelper::SaveFile(file, std::span<const std::uint8_t>(bytes)));
    // The length is given because the text begins with a zero byte, at which a plain literal would
    // end.
    EXPECT_EQ(Read(file), std::string("\0\1\2\xff", 4));
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST(UniHelperFiles, AFailedSaveReportsItAndLeavesWhatWasThere) {
    TempFolder folder;
    // A folder in the way cannot be replaced by a file, whoever runs the test.
    const fs::path file = folder / "prefs.json";
    // Creates prefs.json as a folder with a file in it, so the save to that path must fail.
    Write(file / "inside", "old");
    LogLines log;
    EXPECT_FALSE(UniHelper::SaveFile(file, std::string_view("new")));
    EXPECT_EQ(Read(file / "inside"), "old");
    // The folder in the way is the one entry there, so the failed save left no partial file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    bool logged = false;
    // One line at error level is enough; its wording is not part of the check.
    for (const auto& [level, line] : log.Lines()) logged |= level == engine::LogLevel::Error;
    EXPECT_TRUE(logged);
}

// The result is the full path as text, or an empty string when nothing is found.
TEST(UniHelperFiles, SearchFilePrefersDirectFilesThenFoldersByName) {
    TempFolder folder;
    Write(folder / "b/target.txt", "deep");
    Write(folder / "a/x/target.txt", "deeper");
    // Folders are taken by name, and one is searched to its full depth before the next, so a/x
    // wins over b although it lies deeper.
    EXPECT_EQ(UniHelper::SearchFile(folder.Path(), "target.txt"), (folder / "a/x/target.txt").string());
    Write(folder / "target.txt", "direct");
    EXPECT_EQ(UniHelper::SearchFile(folder.Path(), "target.txt"), (folder / "target.txt").string());
    // The name must match completely and in its case; the part before the extension is not enough.
    EXPECT_EQ(UniHelper::SearchFile(folder.Path(), "Target.txt"), "");
    EXPECT_EQ(UniHelper::SearchFile(folder.Path(), "target"), "");
    // A folder that does not exist counts as nothing found and raises no error.
    EXPECT_EQ(UniHelper::SearchFile(folder / "missing", "target.txt"), "");
    // A link back up does not send the search round in circles.
    fs::create_directory_symlink(folder.Path(), folder / "b/loop");
    // The link in b leads to the parent, which contains b again. The search must still come to an
    // end and report nothing.
    EXPECT_EQ(UniHelper::SearchFile(folder / "b", "none.txt"), "");
}

// ----- Log -------------------------------------------------------------------------------------

TEST(UniHelperLog, WritesPrefixedLinesWithGapsAfterEachValue) {
    LogLines log;
    UniHelper::log("10秒后重连服务器。");
    // Mixes types in one call: the number, the Text and the bool are each written out, the bool as
    // a word.
    UniHelper::log("a", 3, Text("b"), true);
    UniHelper::error("http请求错误", std::string("url"));
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::make_pair(engine::LogLevel::Info, std::string("\n信息：10秒后重连服务器。   ")));
    EXPECT_EQ(lines[1].second, "\n信息：a   3   b   true   ");
    EXPECT_EQ(lines[2], std::make_pair(engine::LogLevel::Error, std::string("\n错误：http请求错误  url  ")));
}

}  // namespace
}  // namespace scripts
