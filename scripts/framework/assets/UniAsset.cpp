/*
 * Opens bundles and loads prefabs and scenes on behalf of the current UniAssetState. The static
 * UniAsset methods hold nothing themselves: State() finds the current state's Impl, with its open
 * bundles, manifest, cached assets and registered scenes. A prefab or scene whose bundle is not
 * open first has its dependencies opened as the manifest lists them, then its own bundle, and is
 * then built from a template or a registered builder. Scene changes are posted to run later, so
 * they hold the Impl weakly and give up once it is gone. Nothing here takes a lock.
 */
#include "framework/assets/UniAsset.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/assets/Bundle.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/ui/SkeletonView.h"
#include "framework/ui/TemplateComponents.h"

namespace scripts {

// The data behind one UniAssetState. It is shared so that posted work and routines can hold a weak
// pointer and notice when the state has ended.
struct UniAssetState::Impl {
    UniAssetSettings settings;
    std::filesystem::path root;
    // Kept only together with a manifest that was read: EnsureManifest drops the bundle again when
    // the manifest fails.
    std::shared_ptr<engine::Bundle> manifestBundle;
    std::optional<engine::Manifest> manifest;
    // Open bundles by lower-case name. LoadPackage, IsOpen and Unload lower the name before they
    // look here, so new lookups must do so too.
    std::map<std::string, std::shared_ptr<engine::Bundle>, std::less<>> assetsCache;
    engine::AssetCache assets;
    std::map<std::string, std::function<void()>, std::less<>> scenes;
    // Goes up by one with each Forget, so a caller that kept an earlier number can tell that what
    // it loaded since is out of date.
    std::uint64_t generation = 0;
};

namespace {

// Not owned. Each state made current remembers the one before it, and its destructor puts that one
// back.
UniAssetState* g_current = nullptr;

std::shared_ptr<UniAssetState::Impl> MakeImpl(UniAssetSettings settings) {
    auto impl = std::make_shared<UniAssetState::Impl>();
    // Must come before the next line, which moves the settings away.
    impl->root = settings.dataFolder / std::string(engine::kPlatformName);
    impl->settings = std::move(settings);
    return impl;
}

UniAssetState::Impl& State();

// The manifest, read from the manifest bundle when it is not yet read; null when that fails.
const engine::Manifest* EnsureManifest() {
    UniAssetState::Impl& s = State();
    if (!s.manifestBundle) {
        s.manifestBundle = engine::Bundle::Open(UniAsset::ManifestFile());
        if (s.manifestBundle) s.manifest = engine::Manifest::Load(*s.manifestBundle);
        // Leaves the bundle null after a failure, so the next call tries again instead of keeping
        // the failure.
        if (!s.manifest) s.manifestBundle.reset();
    }
    return s.manifest ? &*s.manifest : nullptr;
}

// The scene's own bundle is opened when the manifest lists it, or when there is no manifest to
// ask; a scene built wholly in code has none.
void OpenSceneBundle(const std::string& sceneBundle) {
    // Looks at the manifest without reading it, so EnsureManifest has to run first, as it does in
    // LoadScene and LoadSceneRoutine. Otherwise a scene without a bundle would be looked for on
    // disk.
    const engine::Manifest* m = State().manifest ? &*State().manifest : nullptr;
    if (!m || m->Has(sceneBundle)) UniAsset::LoadPackage(sceneBundle);
}

// The builder of a scene: the registered one, else the template of its bundle. Null, with a
// logged error, when there is neither.
std::function<void()> SceneBuilder(const std::string& name) {
    UniAssetState::Impl& s = State();
    // A registered builder wins even when the scene's bundle also holds a template.
    if (auto it = s.scenes.find(name); it != s.scenes.end()) return it->second;
    const std::string bundle = engine::SceneBundleName(name);
    if (s.assetsCache.contains(bundle) && s.settings.instantiate) {
        if (auto scene = UniAsset::LoadFrom<TemplateAsset>(bundle, engine::LowerAscii(name))) {
            auto instantiate = s.settings.instantiate;
            // Holds its own copy of the function and a share of the template, so it still works
            // after the bundle or the state has gone.
            return [instantiate, scene] { instantiate(scene->xml, {}); };
        }
    }
    engine::Log::Error("场景{}不存在", name);
    return nullptr;
}

void ChangeSceneNow(const std::string& name) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    // Without a builder the scene now running stays.
    if (std::function<void()> build = SceneBuilder(name)) engine->ChangeScene(name, build);
}

// A scene load in flight: it reaches 0.9 on the frame after it starts, as a load that waits only
// for its activation does, and replaces the scene on the frame after that.
struct SceneLoad {
    float progress = 0;
    bool done = false;
};

// Posts one step from within the other so that they run one after the other. Each checks the owner
// again, as the state may end in between; `done` then stays false, and the waiting routine must
// leave by its own check of the owner.
std::shared_ptr<SceneLoad> StartSceneLoad(std::weak_ptr<UniAssetState::Impl> owner, std::string name) {
    auto load = std::make_shared<SceneLoad>();
    engine::PostToMain([owner = std::move(owner), load, name = std::move(name)] {
        if (owner.expired()) return;
        load->progress = 0.9f;
        engine::PostToMain([owner, load, name] {
            if (owner.expired()) return;
            ChangeSceneNow(name);
            load->progress = 1;
            // Set even when ChangeSceneNow found nothing to build, or the routine would wait for
            // ever.
            load->done = true;
        });
    });
    return load;
}

// Opens what the scene needs, one dependency per frame, then starts the scene load and waits for
// it. Opening dependencies fills the first half of the progress and the load the second. The
// parameters are taken by value because the routine runs on after its caller has returned.
engine::Routine LoadSceneRoutine(std::weak_ptr<UniAssetState::Impl> owner, std::string name,
                                 std::function<void(float)> progress) {
    auto report = [&progress](float value) {
        if (progress) progress(value);
    };
    const std::string sceneBundle = engine::SceneBundleName(name);
    std::shared_ptr<SceneLoad> load;
    if (UniAsset::IsOpen(sceneBundle)) {
        load = StartSceneLoad(owner, name);
    } else {
        const engine::Manifest* manifest = EnsureManifest();
        // A list of its own, since Forget may drop the manifest while the routine waits between
        // frames.
        const std::vector<std::string> deps =
            manifest ? manifest->All(sceneBundle) : std::vector<std::string>{};
        for (size_t i = 0; i < deps.size(); ++i) {
            UniAsset::LoadPackage(deps[i]);
            // With four dependencies this reports 0.125, 0.25, 0.375 and 0.5.
            report(static_cast<float>(i + 1) / static_cast<float>(deps.size()) * 0.5f);
            co_await engine::EndOfFrame{};
            // Checked after each wait: the state may have ended meanwhile, and LoadPackage would
            // then open bundles in whichever state is current.
            if (owner.expired()) co_return;
        }
        OpenSceneBundle(sceneBundle);
        co_await engine::EndOfFrame{};
        if (owner.expired()) co_return;
        load = StartSceneLoad(owner, name);
    }
    while (!load->done) {
        co_await engine::EndOfFrame{};
        if (owner.expired()) co_return;
        // The scene that asked for the progress may be gone with the old scene.
        if (load->done) break;
        // Reports 0.5 while the load stands at 0, and 1 once it reaches 0.9, which is the last
        // report before the scene is replaced.
        report(load->progress >= 0.9f ? 1.f : 0.5f + load->progress * 0.5f);
    }
    engine::Log::Info("场景{}加载完毕", name);
}

UniAssetState::Impl& State() {
    return *UniAssetState::Current().impl();
}

// The number after the last "_" of a sub-picture's name ("VIPNumber_10" gives 10), else 0.
int SheetNumber(const engine::SpritePtr& sprite) {
    const size_t underscore = sprite->name.rfind('_');
    return underscore == std::string::npos ? 0 : std::atoi(sprite->name.c_str() + underscore + 1);
}

// The engine asks for pictures, sheets and rigs by resource path; they come through the loader
// of whichever state is current, so the loaders stay valid when the state that set them goes.
void InstallEngineLoaders() {
    engine::SetSpriteLoader(
        [](std::string_view path) { return UniAsset::LoadRes<engine::SpriteFrame>(path); });
    engine::SetSheetLoader([](std::string_view path) {
        std::shared_ptr<SpriteSheet> sheet = UniAsset::LoadRes<SpriteSheet>(path);
        // An uncut picture is no sheet to the engine, so it gets an empty list.
        if (!sheet || sheet->whole) return std::vector<engine::SpritePtr>{};
        std::vector<engine::SpritePtr> sprites = sheet->sprites;
        // Sorts a copy, so the loaded sheet keeps its file order. Comparing numbers puts "_10"
        // after "_9", and the stable sort keeps file order among equal numbers, such as names
        // without one, which count as 0.
        std::stable_sort(sprites.begin(), sprites.end(),
                         [](const auto& a, const auto& b) { return SheetNumber(a) < SheetNumber(b); });
        return sprites;
    });
    engine::SetRigLoader([](std::string_view path) -> std::shared_ptr<const engine::SkeletonData> {
        std::shared_ptr<SkeletonAsset> rig = UniAsset::LoadRes<SkeletonAsset>(path);
        return rig ? rig->data : nullptr;
    });
}

}  // namespace

