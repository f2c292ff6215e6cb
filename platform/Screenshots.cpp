#include "platform/Screenshots.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Files.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> Home() {
    if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute()) return fs::path(home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && fs::path(pw->pw_dir).is_absolute())
        return fs::path(pw->pw_dir);
    return std::nullopt;
}

bool IsHome(const fs::path& folder) {
    std::optional<fs::path> home = Home();
    return home && (folder.lexically_normal() / "").compare(home->lexically_normal() / "") == 0;
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs text: a shell assignment of a quoted
// "$HOME/…" or absolute path, with backslash escapes.
std::optional<fs::path> FromUserDirs(std::string_view text) {
    std::optional<fs::path> found;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        constexpr std::string_view kKey = "XDG_PICTURES_DIR";
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.starts_with("=")) continue;
        line.remove_prefix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.starts_with("\"")) continue;
        line.remove_prefix(1);
        std::string value;
        bool closed = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) continue;
        fs::path folder;
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            std::optional<fs::path> home = Home();
            if (!home) continue;
            folder = *home / value.substr(value.size() > 6 ? 6 : value.size());
        } else if (fs::path(value).is_absolute()) {
            folder = value;
        } else {
            continue;
        }
        found = folder;  // a later line wins, as when the file is sourced
    }
    return found;
}

}  // namespace

fs::path PicturesFolder(const fs::path& fallback) {
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && fs::path(env).is_absolute() && !IsHome(env))
        return fs::path(env).lexically_normal();
    fs::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute())
        config = xdg;
    else if (std::optional<fs::path> home = Home())
        config = *home / ".config";
    if (!config.empty())
        if (std::optional<std::string> text = engine::ReadFile(config / "user-dirs.dirs"))
            if (std::optional<fs::path> folder = FromUserDirs(*text); folder && !IsHome(*folder))
                return folder->lexically_normal();
    return fallback;
}

fs::path ScreenshotFile(const fs::path& folder, const engine::DateTime& when) {
    const std::string stem = "velkor-" + engine::FormatDateTime(when, "yyyy-MM-dd-HHmmss");
    std::error_code ec;
    fs::path file = folder / (stem + ".png");
    for (int n = 2; fs::exists(file, ec); ++n) file = folder / (stem + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace platform
