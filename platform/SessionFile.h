#pragma once
// Where the desktop's native logins keep their session when there is no keyring: the stand-in for
// the private storage in which a phone's login SDK keeps its own. One file of `key=value` lines
// that only the user can read (mode 0600), replaced whole by write, sync and rename on every
// change, so that a crash leaves the old session or the new one. The values are ids and tokens
// made of letters and digits; none reaches the log.
//
// Main thread only.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class SessionFile {
public:
    // Nothing is read or written until the first Get or Set.
    explicit SessionFile(std::filesystem::path file) : file_(std::move(file)) {}

    // The value under `key`, or "" when there is none (also when the file is missing or unreadable).
    std::string Get(std::string_view key);
    // Stores a value and writes the file; "" removes the key. False, with a logged error, when the
    // file could not be written: the value is then kept for the run only.
    bool Set(std::string_view key, const std::string& value);

    const std::filesystem::path& Path() const { return file_; }

private:
    void Load();

    std::filesystem::path file_;
    bool loaded_ = false;
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
