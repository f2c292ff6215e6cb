/*
 * Checks how named pools of node copies are filled, drained, refilled and ended with their engine.
 * The tests fill a pool from a source node, then take and return nodes, reading the count to see
 * how many still wait. A take hands out the longest-waiting live node, or a new copy of the source
 * when none is left.
 */
#include "framework/ui/UniPool.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace scripts {
namespace {

class UniPoolTest : public testing::Test {
protected:
    // Declared before the source node, so that the engine exists when the node is created and goes
    // away after it.
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node source = engine::Node::Create("arrow");
};

TEST_F(UniPoolTest, InitMakesOneCopyFewerThanAskedAndGetCopiesWhenDry) {
    engine::Node::Create("tip", source);
    UniPool::Init("x", source, 3);
    EXPECT_EQ(UniPool::Count("x"), 2);
    engine::Node a = UniPool::Get("x");
    engine::Node b = UniPool::Get("x");
    // Asking for 3 left 2 waiting, which the takes before this one used up, so this one has to be
    // copied on the spot.
    engine::Node c = UniPool::Get("x");
    for (engine::Node n : {a, b, c}) {
        ASSERT_TRUE(n);
        EXPECT_NE(n, source);
        EXPECT_EQ(n.Name(), "arrow");
        EXPECT_EQ(n.ChildCount(), 1);
        EXPECT_FALSE(n.Parent());  // at the top level
    }
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(UniPool::Count("x"), 0);

    UniPool::Init("one", source, 1);
    EXPECT_EQ(UniPool::Count("one"), 0);
    UniPool::Init("none", source, 0);
    EXPECT_TRUE(UniPool::Get("none"));
}

TEST_F(UniPoolTest, BackQueuesTheNodeAsItIs) {
    UniPool::Init("x", source, 2);
    engine::Node parent = engine::Node::Create("parent");
    engine::Node given = engine::Node::Create("given", parent);
    UniPool::Back("x", given);
    EXPECT_EQ(UniPool::Count("x"), 2);
    EXPECT_NE(UniPool::Get("x"), given);  // the copy from Init came first
    EXPECT_EQ(UniPool::Get("x"), given);
    EXPECT_EQ(given.Parent(), parent);
    EXPECT_TRUE(given.ActiveSelf());
}

TEST_F(UniPoolTest, DeadNodesAndUnknownPools) {
    UniPool::Init("x", source, 2);
    engine::Node waiting = UniPool::Get("x");
    UniPool::Back("x", waiting);
    waiting.Destroy();
    // The dead node still stands in the queue, so the take has to pass over it and copy the source
    // instead.
    engine::Node got = UniPool::Get("x");
    EXPECT_TRUE(got);
    EXPECT_NE(got, waiting);

    EXPECT_FALSE(UniPool::Get("never"));
    source.Destroy();
    // Nothing waits in the pool and its source is dead, so there is nothing left to copy.
    EXPECT_FALSE(UniPool::Get("x"));
}

TEST_F(UniPoolTest, PoolsEndWithTheirEngine) {
    UniPool::Init("x", source, 4);
    {
        engine::Engine other{std::make_unique<engine::SteppedClock>()};
        EXPECT_EQ(UniPool::Count("x"), 0);
    }
    EXPECT_EQ(UniPool::Count("x"), 3);
}

}  // namespace
}  // namespace scripts
