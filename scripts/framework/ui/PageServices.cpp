/*
 * Keeps the current services object and forwards the static calls to its members, with a fallback
 * when the object or the member is missing. The objects form a chain through previous_, so they
 * should be destroyed in the reverse order of their making.
 */
#include "framework/ui/PageServices.h"

#include "framework/net/UniSocket.h"
#include "framework/ui/Guarded.h"
#include "records/Records.h"

namespace scripts {

namespace {
PageServices* g_current = nullptr;
}

PageServices::PageServices() : previous_(g_current) {
    g_current = this;
}

PageServices::~PageServices() {
    // With A made and then B, destroying B makes A current again.
    if (g_current == this) g_current = previous_;
}

PageServices* PageServices::Current() {
    return g_current;
}

engine::Node PageServices::LoadTemplate(std::string_view path, engine::Node parent) {
    PageServices* s = Current();
    return s && s->loadTemplate ? s->loadTemplate(path, parent) : engine::Node{};
}

void PageServices::UnloadBundle(std::string_view bundle, bool free) {
    if (PageServices* s = Current(); s && s->unloadBundle) s->unloadBundle(bundle, free);
}

void PageServices::CollectMemory() {
    if (PageServices* s = Current(); s && s->collectMemory) s->collectMemory();
}

void PageServices::PlaySound(std::string_view sound) {
    if (PageServices* s = Current(); s && s->playSound) s->playSound(sound);
}

std::shared_ptr<UniSocket> PageServices::Socket() {
    PageServices* s = Current();
    // Null stands both for a missing service and for no connection, so callers cannot tell the two
    // apart.
    return s && s->socket ? s->socket() : nullptr;
}

void PageServices::KeepLateReply(const Ref<DBUser>& user, const Refs<DropItem>& items) {
    PageServices* s = Current();
    if (!s || !s->keepLateReply) return;
    // Guarded keeps an exception from the game's handler away from the code that delivers the
    // reply.
    Guarded("late reply", [&] { s->keepLateReply(user, items); });
}

}  // namespace scripts
