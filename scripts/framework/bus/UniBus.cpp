/*
 * Routes posted events to handlers through a list of receivers kept by the current bus. A post
 * becomes a BusEvent, Dispatch walks the receivers, and Deliver runs the first handler that
 * matches. Removal has two steps: the `removed` flag stops a post already under way, which holds
 * the same Receiver objects, and Purge then drops the entry from the list. The static members find
 * their state through `current`, so a UniBus must exist before receivers can register.
 */
#include "framework/bus/UniBus.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "records/Registry.h"

namespace scripts {

namespace {
// Buses nest: each new one remembers the one before it in `previous_` and takes its place here.
UniBus* current = nullptr;
}

struct UniBus::Receiver {
    Owner owner;
    // Each handler is shared on its own, so Deliver can hold the running one while the vector
    // grows and moves its elements.
    std::vector<std::shared_ptr<const BusHandler>> handlers;
    bool removed = false;
};

std::string BusHandler::FullName(const RecordType& type) {
    return "scripts." + std::string(type.name);
}

void BusHandler::ThrowMismatch(const BusEvent& e, const RecordType& expected) {
    std::string got = e.record != nullptr ? std::string(e.record->name) : std::string("nothing");
    throw BusError(e.method + " 的参数是 " + got + ", 接收方要的是 " + std::string(expected.name));
}

UniBus::UniBus() : previous_(current) {
    current = this;
}

UniBus::~UniBus() {
    // A post may still be walking its own copy of the list, so the flags are what stop it from
    // reaching these receivers.
    for (auto& r : receivers_) r->removed = true;
    if (current == this) current = previous_;
}

UniBus* UniBus::Current() {
    return current;
}

// The shared pointer returned keeps the receiver alive for Send even if its handler unregisters
// it.
std::shared_ptr<UniBus::Receiver> UniBus::Find(const Owner& owner) const {
    for (const auto& r : receivers_)
        if (!r->removed && r->owner.Alive() && r->owner == owner) return r;
    return nullptr;
}

// An owner can go without telling the bus. Its entry then stays in the list until the next
// Register, Add, UnRegister or Dispatch, which is why Find, Count and Deliver test Alive
// themselves.
void UniBus::Purge() {
    std::erase_if(receivers_,
                  [](const std::shared_ptr<Receiver>& r) { return r->removed || !r->owner.Alive(); });
}

void UniBus::Register(const Owner& receiver, std::vector<BusHandler> handlers) {
    if (current == nullptr || !receiver.Alive()) return;
    current->Purge();
    if (current->Find(receiver)) return;
    auto r = std::make_shared<Receiver>();
    r->owner = receiver;
    for (auto& h : handlers) r->handlers.push_back(std::make_shared<const BusHandler>(std::move(h)));
    current->receivers_.push_back(std::move(r));
}

void UniBus::Add(const Owner& receiver, BusHandler handler) {
    if (current == nullptr || !receiver.Alive()) return;
    current->Purge();
    auto r = current->Find(receiver);
    if (!r) {
        r = std::make_shared<Receiver>();
        r->owner = receiver;
        current->receivers_.push_back(r);
    }
    // Appended last, so an earlier handler for the same event still wins. A post under way that
    // has not yet reached this receiver sees the new handler, since its snapshot shares the
    // Receiver.
    r->handlers.push_back(std::make_shared<const BusHandler>(std::move(handler)));
}

void UniBus::UnRegister(const Owner& receiver) {
    if (current == nullptr) return;
    for (auto& r : current->receivers_)
        if (r->owner == receiver) r->removed = true;
    current->Purge();
}

bool UniBus::IsRegistered(const Owner& receiver) {
    return current != nullptr && current->Find(receiver) != nullptr;
}

void UniBus::Clear() {
    if (current == nullptr) return;
    // Emptying the list does not touch the snapshot of a running post; the flags do.
    for (auto& r : current->receivers_) r->removed = true;
    current->receivers_.clear();
}

std::size_t UniBus::Count() {
    if (current == nullptr) return 0;
    return static_cast<std::size_t>(std::ranges::count_if(
        current->receivers_, [](const auto& r) { return !r->removed && r->owner.Alive(); }));
}

bool UniBus::Deliver(Receiver& receiver, const BusEvent& event) {
    if (receiver.removed || !receiver.owner.Alive()) return false;
    for (const auto& h : receiver.handlers) {
        if (!h->Matches(event)) continue;
        auto keep = h;  // the handler may change the receiver's table
        // A receiver that fails ends only its own handling: the others still hear the post.
        try {
            keep->call_(event);
        } catch (const std::exception& e) {
            engine::Log::Error("事件处理出错 {}: {}", event.method, e.what());
        }
        // Returning here also matters for the loop: the handler may have grown `handlers`, which
        // leaves the iterators invalid. An event whose handler threw a std::exception still counts
        // as taken.
        return true;
    }
    return false;
}

bool UniBus::Dispatch(const BusEvent& event) {
    // A post by kind 0 reaches nobody; a post by name always carries its message's type.
    if (current == nullptr || (event.type == BusEventType{} && event.record == nullptr)) return false;
    // Handlers may register, remove or clear while this runs, so the walk must not use
    // `receivers_` itself.
    const std::vector<std::shared_ptr<Receiver>> snapshot = current->receivers_;
    bool taken = false;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (Deliver(**it, event)) taken = true;
    // Tested again because a handler may have destroyed the bus.
    if (current != nullptr) current->Purge();
    return taken;
}

void UniBus::Post(std::string_view method, const RecordType& type, const void* message) {
    BusEvent e{std::string(method), BusEventType{}, message, &type};
    if (!Dispatch(e)) engine::Log::Info("无人接收消息 {}", method);
}

void UniBus::PostPush(std::string_view action, std::string_view data) {
    const RecordType* type = FindMessage(action);
    if (type == nullptr) throw std::runtime_error("无此消息类 " + std::string(action));
    JsonError error;
    std::shared_ptr<void> message = ReadJson(*type, data, &error);
    if (!message)
        throw std::runtime_error("消息数据无法读取 " + std::string(action) + ": " + error.Message());
    // `message` is freed once this returns, so a handler must copy what it wants to keep.
    Post("scripts." + std::string(action), *type, message.get());
}

bool UniBus::Send(const Owner& receiver, const BusEvent& event) {
    if (current == nullptr) return false;
    auto r = current->Find(receiver);
    return r && Deliver(*r, event);
}

}  // namespace scripts
