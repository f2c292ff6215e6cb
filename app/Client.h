#pragma once
// The composition root: the one place that makes the game's services, hands them to each other
// and destroys them again. A Client builds the game into an engine that its host runs (the
// program's window loop below, or the driver's stepped frames) and opens the first scene.
//
// It makes, in this order, and destroys in the reverse order:
//   the engine's input, event system and sound device; the preferences; UniHelperState (the
//   seeded generator and the fields store); UniBus; the schedule of the network code and its
//   spinner; UniHttp; UniAssetState, mounting the packed bundles; UniAudioState; PageServices,
//   which loads page templates and lets their bundles go through UniAsset and sounds clicks
//   through UniAudio; then the game shell: Config (from the settings), Manager wired to the
//   GameUi hooks, the native bridge (the desktop's native side or the host's), LoginServices,
//   UniUpdate, the game and world connections, and the hot-patch interpreter (with the key of the
//   setting patchKey), which the boot scene hands the patch file to.
// It registers the framework's template components, the pages and the scenes, and asks for the
// first scene, which replaces whatever was there at the start of the next frame. Destroying the
// Client first destroys the scene, while the services its pages use still live.
//
// The bundles are mounted from the data folder when it holds a packed set of its own (its
// "android" folder with the manifest bundle and the manifest, which a copy writes last), else
// from the build's packaged assets folder.
//
// Main thread only. One Client at a time per engine.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class Engine;
class Preferences;
}  // namespace engine

namespace scripts {
struct ConfigSettings;
}  // namespace scripts

namespace platform {
class SecretStore;
}  // namespace platform

