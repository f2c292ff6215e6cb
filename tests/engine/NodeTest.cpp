/*
 * Drives node handles through a real engine stepped by hand, and checks their lifetime, hook
 * order, activation, lookup, cloning, parenting, layout and scene changes. The fixture gives each
 * test a fresh engine, and nodes are made through static calls that take no engine argument. Some
 * effects are checked right after the call, others only after Frame has stepped the engine by a
 * sixtieth of a second. A recording component writes its hooks into one string log, so that the
 * order across several nodes can be compared as a single list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ChildAt.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Fixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine, whose teardown still runs hooks
    // Members are destroyed in reverse order of declaration, so this must stay below the log.
    Engine engine{std::make_unique<SteppedClock>()};
    void Frame() { engine.Step(1.0 / 60); }
};

// Records the hooks it sees, in order, into a shared log.
struct Probe : Copyable<Probe> {
    explicit Probe(std::vector<std::string>* into = nullptr, std::string name = "p")
        : log(into), tag(std::move(name)) {
        // Only Update is asked for; the other hooks reach the log without a request.
        Want(hook::Update);
    }
    std::vector<std::string>* log;
    std::string tag;
    std::function<void()> onUpdate, onDestroy;
    // With a null log nothing is recorded, so a probe added without arguments serves for its
    // callbacks alone.
    void Note(const char* what) {
        if (log) log->push_back(tag + ":" + what);
    }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update(float) override {
        Note("update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override {
        Note("destroy");
        if (onDestroy) onDestroy();
    }
};

using NodeTest = Fixture;

TEST_F(NodeTest, DeadAndEmptyHandlesDoNothingAndGiveNeutralValues) {
    Node empty;
    Node n = Node::Create("a");
    // A copied handle names the same node, so destroying through one must leave the other dead
    // too.
    Node copy = n;
    n.Destroy();
    EXPECT_FALSE(Node::Create("child", copy)) << "a dead parent is refused";
    for (Node h : {empty, copy}) {
        EXPECT_FALSE(h.Alive());
        EXPECT_EQ(h.Name(), "");
        EXPECT_EQ(h.ChildCount(), 0);
        EXPECT_FALSE(h.Parent());
        EXPECT_FALSE(h.ActiveInHierarchy());
        EXPECT_EQ(h.Key(), 0u);
        EXPECT_EQ(h.Get<Probe>(), nullptr);
        EXPECT_EQ(h.Add<Probe>(), nullptr);
        h.SetName("x");
        h.SetPosition({1, 2, 3});
        h.SetActive(true);
        h.Destroy();
        EXPECT_FALSE(h.Clone());
    }
    // Steps once more, so that anything the calls on dead handles had left queued would come to
    // light here.
    Frame();
}

TEST_F(NodeTest, DestructionIsImmediateAndMemoryGoesAtFrameEnd) {
    Node parent = Node::Create("parent");
    Node child = Node::Create("child", parent);
    Probe* p = child.Add<Probe>();
    parent.Destroy();
    EXPECT_FALSE(child.Alive());
    EXPECT_EQ(engine.GetWorld().LiveNodes(), 0u);
    EXPECT_EQ(p->tag, "p");  // memory still there until the frame ends
    // The destroyed probe's memory goes in this step, so p must not be read after it.
    Frame();
    Node fresh = Node::Create("fresh");
    EXPECT_FALSE(child.Alive()) << "a reused slot must not revive an old handle";
    EXPECT_NE(fresh.Key(), child.Key());
}

TEST_F(NodeTest, HooksRunInOrderAndDestroyRunsWhileSubtreeIsAlive) {
    Node root = Node::Create("root");
    Node kid = Node::Create("kid", root);
    root.Add<Probe>(&log, "r");
    kid.Add<Probe>(&log, "k");
    // Adding to an active node runs awake and enable at once, so the first probe's pair is
    // complete before the second probe exists.
    EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable", "k:awake", "k:enable"}));
    log.clear();
    Frame();
    // Start waits for the first frame, and every start comes before any update.
    EXPECT_EQ(log, (std::vector<std::string>{"r:start", "k:start", "r:update", "k:update"}));
    log.clear();
    bool kidAliveInHook = false;
    // The callback refers to locals of this test, so root has to be destroyed before the body
    // ends; at engine teardown they would be gone.
    root.Get<Probe>()->onDestroy = [&] { kidAliveInHook = kid.Alive() && root.Find("kid") == kid; };
    root.Destroy();
    EXPECT_TRUE(kidAliveInHook);
    // Two passes, parent first in each: the whole subtree is disabled before any destroy hook
    // runs. So the kid is already disabled when root's hook looks for it, yet still alive and
    // found.
    EXPECT_EQ(log, (std::vector<std::string>{"r:disable", "k:disable", "r:destroy", "k:destroy"}));
}

TEST_F(NodeTest, InactiveNodesWakeWhenFirstActivated) {
    Node n = Node::Create("n");
    n.SetActive(false);
    // On an inactive node even awake is held back, until the first activation.
    n.Add<Probe>(&log);
    EXPECT_TRUE(log.empty());
    n.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p:awake", "p:enable"}));
    n.SetActive(false);
    EXPECT_EQ(log.back(), "p:disable");
}

TEST_F(NodeTest, DestroyingItselfFromUpdateIsSafe) {
    Node n = Node::Create("n");
    Node other = Node::Create("other");
    auto* p = n.Add<Probe>();
    int updates = 0;
    // This node comes after the one that destroys itself, so the count also shows that the removal
    // doesn't make the running pass skip a neighbour: one update in each of two frames gives 2.
    other.Add<Probe>()->onUpdate = [&] { ++updates; };
    // The handle is captured by value; the second Destroy acts on a node that has just died, while
    // its own update is still running.
    p->onUpdate = [n]() mutable {
        n.Destroy();
        n.Destroy();
    };
    Frame();
    Frame();
    EXPECT_FALSE(n.Alive());
    EXPECT_EQ(updates, 2);
}

TEST_F(NodeTest, FindWalksActiveChildrenOnly) {
    Node canvas = Node::Create("Canvas");
    Node page = Node::Create("PageHero", canvas);
    Node btn = Node::Create("btnTeam@", page);
    EXPECT_EQ(canvas.Find("PageHero/btnTeam@"), btn);
    EXPECT_EQ(canvas.Find(""), canvas);
    page.SetActive(false);
    // The button itself is still active; the hidden page in the middle of the path is enough to
    // stop the walk. FindChild below ignores activity.
    EXPECT_FALSE(canvas.Find("PageHero/btnTeam@"));
    EXPECT_EQ(canvas.FindChild("PageHero"), page);
    EXPECT_EQ(btn.Path(), "Canvas/PageHero/btnTeam@");
}

TEST_F(NodeTest, ChildAtReachesHiddenChildrenAndStopsAtAMissingName) {
    Node canvas = Node::Create("Canvas");
    Node page = Node::Create("PageHero", canvas);
    Node btn = Node::Create("btnTeam@", page);
    page.SetActive(false);
    EXPECT_EQ(ChildAt(canvas, "PageHero/btnTeam@"), btn);
    EXPECT_EQ(ChildAt(canvas, "PageHero/btnTeam@/"), btn);
    EXPECT_EQ(ChildAt(canvas, ""), canvas);
    EXPECT_FALSE(ChildAt(canvas, "PageHero/none/btnTeam@"));
    EXPECT_FALSE(ChildAt(canvas, "btnTeam@")) << "direct children only, not any descendant";
    EXPECT_FALSE(ChildAt(Node{}, "PageHero"));
}

TEST_F(NodeTest, CloneCopiesSubtreeSettingsAndRemapsReferences) {
    struct Ref : Copyable<Ref> {
        Node target;
        // The map leads from originals to their copies, so a reference into the cloned subtree
        // ends up at the copy's own child.
        void Remap(const NodeMap& map) override { target = map(target); }
    };
    Node a = Node::CreateUI("a");
    Node b = Node::Create("b", a);
    b.SetPosition({3, 4, 0});
    a.Add<Ref>()->target = b;
    a.SetSize({200, 50});
    Node c = a.Clone();
    ASSERT_TRUE(c);
    EXPECT_EQ(c.Size(), glm::vec2(200, 50));
    ASSERT_EQ(c.ChildCount(), 1);
    EXPECT_EQ(c.Child(0).Position(), glm::vec3(3, 4, 0));
    EXPECT_EQ(c.Get<Ref>()->target, c.Child(0));
    EXPECT_NE(c.Child(0), b);
}

TEST_F(NodeTest, ReparentKeepsLocalValuesAndRefusesCycles) {
    Node a = Node::Create("a");
    Node b = Node::Create("b", a);
    b.SetPosition({5, 0, 0});
    a.SetPosition({10, 0, 0});
    EXPECT_FLOAT_EQ(b.WorldPosition().x, 15);
    // The parent would become a child of its own child; the call is refused and a stays a root.
    a.SetParent(b);
    EXPECT_FALSE(a.Parent());
    Node c = Node::Create("c");
    b.SetParent(c);
    EXPECT_EQ(b.Position(), glm::vec3(5, 0, 0));
    // The local 5 is kept, not the world 15: under c, which lies at the origin, the node moves to
    // 5.
    EXPECT_FLOAT_EQ(b.WorldPosition().x, 5);
    EXPECT_EQ(a.ChildCount(), 0);
}

TEST_F(NodeTest, RectLayoutPlacesPivotFromAnchor) {
    Node parent = Node::CreateUI("p");
    parent.SetSize({400, 200});
    Node child = Node::CreateUI("c", parent);
    child.SetSize({100, 50});
    child.SetAnchors({0.5f, 1}, {0.5f, 1});  // top centre
    child.SetPosition({0, -30, 0});
    EXPECT_FLOAT_EQ(child.WorldPosition().x, 0);
    // The origin is the parent's centre, so a height of 200 puts the top anchor at 100, and the
    // position is counted from there.
    EXPECT_FLOAT_EQ(child.WorldPosition().y, 100 - 30);
    Node stretch = Node::CreateUI("s", parent);
    stretch.SetAnchors({0, 0}, {1, 1});
    // With anchors apart, the size is added to the span between them: 400 - 20 = 380 and 200 - 20
    // = 180.
    stretch.SetSize({-20, -20});
    EXPECT_EQ(stretch.RectSize(), glm::vec2(380, 180));
    parent.SetSize({500, 200});
    EXPECT_EQ(stretch.RectSize(), glm::vec2(480, 180));
    // Only the parent's width grew, so the top anchor stays at 100.
    EXPECT_FLOAT_EQ(child.WorldPosition().y, 70);
}

TEST_F(NodeTest, WorldBoxHoldsTheTurnedAndScaledCorners) {
    // A 40 x 20 rectangle pivoted at its middle, under a parent that doubles it, lands
    // around (120, 50); a quarter turn swaps its sides, an eighth turn squares its box.
    struct Case {
        float degrees;
        glm::vec2 size;
    };
    // At 45 degrees each side adds its length / sqrt(2) to both width and height: 60 / sqrt(2) is
    // about 42.43, doubled by the parent about 84.85.
    const float eighth = 60.f * std::sqrt(2.f);  // 2 * (40 + 20) / sqrt(2)
    for (const Case& c : {Case{0, {80, 40}}, Case{90, {40, 80}}, Case{45, {eighth, eighth}}}) {
        SCOPED_TRACE(c.degrees);
        Node parent = Node::CreateUI("p");
        parent.SetPosition({100, 50, 0});
        parent.SetScale({2, 2, 1});
        Node child = Node::CreateUI("c", parent);
        child.SetSize({40, 20});
        child.SetPivot({0.5f, 0.5f});
        // The parent's scale applies to this offset too: 100 + 2 * 10 = 120.
        child.SetPosition({10, 0, 0});
        child.SetRotation({0, 0, c.degrees});
        const Rect box = child.WorldBox();
        EXPECT_NEAR(box.x + box.w / 2, 120, 1e-3f);
        EXPECT_NEAR(box.y + box.h / 2, 50, 1e-3f);
        EXPECT_NEAR(box.w, c.size.x, 1e-3f);
        EXPECT_NEAR(box.h, c.size.y, 1e-3f);
        parent.Destroy();
    }
}

TEST_F(NodeTest, SceneChangeKeepsPersistentNodes) {
    Node keep = Node::Create("audioSource");
    keep.KeepAcrossScenes();
    Node old = Node::Create("old");
    bool built = false;
    // The build callback has run and the old nodes are dead by the time this returns, without a
    // frame in between.
    engine.ChangeScene("city", [&] { built = true; });
    EXPECT_TRUE(built);
    EXPECT_TRUE(keep.Alive());
    EXPECT_FALSE(old.Alive());
    EXPECT_EQ(engine.SceneName(), "city");
}

}  // namespace
