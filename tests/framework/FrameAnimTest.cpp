#include <gtest/gtest.h>

#include <fmt/format.h>

#include "BundleFolder.h"
#include "engine/platform/Files.h"
#include "engine/template/Template.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Layout.h"
#include "framework/ui/UniImageMovie.h"
#include "framework/ui/UniImgNumber.h"
#include "framework/ui/UniSpriteMovie.h"

namespace {

using scripts::UniAsset;
using scripts::UniImageMovie;
using scripts::UniImgNumber;
using scripts::UniSpriteMovie;
using testing_support::AssetFixture;
using testing_support::LogCapture;
using testing_support::Png;

struct FrameAnimTest : AssetFixture, ::testing::Test {
    FrameAnimTest() {
        testing_support::Entries frames;
        for (int i = 1; i <= 5; ++i) frames.emplace_back("frame" + std::to_string(i) + ".png", Png(i, i));
        folder.Bundle("imgs.effects.ab", frames);
    }
    // The frame an image shows: 0 to 4, or -1 for none or another picture.
    int Shown(const std::vector<engine::SpritePtr>& frames, const engine::SpritePtr& sprite) {
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i] == sprite) return static_cast<int>(i);
        return -1;
    }
    UniImageMovie* MakeImageMovie() {
        engine::Node node = engine::Node::CreateUI("effect", canvas);
        node.Add<engine::Image>();
        auto* movie = node.Add<UniImageMovie>();
        movie->AddImage("imgs/effects/frame", 5);
        return movie;
    }
    // The frame counts at which the shown frame changed, with the frame shown.
    std::vector<std::pair<int, int>> Watch(const std::function<int()>& shown, int frames) {
        std::vector<std::pair<int, int>> changes;
        int last = shown();
        for (int f = 1; f <= frames; ++f) {
            Frame();
            if (int now = shown(); now != last) changes.emplace_back(f, last = now);
        }
        return changes;
    }

    engine::Node canvas = engine::Canvas::Create();
};

TEST_F(FrameAnimTest, ASingleRunStepsAfterEachFrameTimeAndHoldsItsLastFrame) {
    for (bool playedFree : {false, true}) {
        UniImageMovie* movie = MakeImageMovie();
        engine::Node node = movie->GetNode();
        movie->playedFree = playedFree;
        movie->Play();
        auto frames = movie->sprites;
        // At 60 frames a second a step comes once 8 frames have gathered more than 1/8 s.
        auto changes = Watch([&] { return Shown(frames, node.Get<engine::Image>()->Sprite()); }, 40);
        EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{8, 1}, {16, 2}, {24, 3}, {32, 4}}))
            << playedFree;
        EXPECT_FALSE(movie->playing) << "the fifth step ends the run";
        EXPECT_EQ(Shown(frames, node.Get<engine::Image>()->Sprite()), 4);
        EXPECT_TRUE(node) << "a freed node fades first";
        Frames(20);
        EXPECT_EQ(node.Alive(), !playedFree);
    }
}

TEST_F(FrameAnimTest, PlayAfterTheEndShowsTheLastFrameUntilTheFirstStep) {
    UniImageMovie* movie = MakeImageMovie();
    engine::Image* image = movie->image();
    auto frames = movie->sprites;
    movie->Play();
    Frames(40);
    movie->Play();
    EXPECT_EQ(Shown(frames, image->Sprite()), 4);
    auto changes = Watch([&] { return Shown(frames, image->Sprite()); }, 8);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{8, 1}}));

    movie->Stop();
    EXPECT_EQ(Shown(frames, image->Sprite()), 0);
    Frames(20);
    EXPECT_EQ(Shown(frames, image->Sprite()), 0) << "a stopped movie stays";
}

TEST_F(FrameAnimTest, ALoopingMovieStartsAgainAtFrameZero) {
    UniImageMovie* movie = MakeImageMovie();
    movie->loop = true;
    movie->Play();
    auto frames = movie->sprites;
    auto changes = Watch([&] { return Shown(frames, movie->image()->Sprite()); }, 48);
    ASSERT_EQ(changes.size(), 6u);
    EXPECT_EQ(changes[4], (std::pair<int, int>{40, 0}));
    EXPECT_EQ(changes[5], (std::pair<int, int>{48, 1}));
    EXPECT_TRUE(movie->playing);
}

