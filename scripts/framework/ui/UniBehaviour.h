#pragma once
// UniBehaviour: the base of every page, scene controller and map view. It is a component of one
// node, and the node is its owner: everything the behaviour starts through it ends with the node.
//
// - When its node is created (the engine's Awake) it joins the bus with the receivers its class
//   lists (PageClass.h), a page binds its nodes (UniPage.h), and then `Created` runs.
// - When its node is destroyed, `Destroyed` runs first; then a page lets its bundles go, the
//   behaviour leaves the bus, and the data, timers and tweens of the node's whole subtree end.
// - `Free(fade, delay)` removes the node as UniTransform::Free does (nearly every page closes with
//   Free(0.3f)).
// - `Request(message, reply)` sends a message to the game server and calls `reply` with the
//   server's answer while the page lives. What holds for every request:
//     * a reply that outlives its page calls nothing, but hands its `user` and its rewards
//       (`items`) to PageServices::keepLateReply, as does one superseded under `latest`;
//     * a reply that carries data runs `reply`, also when the server adds an error text (which the
//       socket shows);
//     * a request that ends without a reply for the page (refused without data, dropped with the
//       connection, not sent for want of one) runs `onFail`, and a page that is still opening,
//       transparent, is freed: it would otherwise cover the screen unseen;
//     * the control in `lock` cannot be touched from the send until the request ends, whichever way;
//     * `reply` runs guarded: an exception ends it and is logged.
//   `Request(message)` sends without waiting for anything; its reply is kept as a late one.
// - `After` and `Every` are timers of the node, guarded likewise.
//
// A lambda given to any of these may capture `this`. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Timer.h"
#include "framework/bus/Owner.h"
#include "framework/net/UniSocket.h"
#include "framework/ui/Guarded.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/PageServices.h"
#include "records/Records.h"

namespace scripts {

struct RequestOptions {
    // A control kept from touches from the send until the request ends.
    engine::Node lock;
    // Only the newest request of this message class from this behaviour is answered; an older
    // reply that arrives after a newer request was sent reaches no callback. For paged lists.
    bool latest{};
    // Runs when the request ends without a reply for the page.
    std::function<void()> onFail;
};

class UniBehaviour : public engine::Component {
public:
    UniBehaviour();
    ~UniBehaviour() override;

    virtual const BehaviourClass& GetClass() const = 0;
    const char* TypeName() const override { return GetClass().name.c_str(); }

    // "pages/" + the class name + "/", and that + "res/": where the page's pictures lie.
    std::string pagePath() const;
    std::string resPath() const;

    void Free(float fadeOutTime, int delayTime = 0);

    template <class T, class F>
    void Request(const T& message, F&& reply, RequestOptions options = {});
    template <class T>
    void Request(const T& message);

    engine::TimerHandle After(float seconds, std::function<void()> fn);
    engine::TimerHandle Every(float seconds, std::function<void()> fn);

protected:
    // After joining the bus (and, for a page, binding): the behaviour's own setting up.
    virtual void Created() {}
    // First thing when the node is destroyed, while everything it owns still lives.
    virtual void Destroyed() {}
    // A request ended without a reply for it, after its `onFail`.
    virtual void RequestFailed() {}

private:
    friend class UniPage;
    struct Ticket;

    void Awake() final;
    void OnDestroy() final;
    virtual void Prepare() {}
    virtual void Release() {}

    std::shared_ptr<Ticket> OpenRequest(const std::string& action, const RequestOptions& options);
    static bool Answers(const Ticket& ticket);
    static bool Current(const Ticket& ticket);
    static void EndRequest(Ticket& ticket);
    void FailRequest(const std::shared_ptr<Ticket>& ticket, const std::function<void()>& onFail);
    void NotSent(const std::shared_ptr<Ticket>& ticket, std::function<void()> onFail,
                 std::string_view action);

    template <class T>
    static void KeepLate(const T& reply);

    struct Book;
    std::shared_ptr<Book> book_;
};

template <class T>
void UniBehaviour::KeepLate(const T& reply) {
    Ref<DBUser> user;
    Refs<DropItem> items;
    if constexpr (requires {
                      requires std::is_same_v<std::remove_cvref_t<decltype(reply.user)>, Ref<DBUser>>;
                  })
        user = reply.user;
    if constexpr (requires {
                      requires std::is_same_v<std::remove_cvref_t<decltype(reply.items)>, Refs<DropItem>>;
                  })
        items = reply.items;
    if (user || !items.empty()) PageServices::KeepLateReply(user, items);
}

template <class T, class F>
void UniBehaviour::Request(const T& message, F&& reply, RequestOptions options) {
    std::function<void(const T&)> onReply(std::forward<F>(reply));
    std::shared_ptr<Ticket> ticket = OpenRequest(std::string(T::kAction), options);
    std::shared_ptr<UniSocket> socket = PageServices::Socket();
    if (!socket) {
        NotSent(ticket, std::move(options.onFail), T::kAction);
        return;
    }
    // Owned by nobody, so that a late end still unlocks and keeps; `this` is touched only while
    // the behaviour's node lives.
    socket->SendCallBackError<T>(message, Owner(),
                                 [this, ticket, onReply = std::move(onReply),
                                  onFail = std::move(options.onFail)](const T* answer, bool) {
                                     EndRequest(*ticket);
                                     if (!Answers(*ticket)) {
                                         if (answer) KeepLate(*answer);
                                         return;
                                     }
                                     if (!answer) {
                                         FailRequest(ticket, onFail);
                                         return;
                                     }
                                     Guarded(T::kAction, [&] { onReply(*answer); });
                                 });
}

template <class T>
void UniBehaviour::Request(const T& message) {
    std::shared_ptr<UniSocket> socket = PageServices::Socket();
    if (!socket) {
        NotSent(nullptr, {}, T::kAction);
        return;
    }
    constexpr bool keeps = requires {
        message.user;
    }
    || requires {
        message.items;
    };
    if constexpr (keeps) {
        socket->Send<T>(message, Owner(GetNode()), {}, [](const T& answer) { KeepLate(answer); });
    } else {
        socket->Send<T>(message, Owner(GetNode()));
    }
}

}  // namespace scripts
