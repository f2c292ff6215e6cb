/*
 * Turns settings text and --set arguments into a ConfigSettings, and keeps the chain of Config
 * objects behind Config::Get(). Load reads the file, Parse collects raw values by name in a
 * GivenMap, the --set ones last so that they win, and Decide walks the members in the order of
 * BOOST_DESCRIBE_STRUCT, parsing a given value or deriving one from members already decided. A
 * derived setting must therefore be listed there after its sources. The rest is the start-up and
 * quit hooks and lookups in the function-unlock table.
 */
#include "shell/Config.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <type_traits>

#include "engine/platform/Files.h"
#include "records/PlayerRecords.h"
#include "shell/connections/GameSocket.h"

namespace scripts {

namespace {

Config* current = nullptr;

std::string_view Trim(std::string_view s) {
    // The carriage return is included, so files with CRLF line ends read the same as others.
    const std::string_view blanks = " \t\r\n";
    std::size_t a = s.find_first_not_of(blanks);
    if (a == std::string_view::npos) return {};
    std::size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

// One value as given, and where it was given (for the error line).
struct Given {
    std::string value;
    std::string where;
};
using GivenMap = std::map<std::string, Given, std::less<>>;

bool IsSetting(std::string_view name) {
    // mp_for_each cannot stop early, so `found` carries a match past the remaining members.
    bool found = false;
    using Members = boost::describe::describe_members<ConfigSettings, boost::describe::mod_public>;
    boost::mp11::mp_for_each<Members>([&](auto member) { found = found || name == member.name; });
    return found;
}

// Checks the key at once but leaves the value unparsed until Decide. A bad value in the file is
// therefore no error when a later --set replaces it, while an unknown key is refused wherever it
// stands.
void Give(GivenMap& given, std::string_view key, std::string_view value, std::string where) {
    if (key.empty()) throw SettingsError(where + ": a setting needs a name before \"=\"");
    if (!IsSetting(key)) throw SettingsError(where + ": unknown setting \"" + std::string(key) + "\"");
    std::string_view v = value;
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    given.insert_or_assign(std::string(key), Given{std::string(v), std::move(where)});
}

void ReadText(GivenMap& given, std::string_view text, std::string_view source) {
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // Without a newline the rest was the last line, and emptying `text` ends the loop; npos +
        // 1 would wrap to 0 and read the same line for ever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        std::string where = std::string(source) + ":" + std::to_string(number);
        // The first "=" splits, so a value may hold more of them, as Base64 padding does.
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) throw SettingsError(where + ": expected KEY = VALUE");
        Give(given, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), std::move(where));
    }
}

void ReadSets(GivenMap& given, std::span<const std::string> sets) {
    for (const std::string& set : sets) {
        std::string where = "--set " + set;
        std::size_t eq = set.find('=');
        if (eq == std::string::npos) throw SettingsError(where + ": expected KEY=VALUE");
        Give(given, Trim(std::string_view(set).substr(0, eq)), Trim(std::string_view(set).substr(eq + 1)),
             std::move(where));
    }
}

bool ParseBool(std::string_view name, const Given& g) {
    if (g.value == "true" || g.value == "1") return true;
    if (g.value == "false" || g.value == "0") return false;
    throw SettingsError(g.where + ": " + std::string(name) + " must be true or false, not \"" + g.value +
                        "\"");
}

bool IsUrlSetting(std::string_view name) {
    return name == "centerServerUrl" || name == "updateUrl" || name == "appUrl";
}

// Picks the rule by name: patchKey, then the URLs, and whatever is left is checked as a host. A
// new text setting of another kind needs its own branch before that. An empty value passes all
// three rules.
std::string ParseText(std::string_view name, const Given& g) {
    const std::string& v = g.value;
    auto bad = [&](std::string_view why) {
        return SettingsError(g.where + ": " + std::string(name) + " " + std::string(why));
    };
    for (char c : v)
        if (static_cast<unsigned char>(c) <= ' ') throw bad("must not hold blanks");
    if (name == "patchKey") {
        const bool base64 = std::all_of(v.begin(), v.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=';
        });
        // 32 bytes make 11 groups of three, the last one padded, and 11 * 4 = 44 characters.
        if (!v.empty() && (v.size() != 44 || !base64))
            throw bad("must be an Ed25519 public key: its 32 bytes in Base64 (44 characters)");
        return v;
    }
    if (IsUrlSetting(name)) {
        if (v.empty()) return v;
        if (!v.starts_with("http://") && !v.starts_with("https://"))
            throw bad("must be a URL that starts with http:// or https://");
        // The prefix check above guarantees that "://" is found. Paths are appended to the bases,
        // and behind a "?" or "#" they would no longer count as path.
        if (v.find_first_of("?#", v.find("://") + 3) != std::string::npos)
            throw bad("must not hold a query or a fragment");
        if (v.size() == v.find("://") + 3) throw bad("needs a host after the scheme");
        // Paths are appended directly to the two bases, so they end in "/".
        if (name != "appUrl" && v.back() != '/') return v + "/";
        return v;
    }
    // A host: a name or address, with a port where the server listens on one of its own.
    if (v.find_first_of("/?#@\\") != std::string::npos || v.find("://") != std::string::npos)
        throw bad("must be a host name or address, without a scheme or a path");
    return v;
}

