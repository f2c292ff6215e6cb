/*
 * Keeps the session as a map that is read from the file once, on first use, and written back whole
 * by each Set.
 */
#include "platform/SessionFile.h"

#include <sstream>

#include "engine/platform/Files.h"

namespace platform {

void SessionFile::Load() {
    if (loaded_) return;
    // Set before the read, so a missing file is not tried again.
    loaded_ = true;
    std::optional<std::string> text = engine::ReadFile(file_);
    if (!text) return;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c"; lines without a
        // key or value are skipped.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == line.size()) continue;
        values_.insert_or_assign(line.substr(0, eq), line.substr(eq + 1));
    }
}

std::string SessionFile::Get(std::string_view key) {
    Load();
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

bool SessionFile::Set(std::string_view key, const std::string& value) {
    Load();
    if (value.empty()) {
        if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    } else {
        values_.insert_or_assign(std::string(key), value);
    }
    std::string text;
    for (const auto& [k, v] : values_) {
        text += k;
        text += '=';
        text += v;
        text += '\n';
    }
    return engine::WriteFileReplacing(file_, text, 0600);
}

}  // namespace platform
