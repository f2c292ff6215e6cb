/*
 * Shows chat in five tabbed lists and in a one-line ticker for the collapsed page. Each incoming
 * line, and each reply to a line sent here, passes through OnChat, which drops blocked senders,
 * adds rows to the channel's list, the combined list and the ticker, and updates the hints.
 * SelectTab sets both the visible tab and the channel that ClickBtnSend writes to. Start must run
 * first, because it measures the template layout and clones the lists that the other methods find
 * by name. The page slides between its collapsed and expanded forms with ClickGroupSimple and
 * Collapse.
 */
#include "social/chat/PageChat.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/connections/GameSocket.h"
#include "social/SocialRows.h"
#include "social/guild/PageGuild.h"
#include "social/guild/PageGuildList.h"

namespace scripts {

using social::AddRow;
using social::Content;

namespace {

// Falls back to a default user while Config holds none, so callers can read fields without a null
// test.
const DBUser& Me() {
    static const DBUser none;
    const Ref<DBUser>& me = Config::Get().me;
    return me ? *me : none;
}

// Compares whole entries of the comma-separated list, so id 12 does not match an entry 112. For
// "7,12" the first round tests "7", the second "12", and the empty rest then ends the loop.
bool Blocked(const DBUser& sender) {
    std::string_view blacks = Me().blacks;
    const std::string id = std::to_string(sender.id);
    while (!blacks.empty()) {
        const std::size_t comma = blacks.find(',');
        if (blacks.substr(0, comma) == id) return true;
        blacks = comma == std::string_view::npos ? std::string_view() : blacks.substr(comma + 1);
    }
    return false;
}

bool KnownKind(int kind) {
    return kind >= 1 && kind <= 4;
}

// A label's height at its width for its text, and the row sized to hold it.
float TextHeight(engine::Node label) {
    auto* l = label.Get<engine::Label>();
    return l ? l->PreferredSize().y : 0.f;
}

// The bubble's width for its text: the text's own width and margins, between a short word's
// and the template's.
float BubbleWidth(engine::Node text, float widest) {
    auto* l = text.Get<engine::Label>();
    if (!l) return widest;
    // The text's margins inside the bubble, and a pixel either side against rounding.
    constexpr float kMargins = 24 + 12 + 2;
    constexpr float kNarrowest = 72;
    // A preferred width of 100 gives a bubble of 138; one of 20 would give 58 and is raised to 72.
    // Text wider than the template stops at `widest` and wraps there.
    return std::clamp(l->PreferredSize().x + kMargins, kNarrowest, widest);
}

}  // namespace

// False while both groups are active, as may happen during the change from one form to the other.
bool PageChat::Expanded() const {
    return _groupDetail.ActiveSelf() && !_groupSimple.ActiveSelf();
}

engine::Node PageChat::Dialog() const {
    return _groupDetail.FindChild("dialog");
}

// Finds the lists by name, so it depends on the names that Start gives the clones. Tab numbers
// equal channel kinds, with 0 for the combined list.
engine::Node PageChat::ScrollOf(int tab) const {
    return Dialog().FindChild("_scrollView" + std::to_string(tab));
}

engine::Node PageChat::Tab(int i) const {
    const engine::Node tabs[] = {_tab0, _tab1, _tab2, _tab3, _tab4};
    // An index outside 0 to 4 gives an empty node instead of reading past the array.
    return i >= 0 && i < 5 ? tabs[i] : engine::Node{};
}

void PageChat::Start() {
    for (engine::Node n : {_hint_guild, _hintPrivate, _hintChat, _groupDetail, _groupGuildInfo, _groupEmote})
        n.SetActive(false);
    _itemMsg.SetActive(false);
    _itemTalk.SetActive(false);
    engine::Node dialog = Dialog();
    // These template measures are the base for FitWell and PlaceEmpty, which always work from them
    // and not from the current size, so that repeated tab changes do not add up.
    wellSize = dialog.FindChild("tray").Size();
    wellAt = dialog.FindChild("tray").Position();
    listSize = _scrollView0.Size();
    listAt = _scrollView0.Position();
    emptyAt = dialog.FindChild("txtEmpty").Position();
    // Must be set before SelectTab below, whose call to FitWell returns at once without it.
    measured = true;
    // The clones are made before any row can arrive, as OnChat ignores lines until `started` is
    // set. SelectTab needs all five lists, so it has to follow this loop.
    for (int i = 1; i <= 4; ++i) {
        engine::Node copy = _scrollView0.Clone(dialog);
        copy.SetName("_scrollView" + std::to_string(i));
        copy.SetActive(false);
        copy.SetPosition(_scrollView0.Position());
        // The copy lies just above the first list, below the panels drawn over the lists.
        copy.SetSiblingIndex(_scrollView0.SiblingIndex() + i);
    }
    UniTransform::SetText(_inputChat, "");
    _groupSimple.FindChild("idle").SetActive(Content(_simpleScrollView).ChildCount() == 0);
    SelectTab(0);
    // From here on OnChat accepts lines; the lists, their names and the measures are all in place.
    started = true;

    UniTransform::BringToFront(_groupEmote);
    UniTransform::AddClick(
        GetNode(), [this](const TouchEvent&) { SetEmoteOpen(false, false); }, false);
    UniTransform::AddClick(
        _groupSimple, [this](const TouchEvent&) { ClickGroupSimple(); }, false);
    UniTransform::AddClick(
        _groupDetail.FindChild("bg"), [this](const TouchEvent&) { Collapse(); }, true);
    // Parks the dialog left of the screen, where ClickGroupSimple starts its slide.
    dialog.SetPosition({-UniHelper::GetScreenWidth() / 2 - 400, 0, 0});
}

void PageChat::SetPlaceholder(const std::string& text) {
    if (auto* field = _inputChat.Get<engine::InputField>())
        UniTransform::SetText(field->placeholderNode, text);
}

// Gives 0 when the function is not configured, so the level checks then hold nobody back.
int PageChat::GuildLevel() const {
    const NewFunc* func = Config::FindFunc("联盟");
    return func ? func->level : 0;
}

void PageChat::ClickTab(const TouchEvent& e) {
    SelectTab(e.Index());
}

// Everything that depends on the tab is set here, so clicks, Start and EventChatUser all end in
// the same state. An index outside 0 to 4 changes nothing.
void PageChat::SelectTab(int i) {
    if (i < 0 || i > 4) return;
    kind = i;
    tabIndex = i;
    // Comes before the input row below, which hides itself while this panel is shown.
    _groupGuildInfo.SetActive(i == 3 && Me().guildId <= 0);
    for (int j = 0; j < 5; ++j) {
        engine::Node tab = Tab(j);
        UniTransform::SetImage(tab, resPath() + (j == i ? "tab2" : "tab1"));
        UniTransform::SetColor(tab.FindChild("text"), j == i ? "#563200" : "#F1CFCE");
        ScrollOf(j).SetActive(j == i);
    }
    // Tab 1 can only be read, and a player without an alliance has nobody to write to on tab 3.
    _groupInput.SetActive(i != 1 && !_groupGuildInfo.ActiveSelf());
    UniTransform::SetText(Dialog().Find("head/channel"), (i == 0 ? std::string("综合") : kinds[i]) + "频道");
    // With the input row gone on tab 1, the well and its lists take over that space.
    FitWell(i == 1);
    if (i == 3) {
        _hint_guild.SetActive(false);
        const int level = GuildLevel();
        if (Me().level < level) {
            UniTransform::SetText(_txtGuild, std::to_string(level) + "级开启联盟");
            UniTransform::SetColor(_txtGuild, "#b24a53");
            UniTransform::SetGray(_btnJoinGuild, true);
        } else {
            UniTransform::SetText(_txtGuild, "可加入联盟");
            UniTransform::SetColor(_txtGuild, "#3A8C7E");
            UniTransform::SetGray(_btnJoinGuild, false);
        }
    }
    if (i == 4) _hintPrivate.SetActive(false);
    // The collapsed mark depends on the two channel hints, so it is worked out again after either
    // may have been cleared.
    RefreshHint();
    SetPlaceholder(i == 4 && chatUser ? "正与" + social::OneLine(chatUser->nickName.str()) + "聊天..."
                                      : "请输入聊天内容...");
    // The combined tab has no channel of its own, so what is typed there goes out as kind 2 and
    // falls under that channel's waiting time. tabIndex stays 0, as ShowEmpty needs the tab and
    // not the channel.
    if (i == 0) kind = 2;
    ShowEmpty();
}

void PageChat::ShowEmpty() {
    engine::Node empty = Dialog().FindChild("txtEmpty");
    // Looks only at the visible list, so it must run again after a tab change and after each new
    // line.
    const bool none = Content(ScrollOf(tabIndex)).ChildCount() == 0;
    empty.SetActive(none);
    // The river view lies under talk; an empty channel has its own picture over its word instead.
    Dialog().FindChild("wash").SetActive(!none);
    UniTransform::SetText(
        empty, tabIndex == 0 ? std::string("暂时没有消息") : "暂时没有" + kinds[tabIndex] + "消息");
}

void PageChat::RefreshHint() {
    // The mark on the collapsed page stands for both channel hints and shows only while that page
    // does.
    _hintChat.SetActive((_hint_guild.ActiveSelf() || _hintPrivate.ActiveSelf()) && _groupSimple.ActiveSelf());
}

// Lines from a sender become talk rows with a bubble, lines without one become plain message rows.
// Kind 0 and unknown kinds go into the combined list alone, while the others go into their own
// list as well. The ticker takes them all.
void PageChat::OnChat(const MsgChat& chat) {
    if (!started) return;
    if (chat.sender && Blocked(*chat.sender)) return;
    // Later steps use this as an index into `kinds` and `kindColors` and as part of a list's name,
    // so an unknown kind is mapped to 0 before it gets that far.
    const int lineKind = KnownKind(chat.kind) ? chat.kind : 0;
    if (chat.sender) {
        if (lineKind != 0) AddTalk(ScrollOf(lineKind), chat, lineKind);
        AddTalk(ScrollOf(0), chat, lineKind);
    } else {
        if (lineKind != 0) AddMessage(ScrollOf(lineKind), chat, lineKind, false);
        AddMessage(ScrollOf(0), chat, lineKind, false);
    }
    AddMessage(_simpleScrollView, chat, lineKind, true);
    _groupSimple.FindChild("idle").SetActive(false);
    // The player's own lines come back through here as replies and must not light a hint.
    const bool fromOther = chat.sender && chat.sender->id != Me().id;
    if (fromOther && lineKind == 3) _hint_guild.SetActive(true);
    if (fromOther && lineKind == 4) _hintPrivate.SetActive(true);
    RefreshHint();
    ShowEmpty();
}

// Trims the oldest rows first, then lays out and scrolls. The loop relies on Destroy lowering
// ChildCount at once. The ticker is not rested at the foot, but it glides to the newest row like
// the others.
void PageChat::Append(engine::Node scroll, engine::Node) {
    engine::Node content = Content(scroll);
    while (content.ChildCount() > kMaxRows) content.Child(0).Destroy();
    if (scroll != _simpleScrollView) RestAtFoot(scroll);
    social::GlideTo(scroll, 0, 0.3f);
}

// Sizes all five lists, not just the visible one, so that a tab is right as soon as it is shown.
void PageChat::FitWell(bool overInput) {
    if (!measured) return;
    const float grow = overInput ? kInputRow : 0.f;
    engine::Node dialog = Dialog();
    engine::Node tray = dialog.FindChild("tray");
    tray.SetSize({wellSize.x, wellSize.y + grow});
    // Sinking by half the growth keeps the top edge where it was with a centred pivot: 80 more in
    // height and 40 lower puts all 80 at the bottom. The lists below follow the same rule.
    tray.SetPosition({wellAt.x, wellAt.y - grow / 2, wellAt.z});
    for (int j = 0; j < 5; ++j) {
        engine::Node list = ScrollOf(j);
        list.SetSize({listSize.x, listSize.y + grow});
        list.SetPosition({listAt.x, listAt.y - grow / 2, listAt.z});
        RestAtFoot(list);
    }
    // Stored for PlaceEmpty, which also runs when the emote panel opens or closes and then needs
    // the same shift.
    emptyDrop = grow / 2;
    PlaceEmpty();
}

// The word for an empty channel normally sits in the middle of the well and is raised only as far
// as the open emote panel requires. It goes to its unraised place before the corners are read,
// since measuring an already raised word would give too small a lift.
void PageChat::PlaceEmpty() {
    if (!measured) return;
    engine::Node empty = Dialog().FindChild("txtEmpty");
    float lift = 0.f;
    if (emoteOpen && _groupEmote.InCanvas()) {
        // Both lie in the dialog, so their gap in the canvas is their gap in the dialog.
        empty.SetPosition({emptyAt.x, emptyAt.y - emptyDrop, emptyAt.z});
        glm::vec2 word[4], panel[4];
        empty.WorldCorners(word);
        _groupEmote.WorldCorners(panel);
        constexpr float kGap = 10.f;
        // With the panel's top edge at 100 and the word's bottom edge at 60 the lift is 50, which
        // leaves the gap of 10. A word that is already clear gives a negative value and stays
        // where it is.
        lift = std::max(0.f, panel[1].y + kGap - word[0].y);
    }
    empty.SetPosition({emptyAt.x, emptyAt.y - emptyDrop + lift, emptyAt.z});
}

// Opening always uses Show, while closing either fades or switches the panel off at once, as a
// click elsewhere or a chosen emote does.
void PageChat::SetEmoteOpen(bool open, bool fade) {
    if (open) {
        UniTransform::Show(_groupEmote);
    } else if (fade && _groupEmote.ActiveSelf()) {
        UniTransform::Hide(_groupEmote);
    } else {
        _groupEmote.SetActive(false);
    }
    // Set before PlaceEmpty, which reads it. Keeping the wanted state apart from the node's active
    // flag means that a panel still fading out already counts as closed.
    emoteOpen = open;
    PlaceEmpty();
}

// Keeps a few rows at the bottom of the view by padding the top of the list. In a view of 500,
// rows that take 200 get 300 above them; once they take more than the view, only kHeadRoom is left
// and the list scrolls.
void PageChat::RestAtFoot(engine::Node scroll) {
    auto* layout = Content(scroll).Get<engine::BoxLayout>();
    if (!layout) return;
    // What the rows take without the space above them; that space is what the view leaves.
    const float rows = layout->PreferredSize().y - layout->padding.top;
    layout->padding.top = std::max(kHeadRoom, scroll.RectSize().y - rows);
    layout->SetDirty();
}

// `chat.sender` must not be null; OnChat sends lines without a sender to AddMessage instead.
void PageChat::AddTalk(engine::Node scroll, const MsgChat& chat, int lineKind) {
    if (!scroll) return;
    engine::Node row = AddRow(scroll, _itemTalk);
    engine::Node badge = row.FindChild("kind");
    badge.SetActive(lineKind != 0);
    UniTransform::SetColor(badge, kindColors[lineKind]);
    UniTransform::SetText(badge.FindChild("txt"), kinds[lineKind]);
    engine::Node text = social::Path(row, "group/talk/text");
    UniTransform::SetText(text, chat.content.str());
    UniTransform::SetText(row.FindChild("nickname"), social::OneLine(chat.sender->nickName.str()));
    ItemUser::Of(row.FindChild("itemUser"))->Show(chat.sender);
    // The bubble and the row grow with the wrapped text; a short line gets a bubble that fits
    // it, a long one wraps at the template's width.
    engine::Node talk = social::Path(row, "group/talk");
    // Measured before the bubble is narrowed, from the text as it wraps in the template. A height
    // of 24 gives a bubble of 48 and a row of 96, the least of each; a height of 72 gives 92 and
    // 140.
    const float bubble = std::max(48.f, TextHeight(text) + 20);
    talk.SetSize({BubbleWidth(text, talk.Size().x), bubble});
    social::Path(row, "group").SetSize({social::Path(row, "group").Size().x, bubble});
    row.SetSize({row.Size().x, std::max(96.f, bubble + 48)});
    UniTransform::SetData(row, chat.sender);
    // The handler holds its own reference, so the sender outlives the message that brought it.
    Ref<DBUser> sender = chat.sender;
    UniTransform::AddClick(
        row, [sender](const TouchEvent&) { GameSocket::GetUserInfo(sender->id); }, true);
    Append(scroll, row);
}

// Serves lines without a sender in the tabs and, with `ticker`, every line in the collapsed view,
// where the sender's name is put in front of the text.
void PageChat::AddMessage(engine::Node scroll, const MsgChat& chat, int lineKind, bool ticker) {
    if (!scroll) return;
    engine::Node row = AddRow(scroll, _itemMsg);
    engine::Node text = row.FindChild("text");
    engine::Node badge = text.FindChild("kind");
    badge.SetActive(lineKind != 0);
    UniTransform::SetColor(badge, kindColors[lineKind]);
    UniTransform::SetText(badge.FindChild("txt"), kinds[lineKind]);
    // Three full-width spaces hold the start of the line free for the kind badge, which is a child
    // of this label.
    std::string shown = "\u3000\u3000\u3000";
    if (ticker && chat.sender)
        shown += "<color=#00D3FF>[" + social::InRichText(chat.sender->nickName.str()) + "]</color>  ";
    shown += chat.content.str();
    UniTransform::SetText(text, shown);
    if (ticker) {
        UniTransform::SetColor(text, "#DCC694");
        if (auto* image = row.Get<engine::Image>()) image->SetEnabled(false);
        // A ticker row shows one line whatever was typed.
        if (auto* label = text.Get<engine::Label>()) label->SetMaxLines(1);
    }
    // The row takes the list's width, so that a cut line ends inside the view.
    const float width = Content(scroll).RectSize().x;
    // Falls back to the template's width while the list has none. A text height of 24 keeps the
    // least height of 36, one of 48 gives 56.
    row.SetSize({width > 0 ? width : row.Size().x, std::max(36.f, TextHeight(text) + 8)});
    Append(scroll, row);
}

void PageChat::ClickGroupSimple() {
    UniTransform::Show(_groupDetail);
    UniTransform::Hide(_groupSimple);
    const float w = UniHelper::GetScreenWidth();
    engine::Node dialog = Dialog();
    // Set anew with the current screen width, so the slide starts off screen whatever position was
    // left before. At a width of 1920 it runs from -1360 to -560.
    dialog.SetPosition({-w / 2 - 400, 0, 0});
    UniTransform::CreateTween(dialog)->MoveX(-w / 2 + 400, 0.3f).Start();
    // Expanding brings back the tab chosen last, so a hint for that channel has been seen. The
    // other channel's hint stays.
    if (kind == 3) _hint_guild.SetActive(false);
    if (kind == 4) _hintPrivate.SetActive(false);
    _hintChat.SetActive(false);
    UniTransform::BringToFront(GetNode());
}

void PageChat::Collapse() {
    UniTransform::Show(_groupSimple);
    UniTransform::Hide(_groupDetail);
    const float w = UniHelper::GetScreenWidth();
    UniTransform::CreateTween(Dialog())->MoveX(-w / 2 - 400, 0.3f).Start();
    // Puts the page back at the depth that EventChatUser saved before raising it. -1 means that
    // nothing was saved, and the page then stays where it is.
    if (siblingIndex >= 0) {
        GetNode().SetSiblingIndex(siblingIndex);
        siblingIndex = -1;
    }
    social::GlideTo(_simpleScrollView, 0, 0.3f);
    // Follows Show, as the mark is lit only while the collapsed group is active. A hint left
    // unread in the other channel shows again here.
    RefreshHint();
}

void PageChat::ClickBtnSend() {
    const std::int64_t now = UniHelper::TickCount(false);
    const int wait = Config::Get().setup ? Config::Get().setup->worldChannelChatTime : 0;
    // Whole seconds, rounded down: 4,999 ms count as 4, so with a wait of 5 the player is told 1
    // second and not 0.
    const std::int64_t elapsed = (now - lastWorldChannelTime) / 1000;
    // Only kind 2 has to wait, and a last time of 0 means that nothing has been sent there yet, so
    // the first line always passes.
    if (kind == 2 && lastWorldChannelTime != 0 && elapsed < wait) {
        Manager::Toast("距离下次世界频道发言还有" + std::to_string(wait - elapsed) + "秒。");
        return;
    }
    const std::string text = UniTransform::GetText(_inputChat);
    if (text.empty()) {
        Manager::Toast("请输入聊天内容。");
        return;
    }
    // Emotes count with their whole sprite tag, since the field holds them as text.
    if (social::Utf16Length(text) > kMaxLength) {
        Manager::Toast("聊天内容不能大于40个字符。");
        return;
    }
    MsgChat line;
    line.kind = kind;
    line.content = text;
    line.token.SetNull();
    // Stamped only after the text checks, so an empty or overlong line does not start the waiting
    // time.
    if (kind == 2) lastWorldChannelTime = now;
    if (kind == 4) {
        if (!chatUser) {
            Manager::Toast("请选择私聊对象。");
            return;
        }
        line.targetId = chatUser->id;
    } else {
        line.targetId = 0;
    }
    // The line appears when the reply arrives, through the same path as everyone else's. The field
    // is cleared right away without waiting for it.
    Request(line, [this](const MsgChat& reply) { OnChat(reply); });
    UniTransform::SetText(_inputChat, "");
}

void PageChat::ClickOpenEmote() {
    SetEmoteOpen(!emoteOpen);
}

void PageChat::ClickEmote(const TouchEvent& e) {
    // Adds the emote at the end of the typed text, wherever the cursor stood.
    UniTransform::SetText(_inputChat, UniTransform::GetText(_inputChat) + "<sprite=" + e.Data() + ">");
    SetEmoteOpen(false, false);
}

// Makes `user` the partner for private lines and opens tab 4. With `showPanel` a collapsed page
// expands first; without it only the tab changes. A null user leaves everything as it was.
void PageChat::EventChatUser(const Ref<DBUser>& user, bool showPanel) {
    if (!user) return;
    if (_groupSimple.ActiveSelf() && showPanel) {
        // Taken before expanding brings the page to the front.
        if (siblingIndex < 0) siblingIndex = GetNode().SiblingIndex();
        ClickGroupSimple();
    }
    // Must precede SelectTab, which reads it for the placeholder of tab 4.
    chatUser = user;
    SetPlaceholder("正与" + social::OneLine(user->nickName.str()) + "聊天...");
    SelectTab(4);
}

// Below the required level the page stays open and only a message appears. Otherwise the chat
// slides away first, and the player gets the list of alliances or, with a guildId above 0, the
// page of their own.
void PageChat::ClickBtnJoinGuild() {
    const int level = GuildLevel();
    if (Me().level < level) {
        Manager::Toast("联盟功能将在主公等级达到" + std::to_string(level) + "后开放。");
        return;
    }
    Collapse();
    if (Me().guildId <= 0) {
        UniPage::Show<PageGuildList>(true);
    } else {
        UniPage::Show<PageGuild>(true);
    }
}

}  // namespace scripts