// Gives every member its value: the given one, else its first value from the members above.
void Decide(ConfigSettings& s, const GivenMap& given) {
    using Members = boost::describe::describe_members<ConfigSettings, boost::describe::mod_public>;
    // The lambda is compiled for each member while `name` is compared at run time, so every branch
    // below must compile for bool and string fields alike. Hence they assign through `s` and not
    // through `field`.
    boost::mp11::mp_for_each<Members>([&](auto member) {
        const std::string_view name = member.name;
        auto& field = s.*member.pointer;
        using Field = std::remove_reference_t<decltype(field)>;
        if (auto it = given.find(name); it != given.end()) {
            if constexpr (std::is_same_v<Field, bool>) {
                field = ParseBool(name, it->second);
            } else {
                field = ParseText(name, it->second);
            }
            return;
        }
        // Members without a branch here keep their initializers from the struct. With only
        // debugMode = true given, streamingAssetsPath becomes true and abMode false; a given
        // abMode would have returned above.
        if (name == "streamingAssetsPath") {
            s.streamingAssetsPath = s.debugMode || s.phoneDebugMode;
        } else if (name == "abMode") {
            s.abMode = !s.debugMode;
        } else if (name == "centerServerUrl") {
            // The central host must come without a port, since one is added here; the update host
            // below may bring its own.
            const std::string& host = s.releaseMode ? s.centerServerHost : s.centerServerTestHost;
            s.centerServerUrl = host.empty() ? "" : "http://" + host + ":72/";
        } else if (name == "updateUrl") {
            const std::string& host = s.releaseMode ? s.updateServerHost : s.updateServerTestHost;
            s.updateUrl = host.empty() ? "" : "http://" + host + "/update/";
        } else if (name == "appUrl") {
            // Follows updateUrl whether that was given or derived; ParseText has made a given one
            // end in "/", so the name can be joined directly.
            s.appUrl = s.updateUrl.empty() ? "" : s.updateUrl + "velkor.apk";
        }
    });
}

}  // namespace

ConfigSettings ConfigSettings::Defaults() {
    ConfigSettings s;
    Decide(s, {});
    return s;
}

ConfigSettings ConfigSettings::Parse(std::string_view text, std::string_view source,
                                     std::span<const std::string> sets) {
    GivenMap given;
    ReadText(given, text, source);
    ReadSets(given, sets);
    ConfigSettings s;
    Decide(s, given);
    return s;
}

ConfigSettings ConfigSettings::Load(const std::filesystem::path& file, std::span<const std::string> sets) {
    std::error_code ec;
    // With the error code, a failed lookup counts as no file instead of throwing. The --set values
    // still apply then.
    if (file.empty() || !std::filesystem::exists(file, ec)) return Parse({}, file.string(), sets);
    std::optional<std::string> text = engine::ReadFile(file);
    if (!text) throw SettingsError(file.string() + ": cannot be read");
    return Parse(*text, file.string(), sets);
}

std::filesystem::path ConfigSettings::DefaultFile() {
    std::filesystem::path base;
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask. With HOME unset
    // or empty too, the path is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
        xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = ".config";
    }
    return base / "velkor" / "settings.ini";
}

std::vector<std::string_view> ConfigSettings::Names() {
    std::vector<std::string_view> names;
    using Members = boost::describe::describe_members<ConfigSettings, boost::describe::mod_public>;
    boost::mp11::mp_for_each<Members>([&](auto member) { names.emplace_back(member.name); });
    return names;
}

Config::Config() : Config(ConfigSettings::Defaults(), true) {}

Config::Config(ConfigSettings settings) : Config(std::move(settings), true) {}

Config::Config(ConfigSettings settings, bool makeCurrent) : ConfigSettings(std::move(settings)) {
    if (makeCurrent) {
        previous_ = current;
        current = this;
        current_ = true;
    }
}

Config::~Config() {
    if (current_ && current == this) current = previous_;
}

Config& Config::Get() {
    if (current != nullptr) return *current;
    // Built on first need and kept for the process. State written to it is not carried over when
    // another Config becomes current.
    static Config fallback(ConfigSettings::Defaults(), false);
    return fallback;
}

void Config::Initialize(const StartUpHost& host) {
    if (host.setScreenSleep) host.setScreenSleep(false);
    if (host.setTargetFrameRate) host.setTargetFrameRate(60);
    const std::string scene = host.activeScene ? host.activeScene() : std::string();
    if (scene != "test" && host.loadScene) host.loadScene("index");
    if (host.onQuit) host.onQuit([] { ApplicationQuitting(); });
}

void Config::ApplicationQuitting() {
    GameSocket::Disconnect();
}

const NewFunc* Config::FindFunc(std::string_view name) {
    for (const NewFunc& f : funcInfos)
        if (f.name == name) return &f;
    return nullptr;
}

bool Config::IsFuncOpen(std::string_view name) const {
    const NewFunc* f = FindFunc(name);
    if (f == nullptr) return true;
    // Without a player every listed function is closed.
    return me != nullptr && me->level >= f->level;
}

const NewFunc* Config::NewFuncBetween(int oldLevel, int newLevel) {
    // Table order wins over level: from 10 to 15 both 试炼 (15) and 镇龙塔 (12) match, and 试炼 is
    // returned because its row comes first. The lower bound is exclusive, so a level already held
    // is not announced again.
    for (const NewFunc& f : funcInfos)
        if (f.level > oldLevel && f.level <= newLevel) return &f;
    return nullptr;
}

}  // namespace scripts
