/*
 * Drives the key-value store through real files in a temporary folder: one object sets values, and
 * another opened on the same path reads them back. The inner blocks matter, because leaving one
 * runs the destructor, which writes what is still pending before the file is looked at again. Log
 * captures check that a refused value and an unreadable file are both reported.
 */
#include "engine/platform/Preferences.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using testing_support::LogCapture;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

TEST(Preferences, ValuesSurviveAReopen) {
    TempFolder dir;
    const auto file = dir / "velkor" / "preferences.json";
    {
        engine::Preferences prefs(file);
        prefs.SetInt("volume_seted", 1);
        prefs.SetFloat("music_volume", 0.3f);
        prefs.SetFloat("sound_volume", 1.0f);
        prefs.SetFloat("tiny", 1e-20f);
        prefs.SetString("account", "刘备 \"玄德\"\n");
        prefs.SetInt("negative", -7);
        ASSERT_TRUE(prefs.Save());
        // Set after Save, so only the destructor at the end of this block can bring it to disk.
        prefs.SetString("late", "saved by the destructor");
    }
    engine::Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("volume_seted"), 1);
    // Compared exactly: the stored number must lead back to the same float, although 0.3 has no
    // finite binary form.
    EXPECT_EQ(prefs.GetFloat("music_volume"), 0.3f);
    EXPECT_EQ(prefs.GetFloat("sound_volume"), 1.0f) << "a whole float stays a float";
    EXPECT_EQ(prefs.GetFloat("tiny"), 1e-20f);
    EXPECT_EQ(prefs.GetString("account"), "刘备 \"玄德\"\n");
    EXPECT_EQ(prefs.GetInt("negative"), -7);
    EXPECT_EQ(prefs.GetString("late"), "saved by the destructor");
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        EXPECT_EQ(entry.path().filename(), "preferences.json") << "no temporary file is left behind";
    }
}

TEST(Preferences, AbsentOrOtherTypedKeysGiveTheFallback) {
    TempFolder dir;
    engine::Preferences prefs(dir / "p.json");
    EXPECT_EQ(prefs.GetInt("volume_seted"), 0);
    EXPECT_EQ(prefs.GetFloat("music_volume", 1.0f), 1.0f);
    EXPECT_EQ(prefs.GetString("name", "none"), "none");

    prefs.SetFloat("x", 2.5f);
    // A stored float is not converted for an integer read: 2.5 gives the fallback -1, not 2.
    EXPECT_EQ(prefs.GetInt("x", -1), -1);
    EXPECT_EQ(prefs.GetString("x"), "");
    prefs.SetString("x", "now text");
    EXPECT_EQ(prefs.GetFloat("x", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("x"), "now text");

    prefs.DeleteKey("x");
    EXPECT_FALSE(prefs.HasKey("x"));
    // The level is lowered because the default capture drops everything below Error and would miss
    // this warning.
    LogCapture warnings(engine::LogLevel::Warn);
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(prefs.HasKey("nan"));
    EXPECT_TRUE(warnings.Any());
}

TEST(Preferences, BrokenFileStartsEmptyAndIsReplacedOnSave) {
    TempFolder dir;
    const auto file = dir / "p.json";
    // An object cut off before its brace, valid JSON whose root is an array, and bytes that are no
    // JSON.
    for (const char* broken : {"{\"volume_seted\": 1", "[1,2]", "\x01\x02garbage"}) {
        WriteBytes(file, broken);
        // Must exist before the store is opened, since the load error is logged while opening.
        LogCapture errors;
        {
            engine::Preferences prefs(file);
            EXPECT_FALSE(prefs.HasKey("volume_seted")) << broken;
            EXPECT_TRUE(errors.Contains("p.json")) << broken;
            prefs.SetInt("volume_seted", 1);
        }
        engine::Preferences reopened(file);
        EXPECT_EQ(reopened.GetInt("volume_seted"), 1) << broken;
    }
}

TEST(Preferences, UnchangedSetDoesNotRewriteTheFile) {
    TempFolder dir;
    const auto file = dir / "p.json";
    { engine::Preferences prefs(file); }
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing set, nothing written";
    {
        engine::Preferences prefs(file);
        prefs.SetInt("a", 1);
    }
    const std::string before = ReadBytes(file);
    // JSON allows trailing white space, so the file still loads, while a rewrite on closing would
    // lose the added space.
    WriteBytes(file, before + " ");
    { engine::Preferences prefs(file); }
    EXPECT_EQ(ReadBytes(file), before + " ");
}

}  // namespace
