/*
 * Runs the life cycle of a behaviour and the bookkeeping of its requests. Each request with a
 * reply opens a ticket, which carries its serial, its lock and a share of the behaviour's book.
 * Whichever way the request ends, EndRequest comes first to release the lock, and then Current or
 * Answers decides whether the callbacks may run. Tickets share ownership of the book, so a late
 * reply can still settle its lock after the behaviour is gone.
 */
#include "framework/ui/UniBehaviour.h"

#include <unordered_map>
#include <vector>

#include "engine/platform/Log.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/UniTransform.h"

namespace scripts {

// The requests of one behaviour in flight: the newest serial of each message sent under `latest`,
// and how many requests hold each locked control.
struct UniBehaviour::Book {
    std::unordered_map<std::string, std::uint64_t> latest;
    std::unordered_map<std::uint64_t, int> locks;
    // One counter for all messages, raised before use, so the first serial is 1.
    std::uint64_t next = 0;
};

struct UniBehaviour::Ticket {
    engine::Node owner;
    engine::Node lock;
    // Zero means no control was locked. The key is kept apart from the node so that the count can
    // be found without asking the node again.
    std::uint64_t lockKey{};
    std::shared_ptr<Book> book;
    std::string action;
    std::uint64_t serial{};
    bool latest{};
    bool ended{};
};

UniBehaviour::UniBehaviour() : book_(std::make_shared<Book>()) {}

UniBehaviour::~UniBehaviour() = default;

std::string UniBehaviour::pagePath() const {
    return "pages/" + GetClass().name + "/";
}

std::string UniBehaviour::resPath() const {
    return pagePath() + "res/";
}

void UniBehaviour::Free(float fadeOutTime, int delayTime) {
    UniTransform::Free(GetNode(), fadeOutTime, static_cast<float>(delayTime));
}

engine::TimerHandle UniBehaviour::After(float seconds, std::function<void()> fn) {
    return UniTransform::SetTimeout(GetNode(), std::move(fn), seconds);
}

engine::TimerHandle UniBehaviour::Every(float seconds, std::function<void()> fn) {
    return UniTransform::SetInterval(GetNode(), std::move(fn), seconds);
}

void UniBehaviour::Awake() {
    const BehaviourClass& cls = GetClass();
    if (!cls.receivers.empty()) {
        std::vector<BusHandler> handlers;
        handlers.reserve(cls.receivers.size());
        for (const BehaviourClass::Receiver& r : cls.receivers) handlers.push_back(r.make(*this));
        UniBus::Register(Owner(GetNode()), std::move(handlers));
    }
    // Runs outside the guard: an exception here leaves Awake, and Created is not reached.
    Prepare();
    Guarded(cls.name, [this] { Created(); });
}

void UniBehaviour::OnDestroy() {
    const BehaviourClass& cls = GetClass();
    // Guarded, so that an exception in Destroyed doesn't skip the teardown below.
    Guarded(cls.name, [this] { Destroyed(); });
    Release();
    UniBus::UnRegister(Owner(GetNode()));
    if (GetNode().Alive()) UniTransform::FreeTimerTween(GetNode());
}

// ----- requests -----------------------------------------------------------------------------

std::shared_ptr<UniBehaviour::Ticket> UniBehaviour::OpenRequest(const std::string& action,
                                                                const RequestOptions& options) {
    auto ticket = std::make_shared<Ticket>();
    ticket->owner = GetNode();
    ticket->book = book_;
    ticket->action = action;
    ticket->serial = ++book_->next;
    ticket->latest = options.latest;
    if (options.latest) book_->latest[action] = ticket->serial;
    if (options.lock.Alive()) {
        ticket->lock = options.lock;
        ticket->lockKey = options.lock.Key();
        // A new entry starts at 0, so just the first holder locks the control; later requests only
        // raise the count.
        if (book_->locks[ticket->lockKey]++ == 0) UniTransform::Lock(options.lock);
    }
    return ticket;
}

// Requests without `latest` are current at all times. With it, if serials 4 and 5 went out for the
// same action, the reply to 4 finds 5 in the book and is refused.
bool UniBehaviour::Current(const Ticket& ticket) {
    if (!ticket.latest) return true;
    auto it = ticket.book->latest.find(ticket.action);
    return it != ticket.book->latest.end() && it->second == ticket.serial;
}

bool UniBehaviour::Answers(const Ticket& ticket) {
    return ticket.owner.Alive() && Current(ticket);
}

void UniBehaviour::EndRequest(Ticket& ticket) {
    // Makes a second call harmless; otherwise one request would lower the count twice and free a
    // control that another still holds.
    if (ticket.ended) return;
    ticket.ended = true;
    if (ticket.lockKey == 0) return;
    auto it = ticket.book->locks.find(ticket.lockKey);
    // With two requests on one control, the first end lowers the count from 2 to 1 and keeps the
    // lock; the second reaches 0, erases the entry and unlocks.
    if (it == ticket.book->locks.end() || --it->second > 0) return;
    ticket.book->locks.erase(it);
    UniTransform::UnLock(ticket.lock);
}

void UniBehaviour::FailRequest(const std::shared_ptr<Ticket>& ticket, const std::function<void()>& onFail) {
    if (onFail) Guarded(ticket->action, onFail);
    if (GetNode().Alive()) Guarded(ticket->action, [this] { RequestFailed(); });
}

void UniBehaviour::NotSent(const std::shared_ptr<Ticket>& ticket, std::function<void()> onFail,
                           std::string_view action) {
    engine::Log::Warn("{}未发送：没有连接", action);
    // A message sent without a reply has no ticket, so the warning is all that happens.
    if (!ticket) return;
    // Ends as a failed request does: after the call that made it, never inside it.
    After(0, [this, ticket, onFail = std::move(onFail)] {
        // The lock goes before the test, so a superseded request frees its control too, though it
        // runs no failure callback.
        EndRequest(*ticket);
        if (Current(*ticket)) FailRequest(ticket, onFail);
    });
}

}  // namespace scripts
