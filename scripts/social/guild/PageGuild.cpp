/*
 * Draws the player's alliance from one info reply and sends the player's actions to the server.
 * Start calls Reload; ShowInfo sets the sign-in and boss entries and keeps the setup record, then
 * ShowGuild rebuilds the notice, member and applicant rows with their click handlers. A tap on a
 * member runs ShowMember, which sets viewUser; the card's add, chat, kick and job-submit handlers
 * work on that record and return at once while it is null. The settings handlers share the panel
 * values, which ClickBtnShowModify must load before ClickBtnModify sends them.
 */
#include "social/guild/PageGuild.h"

#include <fmt/format.h>

#include <cstdint>

#include "battle/PageFight.h"
#include "commerce/shop/PageShop.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/connections/GameSocket.h"
#include "shell/info/PageUserInfo.h"
#include "shell/popups/Cloud.h"
#include "shell/popups/PageGetItems.h"
#include "social/SocialRows.h"

namespace scripts {

namespace {

// Falls back to a default record while Config holds no user, so callers can read an id without a
// null check. The reference points into the record Config holds now, so it is read on the spot and
// not stored.
const DBUser& Me() {
    static const DBUser none;
    const Ref<DBUser>& me = Config::Get().me;
    return me ? *me : none;
}

// Zero stands for no condition, and any other value gets the level suffix: 30 gives "30级". The
// page header and the settings panel share this text.
std::string LevelText(int level) {
    return level == 0 ? "无限制" : std::to_string(level) + "级";
}

// The same rule for power, but without a suffix: 3000 gives "3000".
std::string PowerText(int power) {
    return power == 0 ? "无限制" : std::to_string(power);
}

}  // namespace

// The class description is a function-local static, so it is built on the first call, even if that
// comes during static initialisation, and later calls return the same object.
const BehaviourClass& PageGuild::StaticClass() {
    static const BehaviourClass cls = [] {
        BehaviourClass c;
        c.name = "PageGuild";
        c.page = true;
        c.make = []() -> std::unique_ptr<engine::Component> { return std::make_unique<PageGuild>(); };
        VELKOR_UI_FOR_EACH_(VELKOR_UI_ENTRY_, PageGuild, _groupInfo, _progress, _txtProgress, _tabRight0,
                            _tabRight1, _groupMembers, _listMember, _groupNotify, _listNotify, _groupRequest,
                            _listRequest, _btnShowRequest, _hintQuest, _btnSign, _hintSign, _btnShop,
                            _btnFight, _txtBossCount, _hintActivity, _groupActivity, _btnDeleteGuild,
                            _btnQuit)
        VELKOR_UI_FOR_EACH_(VELKOR_UI_ENTRY_, PageGuild, _btnShowModify, _groupModify, _inputNotify,
                            _inputDesc, _checkAutoPass, _selectLevel, _selectPower, _menuLevels, _menuPowers,
                            _btnModify, _groupUserInfo, _groupChangeJob, _selectJob, _menuJobs, _itemMember,
                            _itemRequest, _itemNotifyDate, _itemNotify, OnGuildMsg, EventEndFight)
        VELKOR_UI_FOR_EACH_(VELKOR_UI_ENTRY_, PageGuild, ClickTabRight, ClickBtnSign, ClickBtnShop,
                            ClickBtnFight, ClickBtnDeleteGuild, ClickBtnQuit, ClickBtnBack,
                            ClickBtnShowModify, ClickCheckAutoPass, ClickMenuLevel, ClickMenuPower,
                            ClickBtnModify, ClickBtnAdd, ClickBtnChat, ClickMenu, ClickBtnKick,
                            ClickBtnShowJob, ClickTxtChangeJob, ClickBtnSubmitChangeJob)
        return c;
    }();
    return cls;
}

// The job numbers are ranks: 0 is an applicant, 1 to 3 are rising member ranks and 4 is the
// leader. The control checks rely on this order, so "over 2" means deputy or leader. A value
// outside 0 to 4 gives an empty text instead of reading past the array.
const char* PageGuild::JobName(int value) {
    static const char* names[] = {"申请中", "成员", "精英", "副盟主", "盟主"};
    return value >= 0 && value <= 4 ? names[value] : "";
}

void PageGuild::Start() {
    for (engine::Node group : {_groupModify, _groupUserInfo, _groupRequest, _groupActivity, _groupChangeJob})
        UniTransform::ToCenter(group, false);
    _menuJobs.SetActive(false);
    // These nodes are the patterns that ShowGuild hands to AddRow, so they must not appear as rows
    // themselves.
    for (engine::Node row : {_itemMember, _itemRequest, _itemNotifyDate, _itemNotify}) row.SetActive(false);
    // A tap on the dialog's group closes its drop-down menu, so an open menu can be dismissed
    // without a choice. The settings panel below does the same for its two menus.
    UniTransform::AddClick(
        _groupChangeJob, [this](const TouchEvent&) { _menuJobs.SetActive(false); }, false);
    UniTransform::AddClick(
        _groupModify,
        [this](const TouchEvent&) {
            _menuLevels.SetActive(false);
            _menuPowers.SetActive(false);
        },
        false);
    Reload();
}

void PageGuild::Reload() {
    Request(MsgGetGuildInfo{}, [this](const MsgGetGuildInfo& reply) { ShowInfo(reply); });
}

void PageGuild::ShowInfo(const MsgGetGuildInfo& reply) {
    _hintSign.SetActive(!reply.signed_);
    UniTransform::SetGray(_btnSign, reply.signed_);
    // One operand is widened to 64 bits before the subtraction, which makes the whole subtraction
    // 64-bit, so extreme counts cannot overflow an int. With 3 fights in total and 1 used, the
    // text ends in "2/3".
    UniTransform::SetText(
        _txtBossCount,
        fmt::format("剩余次数 {}/{}", static_cast<std::int64_t>(reply.bossTotalCount) - reply.bossFightCount,
                    reply.bossTotalCount));
    _hintActivity.SetActive(reply.bossFightCount < reply.bossTotalCount);
    // Kept for ClickBtnQuit, which reads the waiting hours from it.
    setup = reply.setup;
    // A reply without an alliance leaves the earlier record and rows in place.
    if (reply.guild) ShowGuild(reply.guild, reply.guildUsers, reply.records);
    if (!fighting) Show();
}

void PageGuild::ShowGuild(const Ref<DBGuild>& record, const Refs<DBGuildMember>& users,
                          const Refs<DBGuildRecord>& records) {
    guild = record;
    // Found in a pass of its own, because the buttons below are set before the member rows are
    // built. It stays 0 when the player is not in the list, which hides the settings, request and
    // dissolve buttons.
    int mine = 0;
    for (const auto& m : users)
        if (m && m->userId == Me().id) mine = m->job;
    _btnShowModify.SetActive(mine > 2);
    _btnShowRequest.SetActive(mine > 2);
    // Dissolving and quitting exclude each other: a leader sees only the first button, everyone
    // else only the second. A leader who wants to leave has to hand over the alliance or dissolve
    // it.
    _btnDeleteGuild.SetActive(mine == 4);
    _btnQuit.SetActive(mine != 4);

    UniTransform::SetText(_groupInfo.FindChild("txtName"), social::OneLine(guild->name.str()));
    UniTransform::SetText(_groupInfo.FindChild("txtDesc"), social::OneLine(guild->des.str()));
    UniTransform::SetText(_groupInfo.FindChild("txtCount"),
                          fmt::format("{}/{}人", guild->userCount, guild->maxUser));
    UniTransform::SetText(_groupInfo.FindChild("txtJoinLevel"), LevelText(guild->joinNeedLevel));
    UniTransform::SetText(_groupInfo.FindChild("txtJoinPower"), PowerText(guild->joinNeedPower));
    UniTransform::SetText(_groupInfo.FindChild("txtLevel"), std::to_string(guild->level) + "级");
    UniTransform::SetText(_groupInfo.FindChild("txtNotify"), guild->notify.str());
    // The test avoids a division by zero when no next step is set, and the bar is then empty. The
    // cast to double keeps the fraction: 150 of 600 gives 0.25.
    UniTransform::SetProgress(
        _progress,
        guild->nextExp > 0 ? static_cast<float>(static_cast<double>(guild->exp) / guild->nextExp) : 0.f);
    UniTransform::SetText(_txtProgress, fmt::format("{}/{}", guild->exp, guild->nextExp));

    // The notice board: a date row whenever the day changes.
    social::ClearRows(_listNotify);
    // Each record is compared only with the one before it, so records of one day must be adjacent
    // in the reply. Days 05-02, 05-02, 05-01 give a date row, two entries, a second date row and
    // one entry. The test for an empty lastDate gives the first record a date row whatever its
    // date text is.
    std::string lastDate;
    for (const auto& r : records) {
        if (!r) continue;
        const std::string date = UniHelper::FormatTimeStr(r->time.str(), "MM-dd");
        if (lastDate.empty() || date != lastDate)
            UniTransform::SetText(social::AddRow(_listNotify, _itemNotifyDate), "     " + date);
        lastDate = date;
        UniTransform::SetText(social::AddRow(_listNotify, _itemNotify), "     " + r->content.str());
    }
    // The scroll view sits two levels above the row container. Every redraw sets the position
    // anew, wherever the player had scrolled to.
    if (auto* board = _listNotify.Parent().Parent().Get<engine::ScrollView>()) board->SetVerticalPosition(1);
    // A short board ends in a tray; the rows are of two heights, so their sum says what is left.
    float used = kNotifyPadding;
    // The gap counts only between rows, so the first row adds none. Rows of 30 and 40 give 6 + 30
    // + 4 + 40 = 80.
    for (int i = 0; i < _listNotify.ChildCount(); ++i)
        used += _listNotify.Child(i).Size().y + (i > 0 ? kNotifySpacing : 0.f);
    // With 80 used, a group 200 high leaves 200 - 80 - 12 = 108, which is enough for a tray; one
    // 180 high leaves 88, below the least of 90, and passes 0 instead.
    const float left = _groupNotify.RectSize().y - used - kNotifyPadding * 2;
    social::FitTrayTo(_groupNotify.FindChild("tray"), left >= kLeastTray ? left : 0.f,
                      _listNotify.ChildCount() == 0, "暂时没有联盟动态", "盟中大事，皆记于此");

    social::ClearRows(_listMember);
    for (std::size_t i = 0; i < users.size(); ++i) {
        const Ref<DBGuildMember>& m = users[i];
        // Job 0 marks an applicant, who gets a row in the request list further down instead.
        if (!m || m->job < 1) continue;
        // The row below reads the user record throughout, so a member without one is logged and
        // skipped.
        if (!m->userData) {
            UniHelper::error("联盟成员没有玩家数据", m->userId);
            continue;
        }
        const DBUser& u = *m->userData;
        engine::Node row = social::AddRow(_listMember, _itemMember);
        UniTransform::SetText(row.FindChild("txtName"), social::OneLine(u.nickName.str()));
        UniTransform::SetText(row.FindChild("txtPower"), std::to_string(u.fightPower));
        UniTransform::SetText(row.FindChild("txtJob"), JobName(m->job));
        UniTransform::SetText(row.FindChild("txtLevel"), std::to_string(u.level));
        UniTransform::SetImgText(social::Path(row, "vip/text"), "imgs/common/VIPNumber", u.vip);
        UniTransform::SetText(row.FindChild("txtTime"),
                              u.online == 1 ? fmt::format("<color={}>在线</color>", Config::ColorGreen)
                                            : fmt::format("<color={}>{}</color>", Config::ColorGray,
                                                          UniHelper::FormatTimeAgo(u.offlineTime)));
        // Striped by the place in the reply: every other row keeps its frame in a deeper parchment.
        if (i % 2 != 0) UniTransform::SetColor(row, glm::vec4(0.95f, 0.89f, 0.8f, 1));
        UniTransform::SetData(row, m);
        // The handler holds its own copy of m, because the loop's m is a reference into the
        // reply's list, which need not outlive this call.
        UniTransform::AddClick(
            row, [this, m](const TouchEvent&) { ShowMember(m); }, true);
        // Kept beyond this reply for the member card: its kick and job buttons need a value over
        // 2, and the two highest entries of the job menu need 4.
        if (m->userId == Me().id) myJob = m->job;
    }

    social::ClearRows(_listRequest);
    bool anyApplicant = false;
    for (const auto& m : users) {
        if (!m || m->job != 0) continue;
        anyApplicant = true;
        engine::Node row = social::AddRow(_listRequest, _itemRequest);
        // Unlike a member, an applicant without a user record still gets a row, with an empty name
        // and power 0. The handlers use only the id, so such a request can still be refused or
        // accepted.
        Ref<DBUser> user = m->userData;
        const int id = m->userId;
        UniTransform::SetText(row.FindChild("txtName"), social::OneLine(user ? user->nickName.str() : ""));
        if (user) ItemUser::Of(row.FindChild("itemUser"))->Show(user);
        UniTransform::SetText(row.FindChild("txtPower"), std::to_string(user ? user->fightPower : 0));
        UniTransform::SetData(row, user);
        UniTransform::AddClick(
            row, [id](const TouchEvent&) { GameSocket::GetUserInfo(id); }, true);
        UniTransform::AddClick(
            row.FindChild("btnRefuse"),
            [this, id](const TouchEvent&) {
                MsgRefuseGuild ask;
                ask.targetId = id;
                Request(ask, [this](const MsgRefuseGuild&) { Reload(); });
            },
            true);
        UniTransform::AddClick(
            row.FindChild("btnAgree"),
            [this, id](const TouchEvent&) {
                MsgAgreeGuild ask;
                ask.targetId = id;
                // The reload redraws the member rows and the head count as well as this list.
                Request(ask, [this](const MsgAgreeGuild&) { Reload(); });
            },
            true);
    }
    // Applicant rows are all of one height, so their number is enough here, where the notice board
    // has to add up its rows.
    social::FitTray(_groupRequest.FindChild("dialog").FindChild("tray"), _listRequest.RectSize().y,
                    social::RowCount(_listRequest), kRequestHeight, kRequestSpacing, "暂时没有入盟申请",
                    "同意后，申请者即刻加入联盟");
    _hintQuest.SetActive(anyApplicant);
}

// Tab 0 shows the members and tab 1 the notice board. Any other index would dim both tabs and hide
// both groups.
void PageGuild::ClickTabRight(const TouchEvent& e) {
    const int tab = e.Index();
    for (int i = 0; i < 2; ++i) {
        engine::Node t = i == 0 ? _tabRight0 : _tabRight1;
        UniTransform::SetOpacity(t.FindChild("Image"), i == tab ? 1.f : 0.f);
        UniTransform::SetColor(t.FindChild("Text"), i == tab ? "#604851" : "#EFDAA2");
    }
    _groupMembers.SetActive(tab == 0);
    _groupNotify.SetActive(tab == 1);
}

// False as long as no member card has been filled.
bool PageGuild::ViewingMe() const {
    return viewUser && viewUser->userId == Me().id;
}

// The name goes into messages that carry colour tags, so it passes through InRichText, where plain
// labels use OneLine. Without a user record it is empty.
std::string PageGuild::ViewName() const {
    return viewUser && viewUser->userData ? social::InRichText(viewUser->userData->nickName.str()) : "";
}

// Two requests in a chain: the user info fills the card, then the friend list settles the friend
// button and opens it. viewUser changes only when the first reply arrives, so until then the
// card's handlers still act on the member viewed before.
void PageGuild::ShowMember(const Ref<DBGuildMember>& member) {
    MsgGetUserInfo ask;
    ask.userId = member->userId;
    Request(ask, [this, member](const MsgGetUserInfo& reply) {
        viewUser = member;
        engine::Node dialog = _groupUserInfo.FindChild("dialog");
        engine::Node heros = dialog.FindChild("listHeros");
        social::ClearRows(heros);
        if (reply.user) ItemUser::Of(dialog.FindChild("itemUser"))->Show(reply.user);
        UniTransform::SetText(dialog.FindChild("txtName"),
                              social::OneLine(reply.user ? reply.user->nickName.str() : ""));
        UniTransform::SetText(dialog.FindChild("txtJob"), JobName(member->job));
        UniTransform::SetText(dialog.FindChild("txtPower"),
                              "战力   " + std::to_string(reply.user ? reply.user->fightPower : 0));
        dialog.FindChild("btnKick@").SetActive(myJob > 2);
        dialog.FindChild("btnShowJob@").SetActive(myJob > 2);
        Manager::CreateUserHeros(social::Content(heros), reply.heros);
        // The card is reused, so the button may still be grey from the previous member. This
        // neutral state is also what remains when the friend list request fails and the card opens
        // without it.
        ShowFriendButton(false, false);
        // The card opens once its friend button can tell whether this member is a friend already.
        Request(
            MsgGetFriends{},
            [this, member](const MsgGetFriends& links) {
                // If another member's reply has filled the card meanwhile, this late answer must
                // neither set that member's button nor open the card.
                if (viewUser != member) return;
                ShowFriendButton(PageUserInfo::IsFriend(links.friends, member->userId), false);
                UniTransform::Show(_groupUserInfo);
            },
            RequestOptions{.onFail = [this] { UniTransform::Show(_groupUserInfo); }});
    });
}

// When both flags are set, the friend text wins over the requested one; either flag alone greys
// the button.
void PageGuild::ShowFriendButton(bool friends, bool requested) {
    engine::Node add = _groupUserInfo.Find("dialog/actions/btnAdd@");
    UniTransform::SetText(add.FindChild("txt"), friends ? "已是好友" : requested ? "已请求" : "加好友");
    // Light text on the greyed plate, as the kit's disabled buttons write it.
    UniTransform::SetGray(add, friends || requested);
    UniTransform::SetColor(add.FindChild("txt"), friends || requested ? "#f0f0f0" : "#4a2e12");
}

void PageGuild::ClickBtnAdd() {
    if (!viewUser || !viewUser->userData || ViewingMe()) return;
    GameSocket::AddFriend(viewUser->userData->id);
    // Shown at once, without waiting for an answer. The requested state is not stored: opening the
    // card again asks for the friend list and shows either a friend or the add button.
    ShowFriendButton(false, true);
}

void PageGuild::ClickBtnChat() {
    if (!viewUser) return;
    if (ViewingMe()) {
        Manager::Toast("无法与自己聊天。");
        return;
    }
    UniBus::Post<BusEventType::EventChatUser>(viewUser->userData, true);
}

void PageGuild::ClickBtnKick() {
    if (!viewUser) return;
    if (ViewingMe()) {
        Manager::Toast("无法将自己踢出联盟。");
        return;
    }
    // The id is copied before the question opens, because viewUser may point to another member by
    // the time the player confirms.
    const int id = viewUser->userId;
    Manager::ShowConfirm(
        fmt::format("是否确定将<color={}>{}</color>踢出联盟?", Config::ColorGreen, ViewName()), [this, id] {
            MsgKickOutGuild ask;
            ask.targetId = id;
            Request(ask, [this](const MsgKickOutGuild&) { Reload(); });
        });
}

void PageGuild::ClickBtnShowJob() {
    if (!viewUser) return;
    if (ViewingMe()) {
        Manager::Toast("无法任命自己。");
        return;
    }
    // The choice starts at the member's present job, so submitting without touching the menu sends
    // that same job.
    job = viewUser->job;
    // Faded in, not only activated: its close button leaves it transparent when it fades it out.
    UniTransform::Show(_groupChangeJob);
    UniTransform::SetText(
        social::Path(_groupChangeJob, "dialog/txtName"),
        fmt::format("将成员<color={}>{}</color>的联盟职位任命为", Config::ColorGreen, ViewName()));
    UniTransform::SetText(_selectJob.FindChild("txt"), JobName(job));
    // Only a leader can appoint a deputy or hand over the leadership; a deputy who opens this menu
    // sees neither entry.
    _menuJobs.FindChild("txtChangeJob@3").SetActive(myJob == 4);
    _menuJobs.FindChild("txtChangeJob@4").SetActive(myJob == 4);
}

// Only stores and shows the choice; ClickBtnSubmitChangeJob sends it.
void PageGuild::ClickTxtChangeJob(const TouchEvent& e) {
    job = e.Index();
    UniTransform::SetText(_selectJob.FindChild("txt"), JobName(job));
    _menuJobs.SetActive(false);
}

void PageGuild::ClickBtnSubmitChangeJob() {
    if (!viewUser) return;
    const int id = viewUser->userId;
    // Handing over the leadership has its own message and asks for confirmation first, since the
    // player gives up the position. The return at the end of this branch keeps job 4 from ever
    // going out as an ordinary job change.
    if (job == 4) {
        Manager::ShowConfirm("确定要将盟主转让给" + ViewName() + "?", [this, id] {
            MsgTransferGuild ask;
            ask.targetId = id;
            Request(ask, [this](const MsgTransferGuild&) {
                _groupChangeJob.SetActive(false);
                _groupUserInfo.SetActive(false);
                Reload();
                Manager::Toast("盟主转让成功。");
            });
        });
        return;
    }
    MsgChangeGuildJob ask;
    ask.targetId = id;
    ask.job = job;
    Request(ask, [this](const MsgChangeGuildJob&) {
        // Both dialogs close because they were filled from the member record as it was before the
        // change; the reload brings new records for the rows.
        _groupChangeJob.SetActive(false);
        _groupUserInfo.SetActive(false);
        Reload();
        Manager::Toast("职位变更成功。");
    });
}

// Reacts only to the menu entry whose data is "0", and only when the viewed member has a user
// record.
void PageGuild::ClickMenu(const TouchEvent& e) {
    if (e.Data() != "0" || !viewUser || !viewUser->userData) return;
    const int id = viewUser->userData->id;
    Manager::ShowConfirm("确定要转让联盟？", [this, id] {
        MsgTransferGuild ask;
        ask.targetId = id;
        Request(ask, [this](const MsgTransferGuild&) {
            Manager::Toast("你已经转让了联盟。");
            Reload();
        });
    });
}

void PageGuild::ClickBtnShowModify() {
    if (!guild) return;
    panelAutoPass = guild->autoPass;
    panelLevel = guild->joinNeedLevel;
    panelPower = guild->joinNeedPower;
    _checkAutoPass.FindChild("checked").SetActive(panelAutoPass == 1);
    // A menu left open when the panel was last closed must not show again.
    _menuLevels.SetActive(false);
    _menuPowers.SetActive(false);
    UniTransform::SetText(_inputNotify, guild->notify.str());
    UniTransform::SetText(_inputDesc, guild->des.str());
    UniTransform::SetText(_selectLevel.FindChild("txt"), LevelText(panelLevel));
    UniTransform::SetText(_selectPower.FindChild("txt"), PowerText(panelPower));
    UniTransform::Show(_groupModify);
}

void PageGuild::ClickCheckAutoPass() {
    engine::Node checked = _checkAutoPass.FindChild("checked");
    checked.SetActive(!checked.ActiveSelf());
    // The value follows what the box now shows: 1 when checked, 0 when not.
    panelAutoPass = checked.ActiveSelf() ? 1 : 0;
    if (guild) guild->autoPass = panelAutoPass;
}

void PageGuild::ClickMenuLevel(const TouchEvent& e) {
    // The menu goes in steps of ten levels: entry 3 gives 30. Entry 0, or a negative index, gives
    // 0, which means no condition.
    panelLevel = std::max(0, e.Index()) * 10;
    if (guild) guild->joinNeedLevel = panelLevel;
    _menuLevels.SetActive(false);
    UniTransform::SetText(_selectLevel.FindChild("txt"), LevelText(panelLevel));
}

void PageGuild::ClickMenuPower(const TouchEvent& e) {
    // Steps of one thousand here: entry 3 gives 3000, and entry 0 again means no condition.
    panelPower = std::max(0, e.Index()) * 1000;
    if (guild) guild->joinNeedPower = panelPower;
    _menuPowers.SetActive(false);
    UniTransform::SetText(_selectPower.FindChild("txt"), PowerText(panelPower));
}

void PageGuild::ClickBtnModify() {
    if (!guild) return;
    guild->notify = UniTransform::GetText(_inputNotify);
    guild->des = UniTransform::GetText(_inputDesc);
    // The limit counts UTF-16 units, so a common Chinese character counts as one and a character
    // outside the basic plane as two. Exactly 100 passes and 101 is refused; the declaration below
    // follows the same rule with 20.
    if (social::Utf16Length(guild->notify.str()) > 100) {
        Manager::Toast("联盟公告不得超过100个字符。");
        return;
    }
    if (social::Utf16Length(guild->des.str()) > 20) {
        Manager::Toast("联盟宣言不得超过20个字符。");
        return;
    }
    // What the panel shows is what goes, also after a reload replaced the record under it.
    guild->autoPass = panelAutoPass;
    guild->joinNeedLevel = panelLevel;
    guild->joinNeedPower = panelPower;
    MsgModifyGuild ask;
    // The whole record goes out, so fields that the panel does not show travel along as the last
    // reply gave them.
    ask.guild = guild;
    Request(ask, [this](const MsgModifyGuild&) {
        Manager::Toast("联盟信息修改成功。");
        _groupModify.SetActive(false);
        Reload();
    });
}

void PageGuild::ClickBtnSign() {
    Request(MsgGuildSign{}, [this](const MsgGuildSign& reply) {
        Manager::UpdateMyInfo(reply.user);
        // If the item page does not open, the reward display is skipped, but the reload still
        // updates the sign-in button and its hint.
        if (PageGetItems* items = PageGetItems::Open()) items->Init(reply.items);
        Reload();
    });
}

void PageGuild::ClickBtnShop() {
    if (PageShop* shop = UniPage::Show<PageShop>(true)) shop->ShowKind(2);
}

void PageGuild::ClickBtnFight() {
    // The button stays locked until the curtain has closed and the fight is set up: a second tap
    // meanwhile would spend a second attempt.
    UniTransform::Lock(_btnFight);
    RequestOptions options;
    // A failed request never reaches the success handler, so the button has to be released here.
    options.onFail = [this] { UniTransform::UnLock(_btnFight); };
    Request(
        MsgStartGuildBossFight{},
        [this](const MsgStartGuildBossFight& reply) {
            // The curtain calls back later, when this page may already be gone. The node handle is
            // captured apart from the page and tested first, before any member is touched.
            engine::Node self = GetNode();
            Cloud::Show([this, self, reply] {
                if (!self) return;
                PageFight* fight = UniPage::Show<PageFight>(true);
                // Without a fight page the attempt ends here: the button is released and the
                // curtain removed. Hide has not run yet, so this page is still there beneath.
                if (!fight) {
                    UniTransform::UnLock(_btnFight);
                    Cloud::Free();
                    return;
                }
                fight->InitGuildBoss(reply);
                Hide();
                UniTransform::UnLock(_btnFight);
                // Set only on the path that has hidden the page; after the early return above it
                // stays false, and reloads go on showing the page.
                fighting = true;
            });
        },
        options);
}

void PageGuild::EventEndFight(bool) {
    // The flag must be cleared before the reload, or ShowInfo would redraw the page without
    // showing it. The opacity is set directly, so the page does not have to wait for the reply.
    // The result of the fight is not used.
    fighting = false;
    UniTransform::SetOpacity(GetNode(), 1);
    Reload();
}

// The text is only displayed; whatever change it announces reaches the page through the reload.
void PageGuild::OnGuildMsg(const MsgGuildMsg& msg) {
    Manager::Toast(msg.content.str());
    Reload();
}

void PageGuild::ClickBtnDeleteGuild() {
    Manager::ShowConfirm("请主公三思，确定要解散联盟？", [this] {
        Request(MsgDeleteGuild{}, [this](const MsgDeleteGuild&) {
            Manager::Toast("你已经解散了联盟。。");
            _groupModify.SetActive(false);
            // The page closes without a reload, so the player's own record is updated by hand.
            // Quitting does the same.
            if (Config::Get().me) Config::Get().me->guildId = 0;
            Free(0.3f);
        });
    });
}

void PageGuild::ClickBtnQuit() {
    // Zero until an info reply has brought the setup record. The handlers capture the number, so
    // the question and the closing message name the same hours even if a reload replaces the setup
    // in between.
    const int hours = setup ? setup->guildQuitCDTime : 0;
    Manager::ShowConfirm(
        fmt::format("是否要退出联盟?退出后{}小时内无法加入其它联盟。", hours), [this, hours] {
            Request(MsgQuitGuild{}, [this, hours](const MsgQuitGuild&) {
                if (Config::Get().me) Config::Get().me->guildId = 0;
                Free(0.3f);
                Manager::Toast(fmt::format("你已经退出了联盟，{}小时内无法加入其它联盟", hours));
            });
        });
}

// Leaving by this button also calls CheckHint for the alliance, which the other two ways out,
// dissolving and quitting, do not.
void PageGuild::ClickBtnBack() {
    GameSocket::CheckHint(HintType::联盟);
    Free(0.3f);
}

}  // namespace scripts
