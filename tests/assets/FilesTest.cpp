/*
 * Exercises the choice of data folders and the writing of files by replacement. The folder tests
 * steer the choice through HOME and XDG_DATA_HOME, which are shared by the whole process, so
 * ScopedEnv puts the former values back when a scope ends. The write tests stay inside a temporary
 * folder and count its entries to see what was left behind.
 */
#include "engine/platform/Files.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value removes the variable. The old value is copied first, because setenv may
    // invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    // Empty when the variable was not set before, which differs from set to an empty string.
    std::optional<std::string> old_;
};

TEST(Files, WritableFolderComesFromTheOverrideOrXdgOrHome) {
    ScopedEnv home("HOME", "/home/tester");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(engine::LocateDataFolders().writable, "/xdg/data/velkor");
        // An override wins over XDG_DATA_HOME and is taken as given, with no "velkor" added.
        EXPECT_EQ(engine::LocateDataFolders("/tmp/run1/").writable, "/tmp/run1/");
    }
    {
        // A relative path here is ignored, and the choice falls back to .local/share under HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/not/allowed");
        EXPECT_EQ(engine::LocateDataFolders().writable, "/home/tester/.local/share/velkor");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(engine::LocateDataFolders().writable, "/home/tester/.local/share/velkor");
}

TEST(Files, PackagedFolderLiesBesideTheProgramFolder) {
    engine::DataFolders folders = engine::LocateDataFolders();
    EXPECT_EQ(folders.packaged, engine::ProgramFolder().parent_path() / "assets");
    EXPECT_TRUE(folders.packaged.is_absolute());
    EXPECT_EQ(engine::LocateDataFolders({}, "/opt/velkor/assets").packaged, "/opt/velkor/assets");
}

TEST(Files, ReplacingWriteCreatesFoldersAndLeavesNoTemporary) {
    TempFolder dir;
    const auto file = dir / "a" / "b" / "updateInfo.json";
    ASSERT_TRUE(engine::WriteFileReplacing(file, "first"));
    ASSERT_TRUE(engine::WriteFileReplacing(file, "second"));
    EXPECT_EQ(engine::ReadFile(file), "second");
    // One entry means that only updateInfo.json is there and no temporary file stayed beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
    EXPECT_EQ(engine::ReadFile(dir / "absent"), std::nullopt);

    // A folder where the file should go: refused, and nothing else changes.
    std::filesystem::create_directories(dir / "taken");
    testing_support::LogCapture errors;
    EXPECT_FALSE(engine::WriteFileReplacing(dir / "taken", "x"));
    EXPECT_TRUE(errors.Any());
    // The two entries are "a" from the writes above and the folder "taken".
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

}  // namespace
