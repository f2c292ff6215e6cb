#pragma once
// The string cipher of the socket's outgoing frames, and standard Base64, over OpenSSL.
//
// Encrypt: AES-128 in CBC mode with PKCS7 padding, the key's 16 bytes serving as the key and as
// the initialisation vector, written as Base64 with "=" padding and no line breaks. Decrypt is its
// inverse. Both throw std::invalid_argument for a key that is not exactly 16 bytes; Decrypt throws
// it too for text that is not Base64, not whole blocks, or not padded right under that key.

#include <string>
#include <string_view>

namespace scripts {

class Cipher {
public:
    static std::string Encrypt(std::string_view plain, std::string_view key);
    static std::string Decrypt(std::string_view base64, std::string_view key);
};

class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // Strict: only the standard alphabet, padded to a multiple of four, no white space.
    // Throws std::invalid_argument otherwise.
    static std::string Decode(std::string_view text);
};

}  // namespace scripts
