/*
 * Builds and opens the socket frames. ClientFrame turns an envelope into JSON, enciphers it and
 * encodes it; OpenClientFrame undoes those steps in reverse and stops at the first that fails. It
 * takes the key that FrameKey gives, not the session id.
 */
#include "localserver/Wire.h"

#include <stdexcept>

#include "localserver/Crypto.h"

namespace localserver {
namespace {

void Say(std::string* why, const char* text) {
    if (why) *why = text;
}

}  // namespace

// The result is a view into the caller's text, which must outlive it. The minimum of 21 is 5
// characters skipped plus 16 taken; with 20, substr would quietly give a 15-byte key.
std::string_view FrameKey(std::string_view sessionId) {
    if (sessionId.size() < 21) throw std::invalid_argument("a session id needs at least 21 characters");
    return sessionId.substr(5, 16);
}

std::string SessionIdFrame(std::string_view sessionId) {
    scripts::SocketMessage m;
    m.controller = "server";
    m.action = "OnSessionId";
    m.msg = std::string(sessionId);
    return ServerFrame(m);
}

std::string ServerFrame(const scripts::SocketMessage& envelope) {
    std::string out = scripts::ToJson(envelope);
    out.push_back('\0');
    return out;
}

std::optional<scripts::SocketMessage> OpenClientFrame(std::string_view frame, std::string_view key,
                                                      std::string* why) {
    auto cipher = Base64Decode(frame);
    // The comma runs Say first, then returns the nullopt.
    if (!cipher) return Say(why, "not Base64"), std::nullopt;
    auto plain = Decipher(*cipher, key);
    if (!plain) return Say(why, "not enciphered with the session key"), std::nullopt;
    scripts::JsonError error;
    auto envelope = scripts::FromJson<scripts::SocketMessage>(*plain, &error);
    if (!envelope) {
        if (why) *why = "not an envelope: " + error.Message();
        return std::nullopt;
    }
    if (envelope->controller.empty() || envelope->action.empty())
        return Say(why, "no controller or action"), std::nullopt;
    return *envelope;
}

std::string ClientFrame(const scripts::SocketMessage& envelope, std::string_view sessionId) {
    std::string out = Base64Encode(Encipher(scripts::ToJson(envelope), FrameKey(sessionId)));
    out.push_back('\0');
    return out;
}

}  // namespace localserver
