// Socket frames. The first byte sets how the rest is cut into reads (as the network may cut it);
// the reader has a small bound so that overflow is reached. Every frame is then read as a message
// envelope, deciphered as an incoming ciphertext would be, and enciphered and deciphered again
// with the key that a session-id frame would give.

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "Targets.h"
#include "framework/net/Cipher.h"
#include "framework/net/FrameReader.h"
#include "records/Json.h"
#include "records/WireRecords.h"

namespace velkor_fuzz {
namespace {

constexpr std::size_t kBound = 512;
constexpr std::string_view kKey = "0123456789abcdef";

void Cipher(const std::string& frame, std::string_view key) {
    try {
        std::string plain = scripts::Cipher::Decrypt(frame, key);
        FUZZ_CHECK(scripts::Cipher::Decrypt(scripts::Cipher::Encrypt(plain, key), key) == plain);
    } catch (const std::invalid_argument&) {
    }
    std::string sealed = scripts::Cipher::Encrypt(frame, key);
    FUZZ_CHECK(sealed.size() % 4 == 0 && sealed.find('\0') == std::string::npos);
    FUZZ_CHECK(scripts::Cipher::Decrypt(sealed, key) == frame);
}

void Base64(const std::string& frame) {
    try {
        std::string bytes = scripts::Base64::Decode(frame);
        FUZZ_CHECK(bytes.size() <= frame.size() / 4 * 3);
        FUZZ_CHECK(scripts::Base64::Decode(scripts::Base64::Encode(bytes)) == bytes);
    } catch (const std::invalid_argument&) {
    }
}

void Envelope(const std::string& frame) {
    scripts::JsonError error;
    scripts::Ref<scripts::SocketMessage> message = scripts::FromJson<scripts::SocketMessage>(frame, &error);
    if (!message) {
        FUZZ_CHECK(!error.what.empty());
        return;
    }
    std::string again = scripts::ToJson(*message);
    scripts::Ref<scripts::SocketMessage> reread = scripts::FromJson<scripts::SocketMessage>(again);
    FUZZ_CHECK(reread && scripts::ToJson(*reread) == again);
    // The key of a session id, as the socket cuts it, enciphers the data of later requests.
    std::string_view id = message->msg.str();
    if (id.size() >= 21) {
        std::string_view key = id.substr(5, 16);
        Cipher(message->data.str(), key);
    }
}

}  // namespace

void Frame(std::string_view input) {
    if (input.empty()) return;
    const std::size_t step = 1 + static_cast<unsigned char>(input[0]) % 64;
    input.remove_prefix(1);

    scripts::FrameReader reader(kBound);
    std::vector<std::string> frames;
    for (std::size_t at = 0; at < input.size(); at += step) {
        std::string_view piece = input.substr(at, step);
        for (std::string& f : reader.Feed(std::span<const char>(piece.data(), piece.size())))
            frames.push_back(std::move(f));
        FUZZ_CHECK(reader.Overflowed() ? reader.Partial() == 0 : reader.Partial() <= kBound);
    }
    // Until the bound is passed, nothing is lost: the frames are the stream's non-empty pieces.
    if (!reader.Overflowed()) {
        std::vector<std::string> expected;
        std::string current;
        for (char c : input) {
            if (c != '\0') {
                current.push_back(c);
            } else if (!current.empty()) {
                expected.push_back(std::move(current));
                current.clear();
            }
        }
        FUZZ_CHECK(frames == expected);
        FUZZ_CHECK(reader.Partial() == current.size());
    }
    for (const std::string& f : frames) {
        FUZZ_CHECK(!f.empty() && f.find('\0') == std::string::npos);
        Envelope(f);
        Base64(f);
        Cipher(f, kKey);
    }
}

}  // namespace velkor_fuzz

VELKOR_FUZZ_MAIN_OF(Frame)
