#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::SkeletonData;
using engine::SkeletonState;

namespace {

// An arm: a shoulder at (10, 100), an upper arm pointing down, a forearm at its end. The forearm's
// picture is 20 x 40 pixels, hung from the middle of its top edge.
constexpr const char* kArm = R"(rig 1
part fore pivot=10,0
part glow pivot=5,5
bone root
bone shoulder parent=root x=10 y=100
bone elbow parent=shoulder y=-30 rot=90
slot fore bone=elbow part=fore
slot glow bone=shoulder part=none alpha=0.5
anim swing
  bone shoulder rot 0:0 1:90
  bone elbow x 0:0 0.5:10:step 1:20
  bone root scale 0:1 1:2:ease 2:3
  event 0.5 hit
end
anim flash length=1
  slot glow part 0.25:glow 0.75:none
  slot glow alpha 0:0 1:1
  event 0 start
  event 1 stop
end
anim curves
  bone root x 0:0 1:100:in 2:200:out 3:300:ease 4:400
end
anim still
  event 0 now
end
)";

std::shared_ptr<SkeletonData> Arm() {
    auto data = SkeletonData::Parse(kArm);
    EXPECT_TRUE(data);
    return data;
}

void ExpectPoint(const engine::Affine2D& m, glm::vec2 picture, glm::vec2 expected) {
    auto p = m.Apply(picture);
    EXPECT_NEAR(p.x, expected.x, 1e-3) << "picture point " << picture.x << "," << picture.y;
    EXPECT_NEAR(p.y, expected.y, 1e-3) << "picture point " << picture.x << "," << picture.y;
}

const engine::PosedPart* Find(const SkeletonState& s, std::string_view slot) {
    for (const auto& p : s.Pose())
        if (p.slot == slot) return &p;
    return nullptr;
}

}  // namespace

TEST(SkeletonData, ListsAnimationsAndPicturesInDeclarationOrder) {
    auto data = Arm();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Animations(), (std::vector<std::string>{"swing", "flash", "curves", "still"}));
    EXPECT_EQ(data->Pictures(), (std::vector<std::string>{"fore", "glow"}));
    EXPECT_TRUE(data->HasAnimation("swing"));
    EXPECT_FALSE(data->HasAnimation("Swing"));
    EXPECT_FLOAT_EQ(data->Duration("swing"), 2);  // the last key
    EXPECT_FLOAT_EQ(data->Duration("flash"), 1);  // given
    EXPECT_FLOAT_EQ(data->Duration("still"), 0);
    EXPECT_LT(data->Duration("nothing"), 0);
}

TEST(SkeletonState, SetupPoseMapsPicturePixelsToSkeletonSpace) {
    SkeletonState s(Arm());
    ASSERT_EQ(s.Pose().size(), 1u);  // the glow slot shows no part
    const auto& fore = s.Pose()[0];
    EXPECT_EQ(fore.picture, "fore");
    EXPECT_FLOAT_EQ(fore.alpha, 1);
    // The elbow sits 30 below the shoulder; turned 90 degrees counter-clockwise, the picture's
    // downward axis (v) points to +x and its u axis to +y.
    ExpectPoint(fore.transform, {10, 0}, {10, 70});
    ExpectPoint(fore.transform, {10, 40}, {50, 70});
    ExpectPoint(fore.transform, {0, 0}, {10, 60});
    EXPECT_LT(fore.transform.Determinant(), 0);
}

TEST(SkeletonState, SamplesKeysAtChosenTimes) {
    // The forearm's pivot lands on the elbow: scale * (shoulder + rotate(angle) * (elbowX, -30)).
    struct Row {
        float time, shoulderDegrees, elbowX, rootScale;
    };
    const Row rows[] = {
        {0.0f, 0, 0, 1},           {0.25f, 22.5f, 5, 1.25f},  // linear keys halfway and a quarter of the way
        {0.75f, 67.5f, 10, 1.75f},                        // the elbow's step key holds 10 until the next key
        {1.0f, 90, 20, 2},         {1.5f, 90, 20, 2.5f},  // eased from 2 to 3: smoothstep(0.5) = 0.5
        {1.75f, 90, 20, 2.84375f}, {3.0f, 90, 20, 3},     // past the last key
    };
    for (const auto& row : rows) {
        SkeletonState s(Arm());
        s.SetAnimation("swing", false);
        s.Update(row.time);
        SCOPED_TRACE(row.time);
        float r = row.shoulderDegrees * 3.14159265f / 180;
        glm::vec2 elbow{10 + row.elbowX * std::cos(r) + 30 * std::sin(r),
                        100 + row.elbowX * std::sin(r) - 30 * std::cos(r)};
        ExpectPoint(Find(s, "fore")->transform, {10, 0}, elbow * row.rootScale);
    }
}

