#pragma once
// The packed bundles that the build puts beside the program's folder, for the tests and benches
// that run pages on the real templates and pictures.

#include <filesystem>
#include <system_error>

namespace testing_support {

inline std::filesystem::path PackedAssets() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
}

}  // namespace testing_support