namespace velkor {

// The native side of the device as the game calls it: a method by name with texts, integers and
// doubles, the protected credential store and quitting. Every member may stay empty: a call then
// does nothing, secrets live in memory for the run, and quitting only raises the Client's flag.
// A test hands in its own; the driver keeps the desktop's and gives it a store in memory
// (ClientOptions::secretStore), so that a run never reaches the user's keyring.
struct NativeSide {
    using Value = std::variant<std::string, int, double>;
    std::function<void(const std::string& method, const std::vector<Value>& params)> call;
    std::function<std::string(const std::string& key)> loadSecret;                      // "" when none
    std::function<void(const std::string& key, const std::string& value)> storeSecret;  // "" clears
    std::function<void()> quit;
    // Hears the name of every method the game calls, whichever side answers it.
    std::function<void(const std::string& method)> observe;
};

struct ClientOptions {
    // The writable data folder (--data): preferences, and resources copied or downloaded at run
    // time. Empty: $XDG_DATA_HOME/velkor. Made when missing.
    std::filesystem::path data;
    // The build's packaged assets folder. Empty: the one beside the program.
    std::filesystem::path packaged;
    // The first scene: one registered here, or one packed as a scene bundle.
    std::string scene = "test";
    // The game's chance (UniHelper::Random and friends); empty: seeded from the time.
    std::optional<std::uint64_t> seed;
    // The game's settings file; empty: the user's settings.ini (Config's default file). A
    // missing file gives every setting its first value.
    std::filesystem::path settingsFile;
    // --set KEY=VALUE, in order, over the file; an unknown key or a bad value is refused.
    std::vector<std::pair<std::string, std::string>> settings;
    // Opens the sound device; without it the game runs silent, keeping what would play.
    bool audio = true;
    // The native side: the desktop's own (local logins, the keyring) when `desktop` is set and
    // `native.call` is empty; else the members of `native`.
    bool desktop = false;
    // With `desktop`: where the desktop's native side keeps its secrets; null: the keyring (or
    // memory for the run without one). A host that restarts the Client hands in one store that
    // outlives it (SecretStore::InMemory), so that nothing reaches the keyring. Without a keyring
    // the native logins keep their session in the file "native-session" of the data folder.
    std::shared_ptr<platform::SecretStore> secretStore;
    NativeSide native;
};

class Client {
public:
    // Builds the game into `engine`, which must outlive the Client and must not be running a
    // Client already. Null, with a one-line reason in `error`, for an unknown setting or scene
    // or a data folder that cannot be made; nothing is made then.
    static std::unique_ptr<Client> Open(engine::Engine& engine, ClientOptions options, std::string& error);
    // The same checks of the options alone, so that a host can refuse them before it opens a window.
    static bool Check(const ClientOptions& options, std::string& error);
    // Whether the settings of `options` (the file, then the sets) give a central server; false
    // also when they cannot be read, which Check tells.
    static bool HasCentralServer(const ClientOptions& options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    engine::Engine& GetEngine() const { return engine_; }
    const ClientOptions& Options() const { return options_; }
    // The folder that the bundles are read from (the one holding the manifest bundle "android").
    const std::filesystem::path& BundleFolder() const { return bundleFolder_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    engine::Preferences& GetPreferences() const;

    // The native side, with the empty members filled as described at NativeSide.
    const NativeSide& Native() const { return native_; }
    // Set by the native side's quit; the host ends its loop.
    bool QuitRequested() const { return quit_; }
    // The player asks to leave (the window is being closed): the game's quit road, which confirms
    // first.
    void AskQuit();
    // Tells the player something in the game's toast.
    void Toast(const std::string& text);
    // The frames a second that the game's start-up hook asked for; the host's loop keeps them.
    int FrameRate() const { return frameRate_; }

    // Every hook, maker and route that the composition root fills and left empty, named as its
    // holder and member ("GameUi.initWorld"). Nothing should be: an empty hook fails without a word.
    std::vector<std::string> EmptyHooks() const;

private:
    struct Services;
    Client(engine::Engine& engine, ClientOptions options, std::filesystem::path dataFolder,
           std::filesystem::path bundleFolder);
    // Makes the game shell's services, registers the pages and scenes and opens the first scene.
    void Start(scripts::ConfigSettings settings, const std::filesystem::path& packaged);

    engine::Engine& engine_;
    ClientOptions options_;
    std::filesystem::path dataFolder_;
    std::filesystem::path bundleFolder_;
    NativeSide native_;
    bool quit_ = false;
    int frameRate_ = 60;
    // The quit hook that the start-up hook registered; runs as the Client ends.
    std::function<void()> onQuit_;
    // The empty members of the hooks handed over whole at the start (the native side, the
    // start-up host).
    std::vector<std::string> emptyAtStart_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // what the frame hooks check
    std::unique_ptr<Services> services_;
};

// The program's window and its loop, around one Client.
struct WindowOptions {
    int width = 1280;
    int height = 720;
    // The size was asked for (--size): it wins over the size kept from the last run.
    bool sized = false;
    bool hidden = false;  // keep the window off screen; nothing of the window is kept then
    // Writes the frame drawn after `frames` frames (10 when not given) to this PNG and quits.
    std::string shot;
    // Quits after this many frames; negative: runs until the window closes.
    long long frames = -1;
    // Without a central server in the settings, starts velkor-server from the program's folder
    // beside the game (its save in the data folder's "server"), points the game at it, and ends
    // it when the game ends; see platform::ServerChild.
    bool localServer = false;
};

// The name the desktop knows the game by: its entry, its icon and its window's class.
inline constexpr std::string_view kAppId = "org.velkor.Velkor";
// The file in the data folder that keeps the window's size, place and full-screen choice.
inline constexpr std::string_view kWindowStateFile = "window.ini";
// What the toast says after F12: the first followed by the picture's path, or the second.
inline constexpr std::string_view kShotSaved = "截图已保存：";
inline constexpr std::string_view kShotFailed = "截图保存失败";

// Opens the window, runs a Client in it until the window closes or the game quits, and gives the
// exit status: 0, 1 when there is no display (said in one line) or the local server cannot start,
// 2 when the Client cannot start.
//
// Unless hidden, the window opens with the size, place and full-screen choice of the last run
// (platform::DesktopWindow); F11 and Alt+Enter switch full screen. F12 writes the screen to the
// user's pictures folder (platform::PicturesFolder, else the data folder) under the date and time,
// and a toast tells where.
int RunWindowed(const WindowOptions& window, ClientOptions client);

}  // namespace velkor
