/*
 * Turns a set of options into a running game and takes it down again. Place settles the settings,
 * folders and scene; Open passes its result to the constructor, which makes the base services, and
 * to Start, which makes the rest, fills the hooks between them, registers pages and scenes and
 * asks for the first scene. Services and pages reach each other through std::function hooks, so
 * filling and registering come before loading. EmptyHooks names the hooks still empty, and the
 * destructor ends the scene first and the services after it.
 */
#include "app/Client.h"

#include <SDL.h>

#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <map>

#include "app/PageDemo.h"
#include "app/TestScene.h"
#include "battle/Battle.h"
#include "battle/FightRoutes.h"
#include "commerce/Commerce.h"
#include "engine/assets/ResourcePath.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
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
#include "heroes/HeroPrefs.h"
#include "heroes/Heroes.h"
#include "libs/LibsComponents.h"
#include "platform/DesktopNative.h"
#include "platform/SecretStore.h"
#include "shell/Config.h"
#include "shell/GameUi.h"
#include "shell/Manager.h"
#include "shell/NativeSDK.h"
#include "shell/boot/SceneIndex.h"
#include "shell/city/SceneCity.h"
#include "shell/connections/GameSocket.h"
#include "shell/connections/WorldSocket.h"
#include "shell/create/PageBeginStory.h"
#include "shell/create/PageCreate.h"
#include "shell/gm/PageGM.h"
#include "shell/guide/PageGuide.h"
#include "shell/info/PageMyInfo.h"
#include "shell/info/PageUserInfo.h"
#include "shell/levelup/PageLevelUp.h"
#include "shell/login/LoginServices.h"
#include "shell/login/SceneLogin.h"
#include "shell/notice/PageFlyNotify.h"
#include "shell/patch/HotPatch.h"
#include "shell/popups/Cloud.h"
#include "shell/popups/PageEmpty.h"
#include "shell/popups/PageGetItems.h"
#include "shell/popups/PageHint.h"
#include "shell/story/PageStory.h"
#include "shell/update/UniUpdate.h"
#include "social/Social.h"
#include "world/World.h"
#include "world/WorldRoutes.h"

// The hooks that the composition root fills, described member by member so that an empty one can
// be named. Each holds nothing but hooks; the size checks below catch a member left out here.
namespace scripts {
BOOST_DESCRIBE_STRUCT(GameUi, (),
                      (toast, showDialog, showConfirm, changeScene, updateMyInfo, logout, openCreate,
                       openUserInfo, showNotice, openDirectGift, openGetItems, isPageOpen, initWorld))
BOOST_DESCRIBE_STRUCT(Manager::Hooks, (),
                      (levelUp, loadingTarget, equipInfo, getHero, roundSetHard, maxGuide))
BOOST_DESCRIBE_STRUCT(CityRoutes, (),
                      (toast, changeScene, goPage, updateMyInfo, openGetItems, closeCloud, startGuide,
                       playMusic))
BOOST_DESCRIBE_STRUCT(FightRoutes, (),
                      (initRound, initTower, initTrialMoney, initTrialExp, initTrialBoss, towerGuide))
BOOST_DESCRIBE_STRUCT(WorldRoutes, (), (initWorldFight, initWorldPVPFight, initPVP))
BOOST_DESCRIBE_STRUCT(NativeSDK::Native, (), (call, loadSecret, storeSecret, quit))
BOOST_DESCRIBE_STRUCT(Config::StartUpHost, (),
                      (setScreenSleep, setTargetFrameRate, activeScene, loadScene, onQuit))
}  // namespace scripts

