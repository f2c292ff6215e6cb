/*
 * Checks how a textual path finds nodes in the live tree: first one name against one segment, then
 * whole paths against a small scene. Each fixture test parses its text through P, then asks
 * Resolve for the winning node, Matches for all candidates or WhyNoMatch for the reason. SetUp
 * builds the scene anew for each test, so a test may switch off, add or destroy nodes.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"
#include "tools/drive/Path.h"

using namespace drive;
using engine::Node;

namespace {

// A node's name may lose one leading underscore, one trailing @, or both; the segment is taken as
// written. So "__x" gives "_x" at most and never "x", and the @ in "tab@1" stays because it is not
// last.
TEST(PathName, MatchesWithoutTheBindingMarks) {
    struct Row {
        const char* node;
        const char* segment;
        bool match;
    };
    const Row rows[] = {
        {"btnOk", "btnOk", true},   {"_txtLevel", "txtLevel", true},  {"btnFight@", "btnFight", true},
        {"_name@", "name", true},   {"_name@", "_name", true},        {"_name@", "name@", true},
        {"_name@", "_name@", true}, {"tab@1", "tab@1", true},         {"tab@1", "tab", false},
        {"btnOk", "btnok", false},  {"btnOk", "btn", false},          {"__x", "x", false},
        {"x@@", "x", false},        {"txtLevel", "_txtLevel", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(NameMatches(r.node, r.segment), r.match) << r.node << " / " << r.segment;
}

// Canvas "Low" (order 0) and canvas "High" (order 5, made first), each with pages below:
//   High/PageHero/list/{item, item, (inactive) item, item}/name
//   Low/PageHero/btnTeam@       Low/PageBag/_btnTeam
struct PathTest : ::testing::Test {
    // Must stay above the nodes: members are initialised in declaration order, and the
    // initialisers below already create nodes.
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    Node high = engine::Canvas::Create("High", 5);
    Node low = engine::Canvas::Create("Low", 0);
    Node world = Node::Create("World");
    Node list, items[4], lowTeam, bagTeam, highHero;

    void SetUp() override {
        highHero = Node::CreateUI("PageHero", high);
        list = Node::CreateUI("list", highHero);
        for (int i = 0; i < 4; ++i) {
            items[i] = Node::CreateUI("item", list);
            Node::CreateUI("name", items[i]);
        }
        items[2].SetActive(false);
        lowTeam = Node::CreateUI("btnTeam@", Node::CreateUI("PageHero", low));
        bagTeam = Node::CreateUI("_btnTeam", Node::CreateUI("PageBag", low));
        Node::Create("npc", world);
    }

    // A bad text is reported with its reason and yields an empty path, so the test runs on;
    // ASSERT_TRUE cannot be used in a function that returns a value.
    static Path P(std::string_view text) {
        std::string why;
        auto p = Path::Parse(text, &why);
        EXPECT_TRUE(p) << text << ": " << why;
        return p ? *p : Path{};
    }
};

TEST_F(PathTest, NamesStartAtTheTopLevelNodes) {
    EXPECT_EQ(P("High/PageHero/list").Resolve(), list);
    EXPECT_EQ(P("World/npc").Resolve().Name(), "npc");
    // PageHero lies below a canvas, and without ** the search does not descend to look for it.
    EXPECT_FALSE(P("PageHero/list").Resolve());
    EXPECT_FALSE(P("High/list").Resolve());
}

TEST_F(PathTest, IndexCountsActiveChildrenOnly) {
    EXPECT_EQ(P("High/PageHero/list/[0]").Resolve(), items[0]);
    // The active children are items 0, 1 and 3, so index 2 skips the inactive one and lands on
    // items[3].
    EXPECT_EQ(P("High/PageHero/list/[2]").Resolve(), items[3]);
    EXPECT_FALSE(P("High/PageHero/list/[3]").Resolve());
    EXPECT_EQ(P("**/list/[1]/name").Resolve(), items[1].Child(0));
}

TEST_F(PathTest, AnyDepthIncludesNoDepthAndSkipsInactiveSubtrees) {
    EXPECT_EQ(P("**/High").Resolve(), high);
    EXPECT_EQ(P("High/**/list").Resolve(), list);
    EXPECT_EQ(P("High/PageHero/**/list").Resolve(), list);
    EXPECT_EQ(P("**/**/list").Resolve(), list);
    // Three active items, each with a name; the inactive one's name is not found.
    EXPECT_EQ(P("**/item/name").Matches().size(), 3u);
    EXPECT_EQ(P("**/name").Matches().size(), 3u);
    // Switching off the list alone hides every name below it, though the names' own flags are
    // untouched.
    list.SetActive(false);
    EXPECT_TRUE(P("**/name").Matches().empty());
}

// Both btnTeam@ and _btnTeam answer to "btnTeam"; the second wins because PageBag is a later
// sibling than PageHero in the same canvas.
TEST_F(PathTest, TheTopmostMatchWins) {
    // The canvas with the higher sorting order is drawn over the other, whatever the creation order.
    EXPECT_EQ(P("**/PageHero").Resolve(), highHero);
    // Within a canvas, later siblings are drawn over earlier ones, and children over parents.
    EXPECT_EQ(P("**/btnTeam").Resolve(), bagTeam);
    EXPECT_EQ(P("**/item").Resolve(), items[3]);
    Node inner = Node::CreateUI("list", items[0]);
    EXPECT_EQ(P("**/list").Resolve(), inner);
    auto all = P("**/list").Matches();
    ASSERT_EQ(all.size(), 2u);
    // Matches runs from the bottom up: the outer list comes first, and the nested one that Resolve
    // picked comes last.
    EXPECT_EQ(all[0], list);
    // A canvas node is drawn over everything in the world.
    Node::Create("btnTeam", world);
    EXPECT_EQ(P("**/btnTeam").Resolve(), bagTeam);
}

TEST_F(PathTest, SaysWhichSegmentFoundNothing) {
    EXPECT_EQ(P("High/PageHero/list").WhyNoMatch(), "");
    EXPECT_EQ(P("Nope/list").WhyNoMatch(), "no active top-level node matches \"Nope\"");
    // The search stops at the first segment that fails, so the message names "grid" and the prefix
    // that did match, not "item".
    EXPECT_EQ(P("High/PageHero/grid/item").WhyNoMatch(),
              "no active node matches \"grid\" under \"High/PageHero\"");
    EXPECT_EQ(P("**/list/[7]").WhyNoMatch(), "no active node matches \"[7]\" under \"**/list\"");
    EXPECT_EQ(P("**/PageBag/btnFight").WhyNoMatch(),
              "no active node matches \"btnFight\" under \"**/PageBag\"");
}

TEST_F(PathTest, ADestroyedNodeNoLongerMatches) {
    items[3].Destroy();
    // With items[3] gone and items[2] inactive, items[1] is the topmost, and only indices 0 and 1
    // remain.
    EXPECT_EQ(P("**/item").Resolve(), items[1]);
    EXPECT_EQ(P("High/PageHero/list/[2]").Resolve(), Node{});
}

}  // namespace