UniAssetState::UniAssetState(UniAssetSettings settings) : UniAssetState(std::move(settings), true) {}

UniAssetState::UniAssetState(UniAssetSettings settings, bool makeCurrent)
    : impl_(MakeImpl(std::move(settings))), current_(makeCurrent) {
    InstallEngineLoaders();
    RegisterTemplateComponents();
    // The fallback state stops here: it serves when no state is current, without becoming the
    // current one.
    if (!makeCurrent) return;
    previous_ = g_current;
    g_current = this;
}

UniAssetState::~UniAssetState() {
    // States must end in the reverse order of their making; otherwise this would put back a state
    // out of turn.
    if (current_) g_current = previous_;
}

UniAssetState& UniAssetState::Current() {
    if (g_current) return *g_current;
    // Made on first use and kept until the program ends. It serves again whenever no other state
    // is current, with the bundles it opened before.
    static UniAssetState fallback(UniAssetSettings{engine::LocateDataFolders().writable}, false);
    return fallback;
}

std::filesystem::path UniAsset::rootPath() {
    return State().root;
}

// The platform name appears twice in the path, as the root already ends with it: for a platform P
// this is P/P under the data folder.
std::filesystem::path UniAsset::ManifestFile() {
    return State().root / std::string(engine::kPlatformName);
}

