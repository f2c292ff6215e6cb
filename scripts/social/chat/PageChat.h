#pragma once
// PageChat: the city's chat. Collapsed, it is a small ticker of the latest lines; tapped, a panel
// slides in from the left with five channels (all, system, world, alliance, private), one list each,
// an input with emotes and a send button. Every pushed line, and the reply to the player's own, is
// shown by OnChat: lines of blocked players nowhere, each list keeping its newest 20. A send is
// checked first: the world channel's wait (counted from the last world send, refused or not), an
// empty text, and 40 UTF-16 units at most, emote tags included. EventChatUser opens a private chat.
//
// Expanding brings the page to the front; when a private chat from another page expanded it, the
// page's place among its siblings is taken before that and given back when it collapses, so that the
// page that asked stays in front of the ticker. Main thread only.

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageChat final : public UniPage {
public:
    // Lists keep this many rows.
    static constexpr int kMaxRows = 20;
    // The most UTF-16 units of one line.
    static constexpr std::size_t kMaxLength = 40;
    // The least space above a list's first row.
    static constexpr float kHeadRoom = 6;
    // How far the well reaches down when there is no input row: the row and its gap above.
    static constexpr float kInputRow = 86;

    static inline const std::string kinds[] = {"", "系统", "世界", "联盟", "私聊"};
    static inline const std::string kindColors[] = {"", "#A50000", "#0069AF", "#C06503", "#03C074"};

    void OnChat(const MsgChat& chat);
    void EventChatUser(const Ref<DBUser>& user, bool showPanel);

    // The channel a send goes to, and the partner of the private channel.
    int Kind() const { return kind; }
    const Ref<DBUser>& ChatUser() const { return chatUser; }
    bool Expanded() const;

private:
    engine::Node _groupSimple, _simpleScrollView, _hintChat, _groupDetail;
    engine::Node _tab0, _tab1, _tab2, _tab3, _tab4, _scrollView0, _hint_guild, _hintPrivate;
    engine::Node _groupInput, _inputChat, _groupEmote, _groupGuildInfo, _txtGuild, _btnJoinGuild;
    engine::Node _itemMsg, _itemTalk;

    int kind = 2;
    Ref<DBUser> chatUser;
    std::int64_t lastWorldChannelTime = 0;
    bool started = false;
    int siblingIndex = -1;  // the place to go back to on collapsing; -1 for none
    int tabIndex = 0;
    // The well, its lists and its empty word as the template places them, above the input row.
    glm::vec2 wellSize{}, listSize{};
    glm::vec3 wellAt{}, listAt{}, emptyAt{};
    float emptyDrop = 0.f;  // how far FitWell lowers the empty word below its template place
    bool measured = false;
    bool emoteOpen = false;

    void Start() override;
    engine::Node Dialog() const;
    engine::Node ScrollOf(int tab) const;
    engine::Node Tab(int i) const;
    void SelectTab(int i);
    void RefreshHint();
    // Says so in words while the chosen channel has no line.
    void ShowEmpty();
    void ClickGroupSimple();
    void Collapse();
    void AddTalk(engine::Node scroll, const MsgChat& chat, int lineKind);
    void AddMessage(engine::Node scroll, const MsgChat& chat, int lineKind, bool ticker);
    void Append(engine::Node scroll, engine::Node row);
    // Lines rest on the input, as talk does: a channel shorter than its list keeps its rows at the
    // list's foot, under the space they leave; a full one scrolls with kHeadRoom above its first.
    void RestAtFoot(engine::Node scroll);
    // A channel without an input row (the system's) lets its well and list reach down over the
    // row's place; the others keep them as the template lays them out.
    void FitWell(bool overInput);
    // The empty word sits at its place in the well, or, while the emote panel is open over
    // that place, just above the panel, so that it stays readable.
    void PlaceEmpty();
    // Opening fades the panel in; closing fades it out, or drops it at once without `fade`.
    void SetEmoteOpen(bool open, bool fade = true);
    void SetPlaceholder(const std::string& text);
    int GuildLevel() const;

    void ClickTab(const TouchEvent& e);
    void ClickBtnClose() { Collapse(); }
    void ClickBtnSend();
    void ClickOpenEmote();
    void ClickEmote(const TouchEvent& e);
    void ClickBtnJoinGuild();

    VELKOR_PAGE(PageChat, _groupSimple, _simpleScrollView, _hintChat, _groupDetail, _tab0, _tab1, _tab2,
                _tab3, _tab4, _scrollView0, _hint_guild, _hintPrivate, _groupInput, _inputChat, _groupEmote,
                _groupGuildInfo, _txtGuild, _btnJoinGuild, _itemMsg, _itemTalk, OnChat, EventChatUser,
                ClickTab, ClickBtnClose, ClickBtnSend, ClickOpenEmote, ClickEmote, ClickBtnJoinGuild);
};

}  // namespace scripts
