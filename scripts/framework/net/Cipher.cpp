/*
 * Encrypts and decrypts strings with AES and converts between bytes and Base64. Encrypt passes the
 * output of Run to Base64::Encode, and Decrypt takes the same steps backwards. Both directions
 * share Run, because OpenSSL's EVP_Cipher calls take the direction as a flag.
 */
#include "framework/net/Cipher.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace scripts {

namespace {

// AES-128 has a key and a block of the same size, so this also serves as the block size below.
constexpr std::size_t kKeySize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

std::string Run(std::string_view input, std::string_view key, bool encrypt) {
    if (key.size() != kKeySize) throw std::invalid_argument("密钥须为16字节");
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, Bytes(key), Bytes(key),
                                  encrypt ? 1 : 0) != 1)
        throw std::runtime_error("加密库初始化失败");
    // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes become 16, and 16 become
    // 32.
    std::string out(input.size() + kKeySize, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int last = 0;
    // When decrypting, the final call checks the padding, so damaged text or a wrong key usually
    // fails there.
    if (EVP_CipherUpdate(ctx.get(), dst, &written, Bytes(input), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), dst + written, &last) != 1)
        throw std::invalid_argument(encrypt ? "加密失败" : "解密失败");
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Cipher::Encrypt(std::string_view plain, std::string_view key) {
    return Base64::Encode(Run(plain, key, true));
}

std::string Cipher::Decrypt(std::string_view base64, std::string_view key) {
    if (key.size() != kKeySize) throw std::invalid_argument("密钥须为16字节");
    std::string bytes = Base64::Decode(base64);
    // Even an empty plain text encrypts to one full block of padding, so no bytes at all cannot be
    // valid.
    if (bytes.empty() || bytes.size() % kKeySize != 0) throw std::invalid_argument("密文不是整块");
    return Run(bytes, key, false);
}

std::string Base64::Encode(std::string_view bytes) {
    // Four characters for every three bytes or part of them, plus the NUL that EVP_EncodeBlock
    // writes. For 4 bytes that is 9, and the returned length of 8 leaves the NUL out.
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(bytes),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw std::invalid_argument("不是Base64文本");
    std::size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    // EVP_DecodeBlock tolerates white space at the ends, so the alphabet is checked first. A third
    // "=" is refused here too.
    for (std::size_t i = 0; i + pad < text.size(); ++i)
        if (!IsBase64Char(text[i])) throw std::invalid_argument("不是Base64文本");
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(text),
                            static_cast<int>(text.size()));
    if (n < 0) throw std::invalid_argument("不是Base64文本");
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" gives 3, and taking off 2 leaves the
    // one real byte.
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

}  // namespace scripts
