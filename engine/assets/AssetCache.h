#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>

namespace engine {

// Loaded assets shared by their users, keyed by bundle, asset name (both without regard to
// letter case) and type. Users hold a std::shared_ptr; its count is the asset's reference count,
// and an asset lives until its last holder lets go. The cache is one holder itself, so that a
// second load costs a look-up, until:
// - UnloadBundle: the cache forgets every asset of that bundle. Users keep what they hold, so
//   nothing in use is destroyed; the next Get loads anew.
// - Collect: the cache forgets every asset that nobody else holds, and those are freed.
// Main thread only.
class AssetCache {
public:
    // The cached asset, or the result of `load()` (a std::shared_ptr<T>) cached and returned.
    // A null result is not cached, so a later Get tries again.
    template <class T, class Load>
    std::shared_ptr<T> Get(std::string_view bundle, std::string_view asset, Load&& load) {
        if (std::shared_ptr<T> found = Find<T>(bundle, asset)) return found;
        std::shared_ptr<T> made = std::forward<Load>(load)();
        if (made) Put(bundle, asset, typeid(T), made);
        return made;
    }

    template <class T>
    std::shared_ptr<T> Find(std::string_view bundle, std::string_view asset) const {
        return std::static_pointer_cast<T>(FindErased(bundle, asset, typeid(T)));
    }

    template <class T>
    void Put(std::string_view bundle, std::string_view asset, std::shared_ptr<T> value) {
        Put(bundle, asset, typeid(T), std::move(value));
    }

    // Holders of the asset besides the cache; -1 when the cache does not hold it.
    template <class T>
    long Users(std::string_view bundle, std::string_view asset) const {
        return UsersErased(bundle, asset, typeid(T));
    }

    // Forgets every asset of the bundle; returns how many.
    std::size_t UnloadBundle(std::string_view bundle);
    // Forgets and frees every asset that nobody else holds; returns how many.
    std::size_t Collect();
    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }

private:
    using Key = std::tuple<std::string, std::string, std::type_index>;

    void Put(std::string_view bundle, std::string_view asset, std::type_index type,
             std::shared_ptr<void> value);
    std::shared_ptr<void> FindErased(std::string_view bundle, std::string_view asset,
                                     std::type_index type) const;
    long UsersErased(std::string_view bundle, std::string_view asset, std::type_index type) const;
    static Key MakeKey(std::string_view bundle, std::string_view asset, std::type_index type);

    std::map<Key, std::shared_ptr<void>> entries_;
};

}  // namespace engine
