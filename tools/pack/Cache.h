#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace pack {

// What a render made: entry suffix (".png", ".json", ".ogg") to bytes.
using Parts = std::map<std::string, std::string>;

// Rendered products by content hash, one file each under `folder`. A file appears whole or not at
// all (written aside and renamed), so an interrupted build leaves nothing half-written to be
// taken later. Safe to use from several threads.
class RenderCache {
public:
    explicit RenderCache(std::filesystem::path folder);

    std::optional<Parts> Find(const std::string& key);
    void Store(const std::string& key, const Parts& parts);
    // Removes every product that this run neither found nor stored.
    void Prune();

private:
    std::filesystem::path PathOf(const std::string& key) const;

    std::filesystem::path folder_;
    std::mutex mutex_;
    std::set<std::string> used_;
};

}  // namespace pack
