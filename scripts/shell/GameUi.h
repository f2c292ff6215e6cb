#pragma once
// What the connections and the native bridge need of the game above them: the player's short
// messages, scene changes, the one road by which a reply's player record becomes current, logout,
// and the pages that a push or a reply opens. The services call these hooks and never the pages
// themselves, so they build and test without them.
//
// The composition root fills the hooks once, from Manager and the pages (and, for pages of the
// features above the shell, from their routes). A hook left empty does nothing but log that it is
// missing, so a half-wired game stays playable. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

struct GameUi {
    // ----- Manager ------------------------------------------------------------------------------
    std::function<void(const std::string& text)> toast;
    // A message box with only a close button.
    std::function<void(const std::string& text)> showDialog;
    // The confirm dialog: OK closes it and then runs `ok`.
    std::function<void(const std::string& text, std::function<void()> ok)> showConfirm;
    // A scene change through the loading scene.
    std::function<void(const std::string& scene)> changeScene;
    // Makes a reply's player record current (level-up and power pop-ups, EventUpdateMyInfo).
    std::function<void(const Ref<DBUser>& user)> updateMyInfo;
    // Token and stored account cleared, both connections closed, the login scene.
    std::function<void()> logout;

    // ----- Pages --------------------------------------------------------------------------------
    // The role-creation page, for an account without a role.
    std::function<void()> openCreate;
    // The player-info page, filled with a player and the heroes of the player's line-up.
    std::function<void(const Ref<DBUser>& user, const Refs<DBUserHero>& heros)> openUserInfo;
    // The notice ticker (the live one, or a new one) with one more line.
    std::function<void(const std::string& content)> showNotice;
    // The timed-offer page, filled with the whole push.
    std::function<void(const MsgShowDirectGift& offer)> openDirectGift;
    // The reward pop-up.
    std::function<void(const Refs<DropItem>& items)> openGetItems;
    // Whether the page of that class name is open (its node exists and is active).
    std::function<bool(std::string_view page)> isPageOpen;
    // Hands the world-entry reply to the live world scene.
    std::function<void(const MsgWorldUserEnter& reply)> initWorld;

    // Calls a hook, or logs that it is missing.
    template <class F, class... A>
    static void Call(const std::function<F>& hook, std::string_view name, A&&... args) {
        if (hook) {
            hook(std::forward<A>(args)...);
        } else {
            Missing(name);
        }
    }
    // An empty isPageOpen counts every page as closed.
    bool PageOpen(std::string_view page) const { return isPageOpen && isPageOpen(page); }

private:
    static void Missing(std::string_view name);
};

}  // namespace scripts
