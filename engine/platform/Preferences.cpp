/*
 * Holds typed values in a map and mirrors them in a JSON file. The constructor loads the file,
 * getters and setters work on memory alone, and Save writes the whole map through
 * WriteFileReplacing. Changes raise `dirty_`, without which Save does nothing; loading leaves it
 * false, so a run that only reads does not rewrite the file. A number's type is told only by its
 * spelling, so Load and Save must agree on it.
 */
#include "engine/platform/Preferences.h"

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

#include <boost/json.hpp>

#include <cmath>
#include <limits>

namespace engine {
namespace json = boost::json;

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

// The result of Save is dropped here; an owner that must know whether the write worked calls Save
// itself first.
Preferences::~Preferences() {
    Save();
}

void Preferences::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::optional<std::string> text = ReadFile(file_);
    if (!text) {
        Log::Error("preferences {} cannot be read; starting empty", file_.string());
        return;
    }
    // With an error code passed in, broken text is reported through `ec` instead of an exception.
    json::value root = json::parse(*text, ec);
    if (ec || !root.is_object()) {
        Log::Error("preferences {} are broken; starting empty", file_.string());
        return;
    }
    for (const auto& [key, value] : root.as_object()) {
        std::string name(key);
        if (value.is_int64() || value.is_uint64()) {
            auto n = value.to_number<std::int64_t>(ec);
            // 3000000000 fits 64 bits but not an int, so it falls through to the warning below.
            if (!ec && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
                values_[name] = static_cast<int>(n);
                continue;
            }
        } else if (value.is_double()) {
            values_[name] = static_cast<float>(value.as_double());
            continue;
        } else if (value.is_string()) {
            values_[name] = std::string(value.as_string());
            continue;
        }
        // Out-of-range integers, booleans, nulls, arrays and objects end here. They do not enter
        // the map, so the next Save that writes leaves them out of the file.
        Log::Warn("preferences {}: ignoring the value of {}", file_.string(), name);
    }
}

// Types are not converted: after SetFloat("x", 3), GetInt("x", 7) gives 7. The map's transparent
// comparison finds a string_view without building a string.
int Preferences::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(fallback);
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void Preferences::SetFloat(std::string_view key, float value) {
    // JSON has no spelling for NaN or infinity; writing one would make the whole file unreadable
    // at the next load. The key's earlier value stays.
    if (!std::isfinite(value)) {
        Log::Warn("preference {} refused: {} is not a finite number", key, value);
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key leaves `dirty_` alone and so causes no write.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool Preferences::Save() {
    if (!dirty_) return true;
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : values_) {
        // The comma goes before every entry but the first, as JSON allows none after the last. If
        // `first` is still true after the loop, the map was empty and the text is "{}".
        out += first ? "\n  " : ",\n  ";
        first = false;
        // Serializing the key as a JSON string adds the quotes and escapes whatever needs it.
        out += json::serialize(json::string(key));
        out += ": ";
        if (const int* i = std::get_if<int>(&value)) {
            out += std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // The shortest text that reads back as the same float, always with a fraction or an
            // exponent so that it reads back as a float and not an int.
            std::string number = fmt::format("{}", *f);
            // 3.0f is formatted as "3" and becomes "3.0"; "0.25" and "1e+20" stay as they are.
            if (number.find_first_of(".e") == std::string::npos) number += ".0";
            out += number;
        } else {
            out += json::serialize(json::string(std::get<std::string>(value)));
        }
    }
    out += first ? "}\n" : "\n}\n";
    // `dirty_` is cleared only after a successful write, so that a failed one can be repeated.
    if (!WriteFileReplacing(file_, out)) return false;
    dirty_ = false;
    return true;
}

}  // namespace engine
