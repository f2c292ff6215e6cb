#pragma once
// UniAsset: the one loader of packed resources (templates, pictures, sheets, rigs, sounds and
// scenes). A resource path ("pages/PageHero/PageHero", any letter case) names a bundle
// (pages.pagehero.ab) and an asset in it (pagehero); see engine/assets/ResourcePath.h. Bundles
// lie in the asset root, the data folder that the settings name plus "/android", together with
// the manifest bundle "android" that says which bundles each bundle needs.
//
// Open bundles stay in a cache until Unload or UnloadScene closes them. Loaded assets are shared:
// every load of one asset gives the same object, and an asset lives until its last user lets go.
// Unload(name, true) makes the cache forget the bundle's assets, so that nothing still drawn is
// destroyed; GCMemory frees what nobody holds any more. Templates are looked up on every
// LoadPrefab, so a template of a reopened bundle is always live.
//
// Forget drops the manifest, every open bundle and every cached asset, so that files replaced
// by an update are read anew; the boot scene calls it when it runs again after an update.
//
// Templates are built with the engine's template instantiation unless the settings say otherwise;
// the frame movies and the image number are registered with the template vocabulary, so that a
// template may carry them as <component type="UniImageMovie" fps="12" .../>.
//
// Scenes are built by the builders registered here, or from the template of the scene's own
// bundle "NAME.scene" when none is registered. LoadScene replaces the current scene at the start
// of the next frame; LoadSceneAsync opens the scene's bundles one a frame, reporting progress.
//
// The state lives in a UniAssetState that the composition root makes for the run; each test
// makes its own. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetCache.h"
#include "engine/assets/Manifest.h"
#include "engine/assets/ResourcePath.h"
#include "engine/core/Node.h"
#include "engine/template/Template.h"
#include "framework/assets/AssetKinds.h"

namespace engine {
class Bundle;
}

namespace scripts {

struct UniAssetSettings {
    // The data folder whose "android" folder holds the bundles: the packaged folder or the
    // writable one, as the settings choose.
    std::filesystem::path dataFolder;
    // Builds a resolved template's nodes as the last child of `parent` (top level when empty)
    // and gives the new root, or an empty handle when the text is no template. Null builds
    // nothing.
    std::function<engine::Node(std::string_view xml, engine::Node parent)> instantiate =
        &engine::tmpl::Instantiate;
};

class UniAssetState {
public:
    // Becomes the current state until it is destroyed; the one that was current before comes
    // back then. Installs the engine's picture, sheet and rig loaders, which load through
    // UniAsset from whichever state is current: a sheet gives its cuts in the order of their
    // number (none for an uncut picture), a rig its data.
    explicit UniAssetState(UniAssetSettings settings);
    ~UniAssetState();
    UniAssetState(const UniAssetState&) = delete;
    UniAssetState& operator=(const UniAssetState&) = delete;

    // The current state; without one, a process-wide default over the writable data folder.
    static UniAssetState& Current();

    // The loader's data, opaque outside it.
    struct Impl;
    const std::shared_ptr<Impl>& impl() const { return impl_; }

private:
    friend class UniAsset;
    UniAssetState(UniAssetSettings settings, bool makeCurrent);

    std::shared_ptr<Impl> impl_;
    UniAssetState* previous_ = nullptr;
    bool current_ = false;
};

class UniAsset {
public:
    // The bundle folder, and the manifest bundle file inside it.
    static std::filesystem::path rootPath();
    static std::filesystem::path ManifestFile();

    // Instantiates the template at `path` under `parent` (the scene's top level when empty) and
    // gives the new node; none, with a logged error, when the bundle or the template is missing.
    static engine::Node LoadPrefab(std::string_view path, engine::Node parent = {});

    // One asset of kind T (engine::SpriteFrame, SpriteSheet, TemplateAsset, engine::Sound,
    // SkeletonAsset), opening its bundle without its dependencies when it is not open. None when
    // the bundle or the asset is missing; a path that ends in "/" is also logged.
    template <class T>
    static std::shared_ptr<T> LoadRes(std::string_view name);
    // The asset with its sub-assets: for pictures, the sprites cut from the sheet (the whole
    // picture when it is not cut); for other kinds, the asset alone. Empty for none.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAllRes(std::string_view name);
    // One asset of kind T by its bundle name and asset name, as LoadRes finds it.
    template <class T>
    static std::shared_ptr<T> LoadFrom(const std::string& bundle, const std::string& asset);

    // Opens every direct dependency of the bundle, in the manifest's order.
    static void LoadDependencies(std::string_view name);
    // The open bundle, or the bundle file opened and cached; none, with a logged error, when the
    // file does not open (a later call tries again).
    static std::shared_ptr<engine::Bundle> LoadPackage(std::string_view package);
    // Closes a cached bundle (name in any letter case); with `free` the cache also forgets its
    // assets, which live on only while somebody still holds them.
    static void Unload(std::string_view name, bool free);
    // Frees every cached asset that nobody holds.
    static void GCMemory();
    // Drops the manifest, the open bundles and the cached assets.
    static void Forget();
    // Counts the calls of Forget, so that holders of loaded assets can tell when to drop theirs.
    static std::uint64_t Generation();

    static void RegisterScene(std::string name, std::function<void()> build);
    // Opens the scene's bundles, then replaces the scene at the start of the next frame.
    static void LoadScene(std::string_view name);
    // Closes the scene's bundle and its resources bundle, forgetting their assets.
    static void UnloadScene(std::string_view name);
    // Opens the scene's bundles one a frame, reporting progress from 0 to 0.5, then replaces the
    // scene, reporting up to 1. No progress is reported once the scene has been replaced.
    static void LoadSceneAsync(std::string_view name, std::function<void(float)> progress = nullptr);

    // What is open and cached, for the composition root and tests.
    static bool IsOpen(std::string_view bundle);
    static std::vector<std::string> OpenBundles();
    static const engine::Manifest* manifest();
    static engine::AssetCache& Cache();

private:
    // Lower-cases and splits a path; false, with the log line, when it names no asset.
    static bool Split(std::string_view name, engine::ResourceName& out);
};

template <class T>
std::shared_ptr<T> UniAsset::LoadFrom(const std::string& bundle, const std::string& asset) {
    engine::AssetCache& cache = Cache();
    if (std::shared_ptr<T> found = cache.Find<T>(bundle, asset)) return found;
    std::shared_ptr<engine::Bundle> open = LoadPackage(bundle);
    if (!open) return nullptr;
    std::shared_ptr<T> made = AssetKind<T>::Read(*open, asset);
    if (made) cache.Put<T>(bundle, asset, made);
    return made;
}

template <class T>
std::shared_ptr<T> UniAsset::LoadRes(std::string_view name) {
    engine::ResourceName res;
    if (!Split(name, res)) return nullptr;
    return LoadFrom<T>(res.bundle, res.asset);
}

template <class T>
std::vector<std::shared_ptr<T>> UniAsset::LoadAllRes(std::string_view name) {
    if constexpr (std::is_same_v<T, engine::SpriteFrame>) {
        auto sheet = LoadRes<SpriteSheet>(name);
        return sheet ? sheet->sprites : std::vector<engine::SpritePtr>{};
    } else {
        auto one = LoadRes<T>(name);
        return one ? std::vector<std::shared_ptr<T>>{one} : std::vector<std::shared_ptr<T>>{};
    }
}

}  // namespace scripts
