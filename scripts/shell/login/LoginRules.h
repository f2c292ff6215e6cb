#pragma once
// The decisions of the login scene that need no page: the account form's checks, the server
// chosen from a login reply, a server's load mark and the sum that tells whether the notices are
// new.

#include <string>
#include <string_view>

#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

// The toast for the first check the account form fails, or "" when it may log in: the account 6
// to 20 characters, the password 6 to 32, the account of digits, Latin letters, "_", "@" and ".",
// the password of digits and Latin letters.
std::string CheckAccountForm(std::string_view account, std::string_view passwd);

// The server the reply's account last played on (first match of `serverId`), or null.
Ref<DBServer> LastServer(const MsgLogin& reply);
// The server that enter connects to first: the last one played, else the last of the list.
Ref<DBServer> PreselectServer(const MsgLogin& reply);

// The load mark picture's name, "server_state0" (closed) to "server_state3" (full).
std::string ServerStateImage(const DBServer& server, const DBSetup* setup);
// The word for the same mark: "维护", "流畅", "繁忙" or "爆满".
std::string_view ServerStateName(const DBServer& server, const DBSetup* setup);

// The sum of the notice ids, as decimal text.
std::string NotifySum(const MsgLogin& reply);

}  // namespace scripts
