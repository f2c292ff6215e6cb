/*
 * Checks how a manifest, a JSON table of bundles and the bundles each one needs, is parsed and
 * queried. Direct gives a bundle's own list, while All follows the lists to their end. Names are
 * matched without regard to case. Text of the wrong shape gives null and a logged error. The last
 * test reads the manifest out of a zip opened as a Bundle; the others parse a string.
 */
#include "engine/assets/Manifest.h"

#include "TestSupport.h"
#include "engine/assets/Bundle.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;
using testing_support::LogCapture;
using testing_support::TempFolder;
using testing_support::WriteZip;

// city.scene -> scenes.city.res.ab, imgs.common.ab, components.item.ab
// components.item.ab -> imgs.common.ab, imgs.icons.ab
// imgs.icons.ab -> imgs.common.ab
// loop.a.ab <-> loop.b.ab
constexpr const char* kManifest = R"({"bundles": {
    "city.scene": {"deps": ["scenes.city.res.ab", "IMGS.common.ab", "components.item.ab"]},
    "components.item.ab": {"deps": ["imgs.common.ab", "imgs.icons.ab"]},
    "imgs.icons.ab": {"deps": ["imgs.common.ab"]},
    "imgs.common.ab": {"deps": []},
    "scenes.city.res.ab": {},
    "loop.a.ab": {"deps": ["loop.b.ab"]},
    "loop.b.ab": {"deps": ["loop.a.ab"]}
}})";

TEST(Manifest, GivesDirectDependenciesInTheirOrder) {
    auto manifest = engine::Manifest::Parse(kManifest);
    ASSERT_TRUE(manifest);
    // The text spells the second dependency IMGS.common.ab, but it comes back in lower case, so
    // one spelling serves for comparing and looking up.
    EXPECT_EQ(manifest->Direct("City.Scene"),
              (Names{"scenes.city.res.ab", "imgs.common.ab", "components.item.ab"}));
    EXPECT_EQ(manifest->Direct("scenes.city.res.ab"), Names{});
    // An unknown bundle and one without deps both give an empty list; Has tells them apart.
    EXPECT_EQ(manifest->Direct("unknown.ab"), Names{});
    EXPECT_TRUE(manifest->Has("IMGS.ICONS.AB"));
    EXPECT_FALSE(manifest->Has("unknown.ab"));
    EXPECT_EQ(manifest->Bundles().size(), 7u);
}

TEST(Manifest, GivesAllDependenciesEachOnceAfterWhatTheyNeed) {
    auto manifest = engine::Manifest::Parse(kManifest);
    ASSERT_TRUE(manifest);
    struct Case {
        const char* bundle;
        Names all;
    };
    // A bundle follows what it needs: for city.scene, imgs.common.ab and imgs.icons.ab come before
    // components.item.ab. imgs.common.ab is reached in three ways yet listed once, and loop.a.ab
    // does not list itself.
    const Case cases[] = {
        {"city.scene", {"scenes.city.res.ab", "imgs.common.ab", "imgs.icons.ab", "components.item.ab"}},
        {"components.item.ab", {"imgs.common.ab", "imgs.icons.ab"}},
        {"imgs.common.ab", {}},
        {"loop.a.ab", {"loop.b.ab"}},
        {"unknown.ab", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(manifest->All(c.bundle), c.all) << c.bundle;
}

// A chain far longer than the call stack could follow: chain.0.ab needs chain.1.ab, which needs
// chain.2.ab, and so on; the last one closes the ring back to the first.
TEST(Manifest, FollowsALongChainOfBundlesToItsEnd) {
    constexpr int kLength = 100000;
    auto link = [](int i) { return "chain." + std::to_string(i) + ".ab"; };
    std::string text = R"({"bundles": {)";
    for (int i = 0; i < kLength; ++i) {
        if (i > 0) text += ',';
        // The modulo makes the last link, chain.99999.ab, need chain.0.ab.
        text += '"' + link(i) + R"(": {"deps": [")" + link((i + 1) % kLength) + R"("]})";
    }
    text += "}}";
    auto manifest = engine::Manifest::Parse(text);
    ASSERT_TRUE(manifest);

    Names all = manifest->All("CHAIN.0.ab");
    ASSERT_EQ(all.size(), std::size_t(kLength - 1));
    // The deepest comes first: the walk from chain.0.ab ends at chain.99999.ab, and chain.1.ab
    // closes the list. The start is not counted, hence 99999 names.
    EXPECT_EQ(all.front(), link(kLength - 1));
    EXPECT_EQ(all.back(), link(1));
    // Starting at chain.50000.ab, the walk crosses the closing link and ends at chain.49999.ab.
    Names middle = manifest->All(link(kLength / 2));
    ASSERT_EQ(middle.size(), std::size_t(kLength - 1));
    EXPECT_EQ(middle.front(), link(kLength / 2 - 1));
    EXPECT_EQ(middle.back(), link(kLength / 2 + 1));
}

TEST(Manifest, BrokenTextIsALoggedNull) {
    for (const char* text :
         {"", "{", "[]", R"({"bundle": {}})", R"({"bundles": []})",
          R"({"bundles": {"a.ab": {"deps": "b.ab"}}})", R"({"bundles": {"a.ab": {"deps": [1]}}})"}) {
        // A new capture for each text, so that an earlier message cannot stand in for a missing
        // one.
        LogCapture errors;
        EXPECT_FALSE(engine::Manifest::Parse(text)) << text;
        EXPECT_TRUE(errors.Any()) << text;
    }
}

TEST(Manifest, LoadsFromTheManifestBundle) {
    TempFolder dir;
    WriteZip(dir / "android", {{"manifest.json", kManifest}});
    auto bundle = engine::Bundle::Open(dir / "android");
    ASSERT_TRUE(bundle);
    auto manifest = engine::Manifest::Load(*bundle);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->Direct("imgs.icons.ab"), Names{"imgs.common.ab"});

    WriteZip(dir / "empty", {{"other.json", "{}"}});
    LogCapture errors;
    // The bundle opens well but lacks the entry, and the message must name that entry.
    EXPECT_FALSE(engine::Manifest::Load(*engine::Bundle::Open(dir / "empty")));
    EXPECT_TRUE(errors.Contains("manifest.json"));
}

}  // namespace
