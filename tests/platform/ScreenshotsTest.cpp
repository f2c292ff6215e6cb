// Where F12's pictures go: the pictures folder as the desktop's user folders name it, and a name
// from the date and time that never overwrites an earlier picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "../support/TempFolder.h"
#include "engine/platform/Files.h"
#include "platform/Screenshots.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable, or clears it, for the life of the object.
class EnvVar {
public:
    // Keeps the old value as a copy before changing anything, because setenv and unsetenv may
    // invalidate the pointer that getenv returned. A value of nullopt clears the variable, which
    // is not the same as setting it to empty text.
    EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Puts back the state the constructor found. A variable that was not set before is removed
    // again, so code that tests for its presence sees no difference afterwards.
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the same variable a second time, possibly after a newer EnvVar had set
    // it.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // The pointer is kept, not the text, so the name must outlive the object. The uses below pass
    // string literals, which do.
    const char* name_;
    std::optional<std::string> old_;
};

// Each row sets up one combination of variable and file, and compares the folder chosen. The rows
// follow the order of preference: a usable variable, then the file, then the data folder passed
// in.
TEST(PicturesFolder, TheVariableThenTheUserFoldersFileThenTheDataFolder) {
    testing_support::TempFolder home("velkor-home");
    const fs::path data = home / "data" / "velkor";
    const std::string h = home.Path().string();
    struct Row {
        const char* what;
        std::optional<std::string> variable;  // XDG_PICTURES_DIR
        std::optional<std::string> userDirs;  // the text of user-dirs.dirs
        bool configHome;                      // XDG_CONFIG_HOME set (else ~/.config is read)
        fs::path expected;
    };
    // A rejected source falls through to the next one. With the variable "Shots", which is
    // relative, the file's "$HOME/Bilder" is used. With "$HOME/" in the file, the result would be
    // the home folder itself, so the data folder is returned instead.
    const Row rows[] = {
        {"the variable", h + "/Shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", true, home / "Shots"},
        {"a relative variable is no path", "Shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", true,
         home / "Bilder"},
        {"the file under $HOME", std::nullopt,
         "# written by "
         "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         true, home / "Bilder"},
        {"the file in ~/.config", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/图片\"\n", false, home / "图片"},
        {"an absolute path in the file", std::nullopt, "XDG_PICTURES_DIR=\"" + h + "/srv/pics\"\n", true,
         home / "srv" / "pics"},
        {"escapes in the file", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", true,
         home / "My \"Pics\""},
        {"a later line wins", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n",
         true, home / "B"},
        {"home itself means none", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/\"\n", true, data},
        {"the variable as home means none", h, std::nullopt, true, data},
        {"a comment", std::nullopt, "# XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", true, data},
        {"a relative path in the file", std::nullopt, "XDG_PICTURES_DIR=\"Bilder\"\n", true, data},
        {"an unclosed quote", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Bilder\n", true, data},
        {"another key that starts the same", std::nullopt, "XDG_PICTURES_DIRS=\"$HOME/Bilder\"\n", true,
         data},
        {"no file", std::nullopt, std::nullopt, true, data},
    };
    // Must be set before the loop, since "$HOME" in the file's text and the ~/.config fallback
    // both have to resolve inside the temporary folder and not in the real home.
    EnvVar homeVar("HOME", h);
    for (const Row& row : rows) {
        const fs::path config = row.configHome ? home / "config" : home / ".config";
        // Both possible places are emptied for each row. Otherwise a file written for an earlier
        // row would still be found by "no file" or by a row that reads the other place.
        fs::remove_all(home / "config");
        fs::remove_all(home / ".config");
        if (row.userDirs) {
            ASSERT_TRUE(engine::WriteFileReplacing(config / "user-dirs.dirs", *row.userDirs));
        }
        // These two live for one turn of the loop, so their destructors undo the row's settings
        // before the next row applies its own.
        EnvVar pictures("XDG_PICTURES_DIR", row.variable);
        EnvVar configVar("XDG_CONFIG_HOME", row.configHome
                                                ? std::optional<std::string>((home / "config").string())
                                                : std::nullopt);
        EXPECT_EQ(PicturesFolder(data), row.expected) << row.what;
    }
}

// ScreenshotFile picks a name but does not create the file. The test therefore writes each picture
// itself before asking again with the same time.
TEST(ScreenshotFile, NamedByTheDateAndTimeAndNeverOverAnEarlierOne) {
    testing_support::TempFolder folder("velkor-shots");
    // Month, day, hour, minute and second are single digits here, so the expected name shows the
    // zero padding: 9, 5, 2 becomes 090502.
    const engine::DateTime when{2026, 3, 7, 9, 5, 2};
    const fs::path first = ScreenshotFile(folder.Path(), when);
    EXPECT_EQ(first, folder / "velkor-2026-03-07-090502.png");
    ASSERT_TRUE(engine::WriteFileReplacing(first, "png"));
    // The same second now meets an existing file, so the name gets a suffix. Counting starts at
    // -2, the unsuffixed picture being the first.
    const fs::path second = ScreenshotFile(folder.Path(), when);
    EXPECT_EQ(second, folder / "velkor-2026-03-07-090502-2.png");
    ASSERT_TRUE(engine::WriteFileReplacing(second, "png"));
    EXPECT_EQ(ScreenshotFile(folder.Path(), when), folder / "velkor-2026-03-07-090502-3.png");
    // Another time starts without a suffix again, although the folder already holds pictures.
    EXPECT_EQ(ScreenshotFile(folder.Path(), {2026, 12, 31, 23, 59, 59}),
              folder / "velkor-2026-12-31-235959.png");
}

}  // namespace
}  // namespace platform
