#include "framework/bus/Owner.h"

namespace scripts {

Owner::Owner(const Lifetime& life) : token_(std::shared_ptr<const void>(life.token_)), owned_(true) {}

Owner Owner::Static(const void* id) {
    Owner owner;
    owner.id_ = id;
    return owner;
}

bool operator==(const Owner& a, const Owner& b) {
    if (a.owned_ != b.owned_) return false;
    // The weak references keep their control blocks, so a block is never reused while compared.
    if (a.owned_) return !a.token_.owner_before(b.token_) && !b.token_.owner_before(a.token_);
    return a.id_ == b.id_;
}

}  // namespace scripts
