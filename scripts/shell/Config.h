#pragma once
// Config: the client's one place of global state. It holds the build switches that decide how the
// client starts, the base addresses of the central server, the update server and the app package,
// the state that the login and the game connection fill (the token, the player, the chosen server,
// the tuning records), the fixed word tables that pages use, and the function-unlock table.
//
// The switches and addresses are settings: they come from settings.ini and from --set KEY=VALUE,
// under the names of the fields below, and never change while the client runs. A setting left out
// takes its first value, and a derived one (streamingAssetsPath, abMode, the three URLs) follows the
// fields above it, as given. An unknown key or a bad value is a one-line SettingsError.
//
//   # ~/.config/velkor/settings.ini
//   centerServerUrl = http://127.0.0.1:8072/
//   updateUrl = http://127.0.0.1:8072/update/
//   whiteMode = true
//
// The state lives in the one Config that the composition root makes; pages read and write it
// through Config::Get(). Main thread only.

#include <array>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

// A setting that cannot be read; what() is one line that names where it came from.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings, in the order in which their first values are decided.
struct ConfigSettings {
    // Production addresses for the central and update servers (false: the test addresses); while
    // set, the city hides its developer button.
    bool releaseMode = true;
    // Skips the update check; purchases are refused with "暂未开放"; no developer button.
    bool whiteMode = false;
    // The development mode: no logo and no update check, the game and world servers at the loopback
    // address, level gates open with their toast, no level conditions on fight speed and auto-explore.
    bool debugMode = false;
    // The account form and the central server's account login instead of the native login.
    bool phoneDebugMode = false;
    // Resources from the packaged folder, nothing copied (first value: debugMode or phoneDebugMode).
    bool streamingAssetsPath = false;
    // Pages, components and scenes from bundles (first value: not debugMode).
    bool abMode = true;
    // With debugMode: enter the preselected server as soon as the login reply arrives.
    bool autoLogin = false;

    // Host addresses ("name" or "name:port" for the update server) behind the URLs, production and
    // test. Empty: none is known.
    std::string centerServerHost;
    std::string centerServerTestHost;
    std::string updateServerHost;
    std::string updateServerTestHost;

    // Bases that paths are appended to; each ends in "/". First values: "http://" + the central
    // host (production or test, as releaseMode picks) + ":72/", and "http://" + the update host +
    // "/update/"; empty without a host.
    std::string centerServerUrl;
    std::string updateUrl;
    // The app package: updateUrl + "velkor.apk".
    std::string appUrl;
    // The hot patches' public key: the 32 bytes of an Ed25519 key, in Base64. A patch runs only
    // when its signature verifies against it; empty: no patch runs.
    std::string patchKey;

    // The first values of everything.
    static ConfigSettings Defaults();
    // The file, when it exists, then each "KEY=VALUE" of `sets` in order; a later value of a key
    // replaces an earlier one. Throws SettingsError.
    static ConfigSettings Load(const std::filesystem::path& file, std::span<const std::string> sets = {});
    // The same from settings text, `source` naming it in errors.
    static ConfigSettings Parse(std::string_view text, std::string_view source,
                                std::span<const std::string> sets = {});
    // $XDG_CONFIG_HOME/velkor/settings.ini, or ~/.config/velkor/settings.ini.
    static std::filesystem::path DefaultFile();
    // The names of every setting, in order.
    static std::vector<std::string_view> Names();
};
BOOST_DESCRIBE_STRUCT(ConfigSettings, (),
                      (releaseMode, whiteMode, debugMode, phoneDebugMode, streamingAssetsPath, abMode,
                       autoLogin, centerServerHost, centerServerTestHost, updateServerHost,
                       updateServerTestHost, centerServerUrl, updateUrl, appUrl, patchKey))

// One row of the function-unlock table: the function opens at `level`.
struct NewFunc {
    std::string_view name;
    int level;
    std::string_view img;  // the name of the function's picture
};

