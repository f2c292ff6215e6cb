#pragma once
// Signs hot patches for tests with a fresh Ed25519 key, as the patch tools do with a kept one.

#include <openssl/evp.h>

#include <string>

#include "framework/net/Cipher.h"

namespace scripts::patch_test {

// A fresh Ed25519 key that signs patches for one test.
class Signer {
public:
    Signer() {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &key_);
        EVP_PKEY_CTX_free(ctx);
    }
    ~Signer() { EVP_PKEY_free(key_); }
    std::string PublicKey() const {
        unsigned char raw[32];
        std::size_t size = sizeof raw;
        EVP_PKEY_get_raw_public_key(key_, raw, &size);
        return Base64::Encode({reinterpret_cast<const char*>(raw), size});
    }
    std::string Sign(const std::string& body) const {
        unsigned char sig[64];
        std::size_t size = sizeof sig;
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
        EVP_DigestSign(ctx, sig, &size, reinterpret_cast<const unsigned char*>(body.data()), body.size());
        EVP_MD_CTX_free(ctx);
        return "-- velkor-patch ed25519 " + Base64::Encode({reinterpret_cast<const char*>(sig), size}) +
               "\n" + body;
    }

private:
    EVP_PKEY* key_ = nullptr;
};

}  // namespace scripts::patch_test
