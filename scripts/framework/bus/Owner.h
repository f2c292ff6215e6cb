#pragma once
// Who a bus receiver, a reply callback or an HTTP callback belongs to. Work tied to an owner
// never runs once the owner is gone, so a page's lambda may capture `this`. Work with an empty
// owner belongs to nobody and runs whenever it is due.
//
// An owner is one of:
//   - a node (gone when the node is destroyed), which is what a page or a view is;
//   - a Lifetime that the object keeps as a member (gone when the object goes, or at End());
//   - a shared object (gone when its last shared_ptr goes);
//   - a static service that stands for itself (never gone), such as a connection wrapper class.
// Two owners are equal when they stand for the same thing; a gone owner stays equal to its copies
// and to nothing new, even when the memory it stood for is reused.

#include <memory>

#include "engine/core/Node.h"

namespace scripts {

class Lifetime;

class Owner {
public:
    Owner() = default;
    // An empty handle is no owner, as for the engine's timers; a dead node is a gone owner.
    Owner(engine::Node node)  // NOLINT: a node owns its work
        : node_(node), kind_(node == engine::Node{} ? Kind::None : Kind::Node) {}
    Owner(const Lifetime& life);  // NOLINT: an object with a Lifetime is its owner
    template <class T>
    Owner(const std::shared_ptr<T>& object)  // NOLINT: a shared object owns work on it
        : token_(std::shared_ptr<const void>(object)), kind_(object != nullptr ? Kind::Token : Kind::None) {}

    // A static service identified by the address of something of its own (its class's data).
    static Owner Static(const void* id);

    bool Empty() const { return kind_ == Kind::None; }
    // False once the owner is gone; an empty or static owner never goes.
    bool Alive() const {
        switch (kind_) {
            case Kind::Token:
                return !token_.expired();
            case Kind::Node:
                return node_.Alive();
            default:
                return true;
        }
    }

    friend bool operator==(const Owner& a, const Owner& b);

private:
    enum class Kind { None, Token, Static, Node };
    std::weak_ptr<const void> token_;
    const void* id_ = nullptr;  // static owners
    engine::Node node_;
    Kind kind_ = Kind::None;
};

// The lifetime of the object that keeps it. Copying is refused: a copy of the object is another
// owner and makes its own.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>('\0')) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() = default;

    // Ends the lifetime early: work tied to it no longer runs.
    void End() { token_.reset(); }
    bool Alive() const { return token_ != nullptr; }

private:
    friend class Owner;
    std::shared_ptr<char> token_;
};

}  // namespace scripts
