#pragma once

#include <string>
#include <string_view>

namespace pack {

// Lower-case hexadecimal digests.
std::string Md5Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);

}  // namespace pack
