#pragma once
// PageFriend: friends and mail. The friends group has four tabs (friends, requests, recommended or
// searched players, the black list) drawn from one link list that every friend reply replaces; the
// mail group lists the mails with a detail panel, attachments and claim and delete buttons.
//
// The page opens on the requests tab. The friends tab and the black list share one list, which a
// reply refills with what the selected tab shows. A claim marks the mail it was sent for, and its
// row; a reload finds the shown mail again by id (or shows the first), so the panel never offers
// what is already claimed. The recommendation re-roll waits 5 s, one countdown at a time. Main
// thread only.

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/Timer.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageFriend final : public UniPage {
public:
    PageFriend() : tabIndex(1) {}

    void EventReloadFriend();

    int TabIndex() const { return tabIndex; }
    const Ref<DBUserMail>& CurrMail() const { return currMail; }

private:
    engine::Node _tab0, _tab1, _tab2, _tab3, _tabRight0, _tabRight1, _hint_new_friend, _txt_count;
    engine::Node _groupFriend, _groupFriends, _listFriend, _groupRequest, _listRequest, _groupRecommend,
        _listRecommend, _input_name, _btnSearchFriend, _btnReload;
    engine::Node _groupMail, _listTitle, _txtEmpty, _groupContent, _txtTitle, _txtContent, _txtTime,
        _groupItems, _listItems, _btnGet, _btnDel, _btnGetAll, _btnDelAll;
    engine::Node _itemFriend, _itemRequest, _itemRecommend, _itemBlack, _itemMailTitle;

    Refs<DBUserFriend> friends;
    int tabIndex;
    int reload_time = 0;
    bool ticking = false;
    Refs<DBUser> recommonFriends;
    Refs<DBUserMail> mails;
    bool mailsLoaded = false;
    Ref<DBUserMail> currMail;
    // The text colours of the claim and re-roll buttons as the kit's button styles give them, and
    // the kit's pale text of a greyed button.
    glm::vec4 getTextColor{1.f};
    glm::vec4 reloadTextColor{1.f};
    static constexpr std::string_view kDisabledText = "#e4e4e4";
    // The height of a row of the four lists and the gap between rows, as the templates draw them.
    static constexpr float kRowHeight = 96.f;
    static constexpr float kRowSpacing = 10.f;
    // Where the template puts the delete button beside the claim button.
    static constexpr float kDelBesideGet = 110.f;

    void Start() override;
    engine::Node DialogNode() const;
    void AskFriends();
    void TakeFriends(const Refs<DBUserFriend>& list);
    void ShowHints();
    void ShowTab();
    void ShowFriendsOrBlack();
    void ShowFriends();
    void ShowRequests();
    void ShowBlack();
    void FillUserRow(engine::Node row, const Ref<DBUser>& user, bool withGuild);
    // Shows the group's tray under the list's `rows` rows, in what is left of the list's height,
    // with the empty word when there are none and the rest word under a short list; hides it when
    // too little is left.
    void FitTray(engine::Node group, engine::Node list, int rows, std::string_view emptyWord,
                 std::string_view restWord);
    void ShowRecommend(const std::string& word);
    void GreyReload(bool grey);
    void ShowReloadTime();
    void AskMails();
    void ShowMails(const Refs<DBUserMail>& list);
    void SelectRow(engine::Node row);
    void ShowMail(const Ref<DBUserMail>& mail);
    void RecountMailHint();
    engine::Node RowOf(int mailId) const;

    void ClickTab(const TouchEvent& e);
    void ClickTabRight(const TouchEvent& e);
    void ClickBtnSearchFriend();
    void ClickBtnReload();
    void ClickBtnAddAll();
    void ClickBtnGet();
    void ClickBtnDel();
    void ClickBtnGetAll();
    void ClickBtnDelAll();
    void ClickBtnClose();
    void ClickBtnBack() { Free(0.3f); }

public:
    static const BehaviourClass& StaticClass();
    const BehaviourClass& GetClass() const override { return StaticClass(); }

private:
    inline static const bool velkorRegistered_ = RegisterBehaviourClass(&StaticClass);
};

}  // namespace scripts