class Config : public ConfigSettings {
public:
    // What the start-up hook needs of the program around it.
    struct StartUpHost {
        std::function<void(bool allowed)> setScreenSleep;
        std::function<void(int fps)> setTargetFrameRate;
        std::function<std::string()> activeScene;
        // Loads a scene of the package with the engine's own loader (no loading scene).
        std::function<void(const std::string& scene)> loadScene;
        // Runs `fn` when the application quits.
        std::function<void(std::function<void()> fn)> onQuit;
    };

    // Becomes the current Config until it is destroyed; the one current before comes back then.
    Config();
    explicit Config(ConfigSettings settings);
    ~Config();
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // The current Config; without one, a process-wide one with the first values.
    static Config& Get();

    // The start-up hook, the first game code of the process: keeps the screen awake, asks for 60
    // frames a second, loads the boot scene "index" unless the development scene "test" is active,
    // and registers ApplicationQuitting for the quit.
    static void Initialize(const StartUpHost& host);
    // The quit hook: closes the game-server connection.
    static void ApplicationQuitting();

    // Whether the central server has an address; without one the client cannot log in.
    bool HasCentralServer() const { return !centerServerUrl.empty(); }
    static constexpr std::string_view kNoCentralServer =
        "no central server is set: give centerServerUrl in settings.ini or with --set centerServerUrl=URL";

    // ----- Music tracks ---------------------------------------------------------------------
    static constexpr std::string_view musicIndex = "music/index";
    static constexpr std::string_view musicCity = "music/city";
    static constexpr std::string_view musicWorld = "music/world";
    static constexpr std::string_view musicRoundFight = "music/round_fight";

    // ----- Login and game state: empty until the login and the game entry fill them -----------
    std::string token;  // the login token; "" after logout
    Ref<DBUser> me;     // the current player, replaced whole by each reply that carries one
    Ref<DBSetup> setup;
    Ref<DBSetupEquip> setupEquip;
    Ref<DBSetupFight> setupFight;
    Ref<DBSetupHero> setupHero;
    Ref<DBSetupTrial> setupTrial;
    Ref<DBSetupActivity> setupActivity;
    Ref<DBServer> server;  // the chosen game server; kept through logout

    // ----- Word tables ------------------------------------------------------------------------
    // Text colour of a name by quality 0-4.
    static constexpr std::array<std::string_view, 5> colors = {"#ffffff", "#6BD3C2", "#439DFF", "#7d35a1",
                                                               "#d5813b"};
    static constexpr std::string_view ColorGreen = "#379487";
    static constexpr std::string_view ColorGray = "#6A6E75";
    static constexpr std::array<std::string_view, 5> heroQualitys = {"勇将", "良将", "猛将", "名将", "神将"};
    static constexpr std::array<std::string_view, 5> itemQualitys = {"普通", "精良", "稀有", "史诗", "传说"};
    static constexpr std::array<std::string_view, 5> heroJobs = {"先锋", "战士", "谋士", "射手", "医师"};
    // Six: position 5 is the war book.
    static constexpr std::array<std::string_view, 6> equips_pos = {"武器", "头盔", "盔甲",
                                                                   "戒指", "项链", "兵书"};

    // ----- Function unlocks -------------------------------------------------------------------
    // Not sorted by level: the order decides which function a jump over several levels announces.
    static constexpr std::array<NewFunc, 7> funcInfos = {{
        {"日常", 3, "new_richang"},
        {"活动", 5, "new_richang"},
        {"联盟", 7, "new_juntuan"},
        {"世界", 10, "new_richang"},
        {"试炼", 15, "new_richang"},
        {"镇龙塔", 12, "new_yaota"},
        {"竞技场", 20, "new_jingji"},
    }};
    // The first row with that name, or null.
    static const NewFunc* FindFunc(std::string_view name);
    // Whether the current player's level reaches the function's row; a name without a row is open.
    bool IsFuncOpen(std::string_view name) const;
    // The first row, in table order, whose level lies above `oldLevel` and at or below `newLevel`:
    // the function that a level-up announces; null for none.
    static const NewFunc* NewFuncBetween(int oldLevel, int newLevel);

private:
    Config(ConfigSettings settings, bool makeCurrent);
    Config* previous_ = nullptr;
    bool current_ = false;
};

}  // namespace scripts
