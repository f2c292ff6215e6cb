/*
 * Opens a zip held in memory and serves its entries by name. FromBytes does all the checking and
 * indexing, and Open only reads the file for it; after that the name, the entry list and the index
 * no longer change. Read finds the entry in the index without a lock, then holds the mutex for as
 * long as it uses the shared archive handle. What an entry claims about its size is checked
 * against what is really read before any content is returned.
 */
#include "engine/assets/Bundle.h"

#include "engine/assets/ResourcePath.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

#include <zip.h>

#include <mutex>
#include <unordered_map>

namespace engine {

struct Bundle::Impl {
    std::string name;
    std::string bytes;  // the zip source reads from here for the archive's whole life
    zip_t* archive = nullptr;
    std::vector<std::string> entries;
    // Values are positions in the zip, not in `entries`, which skips folders and repeats: with
    // "ui/" stored before "ui/a.png", the picture has index 1 here but is entries[0].
    std::unordered_map<std::string, zip_uint64_t> index;  // lower-cased name -> entry index
    mutable std::mutex mutex;                             // libzip archives are not thread-safe

    // The body runs before the members are destroyed, so the archive is gone before the bytes that
    // it reads from.
    ~Impl() {
        if (archive) zip_discard(archive);
    }
};

namespace {

// No entry of a bundle comes near this; a larger claim is a damaged or hostile file, as a few
// hundred compressed bytes can claim gigabytes.
constexpr zip_uint64_t kMaxEntrySize = zip_uint64_t{256} << 20;

// Copies the text before zip_error_fini, which may free it. The error is used up by this call.
std::string ZipErrorText(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

}  // namespace

Bundle::Bundle(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Bundle::~Bundle() = default;

std::shared_ptr<Bundle> Bundle::Open(const std::filesystem::path& file) {
    std::optional<std::string> bytes = ReadFile(file);
    if (!bytes) {
        Log::Error("bundle {} is missing or unreadable", file.string());
        return nullptr;
    }
    return FromBytes(std::move(*bytes), file.filename().string());
}

std::shared_ptr<Bundle> Bundle::FromBytes(std::string bytes, std::string name) {
    auto impl = std::make_unique<Impl>();
    impl->name = std::move(name);
    // The bytes must be in their final place before libzip gets a pointer to them. Impl stays on
    // the heap at one address, so the pointer holds even when the unique_ptr is moved.
    impl->bytes = std::move(bytes);
    if (impl->bytes.empty()) {
        Log::Error("bundle {} is empty", impl->name);
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which the string owns.
    zip_source_t* source = zip_source_buffer_create(impl->bytes.data(), impl->bytes.size(), 0, &error);
    if (!source) {
        Log::Error("bundle {} cannot be read: {}", impl->name, ZipErrorText(&error));
        return nullptr;
    }
    impl->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!impl->archive) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and it must not be freed here.
        zip_source_free(source);
        Log::Error("bundle {} is corrupt: {}", impl->name, ZipErrorText(&error));
        return nullptr;
    }
    zip_error_fini(&error);
    zip_int64_t count = zip_get_num_entries(impl->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(impl->archive, static_cast<zip_uint64_t>(i), 0);
        if (!entry) continue;
        std::string entryName(entry);
        // Names that end in a slash are folders and have no content to read.
        if (entryName.empty() || entryName.back() == '/') continue;
        auto [it, added] = impl->index.emplace(LowerAscii(entryName), static_cast<zip_uint64_t>(i));
        if (!added) {
            Log::Warn("bundle {}: entry {} repeats {}; the first is used", impl->name, entryName,
                      zip_get_name(impl->archive, it->second, 0));
            continue;
        }
        impl->entries.push_back(std::move(entryName));
    }
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<Bundle>(new Bundle(std::move(impl)));
}

std::optional<std::string> Bundle::Read(std::string_view entry) const {
    auto it = impl_->index.find(LowerAscii(entry));
    if (it == impl_->index.end()) return std::nullopt;
    std::lock_guard lock(impl_->mutex);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip marks in `valid` which fields it filled in; without that bit the size means nothing.
    if (zip_stat_index(impl_->archive, it->second, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        Log::Error("bundle {}: entry {} is unreadable", impl_->name, entry);
        return std::nullopt;
    }
    if (stat.size > kMaxEntrySize) {
        Log::Error("bundle {}: entry {} claims {} bytes, more than an entry may hold", impl_->name, entry,
                   stat.size);
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(impl_->archive, it->second, 0);
    if (!file) {
        Log::Error("bundle {}: entry {} cannot be opened: {}", impl_->name, entry,
                   zip_strerror(impl_->archive));
        return std::nullopt;
    }
    // The stored size may lie in a damaged file, so the buffer grows with what is really read, and
    // reading stops as soon as the entry gives more than it claims.
    std::string content;
    // The claim decides the first allocation only up to 64 MiB: an entry that claims 200 MiB
    // starts with 64 and grows as data arrives.
    content.reserve(std::min<zip_uint64_t>(stat.size, 64u << 20));
    char chunk[64 * 1024];
    bool failed = false;
    std::string reason;
    for (;;) {
        zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
        if (n < 0) {
            failed = true;
            reason = zip_file_strerror(file);
            break;
        }
        if (n == 0) break;
        // Checked before appending, so content never exceeds the claim: with 100000 claimed, a
        // first chunk of 65536 fits, and a second of 65536 is refused.
        if (content.size() + static_cast<zip_uint64_t>(n) > stat.size) {
            failed = true;
            reason = "size mismatch";
            break;
        }
        content.append(chunk, static_cast<size_t>(n));
    }
    // Closing can still report an error after every read went well, so its result counts too. An
    // earlier failure keeps its own reason.
    if (zip_fclose(file) != 0 && !failed) {
        failed = true;
        reason = "checksum mismatch";
    }
    // Catches an entry that ended early, with fewer bytes than it claimed.
    if (!failed && content.size() != stat.size) {
        failed = true;
        reason = "size mismatch";
    }
    if (failed) {
        Log::Error("bundle {}: entry {} is corrupt: {}", impl_->name, entry, reason);
        return std::nullopt;
    }
    return content;
}

bool Bundle::Has(std::string_view entry) const {
    return impl_->index.contains(LowerAscii(entry));
}

std::vector<std::string> Bundle::Entries() const {
    return impl_->entries;
}

const std::string& Bundle::Name() const {
    return impl_->name;
}

}  // namespace engine
