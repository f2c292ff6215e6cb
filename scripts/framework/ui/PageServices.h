#pragma once
// What the page framework needs of the game around it, filled by the composition root: where page
// templates come from, how a page's bundles are let go, the click sound, the game server's socket,
// and what a reply that reaches no page still does. Making one makes it current until it is
// destroyed (the one before then comes back), so each test starts with its own. Without a current
// one, or with a member left empty, that service is missing: templates do not load, bundles stay,
// nothing sounds, and requests fail without being sent.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Node.h"
#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

class UniSocket;

class PageServices {
public:
    PageServices();
    ~PageServices();
    PageServices(const PageServices&) = delete;
    PageServices& operator=(const PageServices&) = delete;

    static PageServices* Current();

    // Builds the template at a resource path ("pages/PageHero/PageHero") as the last child of
    // `parent`, whole, with the creation hooks of its components run; an empty node, with the
    // reason logged, when it cannot.
    std::function<engine::Node(std::string_view path, engine::Node parent)> loadTemplate;
    // Lets a bundle go ("pages.pagehero.ab"), with `free` also what was loaded from it; then lets
    // memory that nothing uses go.
    std::function<void(std::string_view bundle, bool free)> unloadBundle;
    std::function<void()> collectMemory;
    // Plays an interface sound by name ("btn_click").
    std::function<void(std::string_view sound)> playSound;
    // The game server's connection as it is now; null while there is none.
    std::function<std::shared_ptr<UniSocket>()> socket;
    // A reply that no page takes (its page has gone, or a newer request of the page superseded it)
    // hands over the `user` and the rewards (`items`) that it carries; either may be null. The
    // game stores the player's record (a reply may carry another player's: compare the id) and
    // shows the rewards.
    std::function<void(const Ref<DBUser>& user, const Refs<DropItem>& items)> keepLateReply;

    // The services of the current object, each doing nothing when missing.
    static engine::Node LoadTemplate(std::string_view path, engine::Node parent);
    static void UnloadBundle(std::string_view bundle, bool free);
    static void CollectMemory();
    static void PlaySound(std::string_view sound);
    static std::shared_ptr<UniSocket> Socket();
    static void KeepLateReply(const Ref<DBUser>& user, const Refs<DropItem>& items);

private:
    PageServices* previous_ = nullptr;
};

}  // namespace scripts
