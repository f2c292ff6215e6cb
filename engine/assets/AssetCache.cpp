/*
 * Holds the untyped half of the cache: the header's templates pass a type_index along with the
 * names, and it is part of the key, so casting a found pointer back to its type is sound. Every
 * path builds or compares keys in lower case.
 */
#include "engine/assets/AssetCache.h"

#include "engine/assets/ResourcePath.h"

namespace engine {

AssetCache::Key AssetCache::MakeKey(std::string_view bundle, std::string_view asset, std::type_index type) {
    return {LowerAscii(bundle), LowerAscii(asset), type};
}

void AssetCache::Put(std::string_view bundle, std::string_view asset, std::type_index type,
                     std::shared_ptr<void> value) {
    entries_.insert_or_assign(MakeKey(bundle, asset, type), std::move(value));
}

std::shared_ptr<void> AssetCache::FindErased(std::string_view bundle, std::string_view asset,
                                             std::type_index type) const {
    auto it = entries_.find(MakeKey(bundle, asset, type));
    return it == entries_.end() ? nullptr : it->second;
}

long AssetCache::UsersErased(std::string_view bundle, std::string_view asset, std::type_index type) const {
    auto it = entries_.find(MakeKey(bundle, asset, type));
    // Takes off the cache's own reference: a count of 3 means two users, and 0 means that only the
    // cache holds it.
    return it == entries_.end() ? -1 : it->second.use_count() - 1;
}

std::size_t AssetCache::UnloadBundle(std::string_view bundle) {
    std::string name = LowerAscii(bundle);
    return std::erase_if(entries_, [&](const auto& entry) { return std::get<0>(entry.first) == name; });
}

std::size_t AssetCache::Collect() {
    // Freeing one asset may let go of another that it held, so sweep until nothing more goes.
    std::size_t total = 0;
    // If A holds B and B is visited first, B still counts 2 and stays; A goes, and the next sweep
    // frees B.
    for (;;) {
        std::size_t freed =
            std::erase_if(entries_, [](const auto& entry) { return entry.second.use_count() == 1; });
        if (freed == 0) return total;
        total += freed;
    }
}

}  // namespace engine
