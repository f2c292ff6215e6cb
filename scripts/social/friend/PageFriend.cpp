/*
 * Runs a page with two sides, friends and mail, from data the server sends. The single list
 * `friends` holds links whose `state` sorts them: 0 is a request, 1 a friend, 2 a blocked player;
 * the rows, the count and the friend hints are all drawn from it. Answers to agreeing, refusing,
 * blocking, unblocking and deleting bring a new list, which TakeFriends stores and redraws.
 * Recommended players are kept apart in `recommonFriends`, with a countdown between reloads. On
 * the mail side ShowMails rebuilds the titles, SelectRow picks one and ShowMail fills the content,
 * with `currMail` as the mail that the claim and delete buttons act on.
 */
#include "social/friend/PageFriend.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/connections/GameSocket.h"
#include "shell/popups/PageGetItems.h"
#include "social/SocialRows.h"

namespace scripts {

namespace {

// Gives 0 while no setup is loaded, so the count then reads like "3/0".
int MaxFriend() {
    return Config::Get().setup ? Config::Get().setup->maxFriend : 0;
}

// Joins the ids with commas, so 7 and 12 become "7,12", and puts the text in the player's own
// record. An empty list gives an empty text, which clears the record; with no `me` loaded nothing
// is stored.
void SetBlacks(const List<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    if (Config::Get().me) Config::Get().me->blacks = text;
}

}  // namespace

// The class record is built on the first call and the same one is returned from then on, while
// `make` creates a new page each time it is called.
const BehaviourClass& PageFriend::StaticClass() {
    static const BehaviourClass cls = [] {
        BehaviourClass c;
        c.name = "PageFriend";
        c.page = true;
        c.make = []() -> std::unique_ptr<engine::Component> { return std::make_unique<PageFriend>(); };
        VELKOR_UI_FOR_EACH_(VELKOR_UI_ENTRY_, PageFriend, _tab0, _tab1, _tab2, _tab3, _tabRight0, _tabRight1,
                            _hint_new_friend, _txt_count, _groupFriend, _groupFriends, _listFriend,
                            _groupRequest, _listRequest, _groupRecommend, _listRecommend, _input_name,
                            _btnSearchFriend, _btnReload)
        VELKOR_UI_FOR_EACH_(VELKOR_UI_ENTRY_, PageFriend, _groupMail, _listTitle, _txtEmpty, _groupContent,
                            _txtTitle, _txtContent, _txtTime, _groupItems, _listItems, _btnGet, _btnDel,
                            _btnGetAll, _btnDelAll, _itemFriend, _itemRequest, _itemRecommend, _itemBlack,
                            _itemMailTitle, EventReloadFriend)
        VELKOR_UI_FOR_EACH_(VELKOR_UI_ENTRY_, PageFriend, ClickTab, ClickTabRight, ClickBtnSearchFriend,
                            ClickBtnReload, ClickBtnAddAll, ClickBtnGet, ClickBtnDel, ClickBtnGetAll,
                            ClickBtnDelAll, ClickBtnClose, ClickBtnBack)
        return c;
    }();
    return cls;
}

engine::Node PageFriend::DialogNode() const {
    return GetNode().FindChild("dialog");
}

// Sends two requests that don't wait for each other. Mails are asked for here and not only when
// their tab is opened, so that the hint on that tab can show beforehand.
void PageFriend::Start() {
    // These two colours have to be read before ShowMail or GreyReload first paints the texts with
    // kDisabledText, because both put the saved colour back when the button is live again.
    getTextColor = UniTransform::GetColor(_btnGet.FindChild("txt"));
    reloadTextColor = UniTransform::GetColor(_btnReload.FindChild("txt"));
    _groupFriends.SetActive(true);
    for (engine::Node n : {_groupRecommend, _groupRequest, _groupMail, _groupContent}) n.SetActive(false);
    // These nodes are the patterns handed to social::AddRow and the row fillers; they are not rows
    // themselves, so they stay hidden.
    for (engine::Node row : {_itemFriend, _itemRequest, _itemRecommend, _itemBlack, _itemMailTitle})
        row.SetActive(false);
    AskFriends();
    AskMails();
}

// ----- friends -----------------------------------------------------------------------------------

void PageFriend::AskFriends() {
    // The page's node is switched on in the reply, after the lists are filled. ShowTab comes last
    // and draws the selected tab with the new data.
    Request(MsgGetFriends{}, [this](const MsgGetFriends& reply) {
        TakeFriends(reply.friends);
        GetNode().SetActive(true);
        Show(DialogNode());
        ShowTab();
    });
}

// Takes the same path as the first load. `tabIndex` is left alone, so the player stays on the tab
// that was chosen.
void PageFriend::EventReloadFriend() {
    AskFriends();
}

// The reply is the full list and replaces the old one, nothing is merged. ShowHints is called here
// as well because ShowBlack, unlike ShowFriends, doesn't refresh the hints and the count.
void PageFriend::TakeFriends(const Refs<DBUserFriend>& list) {
    friends = list;
    ShowFriendsOrBlack();
    ShowHints();
}

// Links in state 0 light both hints, and links in state 1 make up the count. With states 0, 1, 1,
// 2 and a limit of 50, the hints are on and the text ends in "2/50".
void PageFriend::ShowHints() {
    const bool waiting =
        std::any_of(friends.begin(), friends.end(), [](const auto& l) { return l && l->state == 0; });
    _hint_new_friend.SetActive(waiting);
    _tabRight0.FindChild("hint").SetActive(waiting);
    const auto count =
        std::count_if(friends.begin(), friends.end(), [](const auto& l) { return l && l->state == 1; });
    UniTransform::SetText(_txt_count, fmt::format("数量 {}/{}", count, MaxFriend()));
}

void PageFriend::ClickTab(const TouchEvent& e) {
    const int tab = e.Index();
    // Only 0 to 3 have a tab; any other index leaves the selection as it is.
    if (tab < 0 || tab > 3) return;
    tabIndex = tab;
    ShowTab();
}

void PageFriend::ShowTab() {
    const engine::Node tabs[] = {_tab0, _tab1, _tab2, _tab3};
    for (int i = 0; i < 4; ++i) {
        UniTransform::SetImage(tabs[i], resPath() + (i == tabIndex ? "tab1" : "tab2"));
        UniTransform::SetColor(tabs[i].FindChild("text"), i == tabIndex ? "#EFDAA2" : "#604851");
    }
    _txt_count.SetActive(tabIndex == 0);
    // Tabs 0 and 3 use the same group and list, so changing between them refills the rows instead
    // of swapping groups.
    _groupFriends.SetActive(tabIndex == 0 || tabIndex == 3);
    _groupRequest.SetActive(tabIndex == 1);
    _groupRecommend.SetActive(tabIndex == 2);
    switch (tabIndex) {
        case 0:
            ShowFriends();
            break;
        case 1:
            ShowRequests();
            break;
        case 2:
            // Recommendations are asked for only while the list has no rows. Coming back to the
            // tab keeps the players already found and sends nothing.
            if (social::RowCount(_listRecommend) == 0) ShowRecommend(UniTransform::GetText(_input_name));
            break;
        default:
            ShowBlack();
            break;
    }
}

void PageFriend::ShowFriendsOrBlack() {
    // The two share one list: it shows what the selected tab asks for.
    if (tabIndex == 3) {
        ShowBlack();
    } else {
        ShowFriends();
    }
    // Requests have a list of their own but come from the same `friends`, so they are redrawn
    // whichever tab is open.
    ShowRequests();
}

// Fills the parts that all four kinds of user row share. Callers must pass a user that isn't null.
// Request and recommendation rows pass `withGuild` as false, and their guild and online texts are
// then not touched.
void PageFriend::FillUserRow(engine::Node row, const Ref<DBUser>& user, bool withGuild) {
    UniTransform::SetText(row.FindChild("txt_name"), social::OneLine(user->nickName.str()));
    ItemUser::Of(row.FindChild("item_user"))->Show(user);
    UniTransform::SetText(row.FindChild("txt_power"), std::to_string(user->fightPower));
    if (withGuild) {
        UniTransform::SetText(row.FindChild("txt_guild"),
                              user->guildData ? social::OneLine(user->guildData->name.str()) : "未加入");
        UniTransform::SetText(
            row.FindChild("txt_online"),
            user->online == 1 ? "在线" : "离线  " + UniHelper::FormatTimeAgo(user->offlineTime));
    }
    UniTransform::SetData(row, user);
    // The click handler keeps a copy of the id alone, so it depends on neither the row nor the
    // user object.
    const int id = user->id;
    UniTransform::AddClick(
        row, [id](const TouchEvent&) { GameSocket::GetUserInfo(id); }, false);
}

// Sorts `friends` itself, not a copy, so the requests drawn after it follow the new order too.
// Players online come first and the sort is stable: online values 0, 1, 0, 1 put the second and
// fourth links ahead of the first and third. Links that are null or have no user count as offline
// and are skipped below.
void PageFriend::ShowFriends() {
    social::ClearRows(_listFriend);
    std::stable_sort(friends.vector().begin(), friends.vector().end(), [](const auto& a, const auto& b) {
        const int oa = a && a->friendData ? a->friendData->online : 0;
        const int ob = b && b->friendData ? b->friendData->online : 0;
        return oa > ob;
    });
    int shown = 0;
    for (const auto& link : friends) {
        if (!link || link->state != 1 || !link->friendData) continue;
        // The handlers hold their own Ref to the player, since a reply may replace `friends`
        // between the click and the answer to the confirmation.
        Ref<DBUser> user = link->friendData;
        engine::Node row = social::AddRow(_listFriend, _itemFriend);
        FillUserRow(row, user, true);
        ++shown;
        UniTransform::AddClick(row.FindChild("btn_black"), [this, user](const TouchEvent&) {
            Manager::ShowConfirm("确定屏蔽好友" + social::OneLine(user->nickName.str()) + "？", [this, user] {
                MsgBlackFriend ask;
                ask.targetId = user->id;
                Request(ask, [this](const MsgBlackFriend& reply) {
                    // Blocking changes two things, the blocked ids in the player's record and the
                    // state of the link, and the reply carries both. Deleting a friend, below,
                    // only takes the new list.
                    SetBlacks(reply.blacks);
                    TakeFriends(reply.friends);
                    Manager::Toast("屏蔽好友成功。");
                });
            });
        });
        UniTransform::AddClick(row.FindChild("btn_del"), [this, user](const TouchEvent&) {
            Manager::ShowConfirm("确定删除好友" + social::OneLine(user->nickName.str()) + "？", [this, user] {
                MsgDelFriend ask;
                ask.targetId = user->id;
                Request(ask, [this](const MsgDelFriend& reply) {
                    TakeFriends(reply.friends);
                    Manager::Toast("删除好友成功。");
                });
            });
        });
        UniTransform::AddClick(row.FindChild("btn_chat"), [this, user](const TouchEvent&) {
            // EventChatUser takes the partner and whether to show the panel; with true the chat
            // opens on this friend. It is posted before this page starts to close.
            UniBus::Post<BusEventType::EventChatUser>(user, true);
            Free(0.3f);
        });
    }
    FitTray(_groupFriends, _listFriend, shown, "您还没有添加好友", "在「添加」中可结识更多主公");
    ShowHints();
}

// Draws the links in state 0. Agreeing or refusing needs no confirmation, and the row isn't
// removed by hand: TakeFriends redraws from the list in the reply, where an accepted player is
// expected under another state.
void PageFriend::ShowRequests() {
    social::ClearRows(_listRequest);
    int shown = 0;
    for (const auto& link : friends) {
        if (!link || link->state != 0 || !link->friendData) continue;
        Ref<DBUser> user = link->friendData;
        engine::Node row = social::AddRow(_listRequest, _itemRequest);
        FillUserRow(row, user, false);
        ++shown;
        UniTransform::AddClick(row.FindChild("btn_refuse"), [this, user](const TouchEvent&) {
            MsgRefuseFriend ask;
            ask.targetId = user->id;
            Request(ask, [this](const MsgRefuseFriend& reply) { TakeFriends(reply.friends); });
        });
        UniTransform::AddClick(row.FindChild("btn_agree"), [this, user](const TouchEvent&) {
            MsgAgreeFriend ask;
            ask.targetId = user->id;
            Request(ask, [this](const MsgAgreeFriend& reply) { TakeFriends(reply.friends); });
        });
    }
    FitTray(_groupRequest, _listRequest, shown, "暂时没有好友申请", "同意申请后，即可与对方私聊");
}

// Draws the links in state 2 into the list that ShowFriends also uses, with a different row
// pattern. It must clear that list first, or friends and blocked players would be mixed.
void PageFriend::ShowBlack() {
    social::ClearRows(_listFriend);
    int shown = 0;
    for (const auto& link : friends) {
        if (!link || link->state != 2 || !link->friendData) continue;
        Ref<DBUser> user = link->friendData;
        engine::Node row = social::AddRow(_listFriend, _itemBlack);
        FillUserRow(row, user, true);
        ++shown;
        UniTransform::AddClick(row.FindChild("btn_resume"), [this, user](const TouchEvent&) {
            MsgResumeFriend ask;
            ask.targetId = user->id;
            Request(ask, [this](const MsgResumeFriend& reply) {
                // Unblocking also updates the ids in the player's record, as blocking does, so
                // that the record and the list agree.
                SetBlacks(reply.blacks);
                TakeFriends(reply.friends);
                Manager::Toast("解除屏蔽好友成功。");
            });
        });
    }
    FitTray(_groupFriends, _listFriend, shown, "没有屏蔽的玩家信息", "解除屏蔽后，可再收到对方的消息");
}

void PageFriend::FitTray(engine::Node group, engine::Node list, int rows, std::string_view emptyWord,
                         std::string_view restWord) {
    // Each group passed here needs a child named "tray". The list's own height goes along with the
    // number of rows and this page's row measures.
    social::FitTray(group.FindChild("tray"), list.RectSize().y, rows, kRowHeight, kRowSpacing, emptyWord,
                    restWord);
}

// ----- recommend and search ----------------------------------------------------------------------

void PageFriend::ShowRecommend(const std::string& word) {
    // The countdown holds back only requests without a word. At `reload_time` 3 an empty box sends
    // nothing, while a typed name is searched at once.
    if (reload_time > 0 && word.empty()) return;
    MsgRecommondFriend ask;
    ask.word = word;
    Request(ask, [this](const MsgRecommondFriend& reply) {
        // Kept after the rows are drawn because ClickBtnAddAll collects its ids from here.
        recommonFriends = reply.users;
        social::ClearRows(_listRecommend);
        for (const auto& user : recommonFriends) {
            if (!user) continue;
            engine::Node row = social::AddRow(_listRecommend, _itemRecommend);
            FillUserRow(row, user, false);
            engine::Node add = row.FindChild("btn_add");
            UniTransform::SetData(add, user);
            const int id = user->id;
            UniTransform::AddClick(add, [add, id](const TouchEvent&) {
                // The button is marked as requested at the click, without waiting for an answer.
                UniTransform::SetText(add.FindChild("txt"), "已请求");
                UniTransform::SetColor(add.FindChild("txt"), kDisabledText);
                UniTransform::SetGray(add, true);
                GameSocket::AddFriend(id);
            });
        }
        FitTray(_groupRecommend, _listRecommend, social::RowCount(_listRecommend), "没有找到玩家",
                "点击「换一批」看看其他主公");
        // Each reply starts the count again at 5. `ticking` tells whether a tick is already
        // pending, so a search answered at 2 sets the count back to 5 and the pending tick takes
        // it to 4. Without the flag a second chain of ticks would start and the count would fall
        // twice as fast.
        reload_time = 5;
        UniTransform::SetText(_btnReload.FindChild("txt"), fmt::format("换一批({})", reload_time));
        GreyReload(true);
        if (!ticking) {
            ticking = true;
            After(1.0f, [this] { ShowReloadTime(); });
        }
    });
}

void PageFriend::GreyReload(bool grey) {
    UniTransform::SetGray(_btnReload, grey);
    if (grey)
        UniTransform::SetColor(_btnReload.FindChild("txt"), kDisabledText);
    else
        UniTransform::SetColor(_btnReload.FindChild("txt"), reloadTextColor);
}

// One tick of the countdown. Going from 5 to 4 renews the text and books the next tick; going from
// 1 to 0 drops the number, restores the button's colour and ends the chain. `ticking` is then
// false, so the next reply in ShowRecommend can start a new one.
void PageFriend::ShowReloadTime() {
    ticking = false;
    --reload_time;
    UniTransform::SetText(_btnReload.FindChild("txt"),
                          reload_time > 0 ? fmt::format("换一批({})", reload_time) : std::string("换一批"));
    GreyReload(reload_time > 0);
    if (reload_time > 0) {
        ticking = true;
        After(1.0f, [this] { ShowReloadTime(); });
    }
}

void PageFriend::ClickBtnReload() {
    // This button waits for the countdown even when the box holds a word; otherwise it repeats the
    // request with that word.
    if (reload_time <= 0) ShowRecommend(UniTransform::GetText(_input_name));
}

void PageFriend::ClickBtnSearchFriend() {
    // Doesn't look at the countdown itself. ShowRecommend turns the call away only if the box is
    // empty and the count is still running.
    ShowRecommend(UniTransform::GetText(_input_name));
}

// Sends the ids in one request, for example "3,8", and sends nothing when there is no player to
// ask. Unlike the button on a single row, the rows are marked only once the reply is in.
void PageFriend::ClickBtnAddAll() {
    std::string ids;
    for (const auto& user : recommonFriends)
        if (user) ids += (ids.empty() ? "" : ",") + std::to_string(user->id);
    if (ids.empty()) return;
    MsgRequestAllFriend ask;
    ask.targetIds = ids;
    Request(ask, [this](const MsgRequestAllFriend&) {
        engine::Node content = social::Content(_listRecommend);
        for (int i = 0; i < content.ChildCount(); ++i) {
            engine::Node add = content.Child(i).FindChild("btn_add");
            UniTransform::SetText(add.FindChild("txt"), "已请求");
            UniTransform::SetColor(add.FindChild("txt"), kDisabledText);
            UniTransform::SetGray(add, true);
        }
        Manager::Toast("好友请求已发送。");
    });
}

// ----- right tabs and mail -----------------------------------------------------------------------

void PageFriend::ClickTabRight(const TouchEvent& e) {
    const int tab = e.Index();
    for (int i = 0; i < 2; ++i) {
        engine::Node t = i == 0 ? _tabRight0 : _tabRight1;
        // The tab's image is hidden by opacity and stays active; the two text colours change
        // places with the selection.
        UniTransform::SetOpacity(t.FindChild("Image"), i == tab ? 1.f : 0.f);
        UniTransform::SetColor(t.FindChild("Text"), i == tab ? "#604851" : "#EFDAA2");
    }
    _groupFriend.SetActive(tab == 0);
    _groupMail.SetActive(tab == 1);
    // Start has already asked for the mails. They are asked for again only if no list has arrived
    // by now, as `mailsLoaded` is set by ShowMails.
    if (tab == 1 && !mailsLoaded) AskMails();
}

void PageFriend::AskMails() {
    Request(MsgGetMails{}, [this](const MsgGetMails& reply) { ShowMails(reply.mails); });
}

// Compares ids and not objects, because a reloaded list brings new mail objects for the same
// mails. Returns an empty node when no row carries the id.
engine::Node PageFriend::RowOf(int mailId) const {
    engine::Node content = social::Content(_listTitle);
    for (int i = 0; i < content.ChildCount(); ++i) {
        engine::Node row = content.Child(i);
        if (const auto* mail = social::RowData<Ref<DBUserMail>>(row); mail && *mail && (*mail)->id == mailId)
            return row;
    }
    return {};
}

// Replaces the whole mail list, then selects a row again. Called for the first load and after each
// reload that follows a deletion or claiming all.
void PageFriend::ShowMails(const Refs<DBUserMail>& list) {
    mails = list;
    mailsLoaded = true;
    social::ClearRows(_listTitle);
    for (const auto& mail : mails) {
        if (!mail) continue;
        engine::Node row = social::AddRow(_listTitle, _itemMailTitle);
        UniTransform::SetText(row.FindChild("title"), social::OneLine(mail->name.str()));
        UniTransform::SetText(row.FindChild("time"), UniHelper::FormatTimeAgo(mail->createTime.str()));
        UniTransform::SetImage(row.FindChild("btn"), resPath() + (mail->geted ? "btn_geted" : "btn_view"));
        UniTransform::SetImage(row, resPath() + "bg_mail_item");
        UniTransform::SetData(row, mail);
        UniTransform::AddClick(
            row, [this, row](const TouchEvent&) { SelectRow(row); }, false);
    }
    // The shown mail is found again by id in the new list; gone, the first mail takes its place.
    engine::Node current = currMail ? RowOf(currMail->id) : engine::Node{};
    if (!current) current = social::FirstRow(_listTitle);
    // Selecting here does the same as a click: ShowMail runs, and an unread mail is marked as
    // read.
    if (current) SelectRow(current);
    // With no row left there is no current mail, and the claim and delete buttons then return
    // without asking.
    if (!current) currMail = nullptr;
    // SelectRow has recounted already if a row was found; for an empty list this call is the one
    // that turns the hint off.
    RecountMailHint();
    _txtEmpty.SetActive(social::RowCount(_listTitle) == 0);
    _groupContent.SetActive(social::RowCount(_listTitle) > 0);
    Show(DialogNode());
}

void PageFriend::SelectRow(engine::Node row) {
    const auto* mail = social::RowData<Ref<DBUserMail>>(row);
    if (!mail || !*mail) return;
    // Has to come before RecountMailHint below: ShowMail sets `readed` on the mail, and the hint
    // is worked out from that field.
    ShowMail(*mail);
    engine::Node content = social::Content(_listTitle);
    // Goes through all rows, so the one selected before loses its highlight without being
    // remembered.
    for (int i = 0; i < content.ChildCount(); ++i)
        UniTransform::SetImage(content.Child(i),
                               resPath() + (content.Child(i) == row ? "bg_mail_item2" : "bg_mail_item"));
    RecountMailHint();
}

void PageFriend::RecountMailHint() {
    _tabRight1.FindChild("hint").SetActive(
        std::any_of(mails.begin(), mails.end(), [](const auto& m) { return m && m->readed == 0; }));
}

// Makes the mail current and fills the content side. Also called again for the same mail after a
// claim, to repaint the button. The mail must not be null.
void PageFriend::ShowMail(const Ref<DBUserMail>& mail) {
    currMail = mail;
    if (mail->readed == 0) {
        // Set locally before the message goes out, so showing the mail again sends no second one
        // and the hint needn't wait for the server.
        mail->readed = 1;
        MsgReadMail read;
        read.mailId = mail->id;
        Request(read);
    }
    UniTransform::SetText(_txtTitle, social::OneLine(mail->name.str()));
    UniTransform::SetText(_txtContent, mail->content.str());
    UniTransform::SetText(_txtTime, mail->createTime.str());
    social::ClearRows(_listItems);
    if (!mail->itemInfo.empty()) {
        Refs<MailItem> items = ListFromJson<MailItem>(mail->itemInfo.str());
        for (const auto& item : items) {
            // Entries without item data get no cell, and the rest are still shown.
            if (!item || !item->data) continue;
            engine::Node cell = Manager::LoadComponent("item");
            UniTransform::AddChild(social::Content(_listItems), cell);
            Item::Of(cell)->Show(item->data, false);
            UniTransform::SetData(cell, item);
        }
    }
    const bool hasItems = !mail->itemInfo.empty();
    _btnGet.SetActive(hasItems);
    _groupItems.SetActive(hasItems);
    // Alone, the delete button stands in the middle; beside the claim button, to its right.
    const glm::vec3 del = _btnDel.Position();
    // Only the x place changes with the mail; y and z stay as they were.
    _btnDel.SetPosition({hasItems ? kDelBesideGet : 0.f, del.y, del.z});
    UniTransform::SetText(_btnGet.FindChild("txt"), mail->geted ? "已领取" : "领取奖励");
    UniTransform::SetGray(_btnGet, mail->geted == 1);
    // Pale text on the greyed button, as the kit's disabled buttons have it.
    if (mail->geted)
        UniTransform::SetColor(_btnGet.FindChild("txt"), kDisabledText);
    else
        UniTransform::SetColor(_btnGet.FindChild("txt"), getTextColor);
}

void PageFriend::ClickBtnGet() {
    if (!currMail) return;
    Ref<DBUserMail> claimed = currMail;
    MsgGetMailItems ask;
    ask.mailId = claimed->id;
    Request(ask, [this, claimed](const MsgGetMailItems& reply) {
        Manager::UpdateMyInfo(reply.user);
        // The rewards page is filled only if Open gives one; the player's info is updated either
        // way.
        if (PageGetItems* items = PageGetItems::Open()) items->Init(reply.items);
        // The mail that was claimed, whichever one is shown now.
        claimed->geted = 1;
        UniTransform::SetImage(RowOf(claimed->id).FindChild("btn"), resPath() + "btn_geted");
        // ShowMail is repeated only if the claimed mail is still the one on display; otherwise the
        // content side belongs to another mail and is left alone.
        if (currMail && currMail->id == claimed->id) ShowMail(currMail);
    });
}

void PageFriend::ClickBtnDel() {
    if (!currMail) return;
    MsgDelMail ask;
    ask.mailId = currMail->id;
    Request(ask, [this](const MsgDelMail&) {
        // Cleared before the reload, so ShowMails doesn't look for the deleted mail and goes
        // straight to the first row.
        currMail = nullptr;
        Manager::Toast("邮件删除成功。");
        AskMails();
    });
}

void PageFriend::ClickBtnGetAll() {
    Request(MsgGetAllMailItems{}, [this](const MsgGetAllMailItems& reply) {
        Manager::UpdateMyInfo(reply.user);
        if (PageGetItems* items = PageGetItems::Open()) items->Init(reply.items);
        // The list is loaded afresh instead of marking each row. `currMail` is kept, so ShowMails
        // finds the same mail by its id and shows it with its new state.
        AskMails();
    });
}

void PageFriend::ClickBtnDelAll() {
    Manager::ShowConfirm("确定删除所有已领取奖励的邮件吗?", [this] {
        Request(MsgDelAllMail{}, [this](const MsgDelAllMail&) {
            // The current mail is dropped whether or not it was among those deleted, so the first
            // remaining mail is selected after the reload.
            currMail = nullptr;
            Manager::Toast("邮件删除成功。");
            AskMails();
        });
    });
}

void PageFriend::ClickBtnClose() {
    // The hint check for 社交 is started before the page is released.
    GameSocket::CheckHint(HintType::社交);
    Free(0.3f);
}

}  // namespace scripts
