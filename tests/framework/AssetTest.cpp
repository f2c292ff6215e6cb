/*
 * Runs the asset loader against bundles that the tests write into the fixture's folder, and checks
 * which objects it shares, when it lets go of them and what it logs. A path is split at its last
 * slash: the front part, in lower case and with dots, names the bundle, and the rest names the
 * asset in it. Open bundles and loaded assets are kept between calls, so many tests compare
 * pointers to tell a cached asset from a newly read one. The scene tests add a scene with four
 * dependencies and step the engine, because a scene is replaced on a later frame than the call
 * that asks for it.
 */
#include <gtest/gtest.h>

#include "BundleFolder.h"
#include "engine/assets/Bundle.h"
#include "engine/core/World.h"
#include "framework/assets/UniAsset.h"

namespace {

using scripts::SpriteSheet;
using scripts::TemplateAsset;
using scripts::UniAsset;
using testing_support::AssetFixture;
using testing_support::LogCapture;
using testing_support::Png;

struct AssetTest : AssetFixture, ::testing::Test {};

TEST_F(AssetTest, PathsThatDifferInLetterCaseShareOneAssetAndBundle) {
    folder.Bundle("pages.pagehero.ab", {{"item.png", Png(4, 4)}});
    // Both spellings resolve to pages.pagehero.ab and the asset item. Equal pointers show that the
    // second call found the first one's asset and did not read the picture again.
    auto a = UniAsset::LoadRes<engine::SpriteFrame>("Pages/PageHero/Item");
    auto b = UniAsset::LoadRes<engine::SpriteFrame>("pages/pagehero/ITEM");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(UniAsset::OpenBundles(), std::vector<std::string>{"pages.pagehero.ab"});
    EXPECT_EQ(engine::LoadSprite("PAGES/pagehero/item"), a) << "the engine's pictures load through UniAsset";
}

TEST_F(AssetTest, PicturesKeepTheirInsetsPivotAndSheetCuts) {
    folder.Bundle(
        "imgs.common.ab",
        {{"panel.png", Png(40, 20)},
         {"panel.json", R"({"slice":[4,5,6,7],"pivot":[10,5]})"},
         {"vipnumber.png", Png(30, 10)},
         {"vipnumber.json", R"({"sprites":{"VIPNumber_1":[10,0,10,10],"VIPNumber_0":[0,0,10,10]}})"},
         {"broken.png", Png(4, 4)},
         {"broken.json", R"({"sprites":{"x":[0,0,8,8]}})"}});
    auto panel = UniAsset::LoadRes<engine::SpriteFrame>("imgs/common/panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->w, 40);
    EXPECT_EQ(panel->slice, (std::array<int, 4>{4, 5, 6, 7}));
    // The file gives the pivot in pixels from the top left, and the frame holds it as fractions:
    // 10 / 40 = 0.25, and 1 - 5 / 20 = 0.75 once y is turned to count from the bottom.
    EXPECT_FLOAT_EQ(panel->pivot.x, 0.25f);
    EXPECT_FLOAT_EQ(panel->pivot.y, 0.75f) << "pivots are measured from the bottom";

    auto digits = UniAsset::LoadAllRes<engine::SpriteFrame>("imgs/common/VIPNumber");
    ASSERT_EQ(digits.size(), 2u);
    EXPECT_EQ(digits[0]->name, "VIPNumber_1") << "cuts keep the order of the file";
    EXPECT_EQ(digits[0]->x, 10);
    EXPECT_EQ(digits[1]->name, "VIPNumber_0");
    // Both cuts refer to one shared picture and differ in their rectangles, so a sheet does not
    // hold its pixels once per cut.
    EXPECT_EQ(digits[0]->picture, digits[1]->picture);
    EXPECT_EQ(UniAsset::LoadAllRes<engine::SpriteFrame>("imgs/common/panel").size(), 1u)
        << "an uncut picture";

    auto sheet = engine::LoadSheet("IMGS/common/vipnumber");
    ASSERT_EQ(sheet.size(), 2u) << "the engine's sheets load through UniAsset";
    // The file lists VIPNumber_1 before VIPNumber_0. LoadAllRes keeps that order while LoadSheet
    // sorts by the number in the name, so index 0 here is index 1 there, and it is the same
    // object.
    EXPECT_EQ(sheet[0], digits[1]) << "in the order of their number";
    EXPECT_EQ(sheet[1], digits[0]);
    EXPECT_TRUE(engine::LoadSheet("imgs/common/panel").empty()) << "an uncut picture is no sheet";
    EXPECT_TRUE(engine::LoadSheet("imgs/common/absent").empty());

    LogCapture errors;
    // The 8 × 8 cut does not fit the 4 × 4 picture. The load fails as a whole and does not fall
    // back to the uncut picture.
    EXPECT_FALSE(UniAsset::LoadRes<engine::SpriteFrame>("imgs/common/broken")) << "a cut outside the picture";
    EXPECT_TRUE(errors.Contains("broken"));
}

TEST_F(AssetTest, AMissingAssetGivesNoneAndOnlyAPathWithoutAssetIsLogged) {
    folder.Bundle("imgs.common.ab", {{"star.png", Png(4, 4)}});
    struct Case {
        const char* path;
        const char* logged;  // null for no log
    };
    // An asset that is merely absent from a bundle that opens stays quiet, so callers may probe
    // for optional pictures. A path with no asset name, a path with no slash and a bundle that
    // cannot be opened are logged.
    const Case cases[] = {
        {"imgs/common/", "AB资源imgs.common.ab/不存在"},
        {"imgs/common/absent", nullptr},
        {"noslash", "AB资源/noslash不存在"},
        {"imgs/missing/star", "imgs.missing.ab"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a line logged by one path from satisfying, or
        // spoiling, the check of the next.
        LogCapture errors;
        EXPECT_FALSE(UniAsset::LoadRes<engine::SpriteFrame>(c.path)) << c.path;
        if (c.logged)
            EXPECT_TRUE(errors.Contains(c.logged)) << c.path;
        else
            EXPECT_FALSE(errors.Any()) << c.path;
    }
    EXPECT_FALSE(UniAsset::IsOpen("imgs.missing.ab")) << "a bundle that does not open is not cached";
}

TEST_F(AssetTest, PrefabsAreNewNodesEachTimeAndLiveAfterTheirBundleIsReopened) {
    folder.Bundle("components.item.ab", {{"item.xml", R"(<node name="item"/>)"}});
    engine::Node parent = engine::Node::CreateUI("parent");
    engine::Node first = UniAsset::LoadPrefab("Components/Item/Item", parent);
    engine::Node second = UniAsset::LoadPrefab("components/item/item", parent);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Unlike pictures, which are shared, a prefab is built anew on each call, so changing one copy
    // leaves its sibling alone.
    EXPECT_FALSE(first == second);
    EXPECT_EQ(parent.ChildCount(), 2);
    EXPECT_EQ(first.Name(), "item");

    UniAsset::Unload("components.item.ab", true);
    EXPECT_FALSE(UniAsset::IsOpen("components.item.ab"));
    // The caller does not have to reopen anything: LoadPrefab opens the closed bundle by itself.
    engine::Node third = UniAsset::LoadPrefab("components/item/item", parent);
    EXPECT_TRUE(third);
    EXPECT_TRUE(UniAsset::IsOpen("components.item.ab"));
}

TEST_F(AssetTest, PrefabErrorsNameTheStepThatFailedAndRepeatEachTime) {
    folder.Bundle("components.item.ab", {{"item.xml", R"(<node name="item"/>)"}});
    folder.Bundle("components.other.ab", {{"readme.txt", "no template"}});
    // This bundle is open before the loop while components.other.ab is not. Neither has the
    // template asked for, yet they give different messages, so opening it here matters to the
    // third case.
    UniAsset::LoadPackage("components.item.ab");
    struct Case {
        const char* path;
        const char* logged;
    };
    // The first path stands here twice on purpose: a failed bundle must not be remembered in a way
    // that silences the second error.
    const Case cases[] = {
        {"components/absent/absent", "加载预制体包出错components.absent.ab/absent"},
        {"components/absent/absent", "加载预制体包出错components.absent.ab/absent"},
        {"components/item/nothing", "加载预制体出错components.item.ab/nothing"},
        {"components/other/other", "加载预制体文件出错components.other.ab/other"},
    };
    for (const Case& c : cases) {
        LogCapture errors;
        EXPECT_FALSE(UniAsset::LoadPrefab(c.path)) << c.path;
        EXPECT_TRUE(errors.Contains(c.logged)) << c.path;
    }
    EXPECT_FALSE(UniAsset::IsOpen("components.absent.ab"));
}

TEST_F(AssetTest, LoadPrefabOpensTheDirectDependenciesOfItsBundleOnly) {
    // The chain is pagehero to common to face. Only the first link is followed, so the face bundle
    // stays closed although it exists and the manifest lists it.
    folder.Manifest({{"pages.pagehero.ab", {"imgs.common.ab"}}, {"imgs.common.ab", {"imgs.face.ab"}}});
    folder.Bundle("pages.pagehero.ab", {{"pagehero.xml", R"(<page name="PageHero"/>)"}});
    folder.Bundle("imgs.common.ab", {{"star.png", Png(2, 2)}});
    folder.Bundle("imgs.face.ab", {{"face1.png", Png(2, 2)}});
    EXPECT_TRUE(UniAsset::LoadPrefab("pages/PageHero/PageHero"));
    EXPECT_EQ(UniAsset::OpenBundles(), (std::vector<std::string>{"imgs.common.ab", "pages.pagehero.ab"}));
}

TEST_F(AssetTest, UnloadWithFreeLeavesAssetsInUseAliveUntilTheirLastUserGoes) {
    folder.Bundle("pages.pagehero.res.ab", {{"bg.png", Png(4, 4)}});
    folder.Bundle("imgs.common.ab", {{"star.png", Png(2, 2)}, {"box.png", Png(2, 2)}});
    auto held = UniAsset::LoadRes<engine::SpriteFrame>("pages/PageHero/res/bg");
    ASSERT_TRUE(held);

    LogCapture info(engine::LogLevel::Info);
    // The mixed case still finds the bundle that was opened under its lower-case name, and the log
    // repeats the name as the caller wrote it.
    UniAsset::Unload("Pages.PageHero.Res.ab", true);
    EXPECT_TRUE(info.Contains("释放资源Pages.PageHero.Res.ab"));
    EXPECT_FALSE(UniAsset::IsOpen("pages.pagehero.res.ab"));
    EXPECT_EQ(held->w, 4) << "a page that still draws the picture keeps it";
    // A count of 1 means that this local pointer is the last owner, so the picture is freed when
    // the test drops it.
    EXPECT_EQ(held.use_count(), 1) << "the cache let go of it";
    auto again = UniAsset::LoadRes<engine::SpriteFrame>("pages/PageHero/res/bg");
    EXPECT_NE(again, held) << "the reopened bundle gives a new asset";

    auto star = UniAsset::LoadRes<engine::SpriteFrame>("imgs/common/star");
    // The returned shared pointer dies at the end of this statement, so from here on the cache
    // alone keeps the box alive. The star above is held by a local and must survive the
    // collection.
    std::weak_ptr<engine::SpriteFrame> box = UniAsset::LoadRes<engine::SpriteFrame>("imgs/common/box");
    EXPECT_FALSE(box.expired()) << "the cache holds what an open bundle gave";
    UniAsset::GCMemory();
    EXPECT_TRUE(box.expired()) << "an asset nobody else holds goes";
    EXPECT_EQ(UniAsset::LoadRes<engine::SpriteFrame>("imgs/common/star"), star);

    // Without free the cache keeps what was loaded.
    UniAsset::Unload("pages.pagehero.res.ab", false);
    EXPECT_EQ(UniAsset::LoadRes<engine::SpriteFrame>("pages/PageHero/res/bg"), again);

    // The earlier capture already holds a release message, so a new one is needed to show that
    // this call logs nothing.
    LogCapture quiet(engine::LogLevel::Info);
    UniAsset::Unload("pages.never.ab", true);
    EXPECT_FALSE(quiet.Any()) << "unloading a bundle that is not open does nothing";
}

TEST_F(AssetTest, ForgetReadsFilesThatAnUpdateReplaced) {
    folder.Manifest({{"pages.pagehero.ab", {}}});
    folder.Bundle("pages.pagehero.ab", {{"pagehero.xml", R"(<page name="old"/>)"}, {"bg.png", Png(4, 4)}});
    folder.Bundle("imgs.common.ab", {{"star.png", Png(2, 2)}});
    auto oldBg = UniAsset::LoadRes<engine::SpriteFrame>("pages/PageHero/bg");
    EXPECT_EQ(UniAsset::LoadPrefab("pages/PageHero/PageHero").Name(), "old");
    // The generation is only compared for change; the test relies on no particular number or step.
    const auto generation = UniAsset::Generation();

    folder.Manifest({{"pages.pagehero.ab", {"imgs.common.ab"}}});
    folder.Bundle("pages.pagehero.ab", {{"pagehero.xml", R"(<page name="new"/>)"}, {"bg.png", Png(8, 8)}});
    // The files on disk have changed, but the bundle is still open, so its old picture comes back.
    // Replacing files is not enough without Forget.
    EXPECT_EQ(UniAsset::LoadRes<engine::SpriteFrame>("pages/PageHero/bg"), oldBg) << "open bundles are kept";

    UniAsset::Forget();
    EXPECT_NE(UniAsset::Generation(), generation);
    EXPECT_TRUE(UniAsset::OpenBundles().empty());
    EXPECT_EQ(UniAsset::LoadRes<engine::SpriteFrame>("pages/PageHero/bg")->w, 8);
    // The old 4 × 4 frame and the new 8 × 8 one exist side by side: Forget drops the loader's hold
    // and does not alter objects that others own.
    EXPECT_EQ(oldBg->w, 4) << "what is still drawn stays as it was";
    // The picture load above has opened the bundle again. Closing it makes LoadPrefab open it
    // anew, together with the dependency that the new manifest lists.
    UniAsset::Unload("pages.pagehero.ab", true);
    EXPECT_EQ(UniAsset::LoadPrefab("pages/PageHero/PageHero").Name(), "new");
    EXPECT_TRUE(UniAsset::IsOpen("imgs.common.ab")) << "the new manifest is read";
}

struct SceneTest : AssetTest {
    void SetUp() override {
        folder.Manifest(
            {{"city.scene", {"scenes.city.res.ab", "imgs.common.ab", "imgs.face.ab", "sounds.music.ab"}},
             {"scenes.city.res.ab", {}},
             {"imgs.common.ab", {}},
             {"imgs.face.ab", {}},
             {"sounds.music.ab", {}}});
        for (const char* name :
             {"city.scene", "scenes.city.res.ab", "imgs.common.ab", "imgs.face.ab", "sounds.music.ab"})
            folder.Bundle(name, {{"x.txt", "x"}});
        UniAsset::RegisterScene("city", [] { engine::Node::Create("CityRoot"); });
        old = engine::Node::Create("LoginRoot");
        kept = engine::Node::Create("kept");
        kept.KeepAcrossScenes();
    }
    engine::Node old, kept;
};

TEST_F(SceneTest, LoadSceneOpensItsBundlesAtOnceAndReplacesTheSceneOnTheNextFrame) {
    UniAsset::LoadScene("city");
    EXPECT_EQ(UniAsset::OpenBundles().size(), 5u);
    EXPECT_TRUE(old) << "the scene changes on the next frame";
    Frame();
    EXPECT_FALSE(old);
    EXPECT_TRUE(kept);
    EXPECT_EQ(engine.SceneName(), "city");
    // The kept node stays at index 0 and the new root follows at index 1; the login root is gone.
    ASSERT_EQ(engine.GetWorld().SceneRoot().children.size(), 2u);
    EXPECT_EQ(engine.GetWorld().SceneRoot().children[1]->name, "CityRoot");
}

TEST_F(SceneTest, LoadSceneAsyncOpensOneBundleAFrameThenReportsUpToOne) {
    std::vector<std::pair<long long, float>> reports;
    bool oldAliveAtEveryReport = true;
    UniAsset::LoadSceneAsync("city", [&](float p) {
        reports.emplace_back(engine.Time().frameCount, p);
        // The flag is sticky: once one report finds the old root dead it stays false, whatever
        // later reports find.
        oldAliveAtEveryReport = oldAliveAtEveryReport && old.Alive();
    });
    // The first dependency opens inside the call itself, before any frame has run, so the first
    // report carries frame 0.
    EXPECT_EQ(UniAsset::OpenBundles(), std::vector<std::string>{"scenes.city.res.ab"});
    Frame();
    EXPECT_EQ(UniAsset::OpenBundles().size(), 2u) << "one bundle a frame";
    LogCapture info(engine::LogLevel::Info);
    Frames(10);
    EXPECT_EQ(engine.SceneName(), "city");
    EXPECT_FALSE(old);
    EXPECT_TRUE(info.Contains("场景city加载完毕"));

    ASSERT_GE(reports.size(), 5u);
    // Opening the four dependencies makes up the first half of the progress: after k of them it is
    // k / 4 × 0.5, so one gives 0.125 and all four give 0.5.
    const float firstHalf[] = {0.125f, 0.25f, 0.375f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(reports[static_cast<size_t>(i)].second, firstHalf[i]);
        EXPECT_EQ(reports[static_cast<size_t>(i)].first, i) << "successive frames";
    }
    // The second half follows the load of the scene itself, whose number of reports is not fixed.
    // The checks therefore ask only that progress never falls, stays within 1 and ends there.
    for (size_t i = 4; i < reports.size(); ++i) {
        EXPECT_GE(reports[i].second, reports[i - 1].second);
        EXPECT_LE(reports[i].second, 1.f);
    }
    EXPECT_FLOAT_EQ(reports.back().second, 1.f);
    EXPECT_TRUE(oldAliveAtEveryReport) << "no progress reaches the scene that was replaced";
}

TEST_F(SceneTest, LoadSceneAsyncOfAnOpenSceneReportsNothingBeforeItsLoadRuns) {
    // With the scene's own bundle already open, the stage that opens dependencies is skipped, and
    // with it the reports that would have come during the call.
    UniAsset::LoadPackage("city.scene");
    std::vector<float> reports;
    UniAsset::LoadSceneAsync("city", [&](float p) { reports.push_back(p); });
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(UniAsset::OpenBundles().size(), 1u) << "its dependencies are not opened";
    Frames(5);
    EXPECT_EQ(engine.SceneName(), "city");
    EXPECT_FALSE(reports.empty());
}

TEST_F(SceneTest, UnloadSceneClosesTheSceneAndItsResources) {
    UniAsset::LoadScene("city");
    LogCapture info(engine::LogLevel::Info);
    UniAsset::UnloadScene("City");
    EXPECT_TRUE(info.Contains("释放场景city.scene"));
    EXPECT_TRUE(info.Contains("释放场景资源scenes.city.res.ab"));
    // Of the five open bundles, the scene's own and its res bundle close. The shared pictures and
    // sounds stay open, since other scenes may use them.
    EXPECT_EQ(UniAsset::OpenBundles(),
              (std::vector<std::string>{"imgs.common.ab", "imgs.face.ab", "sounds.music.ab"}));
}

TEST_F(SceneTest, ASceneWithoutBuilderIsBuiltFromItsBundlesTemplate) {
    // No builder is registered under this name, so the root has to come from the template named
    // like the scene inside its bundle.
    folder.Bundle("login.scene", {{"login.xml", R"(<node name="LoginScene"/>)"}});
    folder.Manifest({{"login.scene", {}}});
    UniAsset::LoadScene("login");
    Frame();
    EXPECT_EQ(engine.SceneName(), "login");
    EXPECT_EQ(engine.GetWorld().SceneRoot().children.back()->name, "LoginScene");

    LogCapture errors;
    // This name has neither a builder nor a bundle. The frame that follows gives a wrongly queued
    // change the chance to show before the scene name is checked.
    UniAsset::LoadScene("nowhere");
    Frame();
    EXPECT_TRUE(errors.Contains("场景nowhere不存在"));
    EXPECT_EQ(engine.SceneName(), "login") << "an unknown scene changes nothing";
}

}  // namespace
