#pragma once
// The central server's routes, under "app/":
//   GET  login/{account}/{password}            the account login; the first login creates the account
//   GET  LoginSDK/{userId}/{platform}/{token}  the channel login; the first one registers the token
//   GET  LoginWX/{code}                        the WeChat login; the code names the account
//   POST LoginPhone                            the phone login; the posted text names the account
//   POST enter/{token}/{serverId}              the player entered a server
//   POST FeedBack                              a MsgFeedBack, kept in the save
//   POST IOSPayed                              a store receipt; acknowledged only
// Posted bodies are {"data": text}. Every answer has status 200 and a MsgLogin body, with
// `code` 1 and a Chinese `msg` for a refusal.

#include <string>
#include <vector>

#include "localserver/Http.h"
#include "localserver/ServerRecords.h"

namespace localserver {

class State;

class Central {
public:
    // Every listed game server is this one, on these ports.
    Central(State& state, unsigned short gamePort, unsigned short worldPort);

    // `segments` are the decoded path segments after "app".
    HttpAnswer Serve(const HttpRequest& request, const std::vector<std::string>& segments);

private:
    std::string Login(const std::string& road, const std::string& userName, const std::string& secret,
                      const std::string& platform, const std::string& passwdShown);
    std::string Enter(const std::string& token, const std::string& serverId);
    std::string FeedBack(const std::string& text);

    // The servers of the table, with this one's address and ports filled in.
    Refs<scripts::DBServer> Servers() const;

    State& state_;
    unsigned short gamePort_;
    unsigned short worldPort_;
};

}  // namespace localserver
