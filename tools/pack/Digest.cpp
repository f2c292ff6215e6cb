/*
 * Hashes a block of bytes in one OpenSSL call and writes the result as hexadecimal text.
 */
#include "tools/pack/Digest.h"

#include <openssl/evp.h>

#include <fmt/format.h>

namespace pack {
namespace {

std::string Digest(const EVP_MD* kind, std::string_view bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), out, &length, kind, nullptr);
    std::string hex;
    // Two digits for each byte, with a leading zero where needed: 10 becomes "0a".
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", out[i]);
    return hex;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    return Digest(EVP_md5(), bytes);
}

std::string Sha256Hex(std::string_view bytes) {
    return Digest(EVP_sha256(), bytes);
}

}  // namespace pack