TEST_F(FrameAnimTest, AddImageSkipsAndLogsMissingPictures) {
    engine::Node node = engine::Node::CreateUI("effect", canvas);
    auto* movie = node.Add<UniImageMovie>();
    LogCapture errors;
    movie->AddImage("imgs/effects/frame", 7);
    EXPECT_EQ(movie->sprites.size(), 5u);
    EXPECT_TRUE(errors.Contains("imgs/effects/frame6图片未找到。"));
    EXPECT_TRUE(errors.Contains("imgs/effects/frame7图片未找到。"));
    EXPECT_EQ(movie->sprites[0]->w, 1) << "frames are numbered from 1";
}

TEST_F(FrameAnimTest, TemplateSettingsSetTheMovie) {
    engine::Node node = engine::Node::CreateUI("effect", canvas);
    auto* movie = node.Add<UniImageMovie>();
    EXPECT_FLOAT_EQ(movie->fps, 8);
    EXPECT_TRUE(movie->SetSetting("fps", "12"));
    EXPECT_TRUE(movie->SetSetting("loop", "true"));
    EXPECT_TRUE(movie->SetSetting("playedFree", "1"));
    EXPECT_TRUE(movie->SetSetting("sprites", "imgs/effects/frame2, imgs/effects/frame3"));
    EXPECT_FALSE(movie->SetSetting("fps", "fast"));
    EXPECT_FALSE(movie->SetSetting("speed", "1"));
    EXPECT_FLOAT_EQ(movie->fps, 12);
    EXPECT_TRUE(movie->loop);
    EXPECT_TRUE(movie->playedFree);
    ASSERT_EQ(movie->sprites.size(), 2u);
    EXPECT_EQ(movie->sprites[1]->w, 3);
}

