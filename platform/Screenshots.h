#pragma once
// Where the game's screenshots go: the user's pictures folder, under a name that tells when each
// was taken.
#include <filesystem>

#include "engine/platform/Dates.h"

namespace platform {

// The user's pictures folder, as the desktop's user folders name it: $XDG_PICTURES_DIR when it is
// an absolute path; else XDG_PICTURES_DIR in user-dirs.dirs of the config folder
// ($XDG_CONFIG_HOME, else ~/.config), written as "$HOME/…" or as an absolute path; else
// `fallback`. A folder named there as the home folder itself means none, as in the convention. The
// folder is not made here.
std::filesystem::path PicturesFolder(const std::filesystem::path& fallback);

// A file in `folder` for a screenshot taken at `when`, which no file holds yet:
// velkor-yyyy-MM-dd-HHmmss.png, or velkor-yyyy-MM-dd-HHmmss-2.png and on when one was taken in the
// same second.
std::filesystem::path ScreenshotFile(const std::filesystem::path& folder, const engine::DateTime& when);

}  // namespace platform
