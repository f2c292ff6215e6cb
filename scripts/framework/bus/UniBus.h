#pragma once
// The in-process publish and subscribe service of the client, on the main thread only.
//
// A receiver is an owner (a page, a scene controller, a static service) with a table of handlers,
// each for one event kind or one message class. A post reaches every live receiver that has a
// handler for it, synchronously, the last registered first; each receiver hears a post at most
// once, through its first matching handler. A page registers a handler in one line:
//
//   UniBus::On<BusEventType::EventUpdateMyInfo>(life, [this] { Refresh(); });
//   UniBus::On<MsgChat>(life, [this](const MsgChat& chat) { AddLine(chat); });
//
// Pushes from the servers are posted by the class name of their message ("scripts.MsgChat").
// During a post the receivers are walked from a copy of the list: a receiver registered meanwhile
// does not hear it, and one removed meanwhile (or whose owner has gone) is skipped, so `Clear`
// ends the post. An exception from a handler ends only that handler and is logged; the post goes on.
//
// The state lives in the one UniBus object that the composition root makes; while it lives the
// static members act on it. Without one, registering and posting do nothing.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bus/BusEventType.h"
#include "framework/bus/Owner.h"
#include "records/Json.h"

namespace scripts {

// One posted event, as a receiver's handlers see it.
struct BusEvent {
    std::string method;                  // the kind's member name, or the message class's full name
    BusEventType type{};                 // the kind; 0 for a post by name
    const void* params = nullptr;        // by kind: a BusEventParams<K>::Tuple; by name: the message
    const RecordType* record = nullptr;  // by name: the message's type
};

// A post whose parameters do not fit the receiving handler.
class BusError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One receiving handler: the kind or class it is for, and the call.
class BusHandler {
public:
    template <BusEventType K, class F>
    static BusHandler Of(F&& fn) {
        typename BusEventParams<K>::Handler handler(std::forward<F>(fn));
        BusHandler h;
        h.type_ = K;
        h.call_ = [handler = std::move(handler)](const BusEvent& e) {
            std::apply(handler, *static_cast<const typename BusEventParams<K>::Tuple*>(e.params));
        };
        return h;
    }
    template <class M, class F>
    static BusHandler Of(F&& fn) {
        std::function<void(const M&)> handler(std::forward<F>(fn));
        BusHandler h;
        h.record_ = &TypeOf<M>();
        h.method_ = FullName(*h.record_);
        h.call_ = [handler = std::move(handler), record = h.record_](const BusEvent& e) {
            if (e.record != record) ThrowMismatch(e, *record);
            handler(*static_cast<const M*>(e.params));
        };
        return h;
    }

    bool Matches(const BusEvent& e) const {
        return (e.type != BusEventType{} && e.type == type_) || (!method_.empty() && method_ == e.method);
    }

    // "scripts." followed by the class name.
    static std::string FullName(const RecordType& type);

private:
    friend class UniBus;
    [[noreturn]] static void ThrowMismatch(const BusEvent& e, const RecordType& expected);

    BusEventType type_{};
    std::string method_;
    const RecordType* record_ = nullptr;
    std::function<void(const BusEvent&)> call_;
};

class UniBus {
public:
    UniBus();  // becomes the bus that the static members use
    ~UniBus();
    UniBus(const UniBus&) = delete;
    UniBus& operator=(const UniBus&) = delete;

    static UniBus* Current();

    // Appends a receiver with its handlers, unless it is registered already (then nothing changes).
    static void Register(const Owner& receiver, std::vector<BusHandler> handlers);
    // Adds one handler to the receiver, registering it first when it is not yet registered.
    template <BusEventType K, class F>
    static void On(const Owner& receiver, F&& fn) {
        Add(receiver, BusHandler::Of<K>(std::forward<F>(fn)));
    }
    template <class M, class F>
    static void On(const Owner& receiver, F&& fn) {
        Add(receiver, BusHandler::Of<M>(std::forward<F>(fn)));
    }
    static void UnRegister(const Owner& receiver);
    static bool IsRegistered(const Owner& receiver);
    // Empties the list; a post under way reaches nobody more.
    static void Clear();
    // Live receivers.
    static std::size_t Count();

    // Posts a kind with its parameters. Nothing is logged when nobody hears it.
    template <BusEventType K, class... A>
    static void Post(A&&... params) {
        const typename BusEventParams<K>::Tuple tuple(std::forward<A>(params)...);
        BusEvent e{std::string(BusEventName(K)), K, &tuple, nullptr};
        Dispatch(e);
    }
    // Posts a message under its class's full name.
    template <class M>
    static void Post(const M& message) {
        const RecordType& type = TypeOf<M>();
        Post(BusHandler::FullName(type), type, &message);
    }
    // Posts a message of `type` under `method`; logs "无人接收消息" and the name when nobody took it.
    static void Post(std::string_view method, const RecordType& type, const void* message);
    // Posts a push as it came from a server: `data` read as the message class of `action` (found in
    // the records' registry, without regard to case), under "scripts." + `action`. Throws
    // std::runtime_error when the action names no class or the data does not read as it.
    static void PostPush(std::string_view action, std::string_view data);

    // Delivers one event to one receiver; true when it had a matching handler and it ran.
    static bool Send(const Owner& receiver, const BusEvent& event);

private:
    struct Receiver;
    static void Add(const Owner& receiver, BusHandler handler);
    static bool Dispatch(const BusEvent& event);
    static bool Deliver(Receiver& receiver, const BusEvent& event);
    std::shared_ptr<Receiver> Find(const Owner& owner) const;
    void Purge();

    std::vector<std::shared_ptr<Receiver>> receivers_;
    UniBus* previous_ = nullptr;
};

}  // namespace scripts
