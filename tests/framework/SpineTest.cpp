/*
 * Builds two small rig bundles, loads figures from them through UniSpine on a stepped engine, and
 * checks what the node, the animation track and the callbacks look like afterwards. Most tests
 * follow one path: Load puts a model under the holder, Play sets the action and its track, Run
 * moves time past a known animation length, and the skeleton's state, tint or counters are read
 * back. World figures answer skeletonAnimation and interface figures answer skeletonGraphic, and
 * the two fade and go in different ways. The list of recorded bundles is static, so it is shared
 * by the UniSpine components rather than kept per figure.
 */
#include <gtest/gtest.h>

#include "BundleFolder.h"
#include "engine/core/Screen.h"
#include "engine/platform/Files.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "engine/ui/SkeletonView.h"
#include "framework/ui/UniSpine.h"

namespace {

using scripts::AnimationKind;
using scripts::SpineAction;
using scripts::UniAsset;
using scripts::UniSpine;
using testing_support::AssetFixture;
using testing_support::LogCapture;
using testing_support::Png;

// One red 20 x 40 body whose bottom middle stands 20 pixels right of the origin.
constexpr const char* kRig = R"(rig 1
part body pivot=10,40
bone root
slot body bone=root part=body x=20
anim loading length=1
  bone root rot 0:0 1:10
end
anim win length=0.5
  bone root y 0:0 0.5:10
end
anim attack length=0.25
  bone root x 0:0 0.25:5
end
)";

// The engine and the bundle folder come from the AssetFixture base, so they exist before the node
// below is created and outlive it on the way down.
struct SpineTest : AssetFixture, ::testing::Test {
    SpineTest() {
        // Both heroes get the same rig and picture and differ only in name, so a test can tell
        // which one was loaded without a second set of timings.
        for (const char* hero : {"hero1", "hero2"})
            folder.Bundle(
                std::string("spines.roles.") + hero + ".ab",
                {{std::string(hero) + "_skeletondata.rig", kRig}, {"body.png", Png(20, 40, 0xff0000ffu)}});
    }
    // Counts the completions of one Play.
    std::function<void()> Counter(int& count) {
        // The function holds a reference, so the counter has to live until the last Run that may
        // complete the action.
        return [&count] { ++count; };
    }
    void Run(float seconds) { engine.Run(seconds); }

    engine::Node holder = engine::Node::Create("fighter");
    // The node owns the component: the pointer is good only while the holder lives, and
    // GuiSpineTest has to point it elsewhere.
    UniSpine* spine = holder.Add<UniSpine>();
};

TEST_F(SpineTest, LoadReplacesWhatTheNodeHeldWithAWorldFigure) {
    engine::Node stray = engine::Node::Create("stray", holder);
    // The last argument decides whether the bundle is recorded. It is true here and false for
    // hero2 below, so resList ends with hero1 alone even though that figure is gone by then.
    spine->Load(AnimationKind::角色, "hero1", 0.8f, true);
    EXPECT_FALSE(stray);
    ASSERT_TRUE(spine->model);
    EXPECT_EQ(spine->model.Name(), "hero1");
    EXPECT_FALSE(spine->model.HasRect());
    EXPECT_EQ(spine->model.Scale(), glm::vec3(0.8f));
    EXPECT_TRUE(spine->skeletonAnimation());
    EXPECT_FALSE(spine->skeletonGraphic());
    EXPECT_TRUE(spine->ActionExists(SpineAction::待机));
    // The rig calls its waiting animation "loading", which is also the text behind 待机, so "idle"
    // finds nothing.
    EXPECT_FALSE(spine->ActionExists("idle"));

    // Gives action a value first, so that the empty text checked after the second load is that
    // load's doing.
    spine->Play(SpineAction::胜利, true);
    engine::Node first = spine->model;
    spine->Load(AnimationKind::角色, "hero2", 1, false);
    EXPECT_FALSE(first);
    EXPECT_EQ(holder.ChildCount(), 1);
    EXPECT_EQ(spine->action, "") << "a load forgets the action";
    EXPECT_EQ(UniSpine::resList(), std::vector<std::string>{"spines.roles.hero1.ab"});
}

