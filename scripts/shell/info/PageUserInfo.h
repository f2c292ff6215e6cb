#pragma once
// PageUserInfo: the card of another player, opened wherever a player can be tapped, through
// GameSocket::GetUserInfo. It shows the player's face, level and VIP, name, alliance, fight power
// and line-up, and offers adding the player as a friend, a private chat, and blocking or
// unblocking. The block state is read from Config.me.blacks each time, so a card that blocked a
// player unblocks on the next tap without asking. A second Init shows only the new player's
// heroes. Main thread only.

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

    void ClickBtnClose();
    void ClickBgClose();
    void ClickBtnAdd();
    void ClickBtnChat();
    void ClickBtnBlack();

private:
    engine::Node _itemUser, _txtName, _txtPower, _txtGuild, _listHeros, _btnBlack, _dialog;
    bool closing = false;

    void Close();
    void ShowBlockState();

    VELKOR_PAGE(PageUserInfo, _itemUser, _txtName, _txtPower, _txtGuild, _listHeros, _btnBlack, _dialog,
                ClickBtnClose, ClickBgClose, ClickBtnAdd, ClickBtnChat, ClickBtnBlack);
};

}  // namespace scripts
