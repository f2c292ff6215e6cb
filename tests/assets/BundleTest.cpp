/*
 * Exercises bundles, which are zip archives read either from a file with Open or from memory with
 * FromBytes. The tests write small archives into a temporary folder, damage some of them, and look
 * at what comes back. A bundle that cannot be opened is null and an entry that cannot be read is
 * an empty optional; in both cases the log names the culprit, which LogCapture picks up.
 */
#include "engine/assets/Bundle.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testing_support::LogCapture;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;
using testing_support::WriteZip;

TEST(Bundle, FindsEntriesWhateverTheirLetterCase) {
    TempFolder dir;
    WriteZip(dir / "pages.pagehero.ab", {{"pagehero.xml", "<page/>"}, {"Item_Box3.PNG", "png bytes"}});
    auto bundle = engine::Bundle::Open(dir / "pages.pagehero.ab");
    ASSERT_TRUE(bundle);

    struct Case {
        const char* entry;
        // Empty when the entry is absent, so this one field gives the expected result of both Read
        // and Has.
        std::optional<std::string> content;
    };
    const Case cases[] = {
        {"pagehero.xml", "<page/>"},    {"PageHero.xml", "<page/>"},
        {"PAGEHERO.XML", "<page/>"},    {"item_box3.png", "png bytes"},
        {"Item_Box3.PNG", "png bytes"}, {"pagehero.png", std::nullopt},
        {"pagehero", std::nullopt},     {"", std::nullopt},
    };
    LogCapture errors;
    for (const Case& c : cases) {
        EXPECT_EQ(bundle->Read(c.entry), c.content) << c.entry;
        EXPECT_EQ(bundle->Has(c.entry), c.content.has_value()) << c.entry;
    }
    EXPECT_FALSE(errors.Any()) << "an absent entry is not an error";
    // Lookup ignores letter case, but the listing keeps the names as written and in archive order.
    EXPECT_EQ(bundle->Entries(), (std::vector<std::string>{"pagehero.xml", "Item_Box3.PNG"}));
    EXPECT_EQ(bundle->Name(), "pages.pagehero.ab");
}

TEST(Bundle, MissingEmptyOrForeignFileIsALoggedNull) {
    TempFolder dir;
    WriteBytes(dir / "empty.ab", "");
    WriteBytes(dir / "text.ab", "this is not a zip file at all, just some words to make it long enough");
    for (const char* name : {"absent.ab", "empty.ab", "text.ab"}) {
        // A fresh capture for each file, so one file's message cannot satisfy the check for the
        // next.
        LogCapture errors;
        EXPECT_FALSE(engine::Bundle::Open(dir / name)) << name;
        EXPECT_TRUE(errors.Contains(name)) << name;
    }
}

TEST(Bundle, TruncatedFileIsALoggedNull) {
    TempFolder dir;
    WriteZip(dir / "whole.ab", {{"a.xml", std::string(3000, 'a')}, {"b.xml", std::string(3000, 'b')}});
    std::string whole = ReadBytes(dir / "whole.ab");
    // The uncut archive opens, so the refusals below are due to the cuts alone.
    ASSERT_TRUE(engine::Bundle::Open(dir / "whole.ab"));
    // The cuts take the last byte, then the 22 bytes of a zip end record without comment, then
    // half the file, and finally leave only 30 bytes or a single one.
    for (size_t keep : {whole.size() - 1, whole.size() - 22, whole.size() / 2, size_t{30}, size_t{1}}) {
        LogCapture errors;
        auto bundle = engine::Bundle::FromBytes(whole.substr(0, keep), "cut.ab");
        EXPECT_FALSE(bundle) << keep;
        EXPECT_TRUE(errors.Contains("cut.ab")) << keep;
    }
}

TEST(Bundle, DamagedEntryIsALoggedNullAndTheOthersStillRead) {
    TempFolder dir;
    const std::string good(200, 'g');
    const std::string marked = "DAMAGE-ME-" + std::string(200, 'x');
    // Stored without compression, so the marker text can be found in the raw bytes of the archive.
    WriteZip(dir / "two.ab", {{"good.txt", good}, {"bad.txt", marked}}, /*store=*/true);
    std::string bytes = ReadBytes(dir / "two.ab");
    size_t at = bytes.find("DAMAGE-ME-");
    ASSERT_NE(at, std::string::npos);
    // One changed byte keeps every offset and the directory intact, so the bundle still opens.
    // Only the entry's content stops matching its recorded checksum, which shows when it is read.
    bytes[at] = 'X';

    auto bundle = engine::Bundle::FromBytes(bytes, "two.ab");
    ASSERT_TRUE(bundle);
    LogCapture errors;
    EXPECT_EQ(bundle->Read("bad.txt"), std::nullopt);
    EXPECT_TRUE(errors.Contains("bad.txt"));
    EXPECT_EQ(bundle->Read("GOOD.txt"), good);
}

TEST(Bundle, OutlivesItsFile) {
    TempFolder dir;
    WriteZip(dir / "x.ab", {{"x.txt", "kept"}});
    auto bundle = engine::Bundle::Open(dir / "x.ab");
    // The file goes after Open but before the first Read, so reading must not need the path again.
    std::filesystem::remove(dir / "x.ab");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->Read("x.txt"), "kept");
}

}  // namespace
