/*
 * Takes game and world connections, serves their requests and delivers pushes. Accept makes a
 * Session and stores it in sessions_, which owns it; the two by-user maps hold plain pointers that
 * Bind sets and Closed removes. A frame passes through Handle, which opens it, lets the chaos
 * interfere, runs the handler through Serve, commits the state, replies and then sends what the
 * handler queued. The order matters: nothing is announced to others before the commit has
 * succeeded. The maps and the state have no lock, so calls belong on the one thread that runs the
 * io context.
 */
#include "localserver/Hub.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <vector>

#include "localserver/Log.h"
#include "localserver/Session.h"
#include "localserver/Wire.h"
#include "records/Registry.h"
#include "records/UserMessages.h"

namespace localserver {
namespace {

// Echoes the request's controller and action, so the reply names the request it belongs to.
std::string ReplyFrame(const scripts::SocketMessage& request, const Answer& answer) {
    scripts::SocketMessage reply;
    reply.controller = request.controller;
    reply.action = request.action;
    reply.code = answer.code;
    reply.msg = answer.msg;
    reply.data = answer.data;
    return ServerFrame(reply);
}

}  // namespace

Hub::Hub(boost::asio::io_context& io, State& state, const Handlers& handlers)
    : io_(io), state_(state), handlers_(handlers), gameAcceptor_(io), worldAcceptor_(io) {}

Hub::~Hub() {
    Shutdown();
}

unsigned short Hub::Listen(Door door, unsigned short port) {
    auto& acceptor = door == Door::Game ? gameAcceptor_ : worldAcceptor_;
    boost::asio::ip::tcp::endpoint at(boost::asio::ip::make_address_v4("127.0.0.1"), port);
    acceptor.open(at.protocol());
    acceptor.set_option(boost::asio::socket_base::reuse_address(true));
    acceptor.bind(at);
    acceptor.listen();
    Accept(door);
    return acceptor.local_endpoint().port();
}

unsigned short Hub::Port(Door door) const {
    const auto& acceptor = door == Door::Game ? gameAcceptor_ : worldAcceptor_;
    boost::system::error_code ec;
    auto at = acceptor.local_endpoint(ec);
    return ec ? 0 : at.port();
}

void Hub::Accept(Door door) {
    auto& acceptor = door == Door::Game ? gameAcceptor_ : worldAcceptor_;
    acceptor.async_accept([this, door](boost::system::error_code ec, boost::asio::ip::tcp::socket socket) {
        if (shutDown_) return;
        if (!ec) {
            auto session = std::make_shared<Session>(*this, std::move(socket), door);
            // Stored before Start, so Closed finds the entry however early the session ends.
            sessions_[session->id()] = session;
            session->Start();
        }
        Accept(door);
    });
}

bool Hub::Handle(Session& session, std::string_view frame, bool misbehave) {
    std::string why;
    auto request = OpenClientFrame(frame, FrameKey(session.sessionId()), &why);
    if (!request) {
        // The frame itself is not logged: it may hold a token.
        Log(LogLevel::Warn, "连接 " + std::to_string(session.id()) + " 发来无法读取的消息（" +
                                std::to_string(frame.size()) + " 字节，" + why + "），已断开");
        session.CloseAfterWrites();
        return false;
    }

    Chaos::Deed deed = misbehave ? chaos_.Next() : Chaos::Deed::None;
    if (deed == Chaos::Deed::Drop) {
        Log(LogLevel::Info,
            "捣乱模式：断开连接 " + std::to_string(session.id()) + "（" + request->action.str() + "）");
        session.Close();
        return false;
    }
    if (deed == Chaos::Deed::Delay) {
        // The frame is copied because the view need not outlive this call, and the weak pointer
        // lets the session go in the meantime. The second pass has `misbehave` false, so a delayed
        // frame is not delayed or dropped again, and its login and role checks run at that later
        // time.
        std::weak_ptr<Session> weak = session.shared_from_this();
        clock().After(chaos_.DelayMillis(), [this, weak, frame = std::string(frame)] {
            if (auto s = weak.lock(); s && !s->closed()) Handle(*s, frame, false);
        });
        return true;
    }

    Call call(*this, session);
    Answer answer;
    try {
        // A chaos refusal skips the handler, so the request changes nothing. Nonsense comes after
        // the handler has run: the code stays 0, the changes are committed as usual, and just the
        // data sent back is replaced, provided the action has a known message type.
        answer = deed == Chaos::Deed::Refuse ? Refuse("服务器繁忙，请稍后再试。") : Serve(call, *request);
        if (deed == Chaos::Deed::Nonsense && answer.code == 0)
            if (const scripts::RecordType* type = scripts::FindMessage(request->action.str()))
                answer.data = chaos_.Nonsense(*type);
    } catch (const std::exception& e) {
        Log(LogLevel::Error, "处理 " + request->action.str() + " 时出错: " + e.what());
        answer = Refuse("服务器内部错误。");
    }
    // `keep` lets a handler answer with an error code and still count as successful: code 1 with
    // `keep` set is committed as a success, and its pushes go out.
    bool success = answer.code == 0 || answer.keep;
    if (!state_.Commit(success)) {
        Log(LogLevel::Error, "存档失败: " + state_.StorePath());
        answer = Refuse("服务器存档失败，请稍后再试。");
        // Holds back the deferred calls and pushes, which would tell players of changes that were
        // not saved.
        success = false;
    }
    // The reply is handed over before the pushes, so the requester gets its answer ahead of any
    // push the same request caused.
    session.Reply(ReplyFrame(*request, answer));
    if (success) {
        for (auto& fn : call.later()) fn();
        for (auto& out : call.outbox()) {
            // `userId` has two meanings here: for a push to everyone it is the player to leave
            // out, otherwise it is the one recipient.
            if (out.everyone)
                PushAll(out.door, out.frame, out.userId);
            else
                Push(out.userId, out.door, std::move(out.frame));
        }
    }
    return true;
}

// The player is taken from the session's bound user id, not from the request data. Handlers open
// to anyone run without a login; the others need an entered session and an existing player, and
// Role access also turns away a user whose state is 1.
Answer Hub::Serve(Call& call, const scripts::SocketMessage& request) {
    Session& session = call.session();
    const Handlers::Entry* entry = handlers_.Find(session.door(), request.controller, request.action);
    if (!entry)
        return Refuse("本地服务器暂不支持此操作（" + request.controller.str() + "/" + request.action.str() +
                      "）。");
    if (entry->access != Access::Anyone) {
        if (!session.entered()) return Refuse("请先登录游戏。");
        SavedPlayer* player = state_.Player(session.userId());
        if (!player) return Refuse("角色不存在，请重新登录。");
        if (entry->access == Access::Role && player->user->state == 1) return Refuse("请先创建角色。");
    }
    return entry->run(call, request.data);
}

void Hub::Closed(Session& session) {
    // A session that Bind has replaced is no longer the bound one, so its late close does not mark
    // a player offline who is connected again. This test must run before the maps are cleaned
    // below.
    if (session.door() == Door::Game && Connection(session.userId(), Door::Game) == &session) {
        if (SavedPlayer* player = state_.Player(session.userId())) {
            player->user->online = 0;
            player->user->offlineTime = clock().Now();
            state_.Commit();
        }
    }
    for (auto* byUser : {&gameByUser_, &worldByUser_}) {
        auto it = byUser->find(session.userId());
        if (it != byUser->end() && it->second == &session) byUser->erase(it);
    }
    auto it = sessions_.find(session.id());
    if (it == sessions_.end()) return;
    // The session may be inside its own call; it goes once that call is over.
    boost::asio::post(io_, [keep = std::move(it->second)] {});
    sessions_.erase(it);
}

void Hub::Bind(Session& session, int accountId, int userId, std::string token) {
    auto& byUser = session.door() == Door::Game ? gameByUser_ : worldByUser_;
    auto it = byUser.find(userId);
    if (it != byUser.end() && it->second != &session) {
        Session* older = it->second;
        // Removed before the older session is closed, so that its Closed neither finds itself
        // bound nor marks the player offline.
        byUser.erase(it);
        older->SendAndClose(
            PushFrame("user", "MsgOtherLogin", R"({"controller":"user","action":"MsgOtherLogin"})"));
    }
    session.Enter(accountId, userId, std::move(token));
    byUser[userId] = &session;
}

Session* Hub::Connection(int userId, Door door) {
    auto& byUser = door == Door::Game ? gameByUser_ : worldByUser_;
    auto it = byUser.find(userId);
    return it == byUser.end() ? nullptr : it->second;
}

std::vector<int> Hub::Players(Door door) const {
    const auto& byUser = door == Door::Game ? gameByUser_ : worldByUser_;
    std::vector<int> ids;
    ids.reserve(byUser.size());
    for (const auto& [userId, session] : byUser) ids.push_back(userId);
    // The map's order is unspecified; sorting gives callers the same order for the same players.
    std::sort(ids.begin(), ids.end());
    return ids;
}

void Hub::Push(int userId, Door door, std::string frame) {
    if (Session* s = Connection(userId, door)) s->Push(std::move(frame));
}

// Collects the targets first, because a push that ended in Closed would erase from the map being
// walked. Closed releases a session through a posted callback, so the collected pointers outlast
// this call.
void Hub::PushAll(Door door, const std::string& frame, int exceptUserId) {
    auto& byUser = door == Door::Game ? gameByUser_ : worldByUser_;
    std::vector<Session*> targets;
    for (auto& [userId, session] : byUser)
        if (userId != exceptUserId) targets.push_back(session);
    for (Session* s : targets) s->Push(frame);
}

// The flag makes a second call do nothing and stops Accept from re-arming. The sessions are copied
// first, since closing one can lead to Closed, which erases from sessions_.
void Hub::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    boost::system::error_code ec;
    gameAcceptor_.close(ec);
    worldAcceptor_.close(ec);
    std::vector<std::shared_ptr<Session>> all;
    for (auto& [id, s] : sessions_) all.push_back(s);
    for (auto& s : all) s->Close();
    sessions_.clear();
    gameByUser_.clear();
    worldByUser_.clear();
}

// Unlike Shutdown, it leaves the listeners open and clears no map itself; entries go as Closed
// runs for each session.
void Hub::DropConnections() {
    std::vector<std::shared_ptr<Session>> all;
    for (auto& [id, s] : sessions_) all.push_back(s);
    for (auto& s : all) s->Close();
}

}  // namespace localserver