// With no rig there is no track that could ever end, so Play itself has to run the callback. No
// frame is stepped between Play and the check.
TEST_F(SpineTest, AMissingRigIsLoggedAndItsActionsCompleteAtOnce) {
    LogCapture errors;
    spine->Load(AnimationKind::角色, "nobody", 1, false);
    EXPECT_TRUE(errors.Contains("spines/roles/nobody/nobody_SkeletonData"));
    int done = 0;
    spine->Play(SpineAction::普攻, false, Counter(done));
    EXPECT_EQ(done, 1) << "a fight waiting on the action goes on";
}

// The win animation lasts 0.5 s, so 0.7 s passes its end once. The loop lasts 1 s, so 2.5 s passes
// its end twice and still reports nothing.
TEST_F(SpineTest, ASinglePassCompletesEachTimeAndALoopNever) {
    spine->Load(AnimationKind::角色, "hero1", 1, false);
    int first = 0, second = 0, looped = 0;
    spine->Play(SpineAction::胜利, false, Counter(first));
    // The name equals the current action, so this callback is dropped and does not displace the
    // first one, which still completes.
    spine->Play(SpineAction::胜利, false, Counter(second));
    Run(0.7f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "playing the current action again does nothing";

    spine->Play(SpineAction::待机, true, Counter(looped));
    Run(2.5f);
    EXPECT_EQ(looped, 0);
    EXPECT_EQ(spine->skeletonAnimation()->State()->Animation(), "loading");
}

// The callback calls Play while the finished action is still being reported. Whatever follows the
// callback must not overwrite the new action or track, or the figure would freeze after its
// attack.
TEST_F(SpineTest, ACallbackMayPlayTheNextAction) {
    spine->Load(AnimationKind::角色, "hero1", 1, false);
    int attacks = 0;
    spine->Play(SpineAction::普攻, false, [&] {
        ++attacks;
        spine->Play(SpineAction::待机, true, nullptr);
    });
    // The attack ends at 0.25 s, and the other quarter second runs the loop that the callback
    // started.
    Run(0.5f);
    EXPECT_EQ(attacks, 1);
    EXPECT_EQ(spine->action, "loading");
    EXPECT_EQ(spine->skeletonAnimation()->State()->Animation(), "loading");
}

// The unknown name is stored as the current action even though nothing plays. That is why the
// second Play counts as a repeat: it neither logs nor completes.
TEST_F(SpineTest, AMissingActionIsLoggedAndCompletesOnceOnly) {
    spine->Load(AnimationKind::角色, "hero1", 1, false);
    int done = 0;
    {
        LogCapture errors;
        spine->Play("fly", false, Counter(done));
        EXPECT_TRUE(errors.Contains("动作fly不存在"));
    }
    EXPECT_EQ(done, 1);
    // A new capture, so that the error of the first Play does not count in the Any check below.
    LogCapture errors;
    spine->Play("fly", false, Counter(done));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(errors.Any()) << "the missing name is the current action";
}

// Stop empties the track but leaves action as it was, so asking for the same action again is taken
// for a repeat and does not restart it.
TEST_F(SpineTest, StopAndOverKeepPlayFromChangingTheTrack) {
    spine->Load(AnimationKind::角色, "hero1", 1, false);
    auto& state = *spine->skeletonAnimation()->State();
    spine->Play(SpineAction::待机, true);
    spine->Stop();
    EXPECT_EQ(state.Animation(), "");
    EXPECT_EQ(spine->action, "loading");
    spine->Play(SpineAction::待机, true);
    EXPECT_EQ(state.Animation(), "") << "the action has not changed";

    // With over set, Play does nothing at all: even "fly", which would otherwise complete at once,
    // leaves its callback uncalled.
    spine->over = true;
    int done = 0;
    spine->Play(SpineAction::死亡, false, Counter(done));
    spine->Play("fly", false, Counter(done));
    EXPECT_EQ(state.Animation(), "");
    EXPECT_EQ(done, 0);
}

// The two methods use opposite senses: SetLeft(true) keeps x at 0.8 and GetLeft then gives false,
// while SetLeft(false) makes x -0.8 and GetLeft gives true.
TEST_F(SpineTest, SetLeftMirrorsTheModelAndGetLeftReadsTheMirror) {
    spine->Load(AnimationKind::角色, "hero1", 0.8f, false);
    struct Case {
        bool left;
        float x;
        bool getLeft;
    };
    // The repeated false row shows that the sign is set, not flipped: -0.8 stays -0.8. The size
    // given to Load survives each turn.
    for (const Case& c : {Case{true, 0.8f, false}, Case{false, -0.8f, true}, Case{false, -0.8f, true},
                          Case{true, 0.8f, false}}) {
        spine->SetLeft(c.left);
        EXPECT_FLOAT_EQ(spine->model.Scale().x, c.x) << c.left;
        EXPECT_FLOAT_EQ(spine->model.Scale().y, 0.8f);
        EXPECT_EQ(spine->GetLeft(), c.getLeft) << c.left;
    }
}

TEST_F(SpineTest, AHitFlashesTheWorldFigureRed) {
    spine->Load(AnimationKind::角色, "hero1", 1, false);
    spine->ChangeRedColor();
    // Red, yet the other channels are only lowered, so that the figure's drawing still reads
    // rather than turning into a flat red shape.
    const glm::vec4 hit = spine->skeletonAnimation()->Tint();
    EXPECT_EQ(hit.r, 1);
    EXPECT_EQ(hit.a, 1);
    for (float other : {hit.g, hit.b}) {
        EXPECT_GT(other, 0.3f);
        EXPECT_LT(other, 0.6f);
    }
    // A tenth of a second is enough for the flash to end, and the tint must be back at exact
    // white, not merely close to it.
    Run(0.1f);
    EXPECT_EQ(spine->skeletonAnimation()->Tint(), glm::vec4(1));
}

// For a world figure the fade only lowers the tint's alpha. The model stays until Free(false),
// which removes it inside the call.
TEST_F(SpineTest, FreeWithFadeLowersAWorldTintAndKeepsTheModel) {
    spine->Load(AnimationKind::角色, "hero1", 1, false);
    spine->Free(true);
    std::vector<int> alphas;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        int a = static_cast<int>(std::lround(spine->skeletonAnimation()->Tint().a * 255));
        // Notes a value only when it changes, so the list shows the steps of the fade and not how
        // many frames each one lasted.
        if (alphas.empty() || alphas.back() != a) alphas.push_back(a);
    }
    // Each step takes 42 off: 255, 213 and so on down to 3. The last one stops at 0 instead of
    // going to -39.
    EXPECT_EQ(alphas, (std::vector<int>{255, 213, 171, 129, 87, 45, 3, 0}));
    EXPECT_TRUE(spine->model);

    spine->Free(false);
    EXPECT_FALSE(spine->model) << "a world figure goes at once";
}

