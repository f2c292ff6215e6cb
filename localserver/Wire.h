#pragma once
// The message sockets' frames as this server sees them. Every connection opens with the
// "server"/"OnSessionId" frame; the client's frames are Base64 of the AES-enciphered envelope,
// keyed by characters 5 to 20 of the session id; the server's frames are the plain JSON envelope.
// Either way a frame ends with one NUL.

#include <optional>
#include <string>
#include <string_view>

#include "records/WireRecords.h"

namespace localserver {

// Session ids are this long: at least 21 characters are needed for the key.
inline constexpr std::size_t kSessionIdLength = 24;

// The 16 key bytes that a session id gives.
std::string_view FrameKey(std::string_view sessionId);

// The first frame of a connection, NUL included.
std::string SessionIdFrame(std::string_view sessionId);

// A server frame, NUL included.
std::string ServerFrame(const scripts::SocketMessage& envelope);

// Reads one client frame (without its NUL). Null, with the reason in `why`, for anything that is
// not Base64 of an enciphered envelope naming a controller and an action.
std::optional<scripts::SocketMessage> OpenClientFrame(std::string_view frame, std::string_view key,
                                                      std::string* why = nullptr);

// What a client sends, NUL included; for tests and tools that play the client.
std::string ClientFrame(const scripts::SocketMessage& envelope, std::string_view sessionId);

}  // namespace localserver
