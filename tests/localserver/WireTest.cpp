// The frame layer: cutting at NUL, the cipher, and what counts as a bad frame.

#include <gtest/gtest.h>

#include "localserver/Crypto.h"
#include "localserver/FrameReader.h"
#include "localserver/Wire.h"

namespace localserver {
namespace {

// Tests the layer between raw bytes and messages, without a server or socket. FrameReader gathers
// bytes and cuts them at NUL, and the text between is Base64 over a cipher keyed from the session
// id, holding a JSON envelope. The tests follow that path in order, from cutting through cipher
// and Base64 to opening a whole client frame, each with input that must be turned down.
TEST(FrameReaderTest, CutsAtNulHoweverBytesArrive) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> frames;
    };
    // Strings with a NUL inside are built with an explicit length, since from the bare literal
    // they would end at the first NUL.
    const Case cases[] = {
        {"two frames in one read", {std::string("ab\0cd\0", 6)}, {"ab", "cd"}},
        {"one frame over three reads", {"a", "b", std::string("c\0", 2)}, {"abc"}},
        {"a multi-byte character cut between reads",
         {"\xE4\xB8", std::string("\xAD\0", 2)},
         {"\xE4\xB8\xAD"}},
        {"no empty frame between two NULs", {std::string("a\0\0b\0", 5)}, {"a", "b"}},
        {"a partial frame waits", {"abc"}, {}},
    };
    for (const Case& c : cases) {
        // One reader takes all pieces of a case, because it has to keep an unfinished frame from
        // one Feed to the next.
        FrameReader reader(1024);
        std::vector<std::string> got;
        for (const auto& piece : c.pieces)
            for (auto& f : reader.Feed(std::span<const char>(piece.data(), piece.size()))) got.push_back(f);
        EXPECT_EQ(got, c.frames) << c.name;
        EXPECT_FALSE(reader.Overflowed()) << c.name;
    }
}

TEST(FrameReaderTest, APartialFramePastTheLimitOverflows) {
    FrameReader reader(8);
    std::string bytes(9, 'x');
    EXPECT_TRUE(reader.Feed(std::span<const char>(bytes.data(), bytes.size())).empty());
    EXPECT_TRUE(reader.Overflowed());
    // The late NUL would complete a frame of nine bytes, but after the overflow none is handed
    // out.
    std::string more("\0", 1);
    EXPECT_TRUE(reader.Feed(std::span<const char>(more.data(), more.size())).empty());
}

TEST(CipherTest, MatchesTheOpensslCommandWithKeyCutFromTheSessionId) {
    // printf 'hello velkor' | openssl enc -aes-128-cbc -K <hex of 5678901234567890> -iv <same> -base64
    const std::string sessionId = "0123456789012345678901234";
    // The key is the 16 characters from index 5 of the session id, the length that AES-128 needs.
    EXPECT_EQ(FrameKey(sessionId), "5678901234567890");
    EXPECT_EQ(Base64Encode(Encipher("hello velkor", FrameKey(sessionId))), "9K8BLy35+T8ouXedIAeybQ==");
    EXPECT_EQ(Decipher(*Base64Decode("9K8BLy35+T8ouXedIAeybQ=="), FrameKey(sessionId)), "hello velkor");
}

TEST(CipherTest, Base64RejectsWhatIsNotStrictBase64) {
    // Among these are wrong lengths, padding before the end, white space and characters outside
    // the alphabet.
    for (const char* bad : {"abc", "ab=c", "a b=", "ab\ncd==", "????", "abcd=", "=abc"})
        EXPECT_FALSE(Base64Decode(bad)) << bad;
    EXPECT_EQ(Base64Decode(""), "");
    EXPECT_EQ(Base64Decode("YQ=="), "a");
}

TEST(ClientFrameTest, GarbageIsNotAFrame) {
    const std::string sessionId = "ABCDEFGHIJKLMNOPQRSTUVWX";
    scripts::SocketMessage good;
    good.controller = "user";
    good.action = "MsgEnter";
    good.data = "{}";
    std::string frame = ClientFrame(good, sessionId);
    // ClientFrame ends the frame with its NUL, while OpenClientFrame takes the text as the reader
    // cuts it, without one.
    frame.pop_back();
    auto read = OpenClientFrame(frame, FrameKey(sessionId));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->action, "MsgEnter");

    const std::string otherKey = "ZYXWVUTSRQPONMLKJIHGFEDC";
    const std::string notEnvelope = Base64Encode(Encipher("[1,2]", FrameKey(sessionId)));
    const std::string noAction = Base64Encode(Encipher(R"({"controller":"user"})", FrameKey(sessionId)));
    // Each input fails one stage later: it is not Base64, its 5 bytes are no whole cipher block,
    // its JSON is an array, or its object has no action.
    for (const std::string& bad : {std::string("not base64!"), Base64Encode("short"), notEnvelope, noAction})
        EXPECT_FALSE(OpenClientFrame(bad, FrameKey(sessionId))) << bad;
    // The very frame that opened above, so the key alone is what makes it fail.
    EXPECT_FALSE(OpenClientFrame(frame, FrameKey(otherKey)));
}

}  // namespace
}  // namespace localserver
