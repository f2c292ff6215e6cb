#pragma once
// The client end of one TCP connection series (a first connect and its retries) to a game server
// or to the world server. It carries requests with their replies, and pushes from the server, as
// JSON envelopes (SocketMessage), one frame each, ended by NUL.
//
// A background thread per connection connects (giving up after 10 s), writes what the main
// thread hands it, reads and cuts frames; frames wait in a queue and bytes to write in another,
// the only state that the two threads share, so the main thread never waits on the network. When
// bytes wait and the peer takes none of them for 10 s, the connection counts as dropped (a peer
// that stops reading must not hold the game up). The main thread takes one
// entry per 0.1 s tick of game time (Tick), so a paused game handles none. A reply answers the
// oldest pending request of the same controller and action; any other frame is a push, posted on
// the bus under "scripts." + its action once StartWorking has been called (held until then).
// Outgoing frames are enciphered with a key cut from the session id that the server sends first
// on every connection. A dropped connection is retried once, 10 s after the drop is seen.
//
// Bus events (all carry this socket but the error event, which carries the server's text):
//   EventSocketConnected      the session id has arrived; requests can be sent
//   EventSocketDisconnected   a drop was seen; the retry is due in 10 s
//   EventSocketReconnectFail  the retry could not connect
//   EventSocketConnectFail    a first connect could not connect
//   EventSocketError          a frame with code above 0 and a text in msg
//
// Requests belong to an owner (the page that asks): once it is gone, its callback does not run.
// What the game must not lose with the page (the player record, rewards) goes into `keep`, which
// runs for every readable reply whether or not the owner lives:
//
//   GameSocket::socket->Send(MsgFinishTask{.taskId = id}, life,
//       [this](const MsgFinishTask& reply) { Reload(); },
//       [](const MsgFinishTask& reply) { Manager::UpdateMyInfo(reply.user); });
//
// A request ends exactly once: answered by its reply, or failed. It fails when it cannot be sent
// (no connection, no session id yet, a write error) and when the connection drops or Disconnect
// runs before its reply; nothing is sent again. A failed request's SendCallBackError callback runs
// with nothing and the error flag at the next step of the schedule; a Send callback does not run.
// While a request with a callback waits for more than 1 s, it holds the spinner up.
//
// Nothing secret reaches the log: no session id, no frame text, no request data.
//
// Main thread only, but for the connection's own thread. Make it with Create and keep the
// shared pointer; the Schedule and Spinner must outlive it.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/bus/Owner.h"
#include "framework/net/Schedule.h"
#include "records/Json.h"
#include "records/WireRecords.h"

namespace scripts {

enum class SocketState {
    Created,            // nothing sent; no connection
    Connecting,         // the thread is connecting
    AwaitingSessionId,  // connected; sends are refused until the session id arrives
    Ready,              // the session id has arrived; sends go out
    RetryPending,       // dropped; the retry is scheduled
    Failed,             // a connect failed; the socket makes no further attempt
    Closed,             // Disconnect ran; the tick has stopped for good
};

class UniSocket : public std::enable_shared_from_this<UniSocket> {
public:
    template <class T>
    using ReplyFn = std::function<void(const T& reply)>;
    template <class T>
    using ResultFn = std::function<void(const T* reply, bool error)>;

    static constexpr float kTickSeconds = 0.1f;
    static constexpr float kRetrySeconds = 10;
    static constexpr float kSpinnerDelaySeconds = 1;
    static constexpr double kConnectTimeoutSeconds = 10;
    static constexpr double kWriteTimeoutSeconds = 10;

    // Starts the 0.1 s tick at once; it runs until Disconnect.
    static std::shared_ptr<UniSocket> Create(Schedule& schedule, Spinner& spinner);
    ~UniSocket();
    UniSocket(const UniSocket&) = delete;
    UniSocket& operator=(const UniSocket&) = delete;

    // Connects to an IPv4 address (dotted text, no name look-up) without blocking: the outcome
    // arrives on a later tick. Shows the spinner until the session id arrives or the connect fails.
    // A connection already open is closed first. Does nothing once closed.
    void connect(const std::string& ip, int port);
    // Connects again to the last address, when there is one.
    void Connect();
    // Posts the held pushes in arrival order, then lets later pushes through at once.
    void StartWorking();
    // Closes for good at the owner's request: cancels the retry, hides the spinner that this
    // socket raised, fails the pending requests and stops the tick. Posts nothing.
    void Disconnect();

    // Sends `obj` (a message). `cb` runs with the reply's data read as a T, while `owner` lives,
    // when the reply carries data (also when it is an error reply). Without callbacks the request
    // is still sent and still waits for its reply.
    template <class T>
    void Send(const T& obj, Owner owner = {}, std::type_identity_t<ReplyFn<T>> cb = {},
              std::type_identity_t<ReplyFn<T>> keep = {});
    // Like Send, but `cb` always runs once the request ends: with the reply (or nothing when it has
    // no data or the data does not read as a T) and an error flag, which is set when the reply has
    // a msg or a code above 0, when its data cannot be read, and when the request failed.
    template <class T>
    void SendCallBackError(const T& obj, Owner owner, std::type_identity_t<ResultFn<T>> cb,
                           std::type_identity_t<ReplyFn<T>> keep = {});
    // Sends a message whose type is known only at run time: `object` is a `type`, a message type
    // (RecordType::action set). It waits for its reply like any other, with no callback.
    void SendRecord(const RecordType& type, const void* object);