TEST_F(FrameAnimTest, TemplatesCarryTheMoviesAndTheNumberWithTheirSettings) {
    folder.Manifest({{"components.effect.ab", {}}});
    folder.Bundle("components.effect.ab", {{"effect.xml", R"(<node name="effect">
  <image name="banner">
    <component type="UniImageMovie" fps="12" loop="true" sprites="imgs/effects/frame2, imgs/effects/frame3"/>
  </image>
  <sprite name="spark"><component type="UniSpriteMovie" playedFree="true"/></sprite>
  <node name="vip"><component type="UniImgNumber"/></node>
</node>)"}});
    LogCapture errors;
    engine::Node effect = UniAsset::LoadPrefab("components/effect/effect", canvas);
    ASSERT_TRUE(effect);
    EXPECT_FALSE(errors.Any());
    auto* movie = effect.Find("banner").Get<UniImageMovie>();
    ASSERT_TRUE(movie);
    EXPECT_FLOAT_EQ(movie->fps, 12);
    EXPECT_TRUE(movie->loop);
    ASSERT_EQ(movie->sprites.size(), 2u);
    EXPECT_EQ(movie->sprites[1]->w, 3);
    EXPECT_TRUE(movie->image()) << "on the template's own image";
    auto* sparks = effect.Find("spark").Get<UniSpriteMovie>();
    ASSERT_TRUE(sparks);
    EXPECT_TRUE(sparks->playedFree);
    EXPECT_TRUE(sparks->render());
    EXPECT_TRUE(effect.Find("vip").Get<UniImgNumber>());

    // The asset build checks a template's settings against the registered ones.
    engine::tmpl::Sources sources;
    auto checked = engine::tmpl::Compile(
        "effect.xml", R"(<node><component type="UniImageMovie" fps="8" speed="2"/></node>)", sources);
    ASSERT_EQ(checked.issues.size(), 1u);
    EXPECT_NE(checked.issues[0].message.find("has no setting speed"), std::string::npos);
}

struct SpriteMovieTest : FrameAnimTest {
    SpriteMovieTest() {
        world.Add<engine::SpriteRenderer>();
        movie = world.Add<UniSpriteMovie>();
        movie->AddGroup("hit", "imgs/effects/frame", 1, 3);
        movie->AddGroup("hit", "imgs/effects/frame", 5, 2);  // frame6 is missing
        movie->AddGroup("none", "imgs/effects/frame", 1, 0);
    }
    int Showing() { return Shown(movie->sprites, world.Get<engine::SpriteRenderer>()->Sprite()); }
    engine::Node world = engine::Node::Create("effect");
    UniSpriteMovie* movie = nullptr;
};

TEST_F(SpriteMovieTest, GroupsGatherTheirPicturesAndMissingOnesAsNone) {
    ASSERT_EQ(movie->groups.at("hit").size(), 5u);
    EXPECT_EQ(movie->groups.at("hit")[3]->w, 5);
    EXPECT_FALSE(movie->groups.at("hit")[4]);
    EXPECT_TRUE(movie->groups.at("none").empty());
}

TEST_F(SpriteMovieTest, PlayingTheCurrentGroupDoesNotRestartIt) {
    movie->Play("hit");
    EXPECT_EQ(movie->group, "hit");
    Frames(16);
    EXPECT_EQ(movie->index, 2);
    movie->Play("hit");
    EXPECT_EQ(movie->index, 2);
}

TEST_F(SpriteMovieTest, ASingleRunEndsStoppedOnFrameZeroAndForgetsItsGroup) {
    movie->playedFree = true;
    movie->Play("hit");
    Frames(40);
    EXPECT_FALSE(movie->playing);
    EXPECT_EQ(movie->group, "");
    EXPECT_EQ(Showing(), 0);
    EXPECT_TRUE(world) << "a world sprite fades before it goes";
    Frames(20);
    EXPECT_FALSE(world);
}

TEST_F(SpriteMovieTest, AGroupNeverAddedPlaysNothing) {
    movie->Play("hit");
    Frames(8);
    movie->Play("absent");
    EXPECT_TRUE(movie->sprites.empty());
    Frames(20);
    EXPECT_EQ(movie->index, 0);
}

struct NumberTest : FrameAnimTest {
    NumberTest() {
        std::string cuts = R"({"sprites":{)";
        for (int d = 0; d <= 9; ++d) {
            if (d == 7) continue;  // the sheet lacks its 7
            cuts += (cuts.back() == '{' ? "" : ",") +
                    fmt::format(R"("VIPNumber_{}":[{},0,{},10])", d, d * 12, 10 + d % 2);
        }
        cuts += "}}";
        folder.Bundle("imgs.common.ab", {{"vipnumber.png", Png(120, 10)}, {"vipnumber.json", cuts}});
        number = engine::Node::CreateUI("vip", canvas).Add<UniImgNumber>();
    }
    std::string Digits() {
        std::string out;
        for (engine::Node child : number->GetNode().Children()) {
            const auto& sprite = child.Get<engine::Image>()->Sprite();
            out += child.Name() + (sprite ? sprite->name.substr(10) : "-") + " ";
        }
        return out;
    }
    UniImgNumber* number = nullptr;
};

TEST_F(NumberTest, DigitsStandInOrderAndASecondNumberReplacesTheFirst) {
    struct Case {
        std::int64_t number;
        const char* digits;  // each node's name and the digit of its picture
    };
    for (const Case& c :
         {Case{1205, "11 22 00 55 "}, Case{0, "00 "}, Case{77, "7- 7- "}, Case{-3, "-- 33 "}}) {
        number->SetNumber("imgs/common/VIPNumber", c.number);
        EXPECT_EQ(Digits(), c.digits) << c.number;
    }
}

TEST_F(NumberTest, TheNodeIsAsWideAsItsDigits) {
    number->SetNumber("imgs/common/VIPNumber", 1205);
    Frames(2);
    engine::Node node = number->GetNode();
    ASSERT_TRUE(node.Get<engine::BoxLayout>());
    EXPECT_EQ(node.Get<engine::BoxLayout>()->childAlign, engine::Align::Center);
    EXPECT_FLOAT_EQ(node.RectSize().x, 11 + 10 + 10 + 11);
    float x = -1e9f;
    for (engine::Node child : node.Children()) {
        EXPECT_GT(child.Position().x, x) << "side by side, left to right";
        x = child.Position().x;
    }
}

TEST(PackedDigits, EveryDigitSheetHasItsTenDigits) {
    const std::filesystem::path packaged = engine::LocateDataFolders().packaged;
    if (!std::filesystem::exists(packaged / "android" / "imgs.common.ab")) GTEST_SKIP() << "no packed assets";
    scripts::UniAssetState assets({packaged, nullptr});
    for (const char* sheet : {"imgs/common/VIPNumber", "pages/MapFight/res/font_damage",
                              "pages/MapFight/res/font_cirt_damage", "pages/MapFight/res/font_renew"}) {
        auto sprites = UniAsset::LoadAllRes<engine::SpriteFrame>(sheet);
        std::string name(std::string_view(sheet).substr(std::string_view(sheet).rfind('/') + 1));
        for (int d = 0; d <= 9; ++d) {
            bool found = false;
            for (const auto& s : sprites)
                found = found || engine::EqualsIgnoreCase(s->name, name + "_" + std::to_string(d));
            EXPECT_TRUE(found) << sheet << " " << d;
        }
    }
}

}  // namespace
