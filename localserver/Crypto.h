#pragma once
// The few cryptographic operations of the local server, on OpenSSL: the frame cipher of the
// message sockets, Base64, salted password hashes and secrets drawn from the system's generator.

#include <optional>
#include <string>
#include <string_view>

namespace localserver {

// Standard Base64 with "=" padding and no line breaks.
std::string Base64Encode(std::string_view bytes);
// Null for anything that is not exactly such a text.
std::optional<std::string> Base64Decode(std::string_view text);

// AES-128-CBC with PKCS7 padding; `key` is 16 bytes and serves as the vector too, as the
// clients expect. Decipher gives null for a wrong length or bad padding.
std::string Encipher(std::string_view plain, std::string_view key);
std::optional<std::string> Decipher(std::string_view cipher, std::string_view key);

// `count` letters and digits from the system's secure generator, for session ids, tokens and salts.
std::string RandomSecret(std::size_t count);

// Lower-case hex of SHA-256; for looking up a secret without keeping it.
std::string Sha256Hex(std::string_view bytes);
// Lower-case hex of MD5.
std::string Md5Hex(std::string_view bytes);

// A slow salted hash (PBKDF2 with HMAC-SHA-256), as lower-case hex.
std::string HashPassword(std::string_view password, std::string_view salt);
// Compares in constant time.
bool CheckPassword(std::string_view password, std::string_view salt, std::string_view hash);

}  // namespace localserver
