#pragma once
// The static sends that GameSocket and WorldSocket share: each forwards to its wrapper's current
// connection. Without a connection nothing is sent, and SendCallBackError's callback gets nothing
// and the error flag at the wrapper's next step. `Wrapper` provides the static `socket()` and
// `Current()` and the member `FailLater(owner, fail)`, and befriends this class.

#include <memory>
#include <type_traits>
#include <utility>

#include "framework/bus/Owner.h"
#include "framework/net/UniSocket.h"

namespace scripts {

template <class Wrapper>
class SocketForwarding {
public:
    template <class T>
    static void Send(const T& obj, Owner owner = {}, std::type_identity_t<UniSocket::ReplyFn<T>> cb = {},
                     std::type_identity_t<UniSocket::ReplyFn<T>> keep = {}) {
        if (std::shared_ptr<UniSocket> s = Wrapper::socket())
            s->Send(obj, owner, std::move(cb), std::move(keep));
    }

    template <class T>
    static void SendCallBackError(const T& obj, Owner owner, std::type_identity_t<UniSocket::ResultFn<T>> cb,
                                  std::type_identity_t<UniSocket::ReplyFn<T>> keep = {}) {
        if (std::shared_ptr<UniSocket> s = Wrapper::socket()) {
            s->SendCallBackError(obj, owner, std::move(cb), std::move(keep));
        } else if (Wrapper* w = Wrapper::Current(); w != nullptr && cb) {
            w->FailLater(owner, [cb] { cb(nullptr, true); });
        }
    }
};

}  // namespace scripts
