// UniHelper's file helpers.

#include <algorithm>

#include "engine/platform/Files.h"
#include "framework/UniHelper.h"

namespace scripts {
namespace fs = std::filesystem;

bool UniHelper::SaveFile(const fs::path& path, std::string_view data) {
    return engine::WriteFileReplacing(path, data);
}

bool UniHelper::SaveFile(const fs::path& path, std::span<const std::uint8_t> data) {
    // The length travels with the pointer, so zero bytes within the data do not end it early.
    return SaveFile(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// Looks through the files of this folder before going into its subfolders, and sorts both, so that
// with several matches the result does not depend on the order the system lists them in. An empty
// text means not found.
std::string UniHelper::SearchFile(const fs::path& path, std::string_view fileName) {
    std::error_code ec;
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        // The link itself is examined, not its target, so a link to a folder counts as a file and
        // cannot send the search round in a circle.
        const fs::file_status status = it->symlink_status(ec);
        if (ec) break;
        if (fs::is_directory(status)) {
            folders.push_back(it->path());
        } else {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& file : files) {
        if (file.filename().native() == fileName) return file.string();
    }
    for (const fs::path& folder : folders) {
        if (std::string found = SearchFile(folder, fileName); !found.empty()) return found;
    }
    return "";
}

}  // namespace scripts
