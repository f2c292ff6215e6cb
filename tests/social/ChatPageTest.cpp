// The chat panel on its real template: where a send goes and what stops it, the lists and their
// limit, blocked players, the red dots, the private chat that another page opens, and Chinese
// typed through an input method.

#include "SocialPages.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widgets.h"
#include "social/chat/PageChat.h"
#include "social/friend/PageFriend.h"
#include "social/guild/PageGuild.h"
#include "social/guild/PageGuildList.h"

namespace scripts::social_test {
namespace {

// Drives the chat page through its click handlers and the message bus, then reads the result back
// from the nodes of its template. A send goes through the input field and the send button and ends
// as a request in the socket, which the test takes with Next and answers. A line from somebody
// else skips the socket and arrives through Push. Kinds and tabs share their numbers: 1 is the
// system channel, 2 the world, 4 private chat, and tab 0 gathers lines of several kinds.
class ChatPageTest : public PageFixture {
protected:
    // Steps one frame after opening, so that a test starts from a page that has been updated once.
    PageChat* Chat() {
        PageChat* page = Open<PageChat>();
        engine.Step(1.0 / 60);
        return page;
    }
    static Ref<DBUser> Player(int id, std::string name) {
        auto u = std::make_shared<DBUser>();
        u->id = id;
        u->nickName = std::move(name);
        u->face = 4;
        return u;
    }
    // The sender may be null, as in the system notice of the list test.
    static MsgChat Line(int kind, Ref<DBUser> sender, std::string content) {
        MsgChat m;
        m.kind = kind;
        m.sender = std::move(sender);
        m.content = std::move(content);
        return m;
    }
    // Posts the line on the bus as a received message, so no request is involved. The frame that
    // follows lets the page update its rows before a test counts them.
    void Push(const MsgChat& line) {
        UniBus::Post(line);
        engine.Step(1.0 / 60);
    }
    static int Rows(PageChat* page, std::string_view scroll) {
        return At(page->GetNode(), std::string("_groupDetail/dialog/") + std::string(scroll) + "/content")
            .ChildCount();
    }
    static int TickerRows(PageChat* page) {
        return At(page->GetNode(), "_groupSimple/_simpleScrollView/content").ChildCount();
    }
    // Writes the text straight into the field without input events. The input method test at the
    // end takes the other way, through the event queue.
    void Type(PageChat* page, const std::string& text) {
        UniTransform::SetText(At(page->GetNode(), "_groupDetail/dialog/_groupInput/_inputChat"), text);
    }
    // Sends the typed text on the private channel with a partner; the request that went out, or null.
    Ref<MsgChat> SendPrivately(PageChat* page, const std::string& text) {
        Type(page, text);
        Tap(page, "ClickBtnSend");
        // With nothing pending after the tap, the page has refused the text on its own, and the
        // caller finds the reason in the last toast.
        if (socket->PendingCount() == 0) return nullptr;
        auto sent = Next<MsgChat>();
        // The reply is a copy of the request, so channel, partner and content come back as they
        // were sent. The sender is then set to the player's own id.
        MsgChat reply = *sent;
        reply.sender = Player(config.me->id, "曹孟德");
        Answer(reply);
        return sent;
    }
};

TEST_F(ChatPageTest, EveryTemplateBindsEverything) {
    ExpectAudited(*Open<PageChat>());
    ExpectAudited(*Open<PageFriend>());
    ExpectAudited(*Open<PageGuild>());
    ExpectAudited(*Open<PageGuildList>());
}

TEST_F(ChatPageTest, TheAllTabSendsToTheWorldWhichThenMakesOneWait) {
    // Long enough that the steps taken while the reply travels never use it up.
    config.setup->worldChannelChatTime = 3600;
    PageChat* page = Chat();
    // The page opens on the tab that gathers the channels, yet a send already has the world's
    // kind, 2.
    EXPECT_EQ(page->Kind(), 2);
    Type(page, "天下英雄，唯使君与操耳");
    Tap(page, "ClickBtnSend");
    auto sent = Next<MsgChat>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->kind, 2);
    EXPECT_EQ(sent->targetId, 0);
    EXPECT_EQ(sent->content, "天下英雄，唯使君与操耳");
    MsgChat reply = *sent;
    reply.sender = Player(7, "曹孟德");
    Answer(reply);
    // One answered send fills three places: the gathered list, the world's own list and the ticker
    // of the collapsed panel.
    EXPECT_EQ(Rows(page, "_scrollView0"), 1);
    EXPECT_EQ(Rows(page, "_scrollView2"), 1);
    EXPECT_EQ(TickerRows(page), 1);
    EXPECT_EQ(UniTransform::GetText(At(page->GetNode(), "_groupDetail/dialog/_groupInput/_inputChat")), "");

