#include "framework/bus/Owner.h"

namespace scripts {

Owner::Owner(const Lifetime& life)
    : token_(std::shared_ptr<const void>(life.token_)), kind_(Owner::Kind::Token) {}

Owner Owner::Static(const void* id) {
    Owner owner;
    owner.id_ = id;
    owner.kind_ = Kind::Static;
    return owner;
}

bool operator==(const Owner& a, const Owner& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        // The weak references keep their control blocks, so a block is never reused while compared.
        case Owner::Kind::Token:
            return !a.token_.owner_before(b.token_) && !b.token_.owner_before(a.token_);
        // Node handles compare by an id that is never reused.
        case Owner::Kind::Node:
            return a.node_ == b.node_;
        case Owner::Kind::Static:
            return a.id_ == b.id_;
        case Owner::Kind::None:
            return true;
    }
    return false;
}

}  // namespace scripts
