#pragma once
// PageUserInfo: the card of another player, opened wherever a player can be tapped, through
// GameSocket::GetUserInfo. It shows the player's face, level and VIP, name, alliance, fight power
// and line-up, and offers adding the player as a friend, a private chat, and blocking or
// unblocking. The block state is read from Config.me.blacks each time, so a card that blocked a
// player unblocks on the next tap without asking. A second Init shows only the new player's
// heroes.
//
// Init asks for the player's friend links before the card comes up, so that the friend button
// says what is true: "已是好友", greyed, for a friend; "加为好友" otherwise, which
// turns into a greyed "已请求" once tapped; a greyed one does nothing. A block or unblock reply carries the
// links again and the button follows it. The player's own card offers none of the three actions. Main thread
// only.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageUserInfo final : public UniPage {
public:
    static constexpr const char* kBlockImage = "pages/PageUserInfo/res/lianm_icon_blacklist";
    static constexpr const char* kBlockedImage = "pages/PageUserInfo/res/lianm_icon_blacklist2";

    Ref<DBUser> user;

    void Init(const Ref<DBUser>& shown, const Refs<DBUserHero>& heros);
    // Whether `id` is in the comma list of Config.me.blacks.
    static bool Blocked(int id);
    // Whether `links` holds `id` as a friend (state 1).
    static bool IsFriend(const Refs<DBUserFriend>& links, int id);

    void ClickBtnClose();
    void ClickBgClose();
    void ClickBtnAdd();
    void ClickBtnChat();
    void ClickBtnBlack();

private:
    engine::Node _itemUser, _txtName, _txtPower, _txtGuild, _listHeros, _btnBlack, _btnAdd, _btnChat, _dialog;
    Refs<DBUserFriend> links;
    bool requested = false;
    bool closing = false;

    void Close();
    void ShowBlockState();
    void ShowFriendState();

    VELKOR_PAGE(PageUserInfo, _itemUser, _txtName, _txtPower, _txtGuild, _listHeros, _btnBlack, _btnAdd,
                _btnChat, _dialog, ClickBtnClose, ClickBgClose, ClickBtnAdd, ClickBtnChat, ClickBtnBlack);
};

}  // namespace scripts
