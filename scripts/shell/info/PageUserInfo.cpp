/*
 * Shows one player at a time and redraws its buttons from three pieces of state: the friend links,
 * the `requested` flag and the block list in Config. Init resets the first two, draws the card and
 * asks for the links; taps and replies then change the state and call ShowFriendState or
 * ShowBlockState to bring the buttons in line. Replies arrive later, when the card may already
 * show someone else, so the callbacks keep the player they were sent for and compare it with
 * `user` before touching the card.
 */
#include "shell/info/PageUserInfo.h"

#include <fmt/format.h>

#include <string_view>

#include "framework/bus/UniBus.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/connections/GameSocket.h"

namespace scripts {

namespace {

// Writes the form that Blocked reads: ids 3 and 15 become "3,15", with no spaces and no trailing
// comma. An empty list gives an empty string, which blocks nobody.
std::string Join(const List<int>& ids) {
    std::string out;
    for (int id : ids) {
        if (!out.empty()) out += ',';
        out += std::to_string(id);
    }
    return out;
}

}  // namespace

// Compares whole entries, so 5 is not found in "15,25". For 7 in "12,7", the first pass compares
// "12" and drops three characters; the second finds no comma, so substr takes all of "7" and
// matches. Without a user nobody counts as blocked.
bool PageUserInfo::Blocked(int id) {
    const Ref<DBUser>& me = Config::Get().me;
    if (!me) return false;
    std::string_view list = me->blacks;
    const std::string wanted = std::to_string(id);
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        if (list.substr(0, comma) == wanted) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

bool PageUserInfo::IsFriend(const Refs<DBUserFriend>& links, int id) {
    for (const Ref<DBUserFriend>& link : links) {
        if (!link || link->state != 1) continue;
        // The id in the attached user record wins; friendId is used only when that record is
        // absent.
        if ((link->friendData ? link->friendData->id : link->friendId) == id) return true;
    }
    return false;
}

void PageUserInfo::Init(const Ref<DBUser>& shown, const Refs<DBUserHero>& heros) {
    // Stored even when null, so that the button handlers, which test `user`, do nothing
    // afterwards.
    user = shown;
    if (!user) return;
    if (ItemUser* cell = ItemUser::Of(_itemUser)) cell->Show(user);
    UniTransform::SetText(_txtName, user->nickName.str());
    UniTransform::SetText(_txtGuild,
                          "联盟 " + (user->guildData ? user->guildData->name.str() : std::string("未加入")));
    UniTransform::SetText(_txtPower, fmt::format("战力   {}", user->fightPower));
    // A card opened again for another player shows only that player's line-up.
    for (engine::Node child : _listHeros.Children()) child.Destroy();
    Manager::CreateUserHeros(_listHeros, heros);
    ShowBlockState();
    const Ref<DBUser>& me = Config::Get().me;
    const bool own = me && me->id == user->id;
    _btnAdd.SetActive(!own);
    _btnChat.SetActive(!own);
    _btnBlack.SetActive(!own);
    // Cleared before ShowFriendState, or the button would show the previous player's friendship or
    // request until the reply arrives.
    requested = false;
    links = {};
    ShowFriendState();
    if (own) {
        Show(_dialog);
        return;
    }
    // The card comes up once the friend button can say whether this player is a friend already.
    Request(MsgGetFriends{}, [this, asked = user](const MsgGetFriends& reply) {
        // If Init has run for another player meanwhile, this reply is dropped; the later Init
        // brings up the card itself.
        if (user != asked) return;
        links = reply.friends;
        ShowFriendState();
        Show(_dialog);
    });
}

void PageUserInfo::ShowFriendState() {
    if (!user) return;
    const bool friends = IsFriend(links, user->id);
    engine::Node txt = _btnAdd.FindChild("txt");
    // Friendship outranks a pending request, so the label moves from "已请求" to "已是好友" once the
    // links hold the player.
    UniTransform::SetText(txt, friends ? "已是好友" : requested ? "已请求" : "加为好友");
    // Light text on the greyed plate, as the kit's disabled buttons write it.
    UniTransform::SetGray(_btnAdd, friends || requested);
    UniTransform::SetColor(_btnAdd.FindChild("txt"), friends || requested ? "#f0f0f0" : "#4a2e12");
}

void PageUserInfo::ShowBlockState() {
    if (!user) return;
    UniTransform::SetImage(_btnBlack, Blocked(user->id) ? kBlockedImage : kBlockImage);
}

void PageUserInfo::Close() {
    // Set before the 0.3 s fade, so a further tap during it does not free the page again.
    if (closing) return;
    closing = true;
    Free(0.3f);
}

void PageUserInfo::ClickBtnClose() {
    Close();
}

void PageUserInfo::ClickBgClose() {
    Close();
}

// The request counts as made at once, without waiting for an answer, which keeps a second tap from
// sending another.
void PageUserInfo::ClickBtnAdd() {
    if (!user || requested || IsFriend(links, user->id)) return;
    GameSocket::AddFriend(user->id);
    requested = true;
    ShowFriendState();
}

void PageUserInfo::ClickBtnChat() {
    if (!user) return;
    UniBus::Post<BusEventType::EventChatUser>(user, true);
    Close();
}

void PageUserInfo::ClickBtnBlack() {
    if (!user) return;
    const Ref<DBUser> shown = user;
    // Shared by the block and unblock replies. The new block list, the toast and the reload event
    // apply whichever player the card shows now; only the links and buttons depend on it still
    // showing `shown`.
    auto stored = [this, shown](const List<int>& blacks, const Refs<DBUserFriend>& friends,
                                const std::string& toast) {
        // Must come before ShowBlockState, which reads the list back through Blocked.
        if (Config::Get().me) Config::Get().me->blacks = Join(blacks);
        Manager::Toast(toast);
        if (user == shown) {
            links = friends;
            ShowBlockState();
            ShowFriendState();
        }
        UniBus::Post<BusEventType::EventReloadFriend>();
    };
    if (Blocked(shown->id)) {
        Request(MsgResumeFriend{.targetId = shown->id}, [shown, stored](const MsgResumeFriend& reply) {
            stored(reply.blacks, reply.friends, "已把玩家" + shown->nickName.str() + "从黑名单中解除。");
        });
        return;
    }
    Manager::ShowConfirm(
        "确定将玩家" + shown->nickName.str() + "加入黑名单？\n您将无法收到此玩家的发言。",
        [this, life = Owner(GetNode()), shown, stored] {
            // The confirm dialog can outlast this page, so its life is checked before `this` is
            // used for the request.
            if (!life.Alive()) return;
            Request(MsgBlackFriend{.targetId = shown->id}, [shown, stored](const MsgBlackFriend& reply) {
                stored(reply.blacks, reply.friends, "已把玩家" + shown->nickName.str() + "加入了黑名单。");
            });
        });
}

}  // namespace scripts
