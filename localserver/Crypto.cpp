/*
 * Wraps OpenSSL for ciphering, Base64, hashing and random text. Encipher and Decipher share Run,
 * which works in either direction, and the digests and password hashes become text through Hex.
 * Failure shows in two ways: Base64Decode and Decipher return null for bad input, while Encipher
 * and RandomSecret throw. The functions keep no state between calls.
 */
#include "localserver/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace localserver {
namespace {

// The round count is part of what a password hash means: after a change, CheckPassword no longer
// matches hashes made with the old count.
constexpr int kHashRounds = 20000;

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 15]);
    }
    return out;
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<std::string> Run(std::string_view in, std::string_view key, bool encrypt) {
    // OpenSSL takes the key and vector as bare pointers and reads 16 bytes from each, so the
    // length must be checked first.
    if (key.size() != 16) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, Bytes(key), Bytes(key),
                                  encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes: 20 bytes become 32, and 32 become 48. The 16 spare bytes cover
    // the worst case, and the resize below trims the rest.
    std::string out(in.size() + 16, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), dst, &written, Bytes(in), static_cast<int>(in.size())) != 1)
        return std::nullopt;
    // When deciphering, this step checks and strips the padding, so most garbled input ends here
    // as null.
    if (EVP_CipherFinal_ex(ctx.get(), dst + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return out;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    // EVP_EncodeBlock also writes a closing zero byte. Four input bytes need 8 characters plus
    // that one, which the resize drops.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(bytes),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // EVP_DecodeBlock accepts white space and keeps the padding's zero bytes, so the text is
    // checked here and the padding counted.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=') {
            // "=" may stand only in the last two places, and once one is seen no letter may
            // follow: "QQ==" passes, "QQ=A" does not.
            if (i + 2 < text.size()) return std::nullopt;
            ++pad;
        } else if (pad > 0 || Base64Value(text[i]) < 0) {
            return std::nullopt;
        }
    }
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(text),
                            static_cast<int>(text.size()));
    if (n < 0 || static_cast<std::size_t>(n) < pad) return std::nullopt;
    // Each four characters decode to three bytes, padding included. "QQ==" gives n = 3 and pad =
    // 2, which leaves the single byte "A".
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

std::string Encipher(std::string_view plain, std::string_view key) {
    auto out = Run(plain, key, true);
    if (!out) throw std::invalid_argument("the frame key must be 16 bytes");
    return *out;
}

std::optional<std::string> Decipher(std::string_view cipher, std::string_view key) {
    // Padded CBC output is one or more whole blocks; even an empty text enciphers to 16 bytes.
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    return Run(cipher, key, false);
}

std::string RandomSecret(std::size_t count) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    out.reserve(count);
    unsigned char buffer[64];
    // Dropped bytes can leave a round of 64 short, so rounds repeat until the count is met; what
    // then remains in the buffer is skipped.
    while (out.size() < count) {
        if (RAND_bytes(buffer, sizeof buffer) != 1)
            throw std::runtime_error("the system's random generator failed");
        for (unsigned char b : buffer) {
            // 62 letters: drop the values that would favour the first ones.
            if (b >= 248 || out.size() == count) continue;
            out.push_back(kAlphabet[b % 62]);
        }
    }
    return out;
}

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    return Hex(digest, size);
}

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    return Hex(digest, size);
}

std::string HashPassword(std::string_view password, std::string_view salt) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), Bytes(salt),
                      static_cast<int>(salt.size()), kHashRounds, EVP_sha256(), sizeof out, out);
    return Hex(out, sizeof out);
}

bool CheckPassword(std::string_view password, std::string_view salt, std::string_view hash) {
    std::string computed = HashPassword(password, salt);
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides. The stored hash must be lower-case hex, as HashPassword writes it.
    return computed.size() == hash.size() && CRYPTO_memcmp(computed.data(), hash.data(), hash.size()) == 0;
}

}  // namespace localserver
