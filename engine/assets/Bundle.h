#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One packed bundle: a zip file of named entries, read whole into memory when opened so that the
// file may be replaced meanwhile and no file stays open. Entry names are matched without regard
// to ASCII letter case. Every read of a damaged entry is a logged error and a null, never a crash.
// Safe to read from several threads at once.
class Bundle {
public:
    // Null, with a logged error, when the file is missing, truncated or not a zip.
    static std::shared_ptr<Bundle> Open(const std::filesystem::path& file);
    // The same for bytes already in memory; `name` is used in log lines.
    static std::shared_ptr<Bundle> FromBytes(std::string bytes, std::string name);

    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // The entry's bytes; null when absent (without a log) or unreadable (with one).
    std::optional<std::string> Read(std::string_view entry) const;
    bool Has(std::string_view entry) const;
    // Entry names as stored, in stored order.
    std::vector<std::string> Entries() const;
    // The file name it was opened from, or the name it was given.
    const std::string& Name() const;

private:
    struct Impl;
    explicit Bundle(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
