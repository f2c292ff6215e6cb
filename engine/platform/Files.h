#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The two data folders of the program.
// - packaged: what the build put beside the program, read-only: "<program folder>/../assets"
//   (build/<preset>/bin/velkor reads build/<preset>/assets), or, where that is missing, the
//   installed "<program folder>/../share/velkor/assets" (PREFIX/bin/velkor reads
//   PREFIX/share/velkor/assets).
// - writable: the --data folder when one is given, else $XDG_DATA_HOME/velkor when that is an
//   absolute path, else ~/.local/share/velkor. Resources copied or downloaded at run time and the
//   preferences lie here.
// Both are absolute. Neither is created here; see EnsureFolder.
struct DataFolders {
    std::filesystem::path packaged;
    std::filesystem::path writable;
};

// Where an installed program's packaged folder lies, from the installation's prefix.
inline constexpr std::string_view kInstalledAssets = "share/velkor/assets";

// Decides both folders. An empty override means none; a relative override is taken from the
// current folder.
DataFolders LocateDataFolders(const std::filesystem::path& dataOverride = {},
                              const std::filesystem::path& packagedOverride = {});

// The folder that holds the running program.
std::filesystem::path ProgramFolder();

// The whole file, or null when it is missing or unreadable.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

// Replaces the file with `bytes` so that a reader, a crash or a power cut sees either the old or
// the new content whole: a temporary file beside it is written, flushed to disk and renamed over
// it, and the folder is flushed. Missing parent folders are created. False, with a logged error,
// when anything fails; the old file is then left as it was. The new file gets `mode` (0600 for
// one that only the user may read).
bool WriteFileReplacing(const std::filesystem::path& file, std::string_view bytes, unsigned mode = 0644);

// Creates the folder and its parents when missing. False, with a logged error, when that fails.
bool EnsureFolder(const std::filesystem::path& folder);

}  // namespace engine
