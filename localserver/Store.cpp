/*
 * Reads the save file and replaces it through a temporary file. Load and a successful Save set the
 * last text, which State goes back to, so that text changes only once a new file is in place. A
 * failed load locks the store against later saves.
 */
#include "localserver/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace localserver {
namespace {

// A write may take only part of the text, so it goes on from `done`; a signal's interruption is
// retried, and a result of 0 counts as failure rather than looping forever.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is an entry in the folder, which needs an fsync of its own to survive a power loss.
bool SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

Store::Store(std::filesystem::path folder) : folder_(std::move(folder)), path_(folder_ / "save.json") {}

Ref<SaveFile> Store::Load() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // The last text stays empty here, by which State knows to make a first save.
    if (!std::filesystem::exists(path_)) {
        auto fresh = std::make_shared<SaveFile>();
        fresh->version = 1;
        fresh->accounts.SetEmpty();
        fresh->players.SetEmpty();
        fresh->feedbacks.SetEmpty();
        return fresh;
    }
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        locked_ = true;
        throw SaveFileError("存档文件无法读取: " + path_.string());
    }
    scripts::JsonError error;
    auto state = scripts::FromJson<SaveFile>(text.str(), &error);
    if (!state || state->version < 1) {
        locked_ = true;
        throw SaveFileError("存档文件无法读取: " + path_.string() + ": " +
                            (state ? std::string("no version") : error.Message()));
    }
    last_ = text.str();
    return state;
}

bool Store::Save(const SaveFile& state) {
    if (locked_) return false;
    std::string text = scripts::ToJson(state);
    if (text == last_) return true;
    std::filesystem::path temp = path_;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close comes first in the expression so that it runs after a failed write too.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path_.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder_);
    last_ = std::move(text);
    return true;
}

}  // namespace localserver
