#pragma once
// A data folder of bundles made in a test, with the loader and an engine on a stepped clock
// over it, for the tests of the asset loader, audio, skeletons and frame animations.
#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../assets/TestSupport.h"
#include "engine/core/Engine.h"
#include "framework/assets/UniAsset.h"

namespace testing_support {

// A w x h PNG of one colour (0xRRGGBBAA).
inline std::string Png(int w, int h, uint32_t rgba = 0xffffffffu) {
    TempFolder dir;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                             static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba)));
    IMG_SavePNG(surface, (dir / "p.png").c_str());
    SDL_FreeSurface(surface);
    return ReadBytes(dir / "p.png");
}

using Entries = std::vector<std::pair<std::string, std::string>>;

class BundleFolder {
public:
    std::filesystem::path Root() const { return dir_.Path() / "android"; }
    const std::filesystem::path& Data() const { return dir_.Path(); }

    void Bundle(const std::string& name, const Entries& entries) const { WriteZip(Root() / name, entries); }
    // The manifest bundle, listing each bundle with its dependencies.
    void Manifest(const std::map<std::string, std::vector<std::string>>& deps) const {
        std::string json = R"({"bundles":{)";
        bool first = true;
        for (const auto& [name, list] : deps) {
            json += (first ? "\"" : ",\"") + name + R"(":{"deps":[)";
            for (size_t i = 0; i < list.size(); ++i) json += (i ? ",\"" : "\"") + list[i] + "\"";
            json += "]}";
            first = false;
        }
        json += "}}";
        WriteZip(Root() / "android", {{"manifest.json", json}});
    }

private:
    TempFolder dir_;
};

// An engine on a stepped clock and a loader over a fresh bundle folder, with the loader's default
// settings: templates are built by the engine.
class AssetFixture {
public:
    AssetFixture() : assets_(scripts::UniAssetSettings{folder.Data()}) {}

    void Frame() { engine.Step(1.0 / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    BundleFolder folder;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};

private:
    scripts::UniAssetState assets_;
};

}  // namespace testing_support
