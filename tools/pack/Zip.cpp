/*
 * Builds a zip archive in memory with libzip. The archive is opened over a growing buffer, entries
 * are added with fixed metadata, closing writes the result into the buffer, and the buffer is then
 * read back into a string. The buffer has to outlive the archive, so a reference of its own is
 * held until the end.
 */
#include "tools/pack/Zip.h"

#include <zip.h>

namespace pack {
namespace {

bool AlreadyCompressed(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        std::string s(suffix);
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(".png") || endsWith(".ogg");
}

}  // namespace

std::string MakeZip(const std::map<std::string, std::string>& entries, std::string* error) {
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* sink = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    if (!sink) {
        *error = zip_error_strerror(&zerror);
        zip_error_fini(&zerror);
        return {};
    }
    // Closing or discarding the archive drops its reference to the buffer; this extra one keeps
    // the buffer alive for reading back.
    zip_source_keep(sink);
    zip_t* archive = zip_open_from_source(sink, ZIP_TRUNCATE, &zerror);
    if (!archive) {
        *error = zip_error_strerror(&zerror);
        zip_error_fini(&zerror);
        zip_source_free(sink);
        return {};
    }
    zip_error_fini(&zerror);
    auto fail = [&](const std::string& what) {
        *error = what + ": " + zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(sink);
        return std::string();
    };
    // The DOS date of 1980-01-01: year 0, month 1, day 1.
    constexpr zip_uint16_t kDate = (1 << 5) | 1;
    for (const auto& [name, bytes] : entries) {  // std::map: name order
        // The final 0 leaves the bytes with the caller: libzip reads them at zip_close, so
        // `entries` must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source) return fail(name);
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over the source only when the add succeeds; after a failure it
            // must be freed here.
            zip_source_free(source);
            return fail(name);
        }
        auto at = static_cast<zip_uint64_t>(index);
        bool stored = AlreadyCompressed(name);
        // Sets the date explicitly because libzip would otherwise stamp the current time. The mode
        // 0100644, a regular file its owner may write and others may read, goes into the upper 16
        // bits, where Unix zip attributes keep it.
        if (zip_set_file_compression(archive, at, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, stored ? 0 : 9) !=
                0 ||
            zip_file_set_dostime(archive, at, 0, kDate, 0) != 0 ||
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
            return fail(name);
        }
    }
    // Compression happens here, so errors in it surface now; a failed close leaves the archive
    // open, and `fail` can still discard it.
    if (zip_close(archive) != 0) return fail("closing");

    std::string out;
    if (zip_source_open(sink) != 0) {
        *error = "cannot read the archive back";
        zip_source_free(sink);
        return {};
    }
    char chunk[64 * 1024];
    for (;;) {
        zip_int64_t n = zip_source_read(sink, chunk, sizeof chunk);
        if (n <= 0) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    zip_source_close(sink);
    zip_source_free(sink);
    return out;
}

}  // namespace pack
