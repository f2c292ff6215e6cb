/*
 * Locates the program's data folders, reads whole files and replaces them by way of a temporary
 * file, on Linux. Folder lookup only builds paths: an override wins, then the environment or the
 * program's own place decides. WriteFileReplacing goes through EnsureFolder, then WriteAll, then a
 * rename. Nothing is remembered between calls.
 */
#include "engine/platform/Files.h"

#include "engine/platform/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;
namespace {

// An empty HOME counts as unset, since it would make the path relative; the user database is asked
// next.
fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return fs::current_path();
}

// write may take fewer bytes than offered, so the rest is offered again: if 4 of 10 go out, the
// next call gets 6. On false, errno still holds the cause.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

fs::path ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path();
    return exe.parent_path();
}

DataFolders LocateDataFolders(const fs::path& dataOverride, const fs::path& packagedOverride) {
    DataFolders folders;
    if (!packagedOverride.empty()) {
        folders.packaged = fs::absolute(packagedOverride).lexically_normal();
    } else {
        const fs::path prefix = ProgramFolder().parent_path();
        std::error_code ec;
        folders.packaged = (prefix / "assets").lexically_normal();
        // The installed folder is taken only if it exists; when neither does, the path stays at
        // prefix/assets.
        if (!fs::is_directory(folders.packaged, ec) && fs::is_directory(prefix / kInstalledAssets, ec))
            folders.packaged = (prefix / kInstalledAssets).lexically_normal();
    }
    if (!dataOverride.empty()) {
        folders.writable = fs::absolute(dataOverride).lexically_normal();
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        folders.writable = (fs::path(xdg) / "velkor").lexically_normal();
    } else {
        folders.writable = (HomeFolder() / ".local" / "share" / "velkor").lexically_normal();
    }
    return folders;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    // Copying an empty file sets the fail bit on `content`, not on `in`, so the result is an empty
    // string and not null.
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

bool EnsureFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("cannot create folder {}: {}", folder.string(), ec.message());
        return false;
    }
    return true;
}

bool WriteFileReplacing(const fs::path& file, std::string_view bytes, unsigned mode) {
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!EnsureFolder(folder)) return false;
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // mkstemp overwrites the X's in place, so `temp` then holds the real name.
    std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Log::Error("cannot write {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    // mkstemp makes the file private; give it the mode asked for, a data file's by default.
    ::fchmod(fd, static_cast<mode_t>(mode));
    // The bytes must reach the disk before the rename, or a power cut could leave the new name on
    // missing content.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved here because close and unlink may overwrite errno before the message is logged.
    int savedErrno = errno;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("cannot write {}: {}", file.string(), std::strerror(savedErrno));
        return false;
    }
    // The rename is a change to the folder, so the folder is flushed too. The new file is already
    // in place, so failing to open the folder is no error.
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
