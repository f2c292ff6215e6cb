#pragma once
// The program's view of the packed bundles until the framework's asset loader takes over:
// pictures, sheets, rigs and sounds by resource path, each bundle opened once.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Bundle.h"
#include "engine/audio/Audio.h"

namespace velkor {

class PackedAssets {
public:
    // Bundles lie in `folder` (the packaged data folder's platform folder). Installs the
    // engine's picture, sheet and rig loaders; they stop when this object goes.
    explicit PackedAssets(std::filesystem::path folder);
    ~PackedAssets();
    bool Present() const;
    std::shared_ptr<engine::Sound> LoadSound(std::string_view path);

private:
    const engine::Bundle* BundleOf(const std::string& name);
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<engine::Bundle>> bundles_;
};

}  // namespace velkor
