#pragma once
// The table of request handlers, keyed by controller and action, and what a handler works with.
//
// Each controller has one file under controllers/ that adds its handlers. A handler receives the
// request read into its message class and the call (the session, the player, the state), checks
// everything first and refuses or applies:
//
//   Answer UpdateGuideIndex(Call& call, MsgUpdateGuideIndex& m) {
//       if (m.index < 0) return Refuse("引导步骤无效。");
//       call.user().guideIndex = m.index;
//       return Ok(m);
//   }
//   ...
//   handlers.Add(UpdateGuideIndex);
//
// A success writes the message object whole as the reply's data; a refusal carries a Chinese
// text for the player and no data. A refusal undoes whatever the handler changed, and a success
// is sent only once the state is saved. Pushes asked for during a call go out after its reply.

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localserver/ServerRecords.h"

namespace localserver {

class State;
class Session;
class Hub;

// Which socket a message travels on: the "world" controller's on the world server's, the rest on
// the game server's.
enum class Door { Game, World };
Door DoorOf(std::string_view controller);

// What a request is answered with.
struct Answer {
    int code = 0;       // 0 success, 1 refusal
    Text msg;           // the refusal's text
    Text data;          // the success's message object as JSON
    bool keep = false;  // a refusal whose changes and pushes stand: the request was filed, not granted
};

Answer Refuse(std::string text);
// Such a refusal, as for a request that now waits for someone else's decision.
Answer Filed(std::string text);
template <class T>
Answer Ok(const T& message) {
    Answer a;
    a.data = scripts::ToJson(message);
    return a;
}

// The frame of a push: the message in a success envelope, NUL included.
std::string PushFrame(std::string_view controller, std::string_view action, std::string data);
template <class T>
std::string PushFrame(const T& message) {
    return PushFrame(T::kController, T::kAction, scripts::ToJson(message));
}

// Who may send a message.
enum class Access {
    Anyone,   // before the token is checked: only the entry messages
    Entered,  // a checked token, with or without a role
    Role,     // a player with a role; the usual case
};

// One request being served.
class Call {
public:
    Call(Hub& hub, Session& session) : hub_(hub), session_(session) {}

    State& state();
    Session& session() { return session_; }

    // The entered player; only for handlers of Access::Entered or Role.
    SavedPlayer& me();
    scripts::DBUser& user() { return *me().user; }
    // A copy of the player's record for a reply to the player: whole, with the login token.
    Ref<scripts::DBUser> MyUser();

    std::int64_t Now();
    std::string NowText();
    std::mt19937_64& random();

    // Sends `message` as a push to the player's connection of its door, after this call's reply.
    template <class T>
    void Push(int userId, const T& message) {
        outbox_.push_back({false, userId, DoorOf(T::kController), PushFrame(message)});
    }
    // The same to every entered player but `exceptUserId`.
    template <class T>
    void PushAll(const T& message, int exceptUserId = 0) {
        outbox_.push_back({true, exceptUserId, DoorOf(T::kController), PushFrame(message)});
    }
    // The players with a live game-server connection, and whether one of them is.
    std::vector<int> OnlinePlayers();
    bool Online(int userId);

    // Makes this connection the player's, once the reply is out; for the entry messages. An older
    // connection of the same player through the same door gets MsgOtherLogin and is closed.
    void Bind(int accountId, int userId, std::string token);

    // Runs `fn` after the state is saved and the reply sent; for effects on connections.
    void Later(std::function<void()> fn) { later_.push_back(std::move(fn)); }

    // Used by the hub once the reply is out.
    struct Outgoing {
        bool everyone;
        int userId;  // the receiver, or the one left out of everyone
        Door door;
        std::string frame;
    };
    std::vector<Outgoing>& outbox() { return outbox_; }
    std::vector<std::function<void()>>& later() { return later_; }

private:
    Hub& hub_;
    Session& session_;
    std::vector<Outgoing> outbox_;
    std::vector<std::function<void()>> later_;
};

class Handlers {
public:
    struct Entry {
        Access access = Access::Role;
        std::function<Answer(Call&, std::string_view data)> run;
    };

    // Adds the handler of message class T, under T's controller and action.
    template <class T>
    void Add(Answer (*handler)(Call&, T&), Access access = Access::Role) {
        Put(T::kController, T::kAction, Entry{access, [handler](Call& call, std::string_view data) -> Answer {
                                                  Ref<T> message = data.empty() ? std::make_shared<T>()
                                                                                : scripts::FromJson<T>(data);
                                                  if (!message) return Refuse("请求数据有误，无法处理。");
                                                  return handler(call, *message);
                                              }});
    }

    // The handler for a request that came through `door`, or null.
    const Entry* Find(Door door, std::string_view controller, std::string_view action) const;

private:
    void Put(std::string_view controller, std::string_view action, Entry entry);
    std::map<std::pair<std::string, std::string>, Entry, std::less<>> entries_;
};

// Adds every controller's handlers; controllers/Controllers.cpp lists them.
void AddAllHandlers(Handlers& handlers);

}  // namespace localserver