namespace velkor {

namespace fs = std::filesystem;

namespace {

// Adds "Holder.member" to `empty` for each empty hook of `hooks`.
template <class T>
void NoteEmpty(const T& hooks, std::string_view holder, std::vector<std::string>& empty) {
    using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
    // A holder with four described hooks must be exactly four std::function objects large. A fifth
    // member missing from its describe list makes the struct larger than the count allows, and the
    // build stops here instead of EmptyHooks passing over the member.
    static_assert(sizeof(T) == boost::mp11::mp_size<Members>::value * sizeof(std::function<void()>),
                  "every member of a hook holder is a described hook");
    boost::mp11::mp_for_each<Members>([&](auto d) {
        if (!(hooks.*d.pointer)) empty.push_back(std::string(holder) + "." + d.name);
    });
}

// One table serves two uses: KnownScene accepts these names before anything is built, and Start
// registers the same names with their builders. A scene added to kScenes is therefore both
// accepted and loadable.
struct SceneEntry {
    const char* name;
    void (*build)();
};

// A game scene: the canvas with the scene's page on it.
template <class T>
void BuildPageScene() {
    engine::Canvas::Create();
    scripts::UniPage::Show<T>(false);
}

// The scenes built in code. Scenes packed as templates need no entry here.
constexpr SceneEntry kScenes[] = {
    {"test", &BuildTestScene},
    {"index", &BuildPageScene<scripts::SceneIndex>},
    {"loading", &BuildPageScene<scripts::SceneLoading>},
    {"login", &BuildPageScene<scripts::SceneLogin>},
    {"city", &BuildPageScene<scripts::SceneCity>},
};

// The pages of the development scene and of the game shell.
void RegisterPages() {
    using scripts::UniPage;
    // The scene types of kScenes are registered beside the ordinary pages, because BuildPageScene
    // shows them through UniPage as well. A new scene of that kind goes into both lists.
    UniPage::Register<PageDemo>();
    UniPage::Register<scripts::SceneIndex>();
    UniPage::Register<scripts::SceneLoading>();
    UniPage::Register<scripts::SceneLogin>();
    UniPage::Register<scripts::SceneCity>();
    UniPage::Register<scripts::PageCreate>();
    UniPage::Register<scripts::PageBeginStory>();
    UniPage::Register<scripts::PageStory>();
    UniPage::Register<scripts::PageLevelUp>();
    UniPage::Register<scripts::PageNewFunc>();
    UniPage::Register<scripts::PageFlyNotify>();
    UniPage::Register<scripts::PageGetItems>();
    UniPage::Register<scripts::PageHint>();
    UniPage::Register<scripts::PageEmpty>();
    UniPage::Register<scripts::PageGuide>();
    UniPage::Register<scripts::PageMyInfo>();
    UniPage::Register<scripts::PageUserInfo>();
    UniPage::Register<scripts::PageGM>();
}

bool KnownScene(const std::string& name, const fs::path& bundles) {
    for (const SceneEntry& s : kScenes)
        if (name == s.name) return true;
    // With an error_code, a folder that cannot be read counts as a missing bundle instead of
    // throwing out of Check or Open. An empty name is refused before the disk is asked.
    std::error_code ec;
    return !name.empty() && fs::exists(bundles / engine::SceneBundleName(name), ec);
}

}  // namespace

// Declared in the order of their making; a struct's members end in the reverse order.
struct Client::Services {
    // The optionals let each service be made at its own point in the constructor or in Start, not
    // together with the struct. Later members are handed earlier ones: http gets the schedule, and
    // game gets the schedule, the spinner, the preferences and ui. A new member belongs below
    // everything it is given, or it would outlive it at the end.
    std::unique_ptr<engine::Preferences> preferences;
    std::optional<scripts::UniHelperState> helper;
    std::optional<scripts::UniBus> bus;
    std::optional<scripts::EngineSchedule> schedule;
    std::optional<scripts::UniHelperSpinner> spinner;
    std::optional<scripts::UniHttp> http;
    std::optional<scripts::UniAssetState> assets;
    std::optional<scripts::UniAudioState> audio;
    std::optional<scripts::PageServices> pages;
    std::optional<scripts::Config> config;
    scripts::GameUi ui;
    std::optional<scripts::Manager> manager;
    // Stands above `desktop`, which is handed a reference to the store. It is shared because a
    // host may pass in a store that it keeps beyond this Client.
    std::shared_ptr<platform::SecretStore> secrets;
    std::optional<platform::DesktopNative> desktop;
    std::optional<scripts::NativeSDK> bridge;
    std::optional<scripts::LoginServices> login;
    std::optional<scripts::UniUpdate> update;
    std::optional<scripts::GameSocket> game;
    std::optional<scripts::WorldSocket> world;
    std::optional<scripts::HotPatch> patch;
};

namespace {

struct Placement {
    fs::path data;      // the writable data folder
    fs::path packaged;  // the build's packaged assets folder
    fs::path bundles;   // the folder holding the manifest bundle and the bundles
    scripts::ConfigSettings settings;
};

// Gathers everything that can be refused before a service exists. Settings come first, then the
// folders, then the scene, and `error` tells the first failure only. Check, HasCentralServer and
// Open all go through here, so they judge the same options alike.
std::optional<Placement> Place(const ClientOptions& options, std::string& error) {
    scripts::ConfigSettings settings;
    try {
        std::vector<std::string> sets;
        for (const auto& [key, value] : options.settings) {
            // Each pair becomes one text again, {"a", "b"} giving "a=b", and the order of the
            // options is kept.
            std::string set = key + "=";
            set += value;
            sets.push_back(std::move(set));
        }
        settings = scripts::ConfigSettings::Load(
            options.settingsFile.empty() ? scripts::ConfigSettings::DefaultFile() : options.settingsFile,
            sets);
    } catch (const scripts::SettingsError& e) {
        error = e.what();
        return std::nullopt;
    }
    engine::DataFolders folders = engine::LocateDataFolders(options.data, options.packaged);
    // A data folder that holds a packed set of its own (copied or downloaded) wins over the build's.
    // Its manifest is written last, so a copy that was cut short leaves none and is not taken.
    std::error_code ec;
    const std::string platform(engine::kPlatformName);
    const fs::path own = folders.writable / platform;
    // With the platform name "android", the data folder wins only if it holds both
    // android/android, the manifest bundle, and the manifest file in android/. `root` is the
    // folder above the platform folder, so the bundles are then read from root/android.
    const fs::path& root = fs::exists(own / platform, ec) &&
                                   fs::exists(own / std::string(scripts::UniUpdate::updateInfoFile), ec)
                               ? folders.writable
                               : folders.packaged;
    // Asked only after the root is chosen, because a packed scene must lie in the very set that
    // will be mounted.
    if (!KnownScene(options.scene, root / platform)) {
        error = "unknown scene \"" + options.scene + "\"";
        return std::nullopt;
    }
    return Placement{folders.writable, folders.packaged, root / platform, std::move(settings)};
}

}  // namespace

// Covers all that Open can refuse except the making of the data folder, which Open alone tries.
bool Client::Check(const ClientOptions& options, std::string& error) {
    return Place(options, error).has_value();
}

bool Client::HasCentralServer(const ClientOptions& options) {
    std::string error;
    // The reason is dropped. Since Place succeeds or fails as a whole, an unknown scene gives
    // false here too, even when the settings name a server.
    std::optional<Placement> place = Place(options, error);
    return place && !place->settings.centerServerUrl.empty();
}

std::unique_ptr<Client> Client::Open(engine::Engine& engine, ClientOptions options, std::string& error) {
    std::optional<Placement> place = Place(options, error);
    if (!place) return nullptr;
    // Comes before the constructor, which places the preferences file in this folder.
    if (!engine::EnsureFolder(place->data)) {
        error = "cannot make the data folder " + place->data.string();
        return nullptr;
    }
    // The constructor is private and out of reach of std::make_unique, hence the plain new.
    // Place's result is moved out piece by piece: data and bundles go here, while the settings and
    // the packaged folder stay behind for Start.
    std::unique_ptr<Client> client(
        new Client(engine, std::move(options), std::move(place->data), std::move(place->bundles)));
    // By now the Client is complete and owned, so an exception from Start would run its destructor
    // and take the made services down in order.
    client->Start(std::move(place->settings), place->packaged);
    return client;
}

Client::Client(engine::Engine& engine, ClientOptions options, fs::path dataFolder, fs::path bundleFolder)
    : engine_(engine),
      options_(std::move(options)),
      dataFolder_(std::move(dataFolder)),
      bundleFolder_(std::move(bundleFolder)),
      services_(std::make_unique<Services>()) {
    // The native side: what the host left empty does nothing, or keeps secrets for the run only.
    native_ = options_.native;
    // Only native_ is filled up; options_.native stays as the host gave it. Start relies on that
    // difference, since it asks options_.native.call whether the host brought a native side of its
    // own.
    if (!native_.call) native_.call = [](const std::string&, const std::vector<NativeSide::Value>&) {};
    // Both hooks are replaced even when just one is empty, so that loading and storing never work
    // on different stores. The two lambdas share the map, which lives as long as either of them.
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
    // The flag goes up before the host's own hook runs, so that hook already finds QuitRequested
    // true. The host's function is captured by copy from options_, not from native_.quit, which
    // this line replaces.
    native_.quit = [this, quit = options_.native.quit] {
        quit_ = true;
        if (quit) quit();
    };

    // The engine's own services that the game takes input and sound through.
    engine_.Service<engine::Input>();
    engine_.Service<engine::EventSystem>();
    auto& device = engine_.Service<engine::Audio>();
    // The sound service is fetched either way, and the option decides only whether the device is
    // opened.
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
    // bundleFolder_ already ends in the platform folder, so its parent gives back the root that
    // Place chose: for data/android this passes data.
    s.assets.emplace(scripts::UniAssetSettings{bundleFolder_.parent_path()});
    // The spinner is its template: a turning ring over a veil that takes the touches beneath it.
    scripts::UniHelper::SetLoadingMaker([](engine::Node canvas) {
        engine::Node node = scripts::UniAsset::LoadPrefab("components/loading/loading", canvas);
        // When the template cannot be loaded, an empty node of the same name takes its place, so
        // whoever asked for the spinner still gets a node to hold.
        if (!node) return engine::Node::CreateUI("loading", canvas);
        node.SetActive(true);
        return node;
    });
    s.audio.emplace(s.preferences.get(), std::make_shared<scripts::EngineAudioOutput>());
    scripts::UniAudio::Init();
    s.pages.emplace();
    // Four hooks are filled here. The other two, socket and keepLateReply, wait for Start, because
    // they lead to the game connection and to Config, which do not exist yet.
    scripts::PageServices& pages = *s.pages;
    pages.loadTemplate = [](std::string_view path, engine::Node parent) {
        return scripts::UniAsset::LoadPrefab(path, parent);
    };
    pages.unloadBundle = [](std::string_view bundle, bool free) { scripts::UniAsset::Unload(bundle, free); };
    pages.collectMemory = [] { scripts::UniAsset::GCMemory(); };
    pages.playSound = [](std::string_view sound) { scripts::UniAudio::PlaySound(sound); };
}

void Client::Start(scripts::ConfigSettings settings, const fs::path& packaged) {
    Services& s = *services_;
    using namespace scripts;
    // Made before everything else in Start: the hot patch takes its key from it, and hooks filled
    // below read Config::Get(). A missing central server is only warned about, and the start goes
    // on.
    s.config.emplace(std::move(settings));
    if (!s.config->HasCentralServer()) engine::Log::Warn("{}", Config::kNoCentralServer);

    // The hooks of the connections and the native bridge: Manager's operations, then the pages.
    Manager::Hooks hooks;
    // Three of the six hooks are set here. EmptyHooks later looks at the set that the Manager
    // holds, not at this local one, which is moved away below.
    hooks.levelUp = [](int oldLevel, int level) { PageLevelUp::Open(oldLevel, level); };
    hooks.loadingTarget = [](const std::string& scene) { SceneLoading::scene = scene; };
    hooks.maxGuide = [] { return PageGuide::maxGuide; };
    PageLevelUp::guideUnfinished = [] { return PageGuide::Unfinished(); };
    s.manager.emplace(*s.preferences, std::move(hooks));
    // Runs before the assignments that follow, so where both set the same hook, the one written
    // here stands.
    Manager::Wire(s.ui);
    s.ui.openCreate = [] { UniPage::Show<PageCreate>(false); };
    s.ui.openUserInfo = [](const Ref<DBUser>& user, const Refs<DBUserHero>& heros) {
        if (PageUserInfo* page = UniPage::Show<PageUserInfo>(true)) page->Init(user, heros);
    };
    s.ui.showNotice = [](const std::string& content) { PageFlyNotify::Notify(content); };
    s.ui.isPageOpen = [](std::string_view page) { return static_cast<bool>(UniPage::GetPage(page)); };

    // This holder is reached through a static Get and is not a member of the Client, so its hooks
    // would stay behind when the Client ends. One of them captures `this`, and for that reason the
    // destructor empties the holder.
    CityRoutes& city = CityRoutes::Get();
    city.toast = [](const std::string& text) { Manager::Toast(text); };
    city.changeScene = [](const std::string& scene) { Manager::ChangeScene(scene); };
    city.goPage = [](int type) { Manager::GoPage(type); };
    city.updateMyInfo = [](const Ref<DBUser>& user) { Manager::UpdateMyInfo(user); };
    city.openGetItems = [this](const Refs<DropItem>& items) {
        // The hook is looked up in ui at the moment of the call and not copied now, so one that is
        // filled further down in Start is still found.
        GameUi::Call(services_->ui.openGetItems, "openGetItems", items);
    };
    city.closeCloud = [](std::function<void()> then) { Cloud::Show(std::move(then)); };
    city.startGuide = [] {
        if (PageGuide::Unfinished()) PageGuide::Show(GuideKind::基础引导);
    };
    city.playMusic = [](std::string_view music) { UniAudio::PlayMusic(music, true); };

    // The native side: the host's, or the desktop's own with the keyring.
    NativeSDK::Native native{native_.call, native_.loadSecret, native_.storeSecret, native_.quit};
    // The desktop's side takes over the call and both secret hooks, while quit stays native_.quit.
    // A host that gives its own call keeps it even with `desktop` set. The test reads options_,
    // because native_.call has been filled by now and is never empty.
    if (options_.desktop && !options_.native.call) {
        s.secrets =
            options_.secretStore ? options_.secretStore : std::shared_ptr(platform::SecretStore::Open());
        platform::DesktopNative::Outlets outlets;
        outlets.callback = [](const std::string& name, const std::optional<std::string>& arg) {
            return NativeSDK::Receive(name, arg);
        };
        outlets.tell = [](const std::string& text) { Manager::Toast(text); };
        // Leaving through the desktop's side thus raises quit_ as well, before the host's own quit
        // hook is called.
        outlets.quit = native_.quit;
        s.desktop.emplace(*s.preferences, *s.secrets, dataFolder_ / "native-session", std::move(outlets),
                          options_.seed);
        native.call = [this](const std::string& method, const NativeParams& params) {
            if (options_.native.observe) options_.native.observe(method);
            services_->desktop->Call(method, params);
        };
        native.loadSecret = [this](const std::string& key) { return services_->secrets->Get(key); };
        native.storeSecret = [this](const std::string& key, const std::string& value) {
            services_->secrets->Set(key, value);
        };
    }
    // Wraps the host's call so that the observer hears each method name first. The capture copies
    // the old native.call before the assignment replaces it, so the wrapper calls the host and not
    // itself. The desktop branch above reports to the observer on its own and runs only without a
    // host's call, so no method is reported twice.
    if (options_.native.call && options_.native.observe)
        native.call = [call = native.call, observe = options_.native.observe](const std::string& method,
                                                                              const NativeParams& params) {
            observe(method);
            call(method, params);
        };
    // Must stand before the next statement, which moves the hooks into the bridge. The names are
    // kept in emptyAtStart_ because this local set cannot be asked again.
    NoteEmpty(native, "NativeSDK::Native", emptyAtStart_);
    s.bridge.emplace(*s.preferences, s.ui, std::move(native));
    // The back key is read once a frame, while this Client lives.
    engine_.AddHook(engine::Phase::Begin, [alive = std::weak_ptr<bool>(alive_)](float) {
        // The engine outlives the Client and keeps this hook. The weak pointer expires together
        // with alive_, and from then on the hook does nothing.
        if (!alive.expired()) NativeSDK::Update();
    });
    s.login.emplace(*s.preferences, s.ui);
    s.update.emplace(UniUpdate::Folders{packaged, dataFolder_});
    s.game.emplace(*s.schedule, *s.spinner, *s.preferences, s.ui);
    s.world.emplace(*s.schedule, *s.spinner, s.ui);
    s.patch.emplace(s.config->patchKey);
    // A failed POST tells the player.
    UniHttp::SetPostErrorToast([](std::string_view text) { Manager::Toast(std::string(text)); });
    SceneIndex::SetPatchLoader([this](std::istream& in) { services_->patch->Load(in); });
    // Pages request through the game server's connection; a reply that outlived its page still
    // makes the player's record current and shows its rewards.
    s.pages->socket = [] { return GameSocket::socket(); };
    s.pages->keepLateReply = [this](const Ref<DBUser>& user, const Refs<DropItem>& items) {
        const Ref<DBUser>& me = Config::Get().me;
        // Only the player's own record is taken over: with me->id 7, a late reply for user 7 is
        // applied and one for user 8 is not. Before a login `me` may be null, and the record is
        // then left alone. Rewards are shown in either case.
        if (user && me && user->id == me->id) Manager::UpdateMyInfo(user);
        if (!items.empty()) GameUi::Call(services_->ui.openGetItems, "openGetItems", items);
    };

    RegisterUiComponents();
    libs::RegisterLibsComponents();
    RegisterPages();
    // The features register their own pages and scenes and fill the hooks that lead to them.
    RegisterBattle(s.ui);
    // Handed over ahead of RegisterHeroes. The pointer is a bare one into Services, which keeps
    // the ownership.
    heroprefs::SetPreferences(s.preferences.get());
    RegisterHeroes(s.ui);
    RegisterWorld(s.ui);
    RegisterSocial(s.ui);
    RegisterCommerce(s.ui);
    for (const SceneEntry& scene : kScenes) UniAsset::RegisterScene(scene.name, scene.build);
    std::error_code ec;
    // Looks for the manifest bundle, which bears the platform's name inside the platform folder,
    // as in android/android. Its absence is logged and does not stop the start, since the scenes
    // of kScenes are built in code.
    if (fs::exists(bundleFolder_ / std::string(engine::kPlatformName), ec))
        engine::Log::Info("bundles from {}", bundleFolder_.string());
    else
        engine::Log::Warn("no packed bundles in {}; scenes draw stand-ins", bundleFolder_.string());
    // Comes after every registration above, because the scene is found by its name and puts up
    // pages that must be known by then.
    scripts::UniAsset::LoadScene(options_.scene);

    // The start-up hook, once the first scene is asked for: it sends every first scene but the
    // development scene to the boot scene, which is already on its way when it is the first.
    Config::StartUpHost host;
    host.setScreenSleep = [](bool allowed) {
        if (allowed)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    };
    // Zero or a negative rate keeps the present one: after 30, a request for -1 leaves 30. Before
    // any request it is 60.
    host.setTargetFrameRate = [this](int fps) { frameRate_ = fps > 0 ? fps : frameRate_; };
    // Gives the scene asked for in the options and not the engine's current one, because the first
    // scene has only been requested at this point.
    host.activeScene = [this] { return options_.scene; };
    host.loadScene = [this](const std::string& scene) {
        if (scene != options_.scene) UniAsset::LoadScene(scene);
    };
    // Only stored here. The destructor runs it, while the services are still there.
    host.onQuit = [this](std::function<void()> quit) { onQuit_ = std::move(quit); };
    NoteEmpty(host, "Config::StartUpHost", emptyAtStart_);
    Config::Initialize(host);
}

std::vector<std::string> Client::EmptyHooks() const {
    using namespace scripts;
    // Starts from the names noted in Start, whose holders were handed away. The other holders are
    // read afresh at each call, so a hook filled or emptied since then shows in the answer.
    std::vector<std::string> empty = emptyAtStart_;
    NoteEmpty(services_->ui, "GameUi", empty);
    NoteEmpty(Manager::GetHooks(), "Manager::Hooks", empty);
    NoteEmpty(CityRoutes::Get(), "CityRoutes", empty);
    NoteEmpty(FightRoutes::Get(), "FightRoutes", empty);
    NoteEmpty(WorldRoutes::Get(), "WorldRoutes", empty);
    if (const PageServices* pages = PageServices::Current()) {
        // These members are listed by hand, without the size check that NoteEmpty makes. A hook
        // added to PageServices has to be added here too, or its being empty goes unreported.
        const std::pair<const char*, bool> members[] = {
            {"loadTemplate", static_cast<bool>(pages->loadTemplate)},
            {"unloadBundle", static_cast<bool>(pages->unloadBundle)},
            {"collectMemory", static_cast<bool>(pages->collectMemory)},
            {"playSound", static_cast<bool>(pages->playSound)},
            {"socket", static_cast<bool>(pages->socket)},
            {"keepLateReply", static_cast<bool>(pages->keepLateReply)},
        };
        for (const auto& [name, set] : members)
            if (!set) empty.push_back(std::string("PageServices.") + name);
    } else {
        // Without a current PageServices there are no members to ask, so the holder is named
        // alone.
        empty.emplace_back("PageServices");
    }
    if (!UniHttp::HasPostErrorToast()) empty.emplace_back("UniHttp.postErrorToast");
    if (!UniHelper::HasLoadingMaker()) empty.emplace_back("UniHelper.loadingMaker");
    if (!PageLevelUp::guideUnfinished) empty.emplace_back("PageLevelUp.guideUnfinished");
    if (!SceneIndex::HasPatchLoader()) empty.emplace_back("SceneIndex.patchLoader");
    // Start hands over a way to register this hook, and it stays empty unless the start-up hook
    // has used it.
    if (!onQuit_) empty.emplace_back("Config.ApplicationQuitting");
    return empty;
}

Client::~Client() {
    // The application quits: the quit hook closes the game connection while the services live.
    if (onQuit_) onQuit_();
    // Pages let their bundles go and leave the bus as they are destroyed, so the scene goes while
    // the services it uses still live.
    engine_.ChangeScene("", [] {});
    // Both hold lambdas that capture this Client. They are emptied after the scene has gone, since
    // its pages may use them until then, and before the services that they reach are destroyed.
    scripts::CityRoutes::Get() = {};
    scripts::SceneIndex::SetPatchLoader({});
    // Ends the services from `patch` back to `preferences` while the Client's other members, such
    // as native_ and options_, are still whole for the hooks that read them.
    services_.reset();
}

// Only puts the question. quit_ stays as it is until the native side's quit hook runs, so the host
// has to keep its loop going and watch QuitRequested.
void Client::AskQuit() {
    scripts::NativeSDK::CallNative("ShowQuitDialog");
}

void Client::Toast(const std::string& text) {
    scripts::Manager::Toast(text);
}

// The preferences are made in the constructor, so they are there for as long as the Client lives.
// The reference must not be kept beyond that.
engine::Preferences& Client::GetPreferences() const {
    return *services_->preferences;
}

}  // namespace velkor