TEST(SkeletonState, CurvesShapeTheInterpolation) {
    // A key's curve shapes the way towards the next key.
    struct Row {
        float time;
        float x;
    };
    const Row rows[] = {
        {0.5f, 50},         // linear
        {1.5f, 125},        // in: f^2
        {2.5f, 275},        // out: 1-(1-f)^2
        {3.25f, 315.625f},  // ease: smoothstep(0.25) = 0.15625
        {9.0f, 400},        // after the last key
    };
    for (const auto& row : rows) {
        SkeletonState s(Arm());
        s.SetAnimation("curves", false);
        s.Update(row.time);
        SCOPED_TRACE(row.time);
        // The pivot's x is the root's x plus the shoulder's 10 (the elbow is straight below it).
        ExpectPoint(Find(s, "fore")->transform, {10, 0}, {row.x + 10, 70});
    }
}

TEST(SkeletonState, SlotPartAndAlphaFollowTheirKeys) {
    SkeletonState s(Arm());
    s.SetAnimation("flash", false);
    EXPECT_EQ(Find(s, "glow"), nullptr);  // alpha 0 and no part yet
    s.Update(0.5f);
    const auto* glow = Find(s, "glow");
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->picture, "glow");
    EXPECT_FLOAT_EQ(glow->alpha, 0.5f);
    // Drawn after the forearm: slots keep their declaration order.
    EXPECT_EQ(s.Pose().back().slot, "glow");
    ExpectPoint(glow->transform, {5, 5}, {10, 100});
    s.Update(0.3f);
    EXPECT_EQ(Find(s, "glow"), nullptr);  // hidden again from 0.75
}

TEST(SkeletonState, NonLoopingTrackCompletesOnceAndHoldsItsLastFrame) {
    SkeletonState s(Arm());
    std::vector<std::string> seen;
    s.OnComplete([&](std::string_view a) { seen.push_back("complete " + std::string(a)); });
    s.OnEvent([&](std::string_view, std::string_view e) { seen.push_back(std::string(e)); });
    s.SetAnimation("flash", false);
    s.Update(0);
    s.Update(0.9f);
    EXPECT_EQ(seen, (std::vector<std::string>{"start"}));
    s.Update(5);
    s.Update(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "stop", "complete flash"}));
    EXPECT_FLOAT_EQ(s.Time(), 1);
    EXPECT_EQ(Find(s, "glow"), nullptr);  // the last frame: part none
}

TEST(SkeletonState, LoopingTrackWrapsAndReportsEachPass) {
    SkeletonState s(Arm());
    int completions = 0;
    std::vector<std::string> events;
    s.OnComplete([&](std::string_view) { ++completions; });
    s.OnEvent([&](std::string_view, std::string_view e) { events.emplace_back(e); });
    s.SetAnimation("flash", true);
    s.Update(0.6f);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    s.Update(0.6f);  // passes the end: stop, then the new pass starts
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop", "start"}));
    EXPECT_NEAR(s.Time(), 0.2f, 1e-5);
    s.Update(0.6f);
    EXPECT_EQ(completions, 1);
    s.Update(7.45f);  // many passes in one step: one report
    EXPECT_EQ(completions, 2);
    EXPECT_NEAR(s.Time(), 0.25f, 1e-3);
}

TEST(SkeletonState, ZeroTimeUpdateShowsTheFirstFrameAndFiresEventsAtZero) {
    SkeletonState s(Arm());
    int nows = 0, completions = 0;
    s.OnEvent([&](std::string_view, std::string_view) { ++nows; });
    s.OnComplete([&](std::string_view) { ++completions; });
    s.SetAnimation("still", false);
    s.Update(0);
    s.Update(0);
    EXPECT_EQ(nows, 1);
    EXPECT_EQ(completions, 1);
    s.SetAnimation("swing", false);
    s.Update(0.75f);
    s.SetToSetupPose();
    ExpectPoint(Find(s, "fore")->transform, {10, 0}, {10, 70});
    s.Update(0);  // the track was kept: back to 0.75 s into the swing
    EXPECT_GT(Find(s, "fore")->transform.Apply({10, 0}).x, 30);
}