// `out` is filled in even when the result is false.
bool UniAsset::Split(std::string_view name, engine::ResourceName& out) {
    out = engine::SplitResourcePath(name);
    if (out.bundle.empty() || out.asset.empty()) {
        engine::Log::Error("AB资源{}/{}不存在", out.bundle, out.asset);
        return false;
    }
    return true;
}

// Gives an empty node on failure, with a different logged text for each step that can fail. When
// the bundle is already open its dependencies are not looked at again.
engine::Node UniAsset::LoadPrefab(std::string_view path, engine::Node parent) {
    const engine::ResourceName res = engine::SplitResourcePath(path);
    std::shared_ptr<TemplateAsset> found;
    if (IsOpen(res.bundle)) {
        found = LoadFrom<TemplateAsset>(res.bundle, res.asset);
        if (!found) {
            engine::Log::Error("加载预制体出错{}/{}", res.bundle, res.asset);
            return {};
        }
    } else {
        // A dependency that fails to open does not stop the prefab; only its own bundle must open.
        LoadDependencies(res.bundle);
        if (!LoadPackage(res.bundle)) {
            engine::Log::Error("加载预制体包出错{}/{}", res.bundle, res.asset);
            return {};
        }
        found = LoadFrom<TemplateAsset>(res.bundle, res.asset);
        if (!found) {
            engine::Log::Error("加载预制体文件出错{}/{}", res.bundle, res.asset);
            return {};
        }
    }
    const auto& instantiate = State().settings.instantiate;
    if (!instantiate) {
        engine::Log::Error("加载预制体出错{}/{}: templates cannot be built here", res.bundle, res.asset);
        return {};
    }
    return instantiate(found->xml, parent);
}

void UniAsset::LoadDependencies(std::string_view name) {
    const engine::Manifest* manifest = EnsureManifest();
    if (!manifest) return;
    // Opens the direct dependencies only, while LoadSceneRoutine asks the manifest for all of
    // them.
    for (const std::string& dep : manifest->Direct(name)) LoadPackage(dep);
}

