/*
 * Keeps rendered products on disk, one file for each key, with all parts of a product packed into
 * that file. Lookups and stores note their key in a shared set under the mutex, while the file
 * work of both runs outside it. Pruning then deletes the products whose key is not in the set.
 */
#include "tools/pack/Cache.h"

#include "engine/platform/Files.h"

#include <charconv>
#include <fstream>
#include <thread>

namespace pack {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kSuffix = ".product";

// Each part: suffix, newline, decimal size, newline, bytes.
std::string Encode(const Parts& parts) {
    std::string out;
    for (const auto& [suffix, bytes] : parts) {
        // The size lets the bytes hold newlines or anything else: a ".png" with the bytes abc
        // becomes ".png", newline, "3", newline, "abc".
        out += suffix + "\n" + std::to_string(bytes.size()) + "\n";
        out += bytes;
    }
    return out;
}

std::optional<Parts> Decode(std::string_view text) {
    Parts parts;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        if (nl == std::string_view::npos) return std::nullopt;
        std::string suffix(text.substr(0, nl));
        text.remove_prefix(nl + 1);
        nl = text.find('\n');
        if (nl == std::string_view::npos) return std::nullopt;
        size_t size = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + nl, size);
        if (ec != std::errc() || end != text.data() + nl) return std::nullopt;
        text.remove_prefix(nl + 1);
        // A size beyond what is left means a file that was cut short; refusing it makes the entry
        // a miss.
        if (size > text.size()) return std::nullopt;
        parts[suffix] = std::string(text.substr(0, size));
        text.remove_prefix(size);
    }
    return parts;
}

}  // namespace

RenderCache::RenderCache(fs::path folder) : folder_(std::move(folder)) {}

fs::path RenderCache::PathOf(const std::string& key) const {
    return folder_ / (key + std::string(kSuffix));
}

std::optional<Parts> RenderCache::Find(const std::string& key) {
    std::optional<std::string> text = engine::ReadFile(PathOf(key));
    if (!text) return std::nullopt;
    std::optional<Parts> parts = Decode(*text);
    // Only a readable entry counts as used. A damaged one is a miss, and Prune drops it unless
    // Store writes the key anew.
    if (parts) {
        std::lock_guard lock(mutex_);
        used_.insert(key);
    }
    return parts;
}

void RenderCache::Store(const std::string& key, const Parts& parts) {
    // Losing a cache entry only costs a render next time, so a failed write is not an error, and
    // the file is not flushed to disk: a rename is enough to keep half-written products out.
    std::error_code ec;
    fs::create_directories(folder_, ec);
    fs::path target = PathOf(key);
    fs::path temp = target;
    // The thread's id in the name keeps two threads that store the same key from writing into one
    // temporary file.
    temp += ".tmp" + std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        std::string bytes = Encode(parts);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return;
    }
    std::lock_guard lock(mutex_);
    used_.insert(key);
}

// Call it after the last lookup and store, as a product whose key is not yet noted would be
// deleted.
void RenderCache::Prune() {
    std::error_code ec;
    std::lock_guard lock(mutex_);
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        std::string name = entry.path().filename().string();
        // Removes temporary files left by a run that was cut off, and leaves other foreign names
        // alone.
        if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) {
            if (name.find(".product.tmp") != std::string::npos) fs::remove(entry.path(), ec);
            continue;
        }
        if (used_.contains(name.substr(0, name.size() - kSuffix.size()))) continue;
        fs::remove(entry.path(), ec);
    }
}

}  // namespace pack
