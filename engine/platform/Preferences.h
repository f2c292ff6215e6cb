#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The player's small settings: named int, float and text values that outlive the process.
//
// A key holds one value of one type; setting it again, with any type, replaces it. A getter of
// another type than the stored one, or of an absent key, gives the fallback. Changes stay in
// memory until Save, which the destructor also calls; Save replaces the file by write, sync and
// rename, so a crash leaves the old or the new set whole.
//
// The file is JSON, one object with the keys in order: an int is a JSON integer, a float a JSON
// number with a fraction or exponent, a text a JSON string. A missing file is an empty set; an
// unreadable or broken one is an empty set and a logged error, and is replaced at the next Save.
// Main thread only.
class Preferences {
public:
    // The usual file name, inside the writable data folder.
    static constexpr std::string_view kFileName = "preferences.json";

    explicit Preferences(std::filesystem::path file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    // A NaN or infinite value cannot be stored; it is refused with a logged warning.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when something changed since the last load or save. False, with a logged
    // error, when the file cannot be written; the values stay in memory and a later Save tries again.
    bool Save();

    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine
