/*
 * Builds answers and push frames, and looks handlers up by controller, action and door. Call
 * reaches the state, the clock and the connections through the hub and takes the player from the
 * session, while binding a connection is queued until the reply is out.
 */
#include "localserver/Handlers.h"

#include "localserver/Hub.h"
#include "localserver/Players.h"
#include "localserver/Session.h"
#include "localserver/State.h"
#include "localserver/Wire.h"

namespace localserver {

Door DoorOf(std::string_view controller) {
    return controller == "world" ? Door::World : Door::Game;
}

Answer Refuse(std::string text) {
    Answer a;
    a.code = 1;
    a.msg = std::move(text);
    return a;
}

Answer Filed(std::string text) {
    Answer a = Refuse(std::move(text));
    a.keep = true;
    return a;
}

std::string PushFrame(std::string_view controller, std::string_view action, std::string data) {
    scripts::SocketMessage m;
    m.controller = controller;
    m.action = action;
    m.data = std::move(data);
    return ServerFrame(m);
}

State& Call::state() {
    return hub_.state();
}

// Looks the player up by the session's user id on each use; a missing player is a programming
// error and throws.
SavedPlayer& Call::me() {
    SavedPlayer* player = hub_.state().Player(session_.userId());
    if (!player) throw std::logic_error("a handler that needs a player ran without one");
    return *player;
}

// The token and guild data go on a copy, so the saved record never carries them.
Ref<scripts::DBUser> Call::MyUser() {
    auto copy = std::make_shared<scripts::DBUser>(*me().user);
    copy->token = session_.token();
    copy->guildData = GuildOf(state(), *copy);
    return copy;
}

// The queued function holds `this`, so the Call must outlive the running of later().
void Call::Bind(int accountId, int userId, std::string token) {
    Later([this, accountId, userId, token = std::move(token)]() mutable {
        hub_.Bind(session_, accountId, userId, std::move(token));
    });
}

std::vector<int> Call::OnlinePlayers() {
    return hub_.Players(Door::Game);
}

bool Call::Online(int userId) {
    return hub_.Connection(userId, Door::Game) != nullptr;
}

std::int64_t Call::Now() {
    return hub_.clock().Now();
}
std::string Call::NowText() {
    return hub_.clock().NowText();
}
std::mt19937_64& Call::random() {
    return hub_.state().random();
}

// A second entry under the same controller and action replaces the first.
void Handlers::Put(std::string_view controller, std::string_view action, Entry entry) {
    entries_[{std::string(controller), std::string(action)}] = std::move(entry);
}

// A request through the wrong door gets null, just like an unknown one.
const Handlers::Entry* Handlers::Find(Door door, std::string_view controller, std::string_view action) const {
    if (DoorOf(controller) != door) return nullptr;
    auto it = entries_.find(std::pair{std::string(controller), std::string(action)});
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace localserver