    // One step of the main-thread side: handles at most one queued entry. The schedule runs it
    // every 0.1 s; calling it directly does the same.
    void Tick();

    SocketState State() const { return state_; }
    bool Working() const { return working_; }
    bool HasSessionId() const { return !key_.empty(); }
    std::size_t PendingCount() const { return pending_.size(); }
    std::size_t HeldCount() const { return held_.size(); }
    const std::string& Ip() const { return ip_; }
    int Port() const { return port_; }
    // How long a connect may take before it counts as failed (real time, on the thread).
    void SetConnectTimeout(double seconds) { connectTimeout_ = seconds; }
    // How long the peer may take none of the bytes waiting to go before the connection counts as
    // dropped (real time, on the thread); applies from the next connect.
    void SetWriteTimeout(double seconds) { writeTimeout_ = seconds; }

private:
    struct Link;
    struct Request {
        std::string controller;
        std::string action;
        bool withCallback = false;
        bool ended = false;
        bool spinnerUp = false;
        ScheduleHandle spinnerTimer;
        std::function<void(const SocketMessage&)> answer;  // runs on the reply
        std::function<void()> fail;                        // runs, later, when it fails
    };

    UniSocket(Schedule& schedule, Spinner& spinner);

    template <class T>
    static Ref<T> ReadReply(const SocketMessage& reply, const T*);
    static void LogUnreadable(std::string_view action, const JsonError& error);

    void Submit(const std::shared_ptr<Request>& request, std::string data);
    void Answer(const std::shared_ptr<Request>& request, const SocketMessage& reply);
    void Fail(const std::shared_ptr<Request>& request);
    void FailPending();
    void EndRequest(Request& request);

    void OnConnected();
    void OnConnectFailed(const std::string& reason);
    void OnClose();
    void ReConnect();
    void HandleFrame(const std::string& text);
    void Dispatch(const SocketMessage& push);
    void StopLink();
    void RaiseConnectSpinner();
    void LowerConnectSpinner();

    Schedule& schedule_;
    Spinner& spinner_;
    bool working_ = false;
    std::string key_;
    std::string ip_;
    int port_ = 0;
    std::unique_ptr<Link> link_;
    std::deque<std::shared_ptr<Request>> pending_;
    bool manualDisconnect_ = false;
    int reConnectCount_ = 0;
    std::vector<SocketMessage> held_;
    ScheduleHandle tick_;
    ScheduleHandle retry_;
    bool connectSpinner_ = false;
    bool connected_ = false;
    bool closed_ = false;
    double connectTimeout_ = kConnectTimeoutSeconds;
    double writeTimeout_ = kWriteTimeoutSeconds;
    SocketState state_ = SocketState::Created;
};

template <class T>
Ref<T> UniSocket::ReadReply(const SocketMessage& reply, const T*) {
    if (reply.data.empty()) return nullptr;
    JsonError error;
    Ref<T> value = FromJson<T>(reply.data, &error);
    if (!value) LogUnreadable(reply.action, error);
    return value;
}

template <class T>
void UniSocket::Send(const T& obj, Owner owner, std::type_identity_t<ReplyFn<T>> cb,
                     std::type_identity_t<ReplyFn<T>> keep) {
    auto request = std::make_shared<Request>();
    request->controller = obj.controller.str();
    request->action = obj.action.str();
    request->withCallback = cb || keep;
    request->answer = [owner = std::move(owner), cb = std::move(cb),
                       keep = std::move(keep)](const SocketMessage& reply) {
        Ref<T> value = ReadReply(reply, static_cast<const T*>(nullptr));
        if (!value) return;
        if (keep) keep(*value);
        if (cb && owner.Alive()) cb(*value);
    };
    Submit(request, ToJson(obj));
}

template <class T>
void UniSocket::SendCallBackError(const T& obj, Owner owner, std::type_identity_t<ResultFn<T>> cb,
                                  std::type_identity_t<ReplyFn<T>> keep) {
    auto request = std::make_shared<Request>();
    request->controller = obj.controller.str();
    request->action = obj.action.str();
    request->withCallback = cb || keep;
    request->answer = [owner, cb, keep = std::move(keep)](const SocketMessage& reply) {
        Ref<T> value = ReadReply(reply, static_cast<const T*>(nullptr));
        bool error = !reply.msg.empty() || reply.code > 0 || (!reply.data.empty() && !value);
        if (value && keep) keep(*value);
        if (cb && owner.Alive()) cb(value.get(), error);
    };
    request->fail = [owner = std::move(owner), cb = std::move(cb)] {
        if (cb && owner.Alive()) cb(nullptr, true);
    };
    Submit(request, ToJson(obj));
}

}  // namespace scripts
