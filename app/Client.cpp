#include "app/Client.h"

#include <map>

#include "app/PageDemo.h"
#include "app/TestScene.h"
#include "engine/assets/ResourcePath.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "framework/UniHelper.h"
#include "framework/assets/AudioOutput.h"
#include "framework/assets/UniAsset.h"
#include "framework/assets/UniAudio.h"
#include "framework/bus/UniBus.h"
#include "framework/net/Schedule.h"
#include "framework/net/UniHttp.h"
#include "framework/ui/PageRegistry.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

struct SceneEntry {
    const char* name;
    void (*build)();
};

// The scenes built in code. Scenes packed as templates need no entry here.
constexpr SceneEntry kScenes[] = {
    {"test", &BuildTestScene},
};

// The pages of the development scene; the game's pages join them here.
void RegisterPages() {
    scripts::UniPage::Register<PageDemo>();
}

bool KnownScene(const std::string& name, const fs::path& bundles) {
    for (const SceneEntry& s : kScenes)
        if (name == s.name) return true;
    std::error_code ec;
    return !name.empty() && fs::exists(bundles / engine::SceneBundleName(name), ec);
}

}  // namespace

// Declared in the order of their making; a struct's members end in the reverse order.
struct Client::Services {
    std::unique_ptr<engine::Preferences> preferences;
    std::optional<scripts::UniHelperState> helper;
    std::optional<scripts::UniBus> bus;
    std::optional<scripts::EngineSchedule> schedule;
    std::optional<scripts::UniHelperSpinner> spinner;
    std::optional<scripts::UniHttp> http;
    std::optional<scripts::UniAssetState> assets;
    std::optional<scripts::UniAudioState> audio;
    std::optional<scripts::PageServices> pages;
};

namespace {

struct Placement {
    fs::path data;     // the writable data folder
    fs::path bundles;  // the folder holding the manifest bundle and the bundles
};

std::optional<Placement> Place(const ClientOptions& options, std::string& error) {
    if (!options.settings.empty()) {
        error = "unknown setting \"" + options.settings.front().first + "\"";
        return std::nullopt;
    }
    engine::DataFolders folders = engine::LocateDataFolders(options.data, options.packaged);
    // A data folder that holds a packed set of its own (copied or downloaded) wins over the build's.
    std::error_code ec;
    const std::string platform(engine::kPlatformName);
    const fs::path& root =
        fs::exists(folders.writable / platform / platform, ec) ? folders.writable : folders.packaged;
    if (!KnownScene(options.scene, root / platform)) {
        error = "unknown scene \"" + options.scene + "\"";
        return std::nullopt;
    }
    return Placement{folders.writable, root / platform};
}

}  // namespace

bool Client::Check(const ClientOptions& options, std::string& error) {
    return Place(options, error).has_value();
}

std::unique_ptr<Client> Client::Open(engine::Engine& engine, ClientOptions options, std::string& error) {
    std::optional<Placement> place = Place(options, error);
    if (!place) return nullptr;
    if (!engine::EnsureFolder(place->data)) {
        error = "cannot make the data folder " + place->data.string();
        return nullptr;
    }
    return std::unique_ptr<Client>(
        new Client(engine, std::move(options), std::move(place->data), std::move(place->bundles)));
}

Client::Client(engine::Engine& engine, ClientOptions options, fs::path dataFolder, fs::path bundleFolder)
    : engine_(engine),
      options_(std::move(options)),
      dataFolder_(std::move(dataFolder)),
      bundleFolder_(std::move(bundleFolder)),
      services_(std::make_unique<Services>()) {
    // The native side: what the host left empty does nothing, or keeps secrets for the run only.
    native_ = options_.native;
    if (!native_.call) native_.call = [](const std::string&, const std::vector<NativeSide::Value>&) {};
    if (!native_.loadSecret || !native_.storeSecret) {
        auto secrets = std::make_shared<std::map<std::string, std::string>>();
        native_.loadSecret = [secrets](const std::string& key) {
            auto it = secrets->find(key);
            return it == secrets->end() ? std::string() : it->second;
        };
        native_.storeSecret = [secrets](const std::string& key, const std::string& value) {
            if (value.empty())
                secrets->erase(key);
            else
                (*secrets)[key] = value;
        };
    }
    native_.quit = [this, quit = options_.native.quit] {
        quit_ = true;
        if (quit) quit();
    };

    // The engine's own services that the game takes input and sound through.
    engine_.Service<engine::Input>();
    engine_.Service<engine::EventSystem>();
    auto& device = engine_.Service<engine::Audio>();
    if (options_.audio) device.Open();

    Services& s = *services_;
    s.preferences =
        std::make_unique<engine::Preferences>(dataFolder_ / std::string(engine::Preferences::kFileName));
    if (options_.seed)
        s.helper.emplace(*options_.seed);
    else
        s.helper.emplace();
    s.bus.emplace();
    s.schedule.emplace(engine_);
    s.spinner.emplace();
    s.http.emplace(*s.schedule);
    s.assets.emplace(scripts::UniAssetSettings{bundleFolder_.parent_path()});
    s.audio.emplace(s.preferences.get(), std::make_shared<scripts::EngineAudioOutput>());
    scripts::UniAudio::Init();
    s.pages.emplace();
    scripts::PageServices& pages = *s.pages;
    pages.loadTemplate = [](std::string_view path, engine::Node parent) {
        return scripts::UniAsset::LoadPrefab(path, parent);
    };
    pages.unloadBundle = [](std::string_view bundle, bool free) { scripts::UniAsset::Unload(bundle, free); };
    pages.collectMemory = [] { scripts::UniAsset::GCMemory(); };
    pages.playSound = [](std::string_view sound) { scripts::UniAudio::PlaySound(sound); };

    scripts::RegisterUiComponents();
    RegisterPages();
    for (const SceneEntry& scene : kScenes) scripts::UniAsset::RegisterScene(scene.name, scene.build);
    std::error_code ec;
    if (fs::exists(bundleFolder_ / std::string(engine::kPlatformName), ec))
        engine::Log::Info("bundles from {}", bundleFolder_.string());
    else
        engine::Log::Warn("no packed bundles in {}; scenes draw stand-ins", bundleFolder_.string());
    scripts::UniAsset::LoadScene(options_.scene);
}

Client::~Client() {
    // Pages let their bundles go and leave the bus as they are destroyed, so the scene goes while
    // the services it uses still live.
    engine_.ChangeScene("", [] {});
    services_.reset();
}

engine::Preferences& Client::GetPreferences() const {
    return *services_->preferences;
}

std::vector<std::string> Client::SceneNames() {
    std::vector<std::string> names;
    for (const SceneEntry& s : kScenes) names.emplace_back(s.name);
    return names;
}

}  // namespace velkor
