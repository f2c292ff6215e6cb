/*
 * Gives tests their inputs on disk, as raw files or zip archives, and a record of what was logged.
 * Both writers create the parent folder first and replace a file already there, so a test can
 * reuse one path.
 */
#pragma once

#include "engine/platform/Log.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../support/TempFolder.h"

namespace testing_support {

// Gathers the log lines of one level and above while it lives.
class LogCapture {
public:
    explicit LogCapture(engine::LogLevel min = engine::LogLevel::Error)
        : hook_([this, min](engine::LogLevel level, std::string_view line) {
              if (level < min) return;
              std::lock_guard lock(mutex_);
              lines_.emplace_back(line);
          }) {}

    // Returns a copy made under the lock, so Any and Contains can go through it without holding
    // the mutex while further lines arrive.
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Any() const { return !Lines().empty(); }
    bool Contains(std::string_view part) const {
        for (const std::string& line : Lines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    // Declared last so that it is built after the mutex and the list its callback uses, and
    // destroyed before them; moved up, a line could reach members that do not exist.
    engine::LogHook hook_;
};

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps newlines and control bytes as given, which the byte comparisons rely on.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a zip of the entries; `store` keeps them uncompressed.
inline void WriteZip(const std::filesystem::path& file,
                     const std::vector<std::pair<std::string, std::string>>& entries, bool store = false) {
    std::filesystem::create_directories(file.parent_path());
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : entries) {
        // The final 0 leaves the buffer with the caller: libzip neither copies nor frees it and
        // reads it only in zip_close, so the entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    zip_close(archive);
}

}  // namespace testing_support
