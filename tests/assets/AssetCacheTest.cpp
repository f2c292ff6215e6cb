/*
 * Exercises a cache that hands out shared assets found by bundle, name and type. Each test builds
 * its own cache and passes Get a loader, which runs only when nothing is cached under that key.
 * Lifetimes are then watched from outside: shared pointers play the users, weak pointers show when
 * an asset is really gone. UnloadBundle and Collect both report how many entries they dropped.
 */
#include "engine/assets/AssetCache.h"

#include <gtest/gtest.h>

namespace {

struct Texture {
    std::string name;
};
struct Clip {
    int length = 0;
};

TEST(AssetCache, LoadsOnceWhateverTheLetterCase) {
    engine::AssetCache cache;
    int loads = 0;
    // Counting the runs tells a cache hit from a second load that happens to give an equal
    // texture.
    auto load = [&] {
        ++loads;
        return std::make_shared<Texture>(Texture{"box"});
    };
    auto a = cache.Get<Texture>("imgs.common.ab", "item_box3", load);
    auto b = cache.Get<Texture>("IMGS.Common.ab", "Item_Box3", load);
    EXPECT_EQ(a, b);
    EXPECT_EQ(loads, 1);
    // The two users are `a` and `b`; the cache's own reference is not counted.
    EXPECT_EQ(cache.Users<Texture>("imgs.common.ab", "item_box3"), 2);

    // Another type under the same name is another asset.
    auto clip = cache.Get<Clip>("imgs.common.ab", "item_box3", [] { return std::make_shared<Clip>(); });
    EXPECT_EQ(cache.Size(), 2u);
}

TEST(AssetCache, FailedLoadIsNotCached) {
    engine::AssetCache cache;
    int loads = 0;
    auto fail = [&] {
        ++loads;
        // A null result goes back to the caller but leaves no entry, so the second Get runs the
        // loader again and the count reaches 2.
        return std::shared_ptr<Texture>();
    };
    EXPECT_FALSE(cache.Get<Texture>("a.ab", "x", fail));
    EXPECT_FALSE(cache.Get<Texture>("a.ab", "x", fail));
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(cache.Size(), 0u);
}

TEST(AssetCache, UnloadingABundleKeepsAssetsInUseAlive) {
    engine::AssetCache cache;
    auto held = cache.Get<Texture>("pages.pagehero.res.ab", "bg",
                                   [] { return std::make_shared<Texture>(Texture{"bg"}); });
    // The shared pointer Get returns dies with this statement, which leaves the cache as the only
    // owner.
    std::weak_ptr<Texture> unused = cache.Get<Texture>(
        "pages.pagehero.res.ab", "icon", [] { return std::make_shared<Texture>(Texture{"icon"}); });
    std::weak_ptr<Texture> other = cache.Get<Texture>(
        "imgs.common.ab", "icon", [] { return std::make_shared<Texture>(Texture{"common"}); });

    // The count covers both entries of the bundle, "bg" and "icon", whether or not somebody still
    // holds them.
    EXPECT_EQ(cache.UnloadBundle("Pages.PageHero.res.ab"), 2u);
    EXPECT_EQ(held->name, "bg") << "the user's asset lives on";
    EXPECT_TRUE(unused.expired()) << "nobody held it, so it went with the bundle";
    EXPECT_FALSE(other.expired()) << "another bundle's asset stays cached";
    // -1 means the cache has no such entry, even though `held` still owns the texture.
    EXPECT_EQ(cache.Users<Texture>("pages.pagehero.res.ab", "bg"), -1);

    std::weak_ptr<Texture> watch = held;
    auto reloaded = cache.Get<Texture>("pages.pagehero.res.ab", "bg",
                                       [] { return std::make_shared<Texture>(Texture{"bg2"}); });
    EXPECT_EQ(reloaded->name, "bg2") << "the next load reads anew";
    held.reset();
    EXPECT_TRUE(watch.expired()) << "the old asset goes with its last user";
}

TEST(AssetCache, CollectFreesOnlyWhatNobodyHolds) {
    engine::AssetCache cache;
    auto held = cache.Get<Texture>("a.ab", "held", [] { return std::make_shared<Texture>(); });
    std::weak_ptr<Texture> loose =
        cache.Get<Texture>("a.ab", "loose", [] { return std::make_shared<Texture>(); });
    ASSERT_FALSE(loose.expired()) << "the cache holds it until collected";

    EXPECT_EQ(cache.Collect(), 1u);
    EXPECT_TRUE(loose.expired());
    // The pointer Find returns is a temporary, so the next line counts one user again.
    EXPECT_EQ(cache.Find<Texture>("a.ab", "held"), held);
    EXPECT_EQ(cache.Users<Texture>("a.ab", "held"), 1);

    held.reset();
    EXPECT_EQ(cache.Collect(), 1u);
    EXPECT_EQ(cache.Size(), 0u);
}

TEST(AssetCache, CollectFollowsAssetsThatHeldOthers) {
    struct Variant {
        std::shared_ptr<Texture> base;
    };
    engine::AssetCache cache;
    auto base = cache.Get<Texture>("a.ab", "x", [] { return std::make_shared<Texture>(); });
    cache.Get<Variant>("a.ab", "x", [&] { return std::make_shared<Variant>(Variant{base}); });
    std::weak_ptr<Texture> watch = base;
    base.reset();
    // Nobody holds the variant, but the variant holds the texture. Freeing the first makes the
    // second free too, so both go in one call; a single pass that met the texture first would
    // report 1.
    EXPECT_EQ(cache.Collect(), 2u);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
