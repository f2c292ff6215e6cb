/*
 * Draws small scenes offscreen and reads back single pixels, then checks world picking, skeleton
 * playback and the state that the audio service keeps. The drawing tests build nodes, call Frame()
 * and sample a canvas point with At(), so a change to a node is checked after another Frame(). The
 * skeleton tests share a fixture that parses a one-bone rig and loads it into a view under a
 * canvas. The audio test stands apart: it makes its own engine and draws nothing.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "OffscreenTest.h"
#include "engine/audio/Audio.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "engine/ui/SkeletonView.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

struct WorldTest : test::OffscreenTest {
    static SpritePtr Solid(uint32_t rgba, int w = 100, int h = 100) {
        return SpriteFrame::Whole(Texture::Solid(w, h, rgba, "solid"));
    }
    Node Sprite(const char* name, uint32_t rgba, glm::vec2 at, int order) {
        Node n = Node::Create(name);
        n.Add<SpriteRenderer>()->SetSprite(Solid(rgba));
        n.SetPosition({at.x, at.y, 0});
        n.Add<SortingGroup>()->SetOrder(order);
        return n;
    }
};

TEST_F(WorldTest, SortingOrderDecidesWhichSubtreeIsInFront) {
    Sprite("red", 0xff0000ffu, {0, 0}, 5);
    Node blue = Sprite("blue", 0x0000ffffu, {0, 0}, 1);
    Frame();
    EXPECT_EQ(At({0, 0}).r, 255) << "the higher order is in front although drawn first";
    blue.Get<SortingGroup>()->SetOrder(9);
    Frame();
    EXPECT_EQ(At({0, 0}).b, 255);
    // Blue fills the point completely, so no red may be left; the blue check alone would also pass
    // if the two colours were added.
    EXPECT_EQ(At({0, 0}).r, 0);
}

TEST_F(WorldTest, CameraConvertsBetweenWorldCanvasAndScreen) {
    Node cam = Node::Create("camera");
    cam.Add<Camera>();
    cam.SetPosition({2, 1, 0});
    // The camera stands at (2, 1), so that world point lands on the canvas origin and a point one
    // unit to its right lands at x = 100.
    EXPECT_EQ(Camera::WorldToCanvas({2, 1}), glm::vec2(0, 0));
    EXPECT_EQ(Camera::WorldToCanvas({3, 1}), glm::vec2(100, 0)) << "100 canvas pixels to a unit";
    glm::vec2 w = Camera::ScreenToWorld(Camera::WorldToScreen({-1.5f, 4}));
    EXPECT_NEAR(w.x, -1.5f, 1e-4);
    EXPECT_NEAR(w.y, 4, 1e-4);
    Sprite("red", 0xff0000ffu, {2, 1}, 0);
    Frame();
    EXPECT_EQ(At({0, 0}).r, 255) << "what the camera looks at is drawn at the centre";
    Node target = Node::Create("target");
    target.SetPosition({5, 1, 0});
    cam.Get<Camera>()->follow = target;
    // With a speed of 0 the camera is on its target after one frame, which is why the centre can
    // be compared exactly.
    cam.Get<Camera>()->followSpeed = 0;
    Frame();
    EXPECT_EQ(Camera::Centre(), glm::vec2(5, 1));
}

TEST_F(WorldTest, WorldPicksReturnFrontMostFirst) {
    Node a = Sprite("a", 0xffffffffu, {0, 0}, 1);
    Node b = Sprite("b", 0xffffffffu, {0.2f, 0}, 3);
    a.Add<BoxCollider>()->size = {1, 1};
    b.Add<BoxCollider>()->size = {1, 1};
    auto hits = PickWorld({0.1f, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], b);
    // Box a spans x from -0.5 to 0.5 and box b from -0.3 to 0.7, so 0.1 hits both while -0.45 hits
    // a alone.
    EXPECT_EQ(PickWorld({-0.45f, 0}).size(), 1u);
    EXPECT_TRUE(PickWorld({3, 3}).empty());
}

const char* kRig = R"(rig 1
part box pivot=0,0
bone root
slot body bone=root part=box
anim wave length=1
  bone root rot 0:0 1:90
end
)";

struct SkeletonFixture : WorldTest {
    // Members are built in this order: the holder needs the canvas as its parent, and the view is
    // added to the holder.
    Node canvas = Canvas::Create();
    Node holder = Node::CreateUI("holder", canvas);
    SkeletonView* view = holder.Add<SkeletonView>();
    void SetUp() override {
        WorldTest::SetUp();
        auto data = SkeletonData::Parse(kRig);
        ASSERT_TRUE(data);
        ASSERT_TRUE(view->Load(data, [](std::string_view name) {
            // The picture is white so that the tint alone decides the colour drawn. At 40 × 40
            // with its pivot in the corner, (20, -20) is its middle, and mirroring moves that to
            // (-20, -20).
            return name == "box" ? Solid(0xffffffffu, 40, 40) : nullptr;
        }));
    }
};

TEST_F(SkeletonFixture, DrawsThePoseTintedAndMirrored) {
    view->SetTint({1, 0, 0, 1});
    Frame();
    EXPECT_EQ(At({20, -20}).r, 255) << "a picture hangs down and to the right of its pivot";
    EXPECT_EQ(At({-20, -20}).r, 0);
    view->SetFlipX(true);
    Frame();
    EXPECT_EQ(At({-20, -20}).r, 255);
    EXPECT_EQ(At({20, -20}).r, 0);
}

TEST_F(SkeletonFixture, OneShotCompletesOnceAndMayDestroyItsNode) {
    int completions = 0;
    ASSERT_TRUE(view->Play("wave", false));
    view->OnComplete([&](std::string_view) {
        ++completions;
        // The callback destroys the node that owns the view calling it, so the view must not touch
        // itself carelessly after the callback returns.
        holder.Destroy();
    });
    EXPECT_FALSE(view->Play("nothing", false));
    ASSERT_TRUE(view->Play("wave", false));
    Frame(90);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(holder.Alive());
}

TEST(AudioTest, SilentAudioKeepsItsState) {
    Engine engine{std::make_unique<SteppedClock>()};
    Audio& audio = engine.Service<Audio>();
    // Text that is no sound still gives a clip, because the test needs only its identity; empty
    // bytes give none.
    auto clip = Sound::FromBytes("not really ogg", "sounds/music/city");
    EXPECT_FALSE(Sound::FromBytes("", "empty"));
    audio.SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 1) << "no music yet: nothing changes";
    audio.PlayMusic(clip, true, 0.3f);
    EXPECT_EQ(audio.Music(), clip);
    EXPECT_TRUE(audio.MusicPlaying());
    EXPECT_TRUE(audio.MusicLooping());
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.3f);
    audio.SetMusicVolume(0.8f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.8f);
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    audio.PlayEffect(clip, 1);
    audio.PlayEffect(clip, 1);
    EXPECT_EQ(audio.EffectsStarted(), 2);
}

}  // namespace