// The base constructor has already made a world holder, which is replaced here by an image on a
// canvas so that the same spine pointer drives an interface figure.
struct GuiSpineTest : SpineTest {
    GuiSpineTest() {
        // This also ends the component that spine points to, so the pointer is not usable until
        // the card's own component is assigned.
        holder.Destroy();
        card = engine::build::Image(canvas, "card", nullptr, {200, 400});
        spine = card.Add<UniSpine>();
        spine->LoadGui(AnimationKind::角色, "hero1", 1, true);
    }
    engine::Node canvas = engine::Canvas::Create();
    engine::Node card;
};

TEST_F(GuiSpineTest, TheFigureStandsAtTheBottomMiddleOfAnInvisibleBox) {
    // The card was made 200 by 400, so this size comes from LoadGui.
    EXPECT_EQ(card.Size(), glm::vec2(150, 300));
    EXPECT_EQ(card.Pivot(), glm::vec2(0.5f, 0));
    EXPECT_EQ(card.Get<engine::Image>()->Color(), glm::vec4(1, 1, 1, 0));
    EXPECT_TRUE(card.Get<engine::Image>()->raycastTarget) << "the box catches touches";
    ASSERT_TRUE(spine->skeletonGraphic());
    EXPECT_FALSE(spine->skeletonAnimation());
    EXPECT_TRUE(spine->uiMode);
    EXPECT_EQ(spine->model.WorldPosition(), card.WorldPosition());

    auto renderer = engine::Renderer::Offscreen(1280, 720);
    ASSERT_TRUE(renderer);
    engine.Service<engine::Painter>().SetRenderer(renderer.get());
    // Steps a frame first so that the latest change is drawn, then reads one pixel. SDL counts
    // rows from the top, hence the flip of y. In ARGB8888 red sits in bits 16 to 23 and green in
    // bits 8 to 15.
    auto redAt = [&](float x, float y) {
        Frame();
        glm::vec2 s = engine::GetScreen().CanvasToScreen({x, y});
        SDL_Rect r{static_cast<int>(s.x), engine::GetScreen().Pixels().y - 1 - static_cast<int>(s.y), 1, 1};
        uint32_t v = 0;
        SDL_RenderReadPixels(renderer->Sdl(), &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
        return ((v >> 16) & 0xff) > 200 && ((v >> 8) & 0xff) < 50;
    };
    // The body is 20 wide and 40 high with its bottom middle at x 20, so it covers x 10 to 30 and
    // y 0 to 40. Mirrored, it covers x -30 to -10.
    EXPECT_TRUE(redAt(20, 20));
    EXPECT_FALSE(redAt(-20, 20));
    EXPECT_FALSE(redAt(20, -10)) << "the feet stand on the box's bottom";
    spine->SetLeft(false);
    EXPECT_TRUE(redAt(-20, 20));
    EXPECT_FALSE(redAt(20, 20));
    // The painter was given a bare pointer, so it must let go before the local renderer is
    // destroyed at the end of the test.
    engine.Service<engine::Painter>().SetRenderer(nullptr);
}

// The reverse of a world figure: Free(true) leaves tint and model alone, while Free(false) fades
// and removes the model somewhere between 0.1 and 0.5 s.
TEST_F(GuiSpineTest, FreeFadesTheModelOutOfAPageButFreeWithFadeLeavesIt) {
    spine->Play(SpineAction::待机, true);
    EXPECT_EQ(spine->skeletonGraphic()->State()->Animation(), "loading");
    spine->Free(true);
    Run(0.5f);
    EXPECT_TRUE(spine->model);
    EXPECT_EQ(spine->skeletonGraphic()->Tint(), glm::vec4(1));

    spine->Free(false);
    Run(0.1f);
    EXPECT_TRUE(spine->model) << "it fades first";
    Run(0.4f);
    EXPECT_FALSE(spine->model);
}

TEST_F(SpineTest, UnloadClosesTheRecordedBundlesWhileFiguresKeepTheirPictures) {
    engine::Node other = engine::Node::Create("boss");
    auto* boss = other.Add<UniSpine>();
    spine->Load(AnimationKind::角色, "hero1", 1, true);
    boss->Load(AnimationKind::角色, "hero2", 1, false);
    UniSpine::Unload(true);
    UniAsset::GCMemory();
    EXPECT_FALSE(UniAsset::IsOpen("spines.roles.hero1.ab"));
    EXPECT_TRUE(UniAsset::IsOpen("spines.roles.hero2.ab")) << "not recorded, so left open";
    EXPECT_TRUE(UniSpine::resList().empty());

    engine::DrawContext ctx;
    spine->skeletonAnimation()->Draw(ctx);
    // One quad for the rig's single slot: the loaded figure keeps its picture alive after the
    // bundle it came from is closed.
    EXPECT_EQ(ctx.quads, 1) << "the figure still draws its part";
}

// The clone has a model of its own, and its component must be tied to that one. If it still
// listened to the original's track, the counts below would mix.
TEST_F(SpineTest, ACopyHearsOnlyItsOwnCompletions) {
    spine->Load(AnimationKind::角色, "hero1", 1, false);
    engine::Node copy = holder.Clone();
    auto* twin = copy.Get<UniSpine>();
    ASSERT_TRUE(twin);
    ASSERT_TRUE(twin->skeletonAnimation());
    EXPECT_FALSE(twin->model == spine->model);
    int mine = 0, theirs = 0;
    spine->Play(SpineAction::胜利, false, Counter(mine));
    twin->Play(SpineAction::普攻, false, Counter(theirs));
    // At 0.3 s the attack of 0.25 s is over and the win of 0.5 s is not; at 0.6 s both are, and
    // the attack has not reported again.
    Run(0.3f);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 1);
    Run(0.3f);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 1);
}