TEST(SkeletonState, CallbackMayStartTheNextAnimation) {
    SkeletonState s(Arm());
    std::vector<std::string> seen;
    s.OnEvent([&](std::string_view a, std::string_view e) {
        seen.push_back(std::string(a) + ":" + std::string(e));
    });
    s.OnComplete([&](std::string_view a) {
        seen.push_back("done " + std::string(a));
        if (a == "flash") s.SetAnimation("swing", true);
    });
    s.SetAnimation("flash", false);
    s.Update(2);
    EXPECT_EQ(s.Animation(), "swing");
    EXPECT_FLOAT_EQ(s.Time(), 0);
    s.Update(0.6f);
    EXPECT_EQ(seen, (std::vector<std::string>{"flash:start", "flash:stop", "done flash", "swing:hit"}));
    // An event handler that switches drops what the interrupted step had left to report.
    s.OnEvent([&](std::string_view, std::string_view e) {
        seen.push_back(std::string(e));
        s.SetAnimation("still", false);
    });
    s.SetAnimation("flash", false);
    s.Update(3);
    EXPECT_EQ(seen.back(), "start");
    EXPECT_EQ(s.Animation(), "still");
}

TEST(SkeletonState, UnknownAnimationClearsTheTrack) {
    SkeletonState s(Arm());
    s.SetAnimation("swing", true);
    EXPECT_FALSE(s.SetAnimation("fly", true));
    EXPECT_EQ(s.Animation(), "");
    s.Update(1);  // nothing to play; the pose stays
    EXPECT_EQ(s.Pose().size(), 1u);
}

TEST(SkeletonState, EmptyOrNullDataGivesAnEmptyPose) {
    SkeletonState s(nullptr);
    EXPECT_TRUE(s.Pose().empty());
    EXPECT_FALSE(s.SetAnimation("loading", true));
    s.Update(1);
    EXPECT_TRUE(s.Pose().empty());
}

TEST(SkeletonData, BrokenTextIsRejected) {
    const char* cases[] = {
        "",
        "bone a\n",
        "rig 2\n",
        "rig 1\nbone a parent=b\n",
        "rig 1\nbone a\nbone a\n",
        "rig 1\nbone a x=1..2\n",
        "rig 1\nbone a x=nan\n",
        "rig 1\nbone a x=1e999\n",
        "rig 1\nbone a colour=red\n",
        "rig 1\nbone a x=1 x=2\n",
        "rig 1\nbone a scale=2 sx=1\n",
        "rig 1\nbone\n",
        "rig 1\nbone a/b\n",
        "rig 1\nslot s part=none\n",
        "rig 1\nbone a\nslot s bone=a part=p\n",
        "rig 1\npart p pivot=3\n",
        "rig 1\nbone a\nanim x\n  bone a rot 0:0\n",
        "rig 1\nbone a\nanim x\n  bone a rot 1:0 0.5:1\nend\n",
        "rig 1\nbone a\nanim x\n  bone a rot 0:0 0:1\nend\n",
        "rig 1\nbone a\nanim x\n  bone a rot -1:0\nend\n",
        "rig 1\nbone a\nanim x\n  bone a rot 0:0:wobble\nend\n",
        "rig 1\nbone a\nanim x\n  bone a spin 0:0\nend\n",
        "rig 1\nbone a\nanim x\n  bone a rot\nend\n",
        "rig 1\nbone a\nanim x\n  bone a rot 0:0\n  bone a rot 1:0\nend\n",
        "rig 1\nbone a\nanim x\n  bone a scale 0:1\n  bone a sx 1:0\nend\n",
        "rig 1\nbone a\nanim x\n  part p\nend\n",
        "rig 1\nbone a\nanim x length=-1\nend\n",
        "rig 1\nbone a\nanim x\nend\nanim x\nend\n",
        "rig 1\nbone a\nslot s bone=a\nanim x\n  slot s part 0:missing\nend\n",
        "rig 1\nbone a\nslot s bone=a\nanim x\n  slot s colour 0:1\nend\n",
        "rig 1\nanim x\n  event 0.5\nend\n",
        "rig 1\nend\n",
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR",
    };
    for (const char* text : cases) EXPECT_EQ(SkeletonData::Parse(text), nullptr) << text;
}

TEST(SkeletonData, AcceptsCommentsBlankLinesAndCarriageReturns) {
    auto data = SkeletonData::Parse("# a figure\r\n\r\nrig 1   # version\r\nbone a x=-1.5e1\r\n");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->BoneCount(), 1u);
}
