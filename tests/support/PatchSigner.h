#pragma once
// Signs hot patches for tests and fuzzers with an Ed25519 key, as the patch tools do with a kept
// one: a fresh key for each test, or a fixed one where signed inputs are kept between runs.

#include <openssl/evp.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "framework/net/Cipher.h"

namespace scripts::patch_test {

class Signer {
public:
    // A fresh key.
    Signer() {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &key_);
        EVP_PKEY_CTX_free(ctx);
    }
    // The key of these 32 private bytes.
    explicit Signer(const unsigned char (&privateKey)[32])
        : key_(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, privateKey, sizeof privateKey)) {}
    ~Signer() { EVP_PKEY_free(key_); }
    Signer(const Signer&) = delete;
    Signer& operator=(const Signer&) = delete;

    std::string PublicKey() const {
        unsigned char raw[32];
        std::size_t size = sizeof raw;
        EVP_PKEY_get_raw_public_key(key_, raw, &size);
        return Base64::Encode({reinterpret_cast<const char*>(raw), size});
    }
    // The body with its signature line in front.
    std::string Sign(std::string_view body) const {
        unsigned char sig[64];
        std::size_t size = sizeof sig;
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
        EVP_DigestSign(ctx, sig, &size, reinterpret_cast<const unsigned char*>(body.data()), body.size());
        EVP_MD_CTX_free(ctx);
        return "-- velkor-patch ed25519 " + Base64::Encode({reinterpret_cast<const char*>(sig), size}) +
               "\n" + std::string(body);
    }

private:
    EVP_PKEY* key_ = nullptr;
};

}  // namespace scripts::patch_test