TEST_F(SpineTest, LoadPrefabTakesTheFigureOfATemplateThroughTheEnginesRigLoader) {
    folder.Manifest({{"spines.roles.boss.ab", {}}});
    folder.Bundle(
        "spines.roles.boss.ab",
        {{"boss.xml",
          R"(<skeleton name="boss" rig="spines/roles/hero1/hero1_SkeletonData" animation="loading"/>)"}});
    engine::Node stray = engine::Node::Create("stray", holder);
    LogCapture errors;
    spine->LoadPrefab("spines/roles/boss/boss");
    EXPECT_FALSE(errors.Any());
    ASSERT_TRUE(spine->skeletonAnimation());
    EXPECT_EQ(spine->model.Name(), "boss");
    EXPECT_TRUE(stray) << "the node's other children stay";
    EXPECT_EQ(spine->model.SiblingIndex(), 1) << "the figure is the last child";
    // Compares addresses: the figure uses the very data the asset loader hands out, not a second
    // parse of the rig.
    EXPECT_EQ(spine->skeletonAnimation()->Data(),
              UniAsset::LoadRes<scripts::SkeletonAsset>("spines/roles/hero1/hero1_SkeletonData")->data.get())
        << "the rig is the loader's";
    // No Play has been called yet, so this animation comes from the template's own attribute.
    EXPECT_EQ(spine->skeletonAnimation()->State()->Animation(), "loading");

    int done = 0;
    spine->Play(SpineAction::胜利, false, Counter(done));
    Run(0.7f);
    EXPECT_EQ(done, 1);
    engine::DrawContext ctx;
    spine->skeletonAnimation()->Draw(ctx);
    EXPECT_EQ(ctx.quads, 1) << "its pictures come from the rig's folder";
}