std::shared_ptr<engine::Bundle> UniAsset::LoadPackage(std::string_view package) {
    UniAssetState::Impl& s = State();
    const std::string key = engine::LowerAscii(package);
    if (auto it = s.assetsCache.find(key); it != s.assetsCache.end()) return it->second;
    std::shared_ptr<engine::Bundle> bundle = engine::Bundle::Open(s.root / key);
    // Only a success is kept, so a bundle that failed to open is tried again on the next call,
    // while an open one is given out again.
    if (bundle) s.assetsCache.emplace(key, bundle);
    return bundle;
}

void UniAsset::Unload(std::string_view name, bool free) {
    UniAssetState::Impl& s = State();
    const std::string key = engine::LowerAscii(name);
    auto it = s.assetsCache.find(key);
    if (it == s.assetsCache.end()) return;
    s.assetsCache.erase(it);
    // Without `free`, the asset cache is left as it is and only this share of the bundle is
    // dropped.
    if (free) s.assets.UnloadBundle(key);
    engine::Log::Info("释放资源{}", name);
}

void UniAsset::GCMemory() {
    State().assets.Collect();
}

// Drops the manifest, the open bundles and the cached assets, so later loads read them afresh. The
// settings and registered scenes stay.
void UniAsset::Forget() {
    UniAssetState::Impl& s = State();
    s.manifest.reset();
    s.manifestBundle.reset();
    s.assetsCache.clear();
    s.assets.Clear();
    ++s.generation;
}

std::uint64_t UniAsset::Generation() {
    return State().generation;
}

void UniAsset::RegisterScene(std::string name, std::function<void()> build) {
    // Registering a name again replaces its builder.
    State().scenes.insert_or_assign(std::move(name), std::move(build));
}

void UniAsset::LoadScene(std::string_view name) {
    // Read first, because OpenSceneBundle only asks a manifest that is already there.
    EnsureManifest();
    engine::Log::Info("AB模式加载场景{}", name);
    const std::string sceneBundle = engine::SceneBundleName(name);
    if (!IsOpen(sceneBundle)) {
        LoadDependencies(sceneBundle);
        OpenSceneBundle(sceneBundle);
    }
    std::weak_ptr<UniAssetState::Impl> owner = UniAssetState::Current().impl();
    // Posted rather than done at once, so the caller, which may belong to the old scene, returns
    // before that scene is replaced.
    engine::PostToMain([owner, scene = std::string(name)] {
        if (!owner.expired()) ChangeSceneNow(scene);
    });
}

void UniAsset::UnloadScene(std::string_view name) {
    UniAssetState::Impl& s = State();
    const std::string keys[2] = {engine::SceneBundleName(name), engine::SceneResourceBundleName(name)};
    for (int i = 0; i < 2; ++i) {
        auto it = s.assetsCache.find(keys[i]);
        if (it == s.assetsCache.end()) continue;
        s.assetsCache.erase(it);
        s.assets.UnloadBundle(keys[i]);
        engine::Log::Info("{}{}", i == 0 ? "释放场景" : "释放场景资源", keys[i]);
    }
    // Runs even when neither bundle was open, so the call always collects.
    GCMemory();
}

void UniAsset::LoadSceneAsync(std::string_view name, std::function<void(float)> progress) {
    engine::Log::Info("AB模式加载场景{}", name);
    engine::StartRoutine(
        LoadSceneRoutine(UniAssetState::Current().impl(), std::string(name), std::move(progress)));
}

bool UniAsset::IsOpen(std::string_view bundle) {
    return State().assetsCache.contains(engine::LowerAscii(bundle));
}

std::vector<std::string> UniAsset::OpenBundles() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, bundle] : State().assetsCache) names.push_back(name);
    return names;
}

// Unlike EnsureManifest this never reads the file: it gives null until a load has done so. Forget
// makes an earlier result invalid.
const engine::Manifest* UniAsset::manifest() {
    UniAssetState::Impl& s = State();
    return s.manifest ? &*s.manifest : nullptr;
}

engine::AssetCache& UniAsset::Cache() {
    return State().assets;
}

}  // namespace scripts