    Type(page, "再说一句");
    Tap(page, "ClickBtnSend");
    // The second send stops in the page: no request leaves, and the toast names the wait. Only the
    // start of the toast is compared, because the time left depends on how many frames have run.
    EXPECT_EQ(socket->PendingCount(), 0u);
    EXPECT_TRUE(LastToast().starts_with("距离下次世界频道发言还有")) << LastToast();
}

TEST_F(ChatPageTest, ALineIsMeasuredInUtf16UnitsWithItsEmoteTags) {
    PageChat* page = Chat();
    // The texts go to a private partner because several are sent in a row, and the world channel
    // would make the second one wait.
    page->EventChatUser(Player(50, "孙仲谋"), false);
    ASSERT_EQ(page->Kind(), 4);
    struct Row {
        std::string text;
        bool sent;
    };
    // The three texts tell the ways of counting apart. Forty 汉 are 40 UTF-16 units but 120 bytes
    // in UTF-8, so counting bytes would refuse them. 𠀋 lies outside the basic plane and takes two
    // units: 20 of them make exactly 40 and pass, while 21 make 42 and are refused, although they
    // are just 21 characters.
    std::string forty, thirtySix, rare20;
    for (int i = 0; i < 40; ++i) forty += "汉";
    for (int i = 0; i < 36; ++i) thirtySix += "汉";
    for (int i = 0; i < 20; ++i) rare20 += "𠀋";
    // The tag <sprite=1> counts with its ten characters, so 36 + 10 = 46 is over the limit.
    // Counted as one picture it would give 37 and pass.
    for (const Row& row : {Row{forty, true}, Row{forty + "汉", false}, Row{thirtySix + "<sprite=1>", false},
                           Row{rare20, true}, Row{rare20 + "𠀋", false}, Row{"", false}}) {
        auto sent = SendPrivately(page, row.text);
        EXPECT_EQ(sent != nullptr, row.sent) << row.text;
        if (sent) {
            EXPECT_EQ(sent->targetId, 50);
        } else {
            // An empty text and a long one are refused in different words, so the toast also
            // proves which check stopped the send.
            EXPECT_EQ(LastToast(), row.text.empty() ? "请输入聊天内容。" : "聊天内容不能大于40个字符。")
                << row.text;
        }
    }
}

TEST_F(ChatPageTest, ListsKeepTheirNewestTwentyAndBlockedPlayersAreShownNowhere) {
    PageChat* page = Chat();
    // The world gets 21 lines, 第0句 to 第20句, one more than a list keeps. With the notice after them
    // the gathered list has received 22 and still holds 20.
    for (int i = 0; i < 21; ++i) Push(Line(2, Player(50, "孙仲谋"), "第" + std::to_string(i) + "句"));
    Push(Line(1, nullptr, "系统公告"));
    EXPECT_EQ(Rows(page, "_scrollView2"), 20);
    EXPECT_EQ(Rows(page, "_scrollView1"), 1);
    EXPECT_EQ(Rows(page, "_scrollView0"), 20);
    EXPECT_EQ(TickerRows(page), 20);
    // Child 0 is the oldest row left. It reads 第1句, so the line dropped was 第0句 from the front and
    // not the newest.
    EXPECT_EQ(
        UniTransform::GetText(
            At(At(page->GetNode(), "_groupDetail/dialog/_scrollView2/content").Child(0), "group/talk/text")),
        "第1句");

    // The blocked ids are one comma-separated string. The sender's id comes second in it, so
    // comparing the whole string or just its first entry would not block him.
    config.me->blacks = "3,50";
    // The ticker is already full at 20 rows, and its count would stay the same whether or not a
    // line got in. The text of its last row, child 19, is compared instead.
    const std::string before = UniTransform::GetText(
        At(page->GetNode(), "_groupSimple/_simpleScrollView/content").Child(19).FindChild("text"));
    Push(Line(2, Player(50, "孙仲谋"), "看不见"));
    EXPECT_EQ(UniTransform::GetText(
                  At(page->GetNode(), "_groupSimple/_simpleScrollView/content").Child(19).FindChild("text")),
              before);
    // The counter-check: once the block is lifted, a line from the same player does change the
    // last row. Without it, a ticker that had stopped taking lines would pass as well.
    config.me->blacks = "";
    Push(Line(2, Player(50, "孙仲谋"), "又看见了"));
    EXPECT_NE(UniTransform::GetText(
                  At(page->GetNode(), "_groupSimple/_simpleScrollView/content").Child(19).FindChild("text")),
              before);
}

TEST_F(ChatPageTest, ABubbleFitsAShortLineAndWrapsALongOneAtItsWidest) {
    PageChat* page = Chat();
    const std::string long_ = "话说天下大势分久必合合久必分周末七国分争并入于秦及秦灭之后楚汉分争";
    Push(Line(2, Player(50, "孙仲谋"), "好"));
    Push(Line(2, Player(50, "孙仲谋"), "今晚一起打联盟首领吧"));
    Push(Line(2, Player(50, "孙仲谋"), long_));
    engine::Node content = At(page->GetNode(), "_groupDetail/dialog/_scrollView2/content");
    ASSERT_EQ(content.ChildCount(), 3);
    // One more frame before the sizes are read, so that the bubbles and their labels are laid out.
    engine.Step(1.0 / 60);
    float widths[3];
    for (int i = 0; i < 3; ++i) {
        engine::Node talk = At(content.Child(i), "group/talk");
        widths[i] = talk.Size().x;
        auto* text = At(talk, "text").Get<engine::Label>();
        ASSERT_TRUE(text);
        // The two short lines must stay unbroken. A bubble even slightly narrower than its text
        // would push the last character onto a second line.
        if (i < 2) {
            EXPECT_EQ(text->Lines().size(), 1u) << "a fitted bubble keeps its line whole: " << i;
        } else {
            EXPECT_GE(text->Lines().size(), 2u);
        }
    }
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_LT(widths[1], 500.f);
    // The width is compared exactly because 500 is the cap itself, not a measured text width.
    EXPECT_EQ(widths[2], 500.f) << "a long line wraps at the widest bubble";
}

TEST_F(ChatPageTest, AChannelWithoutLinesSaysSoUntilItsFirstLine) {
    PageChat* page = Chat();
    engine::Node node = page->GetNode();
    engine::Node empty = At(node, "_groupDetail/dialog/txtEmpty");
    // Calls the handler that the template's tab would call, with the tab node as the sender. The
    // number after the @ in the node's name selects the channel.
    auto open = [&](int tab) {
        TouchEvent e;
        e.sender = At(node, "_groupDetail/dialog/tabs/_tab@" + std::to_string(tab));
        page->GetClass().FindClick("ClickTab")->call(*page, e);
    };
    engine::Node wash = At(node, "_groupDetail/dialog/wash");
    EXPECT_TRUE(empty.ActiveSelf());
    EXPECT_FALSE(wash.ActiveSelf()) << "one picture at a time";
    EXPECT_EQ(UniTransform::GetText(empty), "暂时没有消息");

    open(2);
    Push(Line(2, Player(50, "孙仲谋"), "有人吗"));
    EXPECT_FALSE(empty.ActiveSelf());
    EXPECT_TRUE(wash.ActiveSelf());
    // The line went to the world and to the all channel, not to the private one.
    open(4);
    EXPECT_TRUE(empty.ActiveSelf());
    // The private channel has its own wording for an empty list.
    EXPECT_EQ(UniTransform::GetText(empty), "暂时没有私聊消息");
    // Going back to tab 0 shows that the word follows the lines of the channel being opened, not
    // the last state it was left in.
    open(0);
    EXPECT_FALSE(empty.ActiveSelf());
}

// The top and bottom of a node's rectangle on the canvas.
float CanvasTop(engine::Node n) {
    // The local rectangle starts at its lower edge, so the top is r.y + r.h. The third component,
    // 1, makes the 3x3 matrix apply its translation too.
    const engine::Rect r = n.LocalRect();
    return (n.WorldMatrix() * glm::vec3(r.x, r.y + r.h, 1)).y;
}
float CanvasBottom(engine::Node n) {
    const engine::Rect r = n.LocalRect();
    return (n.WorldMatrix() * glm::vec3(r.x, r.y, 1)).y;
}

TEST_F(ChatPageTest, TheEmptyWordStaysAboveTheOpenEmotePanelAndGoesBackWhenItCloses) {
    PageChat* page = Chat();
    engine::Node node = page->GetNode();
    engine::Node empty = At(node, "_groupDetail/dialog/txtEmpty");
    engine::Node emote = At(node, "_groupDetail/dialog/_groupEmote");
    const float restBottom = CanvasBottom(empty);
    // Without this overlap the word would clear the panel with no move at all, and the checks
    // below would prove nothing.
    ASSERT_LT(restBottom, CanvasTop(emote)) << "the fixture must show the word under the panel's place";

    Tap(page, "ClickOpenEmote");
    engine.Step(1.0 / 60);
    ASSERT_TRUE(emote.ActiveSelf());
    EXPECT_GT(CanvasBottom(empty), CanvasTop(emote));
    EXPECT_LT(CanvasTop(empty), CanvasTop(At(node, "_groupDetail/dialog/tray"))) << "still inside the well";

    // Choosing an emote closes the panel, which is the first of two ways back for the word.
    Tap(page, "ClickEmote", At(emote, "emotes/emote@2"));
    EXPECT_FALSE(emote.ActiveSelf());
    EXPECT_FLOAT_EQ(CanvasBottom(empty), restBottom);

    // The second tap on the same button closes the panel again. No frame runs before the check, so
    // the word has to be back at once and not when the fade is over.
    Tap(page, "ClickOpenEmote");
    Tap(page, "ClickOpenEmote");
    EXPECT_FLOAT_EQ(CanvasBottom(empty), restBottom) << "the word goes back as the panel fades out";
}

TEST_F(ChatPageTest, AShortChannelRestsOnTheInputAndAFullOneScrollsFromItsFirstLine) {
    PageChat* page = Chat();
    engine::Node scroll = At(page->GetNode(), "_groupDetail/dialog/_scrollView2");
    engine::Node content = At(scroll, "content");
    TouchEvent world;
    world.sender = At(page->GetNode(), "_groupDetail/dialog/tabs/_tab@2");
    page->GetClass().FindClick("ClickTab")->call(*page, world);
    Push(Line(2, Player(50, "孙仲谋"), "有人吗"));
    Push(Line(2, Player(51, "周公瑾"), "在"));
    // Half a second lets the list settle at its resting position before edges are compared.
    engine.Run(0.5);
    ASSERT_EQ(content.ChildCount(), 2);
    // Both lines sit at the foot of the list, the newest last, with the space above them.
    EXPECT_NEAR(CanvasBottom(content.Child(1)), CanvasBottom(scroll) + 6, 1);
    EXPECT_GT(CanvasTop(content.Child(0)), CanvasBottom(scroll) + 120);
    EXPECT_LT(CanvasTop(content.Child(0)), CanvasTop(scroll) - 200);

    // With the two lines above, 22 have arrived, so the list is at its limit and has dropped its
    // oldest.
    for (int i = 0; i < 20; ++i) Push(Line(2, Player(50, "孙仲谋"), "第" + std::to_string(i) + "句"));
    engine.Run(0.5);
    ASSERT_EQ(content.ChildCount(), PageChat::kMaxRows);
    // A full list has no space above its first line, and shows its newest on the input.
    EXPECT_NEAR(CanvasTop(content.Child(0)), CanvasTop(content) - PageChat::kHeadRoom, 1);
    // The first row's top lies above the view's top, so the list is longer than the view and has
    // been scrolled to its end.
    EXPECT_GT(CanvasTop(content.Child(0)), CanvasTop(scroll));
    EXPECT_NEAR(CanvasBottom(content.Child(PageChat::kMaxRows - 1)), CanvasBottom(scroll) + 6, 1);
}

TEST_F(ChatPageTest, TheSystemChannelsWellReachesOverTheInputRowItHasNot) {
    PageChat* page = Chat();
    engine::Node dialog = At(page->GetNode(), "_groupDetail/dialog");
    auto open = [&](int tab) {
        TouchEvent e;
        e.sender = At(dialog, "tabs/_tab@" + std::to_string(tab));
        page->GetClass().FindClick("ClickTab")->call(*page, e);
        engine.Step(1.0 / 60);
    };
    engine::Node tray = At(dialog, "tray"), input = At(dialog, "_groupInput");
    open(2);
    ASSERT_TRUE(input.ActiveSelf());
    // Kept from the world channel, to compare with after the system channel has stretched the
    // well.
    const float above = CanvasBottom(tray);
    EXPECT_GT(above, CanvasTop(input)) << "the well stands above the input row";
    open(1);
    EXPECT_FALSE(input.ActiveSelf());
    // The hidden input row still has a rectangle, and the well must reach down to its lower edge.
    // The list inside ends 12 above that.
    EXPECT_NEAR(CanvasBottom(tray), CanvasBottom(input), 1);
    EXPECT_NEAR(CanvasBottom(At(dialog, "_scrollView1")), CanvasBottom(tray) + 12, 1);
    open(3);
    EXPECT_NEAR(CanvasBottom(tray), above, 0.01) << "and goes back above it";
}

TEST_F(ChatPageTest, TheTickerSaysWhereATapLeadsUntilItsFirstLineOfAnyChannel) {
    PageChat* page = Chat();
    engine::Node idle = At(page->GetNode(), "_groupSimple/idle");
    EXPECT_TRUE(idle.ActiveSelf());
    EXPECT_FALSE(UniTransform::GetText(idle).empty());
    // The notice has no sender, so filling the ticker must not depend on one.
    MsgChat notice;
    notice.kind = 1;
    notice.content = "系统维护完毕";
    Push(notice);
    EXPECT_EQ(TickerRows(page), 1);
    EXPECT_FALSE(idle.ActiveSelf()) << "a line without a speaker fills the ticker too";
}

TEST_F(ChatPageTest, APrivateLineLightsItsDotsUntilItsTabIsOpened) {
    PageChat* page = Chat();
    engine::Node node = page->GetNode();
    Push(Line(4, Player(50, "孙仲谋"), "在吗"));
    // The line lights two dots, one on the private tab and one on the collapsed panel. Opening the
    // tab below has to clear both.
    EXPECT_TRUE(At(node, "_groupDetail/dialog/tabs/_tab@4").FindChild("_hintPrivate").ActiveSelf());
    EXPECT_TRUE(node.FindChild("_groupSimple").FindChild("_hintChat").ActiveSelf());
    Push(Line(4, Player(7, "曹孟德"), "我自己说的"));
    TouchEvent tab;
    tab.sender = At(node, "_groupDetail/dialog/tabs/_tab@4");
    page->GetClass().FindClick("ClickTab")->call(*page, tab);
    EXPECT_FALSE(At(node, "_groupDetail/dialog/tabs/_tab@4").FindChild("_hintPrivate").ActiveSelf());
    EXPECT_FALSE(node.FindChild("_groupSimple").FindChild("_hintChat").ActiveSelf());
}

TEST_F(ChatPageTest, APrivateChatFromAnotherPageGivesThePageItsPlaceBackWhenItCollapses) {
    PageChat* page = Chat();
    engine::Node chat = page->GetNode();
    engine::Node other = UniPage::Show("PageGuildList", true);
    ASSERT_TRUE(other);
    // The panel's place among its siblings decides what is drawn in front. It starts behind the
    // other page, and this index is what collapsing must restore.
    const int place = chat.SiblingIndex();
    ASSERT_LT(place, other.SiblingIndex());

    // The request comes over the bus, as another page would send it. The name contains a line
    // break, which has to become a space in the one-line placeholder.
    UniBus::Post<BusEventType::EventChatUser>(Player(50, "很长很长很长很长的名字\n第二行"), true);
    engine.Run(0.5);
    EXPECT_TRUE(page->Expanded());
    EXPECT_GT(chat.SiblingIndex(), other.SiblingIndex()) << "expanded, the panel is in front";
    EXPECT_EQ(page->Kind(), 4);
    EXPECT_EQ(UniTransform::GetText(At(chat, "_groupDetail/dialog/_groupInput/_inputChat/placeholder")),
              "正与很长很长很长很长的名字 第二行聊天...");

    Tap(page, "ClickBtnClose");
    engine.Run(0.5);
    EXPECT_FALSE(page->Expanded());
    EXPECT_EQ(chat.SiblingIndex(), place);
    EXPECT_LT(chat.SiblingIndex(), other.SiblingIndex());
}

TEST_F(ChatPageTest, ChineseIsComposedInTheFieldBeforeItIsEntered) {
    PageChat* page = Chat();
    engine::Node input = At(page->GetNode(), "_groupDetail/dialog/_groupInput/_inputChat");
    // The expanded part is switched on directly, because the field has to be active before it can
    // take the focus.
    page->GetNode().FindChild("_groupDetail").SetActive(true);
    engine.Step(1.0 / 60);
    auto* field = input.Get<engine::InputField>();
    ASSERT_NE(field, nullptr);
    engine.Service<engine::EventSystem>().SetSelected(input);
    engine.Step(1.0 / 60);
    ASSERT_TRUE(field->Focused());
    // Sends one event through the engine's input queue and runs a frame, so that the focused field
    // handles it as it would a real one.
    auto type = [&](std::string text, engine::InputEvent::Type kind) {
        engine::InputEvent e;
        e.type = kind;
        e.text = std::move(text);
        engine.Service<engine::Input>().Push(e);
        engine.Step(1.0 / 60);
    };
    // An Editing event carries text still being composed. The label shows it at once, while the
    // field's own text waits for a Text event.
    type("zhang", engine::InputEvent::Type::Editing);
    EXPECT_EQ(field->Text(), "");
    EXPECT_EQ(field->textNode.Get<engine::Label>()->Text(), "zhang") << "the composition shows in the field";
    type("", engine::InputEvent::Type::Editing);
    type("张", engine::InputEvent::Type::Text);
    type("fei", engine::InputEvent::Type::Editing);
    // The label joins what has been entered, 张, with what is still being composed, fei.
    EXPECT_EQ(field->textNode.Get<engine::Label>()->Text(), "张fei");
    type("", engine::InputEvent::Type::Editing);
    type("飞", engine::InputEvent::Type::Text);
    EXPECT_EQ(UniTransform::GetText(input), "张飞");
}

}  // namespace
}  // namespace scripts::social_test