TEST(PackedRigs, TheHeroRigsHaveEveryActionAndPicture) {
    const std::filesystem::path packaged = engine::LocateDataFolders().packaged;
    // Needs real packed data, so the test is skipped where hero1's bundle is absent.
    if (!std::filesystem::exists(packaged / "android" / "spines.roles.hero1.ab"))
        GTEST_SKIP() << "no packed assets";
    scripts::UniAssetState assets({packaged, nullptr});
    for (const char* hero : {"hero1", "hero2"}) {
        LogCapture errors;
        auto rig = UniAsset::LoadRes<scripts::SkeletonAsset>(std::string("spines/roles/") + hero + "/" +
                                                             hero + "_SkeletonData");
        // An assert, because the rig is dereferenced below.
        ASSERT_TRUE(rig) << hero;
        for (const std::string* action : {&SpineAction::奔跑, &SpineAction::待机, &SpineAction::普攻,
                                          &SpineAction::技能, &SpineAction::状态, &SpineAction::胜利,
                                          &SpineAction::死亡, &SpineAction::受击, &SpineAction::眩晕})
            EXPECT_TRUE(rig->data->HasAnimation(*action)) << hero << " " << *action;
        for (const std::string& picture : rig->data->Pictures())
            EXPECT_TRUE(rig->Picture(picture)) << picture;
        EXPECT_FALSE(errors.Any());
    }
}

}  // namespace
