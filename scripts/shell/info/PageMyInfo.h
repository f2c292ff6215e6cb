#pragma once
// PageMyInfo: the player's own panel, opened from the face in the city header. It shows who the
// player is and how far the game has come, sets the music and sound volumes, copies the player
// id, redeems a gift code, sends feedback to the central server, and logs out. The desktop binds
// no account to a phone, so the panel offers no binding buttons.
//
// It stays transparent until MsgGetMyInfo has been answered, then fades in with its dialog
// popping. The gift-code and feedback sub-dialogs open from the panel's own buttons; a redeemed
// code or a feedback the central server took empties its fields and closes its sub-dialog, and a
// refused one leaves both as they were. Main thread only.

#include <string>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"

namespace scripts {

class PageMyInfo final : public UniPage {
public:
    static constexpr float kExpWidth = 190;

    void OnMusicVolumeChanged();
    void OnSoundVolumeChanged();

    void ClickBtnClose();
    void ClickBtnCopyID();
    void ClickBtnUse();
    void ClickBtnSubmitFeedBack();
    void ClickBtnLogout();
    // The sub-dialogs' own buttons.
    void ClickBtnCode();
    void ClickBtnCloseCode();
    void ClickBtnFeedBack();
    void ClickBtnCloseFeedBack();

private:
    engine::Node _face, _name, _guild, _power, _level, _server, _id, _exp, _txtVip, _progressExp, _round,
        _tower, _heroCount, _achievement, _rank, _music_volume, _sound_volume, _btnUse, _inputCode,
        _groupCode, _btnSubmitFeedBack, _inputFeedBackTitle, _inputFeedBack, _groupFeedBack, _dialog;

    void Start() override;
    void FillFromMe();
    static void OpenGroup(engine::Node group);

    VELKOR_PAGE(PageMyInfo, _face, _name, _guild, _power, _level, _server, _id, _exp, _txtVip, _progressExp,
                _round, _tower, _heroCount, _achievement, _rank, _music_volume, _sound_volume, _btnUse,
                _inputCode, _groupCode, _btnSubmitFeedBack, _inputFeedBackTitle, _inputFeedBack,
                _groupFeedBack, _dialog, ClickBtnClose, ClickBtnCopyID, ClickBtnUse, ClickBtnSubmitFeedBack,
                ClickBtnLogout, ClickBtnCode, ClickBtnCloseCode, ClickBtnFeedBack, ClickBtnCloseFeedBack);
};

}  // namespace scripts
