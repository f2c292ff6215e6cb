/*
 * Checks how a resource path is split: the folders, lower-cased and joined by dots, name the
 * bundle, and the lower-cased last part names the asset.
 */
#include "engine/assets/ResourcePath.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourcePath, SplitsIntoBundleAndAssetName) {
    struct Case {
        const char* path;
        const char* bundle;
        const char* asset;
    };
    // The edges are the last two rows: a trailing slash leaves the asset empty, and a path without
    // folders gives an empty bundle, not a bare ".ab".
    const Case cases[] = {
        {"pages/PageHero/PageHero", "pages.pagehero.ab", "pagehero"},
        {"Pages/PageHero/res/Bg", "pages.pagehero.res.ab", "bg"},
        {"spines/roles/hero1/hero1_SkeletonData", "spines.roles.hero1.ab", "hero1_skeletondata"},
        {"sounds/music/city", "sounds.music.ab", "city"},
        {"sounds/btn_click", "sounds.ab", "btn_click"},
        {"pages/MapFight/res/", "pages.mapfight.res.ab", ""},
        {"single", "", "single"},
    };
    for (const Case& c : cases) {
        engine::ResourceName name = engine::SplitResourcePath(c.path);
        EXPECT_EQ(name.bundle, c.bundle) << c.path;
        EXPECT_EQ(name.asset, c.asset) << c.path;
    }
    EXPECT_EQ(engine::SceneBundleName("City"), "city.scene");
    EXPECT_EQ(engine::SceneResourceBundleName("City"), "scenes.city.res.ab");
}

}  // namespace
