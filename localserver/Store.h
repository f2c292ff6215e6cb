#pragma once
// Keeps the saved state in one JSON file. A save is written beside the file, synced and renamed
// into place, so the file on disk is always a whole save: the last one acknowledged, or the one
// before it if the process dies while saving.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "localserver/ServerRecords.h"

namespace localserver {

// The save file exists but cannot be read. It is left as it is.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store {
public:
    // The folder is made when missing.
    explicit Store(std::filesystem::path folder);

    const std::filesystem::path& Path() const { return path_; }

    // The saved state, or a new one when there is no save yet. Throws SaveFileError, naming the
    // file, when there is one that cannot be read; after that nothing is ever written.
    Ref<SaveFile> Load();

    // Writes `state` unless it equals what was last written. False when the write failed; the
    // file then still holds the previous save.
    bool Save(const SaveFile& state);

    // The text of the last save read or written, for going back to it.
    const std::string& LastText() const { return last_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::string last_;
    bool locked_ = false;  // set after a failed load: the file is never overwritten
};

}  // namespace localserver
