// The friends-and-mail page, the alliance browser and the alliance page on their real templates:
// the tab they open on, the dots, which mail a claim marks, the mail shown after a reload, the list
// that the friends tab and the black list share, joins whose reply names no alliance, the name
// checks of a new alliance and the settings that a save sends.

#include <glm/glm.hpp>

#include "SocialPages.h"
#include "battle/PageFight.h"
#include "battle/rules/SampleFight.h"
#include "engine/core/ChildAt.h"
#include "framework/ui/UniButton.h"
#include "social/SocialRows.h"
#include "social/friend/PageFriend.h"
#include "social/guild/PageGuild.h"
#include "social/guild/PageGuildList.h"

namespace scripts::social_test {
namespace {

// Online unless told otherwise, with a fixed face, so tests name just the id and the nickname they
// look for.
Ref<DBUser> Player(int id, std::string name, int online = 1) {
    auto u = std::make_shared<DBUser>();
    u->id = id;
    u->nickName = std::move(name);
    u->face = 4;
    u->online = online;
    return u;
}

// The state decides where the link is shown: 0 is a request waiting for an answer, 1 a friend and
// 2 a player on the black list.
Ref<DBUserFriend> Link(int id, std::string name, int state) {
    auto l = std::make_shared<DBUserFriend>();
    l->friendData = Player(id, std::move(name));
    l->state = state;
    return l;
}

// Builds a mail that may carry an attachment and may already be claimed. The attachment is 100 of
// prop 3 and travels as text: itemInfo is a JSON array with a single entry.
Ref<DBUserMail> Mail(int id, std::string name, bool items, int geted = 0) {
    auto m = std::make_shared<DBUserMail>();
    m->id = id;
    m->name = std::move(name);
    m->content = "内容";
    m->createTime = "2026-12-01 10:00:00";
    m->geted = geted;
    m->readed = 1;  // read before, so that showing it sends nothing
    if (items) {
        auto prop = std::make_shared<DBProp>();
        prop->id = 3;
        prop->name = "银币";
        auto item = std::make_shared<DBItem>();
        item->propId = 3;
        item->propData = prop;
        item->minCount = 100;
        MailItem entry;
        entry.data = item;
        entry.itemId = 3;
        entry.count = 100;
        m->itemInfo = "[" + ToJson(entry) + "]";
    } else {
        m->itemInfo = "";
    }
    return m;
}

class FriendPageTest : public PageFixture {
protected:
    // Opens the page and answers the two requests it sends on opening, first the friends and then
    // the mails. Both replies are in when the page is returned, so a test starts with filled
    // lists.
    PageFriend* Opened(const Refs<DBUserFriend>& links, const Refs<DBUserMail>& mails) {
        PageFriend* page = Open<PageFriend>();
        EXPECT_TRUE(Next<MsgGetFriends>());
        EXPECT_TRUE(Next<MsgGetMails>());
        MsgGetFriends friends;
        friends.friends = links;
        friends.friends.SetEmpty();
        for (const auto& l : links) friends.friends.push_back(l);
        server.Reply(friends);
        MsgGetMails box;
        box.mails.SetEmpty();
        for (const auto& m : mails) box.mails.push_back(m);
        Answer(box);
        return page;
    }
    // Calls the page's handler by its name with the tab node as the sender, since the handler
    // learns from the sender which tab was meant.
    void TapTab(PageFriend* page, const char* handler, const std::string& node) {
        TouchEvent e;
        e.sender = At(page->GetNode(), node);
        page->GetClass().FindClick(handler)->call(*page, e);
        engine.Run(0.1);
    }
    static engine::Node MailRow(PageFriend* page, int i) {
        return At(page->GetNode(), "dialog/_groupMail/_listTitle/content").Child(i);
    }
    // A mail row carries its own click callback on its button, so this does not go through the
    // page's named handlers. The row is passed as the sender.
    void SelectMail(PageFriend* page, int i) {
        engine::Node row = MailRow(page, i);
        auto* button = row.Get<UniButton>();
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_NE(button, nullptr);
        button->onClick(TouchEvent{.sender = row});
        engine.Step(1.0 / 60);
    }
    // Answers the read notices that opening unread mails sent.
    void AnswerReads() {
        // Clears the read notices out of the queue, so that the next request a test takes is the
        // one it has caused itself. A request of another type ends the loop.
        while (socket->PendingCount() > 0) {
            auto read = Next<MsgReadMail>();
            if (!read) break;
            Answer(*read);
        }
    }
};

TEST_F(FriendPageTest, ItOpensOnTheRequestsAndAcceptingTheLastOneClearsBothDots) {
    Refs<DBUserFriend> links;
    links.push_back(Link(11, "赵子龙", 1));
    links.push_back(Link(12, "貂蝉", 0));
    PageFriend* page = Opened(links, {});
    engine::Node node = page->GetNode();
    // With a request waiting, the page opens on tab 1, the requests, where the friend count is
    // hidden.
    EXPECT_EQ(page->TabIndex(), 1);
    EXPECT_TRUE(At(node, "dialog/_groupFriend/_groupRequest").ActiveSelf());
    EXPECT_FALSE(At(node, "dialog/_groupFriend/_txt_count").ActiveSelf());
    // Of the two links only 貂蝉 has state 0, so there is one row. 赵子龙 is already a friend and
    // belongs to another tab.
    EXPECT_EQ(At(node, "dialog/_groupFriend/_groupRequest/_listRequest/content").ChildCount(), 1);
    EXPECT_TRUE(At(node, "dialog/_groupFriend/leftTabs/_tab@1/_hint_new_friend").ActiveSelf());
    // The request is announced twice, on the left tab inside the friends part and on the right tab
    // that leads to that part.
    EXPECT_TRUE(At(node, "dialog/rightTabs/_tabRight@0/hint").ActiveSelf());

    engine::Node row = At(node, "dialog/_groupFriend/_groupRequest/_listRequest/content").Child(0);
    row.FindChild("btn_agree").Get<UniButton>()->onClick(TouchEvent{});
    auto agree = Next<MsgAgreeFriend>();
    ASSERT_TRUE(agree);
    // The request names the player of the row, 12, and not the row's index.
    EXPECT_EQ(agree->targetId, 12);
    // The reply carries the complete list again, now with both links in state 1. No request is
    // left, so both dots go out and the count rises to 2.
    MsgAgreeFriend reply;
    reply.friends.push_back(Link(11, "赵子龙", 1));
    reply.friends.push_back(Link(12, "貂蝉", 1));
    Answer(reply);
    EXPECT_FALSE(At(node, "dialog/_groupFriend/leftTabs/_tab@1/_hint_new_friend").ActiveSelf());
    EXPECT_FALSE(At(node, "dialog/rightTabs/_tabRight@0/hint").ActiveSelf());
    EXPECT_EQ(Text(node, "dialog/_groupFriend/_txt_count"), "数量 2/30");
}

TEST_F(FriendPageTest, AReplyRefillsTheSharedListWithWhatTheOpenTabShows) {
    Refs<DBUserFriend> links;
    links.push_back(Link(11, "赵子龙", 1));
    links.push_back(Link(13, "吕奉先", 2));
    PageFriend* page = Opened(links, {});
    // Tab 3 is the black list. It fills the same list node as the friends tab does.
    TapTab(page, "ClickTab", "dialog/_groupFriend/leftTabs/_tab@3");
    engine::Node list = At(page->GetNode(), "dialog/_groupFriend/_groupFriends/_listFriend/content");
    ASSERT_EQ(list.ChildCount(), 1);
    EXPECT_TRUE(list.Child(0).FindChild("btn_resume"));

    page->EventReloadFriend();
    ASSERT_TRUE(Next<MsgGetFriends>());
    MsgGetFriends again;
    again.friends = links;
    Answer(again);
    // The reply holds one friend and one blocked player, so either tab would show exactly one row
    // and the count alone cannot tell them apart. The resume button and the name can.
    ASSERT_EQ(list.ChildCount(), 1);
    EXPECT_TRUE(list.Child(0).FindChild("btn_resume")) << "the black list stays, not the friends";
    EXPECT_EQ(Text(list.Child(0), "txt_name"), "吕奉先");
}

TEST_F(FriendPageTest, AClaimMarksTheMailItWasSentForWhicheverIsShownWhenItComesBack) {
    Refs<DBUserMail> mails;
    mails.push_back(Mail(1, "甲", true));
    mails.push_back(Mail(2, "乙", true));
    PageFriend* page = Opened({}, mails);
    // Emptied first, so that the claim below is the next request in the queue.
    AnswerReads();
    ASSERT_TRUE(page->CurrMail());
    EXPECT_EQ(page->CurrMail()->id, 1);

    Tap(page, "ClickBtnGet");
    auto claim = Next<MsgGetMailItems>();
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->mailId, 1);
    // The other mail is selected while the claim is still on its way. The reply therefore arrives
    // when the mail on view is not the one it is about.
    SelectMail(page, 1);
    ASSERT_EQ(page->CurrMail()->id, 2);
    MsgGetMailItems reply;
    // The page has to go by this id. Marking the mail on view would grey mail 2, whose reward has
    // not been claimed.
    reply.mailId = 1;
    Answer(reply);
    AnswerReads();
    EXPECT_EQ(UniTransform::GetImageName(MailRow(page, 0).FindChild("btn")),
              "pages/PageFriend/res/btn_geted");
    EXPECT_EQ(UniTransform::GetImageName(MailRow(page, 1).FindChild("btn")), "pages/PageFriend/res/btn_view");
    // Mail 2 is still on view and keeps its offer to claim. Going back to mail 1 then shows the
    // claimed wording, so the mark was stored with the mail and not just painted on its row.
    EXPECT_EQ(Text(page->GetNode(), "dialog/_groupMail/_groupContent/_btnGet@/txt"), "领取奖励");
    SelectMail(page, 0);
    EXPECT_EQ(Text(page->GetNode(), "dialog/_groupMail/_groupContent/_btnGet@/txt"), "已领取");
}

TEST_F(FriendPageTest, AShortListEndsInATrayWithItsWordAndAFullOneInNone) {
    struct Case {
        int requests;
        bool tray;
        const char* word;
    };
    // The counts stand on both sides of the limit: four rows still leave room for a tray and five
    // do not. The word changes between no request and some.
    const Case cases[] = {
        {0, true, "暂时没有好友申请"},
        {2, true, "同意申请后，即可与对方私聊"},
        {4, true, "同意申请后，即可与对方私聊"},
        {5, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requests);
        Refs<DBUserFriend> links;
        for (int i = 0; i < c.requests; ++i) links.push_back(Link(30 + i, "求友" + std::to_string(i), 0));
        PageFriend* page = Opened(links, {});
        engine::Node group = At(page->GetNode(), "dialog/_groupFriend/_groupRequest");
        engine::Node tray = group.FindChild("tray");
        EXPECT_EQ(tray.ActiveSelf(), c.tray);
        if (c.tray) {
            EXPECT_EQ(Text(tray, "txtEmpty"), c.word);
            // The tray reaches from under the last row to the list's foot, and no row lies over it.
            const float list = group.FindChild("_listRequest").RectSize().y;
            // Four units above the rows, 96 for a row, 10 between two rows and 12 below them. Two
            // requests take 4 + 192 + 10 + 12 = 218. Without rows the margins fall away as well.
            const float rows =
                c.requests == 0 ? 0.f : 4.f + c.requests * 96.f + (c.requests - 1) * 10.f + 12.f;
            EXPECT_NEAR(tray.RectSize().y, list - rows - 4.f, 0.5f);
            // Only a tray with room for it shows the picture over the word.
            EXPECT_EQ(social::Path(tray, "txtEmpty/art").ActiveSelf(), tray.RectSize().y >= 170.f);
        }
        // Frees the page so that the next case opens a new one, which sends its two requests
        // again.
        page->Free(0);
        engine.Run(0.1);
    }
}

TEST(TrayHeight, FillsWhatTheRowsLeaveAndGivesWayBelowItsLeastHeight) {
    // Without rows only the 4 units at the foot are taken off: 534 - 4 = 530.
    EXPECT_FLOAT_EQ(social::TrayHeight(534, 0, 96, 10), 530);
    // Two rows and their gap take 2 * 96 + 10 = 202, which leaves 534 - 218 - 4 = 312.
    EXPECT_FLOAT_EQ(social::TrayHeight(534, 2, 96, 10), 534 - (4 + 202 + 12) - 4);
    // Four rows take 4 * 96 + 3 * 10 = 414, which leaves 100, still enough for a tray.
    EXPECT_FLOAT_EQ(social::TrayHeight(534, 4, 96, 10), 534 - (4 + 414 + 12) - 4);
    // Five rows need 4 + 520 + 12 = 536, more than the list has. The result is 0 and not a
    // negative height, and the same holds for nine rows.
    EXPECT_FLOAT_EQ(social::TrayHeight(534, 5, 96, 10), 0) << "the rows fill the list";
    EXPECT_FLOAT_EQ(social::TrayHeight(300, 2, 96, 10), 0) << "66 left is too little for a tray";
    EXPECT_FLOAT_EQ(social::TrayHeight(534, 9, 96, 10), 0);
}

TEST_F(FriendPageTest, AMailWithoutAttachmentsLeavesItsTrayOfEmptyWellsAndCentresDelete) {
    Refs<DBUserMail> mails;
    mails.push_back(Mail(1, "甲", false));
    mails.push_back(Mail(2, "乙", true));
    PageFriend* page = Opened({}, mails);
    AnswerReads();
    engine::Node content = At(page->GetNode(), "dialog/_groupMail/_groupContent");
    EXPECT_TRUE(content.FindChild("tray").ActiveSelf());
    // The tray itself stays, and just the group of items inside it is hidden.
    EXPECT_FALSE(content.FindChild("tray").FindChild("_groupItems").ActiveSelf());
    EXPECT_FALSE(content.FindChild("_btnGet@").ActiveSelf());
    // With the claim button gone, the delete button moves to the middle, x = 0. With attachments
    // it stands to the right of the claim button, as the last check shows.
    EXPECT_FLOAT_EQ(content.FindChild("_btnDel@").Position().x, 0.f);
    EXPECT_EQ(Text(content, "sign/_txtTime"), "2026-12-01 10:00:00");

    SelectMail(page, 1);
    AnswerReads();
    EXPECT_TRUE(content.FindChild("tray").FindChild("_groupItems").ActiveSelf());
    EXPECT_TRUE(content.FindChild("_btnGet@").ActiveSelf());
    EXPECT_GT(content.FindChild("_btnDel@").Position().x, content.FindChild("_btnGet@").Position().x);
}

// Compares channel by channel, alpha included. One step of an 8-bit colour is about 0.004, so a
// difference of two steps still passes and three do not.
bool Near(glm::vec4 a, glm::vec4 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(0.01f)));
}

// The style sheet's text colours: the primary and the secondary button, and a greyed one.
const glm::vec4 kPrimaryText{0xff / 255.f, 0xf1 / 255.f, 0xd6 / 255.f, 1.f};
const glm::vec4 kSecondaryText{0x4a / 255.f, 0x2e / 255.f, 0x12 / 255.f, 1.f};
const glm::vec4 kPaleText{0xe4 / 255.f, 0xe4 / 255.f, 0xe4 / 255.f, 1.f};

TEST_F(FriendPageTest, TheClaimButtonKeepsTheKitsTextColourAndPalesOnceClaimed) {
    Refs<DBUserMail> mails;
    mails.push_back(Mail(1, "甲", true));
    // This mail arrives already claimed, so its button has to be pale without any claim being
    // sent.
    mails.push_back(Mail(2, "乙", true, 1));
    PageFriend* page = Opened({}, mails);
    AnswerReads();
    engine::Node text = At(page->GetNode(), "dialog/_groupMail/_groupContent/_btnGet@/txt");
    EXPECT_TRUE(Near(UniTransform::GetColor(text), kPrimaryText));
    SelectMail(page, 1);
    EXPECT_TRUE(Near(UniTransform::GetColor(text), kPaleText));
    // Both mails share one button, so the pale colour must be taken back when an unclaimed mail is
    // shown again.
    SelectMail(page, 0);
    EXPECT_TRUE(Near(UniTransform::GetColor(text), kPrimaryText));
}

TEST_F(FriendPageTest, TheReRollWaitsPaleAndTakesItsStyleColourBack) {
    PageFriend* page = Opened({}, {});
    TapTab(page, "ClickTab", "dialog/_groupFriend/leftTabs/_tab@2");
    // Opening the recommendations asks for players by itself, without a tap on the reload button.
    auto ask = Next<MsgRecommondFriend>();
    ASSERT_TRUE(ask);
    MsgRecommondFriend reply;
    reply.users.push_back(Player(21, "周公瑾"));
    Answer(reply);
    engine::Node text = At(page->GetNode(), "dialog/_groupFriend/_groupRecommend/search/_btnReload@/txt");
    // The reply starts a wait of five seconds, which the button counts down in brackets.
    EXPECT_EQ(UniTransform::GetText(text), "换一批(5)");
    EXPECT_TRUE(Near(UniTransform::GetColor(text), kPaleText));
    // Half a second more than the wait, so the check does not hang on the exact frame in which it
    // ends.
    engine.Run(5.5);
    EXPECT_EQ(UniTransform::GetText(text), "换一批");
    // The colour to return to is the secondary one here, unlike the claim button's primary one.
    // Restoring a fixed colour for both would fail one of the two tests.
    EXPECT_TRUE(Near(UniTransform::GetColor(text), kSecondaryText));
}

TEST_F(FriendPageTest, AReloadShowsTheSameMailAsTheNewListHasIt) {
    Refs<DBUserMail> mails;
    mails.push_back(Mail(1, "甲", false));
    mails.push_back(Mail(2, "乙", true));
    PageFriend* page = Opened({}, mails);
    AnswerReads();
    // The second mail is selected on purpose: falling back to the first one after the reload would
    // be noticed.
    SelectMail(page, 1);
    AnswerReads();
    ASSERT_EQ(page->CurrMail()->id, 2);

    Tap(page, "ClickBtnGetAll");
    ASSERT_TRUE(Next<MsgGetAllMailItems>());
    // Claiming everything is followed by a new request for the mails, so this reply is sent first
    // and the reload it causes is taken next.
    server.Reply(MsgGetAllMailItems{});
    ASSERT_TRUE(Next<MsgGetMails>());
    MsgGetMails reloaded;
    reloaded.mails.push_back(Mail(1, "甲", false));
    // A new record with the same id, now claimed. The page must find its mail again by the id and
    // show this record, not the one it held before.
    reloaded.mails.push_back(Mail(2, "乙", true, 1));
    Answer(reloaded);
    ASSERT_TRUE(page->CurrMail());
    EXPECT_EQ(page->CurrMail()->id, 2);
    EXPECT_EQ(page->CurrMail()->geted, 1);
    EXPECT_EQ(Text(page->GetNode(), "dialog/_groupMail/_groupContent/_btnGet@/txt"), "已领取");
    // The background marks the selected row, so the highlight has to stay on row 1 together with
    // the mail.
    EXPECT_EQ(UniTransform::GetImageName(MailRow(page, 1)), "pages/PageFriend/res/bg_mail_item2");
    EXPECT_EQ(UniTransform::GetImageName(MailRow(page, 0)), "pages/PageFriend/res/bg_mail_item");

    // Deleted meanwhile, the first mail takes its place.
    Tap(page, "ClickBtnGetAll");
    ASSERT_TRUE(Next<MsgGetAllMailItems>());
    server.Reply(MsgGetAllMailItems{});
    ASSERT_TRUE(Next<MsgGetMails>());
    MsgGetMails without;
    // The selected mail 2 is no longer in the list. The page takes the first mail, which has no
    // attachment, and so the claim button disappears too.
    without.mails.push_back(Mail(1, "甲", false));
    Answer(without);
    ASSERT_TRUE(page->CurrMail());
    EXPECT_EQ(page->CurrMail()->id, 1);
    EXPECT_FALSE(At(page->GetNode(), "dialog/_groupMail/_groupContent/_btnGet@").ActiveSelf());
}

class GuildPagesTest : public PageFixture {
protected:
    // In these tests a job of 0 is an applicant, 1 an accepted member and 4 the member who may
    // change the alliance's settings.
    struct Member {
        int id;
        int job;
        const char* name;
    };
    // The reply for the player's own alliance, number 3, with these members.
    static MsgGetGuildInfo OwnGuild(std::initializer_list<Member> members) {
        // The id has to be the one the tests put into config.me->guildId, which makes this the
        // player's own alliance. Callers may change the reply further before they send it.
        MsgGetGuildInfo reply;
        reply.guild = std::make_shared<DBGuild>();
        reply.guild->id = 3;
        reply.guild->name = "墨战";
        reply.setup = std::make_shared<DBSetupGuild>();
        for (const Member& m : members) {
            auto member = std::make_shared<DBGuildMember>();
            member->userId = m.id;
            member->job = m.job;
            member->userData = Player(m.id, m.name);
            reply.guildUsers.push_back(member);
        }
        return reply;
    }
};

TEST_F(GuildPagesTest, AJoinWhoseReplyNamesNoAllianceLeavesTheBrowserAsItWas) {
    // The player starts without an alliance, which the last checks expect to be unchanged.
    config.me->guildId = 0;
    PageGuildList* page = Open<PageGuildList>();
    ASSERT_TRUE(Next<MsgGetGuilds>());
    MsgGetGuilds list;
    auto guild = std::make_shared<DBGuild>();
    guild->id = 5;
    guild->name = "卧龙岗";
    guild->userCount = 3;
    guild->maxUser = 20;
    list.guilds.push_back(guild);
    list.setup = std::make_shared<DBSetupGuild>();
    list.setup->guildDiamond = 500;
    Answer(list);
    EXPECT_TRUE(page->End());
    engine::Node row = At(page->GetNode(), "_groupGuilds/dialog/_scrollview/content/_listGuild").Child(0);
    // The member count is green while there is room. A full alliance shows it in red, as the test
    // of the texts below has it.
    EXPECT_EQ(Text(row, "txtCount"), "<color=#379487>3</color>/20人");
    row.FindChild("btnJoin").Get<UniButton>()->onClick(TouchEvent{});
    auto join = Next<MsgJoinGuild>();
    ASSERT_TRUE(join);
    EXPECT_EQ(join->guildId, 5);
    // An answer without an alliance id is not a join: the player's own id stays 0, no toast
    // appears, the browser stays open and the alliance page does not open.
    MsgJoinGuild none;
    none.guildId = 0;
    Answer(none);
    EXPECT_EQ(config.me->guildId, 0);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_TRUE(UniPage::GetPage<PageGuildList>());
    EXPECT_FALSE(UniPage::GetPage<PageGuild>());
}

TEST_F(GuildPagesTest, ANewAllianceNameIsCheckedInCharactersBeforeAnythingIsSent) {
    struct Row {
        const char* name;
        const char* desc;
        const char* refusal;
    };
    // The lengths are counted in characters: a name has 2 to 12 and a declaration up to 20. 蜀 is
    // one character although it takes three bytes, the third case has a declaration of 21, and 𠀋𠀋
    // is long enough but falls outside the permitted characters.
    for (const Row& row :
         {Row{"蜀", "", "联盟名称不能少于2个字符。"},
          Row{"一二三四五六七八九十百千万", "", "联盟名称不能大于12个字符。"},
          Row{"季汉", "一二三四五六七八九十一二三四五六七八九十一", "联盟宣言不能大于20个字符。"},
          Row{"桃_园", "", "联盟名称只能由数字、英文或中文组成。"},
          Row{"桃 园", "", "联盟名称只能由数字、英文或中文组成。"},
          Row{"𠀋𠀋", "", "联盟名称只能由数字、英文或中文组成。"}, Row{"季汉2", "", ""},
          Row{"一二三四五六七八九十百千", "", ""}})
        EXPECT_EQ(PageGuildList::CheckCreation(row.name, row.desc), row.refusal) << row.name;
    DBGuild full;
    full.userCount = 30;
    full.maxUser = 30;
    // The level asked for, 45, is above the player's 40 and is shown in red. No power is asked
    // for, so that half reads as unlimited, in green.
    full.joinNeedLevel = 45;
    DBUser me;
    me.level = 40;
    me.fightPower = 100;
    EXPECT_EQ(PageGuildList::CountText(full), "<color=#d45151>30</color>/30人");
    EXPECT_EQ(PageGuildList::ConditionText(full, me),
              "<color=#d45151>45</color>/<color=#379487>无限制</color>");
}

TEST_F(GuildPagesTest, ASaveSendsTheSettingsThePanelShowsAfterAReloadReplacedTheRecord) {
    config.me->guildId = 3;
    PageGuild* page = Open<PageGuild>();
    // Builds a new record with the old texts at each call. The second answer therefore replaces
    // the alliance's record while the panel holds choices that have not been saved.
    auto info = [&] {
        MsgGetGuildInfo reply = OwnGuild({{config.me->id, 4, "曹孟德"}});
        reply.guild->notify = "旧公告";
        reply.guild->des = "旧宣言";
        reply.guild->nextExp = 1000;
        return reply;
    };
    ASSERT_TRUE(Next<MsgGetGuildInfo>());
    Answer(info());
    // Job 4 may change the settings but gets no button to quit.
    EXPECT_EQ(page->MyJob(), 4);
    EXPECT_TRUE(At(page->GetNode(), "dialog/_btnShowModify@").ActiveSelf());
    EXPECT_FALSE(At(page->GetNode(), "dialog/bar/_btnQuit@").ActiveSelf());

    Tap(page, "ClickBtnShowModify");
    Tap(page, "ClickCheckAutoPass");
    // Entry 3 of the level menu stands for level 30, and entry 10 of the power menu below for a
    // power of 10000.
    Tap(page, "ClickMenuLevel", At(page->GetNode(), "_groupModify/dialog/_menuLevels/entries/menuLevel@3"));
    Tap(page, "ClickMenuPower", At(page->GetNode(), "_groupModify/dialog/_menuPowers/entries/menuPower@10"));
    EXPECT_EQ(Text(page->GetNode(), "_groupModify/dialog/_selectLevel/txt"), "30级");
    // A push reloads the page while the panel is open.
    page->OnGuildMsg(MsgGuildMsg{});
    // The push does not carry the new data. It makes the page ask for the alliance again.
    ASSERT_TRUE(Next<MsgGetGuildInfo>());
    Answer(info());
    UniTransform::SetText(At(page->GetNode(), "_groupModify/dialog/_inputNotify"), "新公告");
    Tap(page, "ClickBtnModify");
    auto save = Next<MsgModifyGuild>();
    ASSERT_TRUE(save && save->guild);
    // The three choices were made before the reload and must survive it. The save has to take them
    // from the panel, because the replaced record no longer knows them.
    EXPECT_EQ(save->guild->autoPass, 1);
    EXPECT_EQ(save->guild->joinNeedLevel, 30);
    EXPECT_EQ(save->guild->joinNeedPower, 10000);
    EXPECT_EQ(save->guild->notify, "新公告");
    // The declaration was not touched, so the save sends it back as the record has it.
    EXPECT_EQ(save->guild->des, "旧宣言");
}

// The top and bottom of a node's rectangle on the canvas.
std::pair<float, float> CanvasSpan(engine::Node n) {
    const engine::Rect r = n.LocalRect();
    const glm::mat3 m = n.WorldMatrix();
    // The bottom comes first and the top second.
    return {(m * glm::vec3(r.x, r.y, 1)).y, (m * glm::vec3(r.x, r.y + r.h, 1)).y};
}

TEST_F(GuildPagesTest, ATraysPictureAndWordKeepClearOfItsRimAtEveryHeight) {
    config.me->guildId = 3;
    PageGuild* page = Open<PageGuild>();
    engine::Node group = At(page->GetNode(), "dialog/_groupNotify");
    // The group is switched on by hand and no reply is sent, as this test is about the tray's
    // layout and needs no data.
    group.SetActive(true);
    engine::Node tray = group.FindChild("tray");
    engine::Node word = tray.FindChild("txtEmpty");
    engine::Node art = word.FindChild("art");
    constexpr float kRim = 20;
    for (float height : {100.f, 175.f, 205.f, 260.f, 330.f, 420.f}) {
        SCOPED_TRACE(height);
        social::FitTrayTo(tray, height, false, "暂时没有联盟动态", "盟中大事，皆记于此");
        engine.Step(1.0 / 60);
        const auto [trayBottom, trayTop] = CanvasSpan(tray);
        // The tray must really have the height asked for, or the margins below would be measured
        // in a tray of another size.
        ASSERT_NEAR(trayTop - trayBottom, height, 0.5f);
        const auto [wordBottom, wordTop] = CanvasSpan(word);
        EXPECT_GE(wordBottom, trayBottom + kRim);
        EXPECT_LE(wordTop, trayTop - kRim);
        // The picture is demanded from a height of 260 up. Below that the tray may leave it out,
        // but if it is shown it has to keep clear of the rim as well.
        if (height >= 260) {
            EXPECT_TRUE(art.ActiveSelf()) << "a tall tray shows its picture";
        }
        if (art.ActiveSelf()) {
            EXPECT_LE(CanvasSpan(art).second, trayTop - kRim);
        }
    }
}

// A member's news during the boss fight reloads the page behind the battlefield; it stays hidden
// until the fight has ended, and comes back then.
TEST_F(GuildPagesTest, NewsDuringTheBossFightLeaveThePageHiddenUntilTheFightEnds) {
    config.me->guildId = 3;
    PageGuild* page = Open<PageGuild>();
    auto info = [] {
        MsgGetGuildInfo reply = OwnGuild({});
        reply.bossTotalCount = 3;
        return reply;
    };
    ASSERT_TRUE(Next<MsgGetGuildInfo>());
    Answer(info());
    ASSERT_FLOAT_EQ(UniTransform::GetOpacity(page->GetNode()), 1);

    Tap(page, "ClickBtnFight");
    ASSERT_TRUE(Next<MsgStartGuildBossFight>());
    MsgStartGuildBossFight start;
    start.heros = battle::SampleLineup(1, 2, 100);
    start.monster = battle::SampleLineup(2, 1, 200)[0];
    // Answer gets a condition here: the reply alone is not enough, and the test goes on once the
    // fight page exists.
    Answer(start, [] { return static_cast<bool>(UniPage::GetPage<PageFight>()); });
    // The page stays open during the fight and is hidden through its opacity, so it can still
    // receive news and reload.
    ASSERT_FLOAT_EQ(UniTransform::GetOpacity(page->GetNode()), 0);

    page->OnGuildMsg(MsgGuildMsg{});
    ASSERT_TRUE(Next<MsgGetGuildInfo>());
    Answer(info());
    // A full second, so that a page fading back in after the reload would be seen by the check.
    engine.Run(1.0);
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(page->GetNode()), 0) << "the battlefield is still on";

    UniBus::Post<BusEventType::EventQuitFight>();
    ASSERT_TRUE(RunUntil([] { return !UniPage::GetPage<PageFight>(); }));
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(page->GetNode()), 1);
    // Coming back, the page asks for the alliance again, and that answer must leave it visible.
    ASSERT_TRUE(Next<MsgGetGuildInfo>());
    Answer(info());
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(page->GetNode()), 1);
}

// The boss button takes no second tap from the send until the curtain has closed and the fight
// is set up, and a refusal frees it at once.
TEST_F(GuildPagesTest, TheBossButtonStaysLockedUntilTheCurtainHasClosed) {
    config.me->guildId = 3;
    PageGuild* page = Open<PageGuild>();
    ASSERT_TRUE(Next<MsgGetGuildInfo>());
    Answer(OwnGuild({}));
    engine::Node button = engine::ChildAt(page->GetNode(), "_groupActivity/dialog/_btnFight@");
    // The lock is the image's raycastTarget: while it is off, a press does not land on the button.
    auto locked = [&] { return !button.Get<engine::Image>()->raycastTarget; };

    Tap(page, "ClickBtnFight", button);
    EXPECT_TRUE(locked());
    ASSERT_TRUE(Next<MsgStartGuildBossFight>());
    // A refusal opens no fight, so the button has to be free again at once for another try.
    Refuse<MsgStartGuildBossFight>();
    EXPECT_FALSE(locked());

    Tap(page, "ClickBtnFight", button);
    ASSERT_TRUE(Next<MsgStartGuildBossFight>());
    MsgStartGuildBossFight start;
    start.heros = battle::SampleLineup(1, 2, 100);
    start.monster = battle::SampleLineup(2, 1, 200)[0];
    // The reply is sent without waiting for the fight, so that the test can look at the button
    // between the arrival of the reply and the opening of the fight page.
    server.Reply(start);
    ASSERT_TRUE(RunUntil([this] { return socket->PendingCount() == 0; }));
    EXPECT_TRUE(locked()) << "the curtain is still closing";
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UniPage::GetPage<PageFight>()); }));
    EXPECT_FALSE(locked());
}

// The fights left are counted in a wider type: the extremes of a reply neither overflow nor wrap.
TEST_F(GuildPagesTest, TheBossFightsLeftAreCountedWide) {
    config.me->guildId = 3;
    PageGuild* page = Open<PageGuild>();
    MsgGetGuildInfo reply;
    // The fights left are the total minus those fought: 2147483647 - (-1) = 2147483648. That is
    // one more than a 32-bit int holds, so the subtraction has to be done in a wider type.
    reply.bossTotalCount = 2147483647;
    reply.bossFightCount = -1;
    ASSERT_TRUE(Next<MsgGetGuildInfo>());
    Answer(reply);
    EXPECT_EQ(Text(page->GetNode(), "_groupActivity/dialog/_txtBossCount"), "剩余次数 2147483648/2147483647");
}

// The appointment dialog closed by its close button (faded out, then deactivated) comes back
// visible when it is opened again, not as an invisible veil that takes every press.
TEST_F(GuildPagesTest, TheApplicantsAndTheBoardEndInATrayThatNamesWhatIsThere) {
    config.me->guildId = 3;
    PageGuild* page = Open<PageGuild>();
    // 马孟起 has job 0 and is therefore listed among the applicants, while the player himself is a
    // full member.
    MsgGetGuildInfo reply = OwnGuild({{config.me->id, 4, "曹孟德"}, {8, 0, "马孟起"}});
    auto record = std::make_shared<DBGuildRecord>();
    record->content = "马孟起申请加入联盟。";
    record->time = "2026-12-30 10:00:00";
    reply.records.push_back(record);
    ASSERT_TRUE(Next<MsgGetGuildInfo>());
    Answer(reply);
    engine::Node node = page->GetNode();
    EXPECT_EQ(Text(node, "_groupRequest/dialog/tray/txtEmpty"), "同意后，申请者即刻加入联盟");
    EXPECT_TRUE(At(node, "_groupRequest/dialog/tray").ActiveSelf());
    engine::Node board = At(node, "dialog/_groupNotify/tray");
    EXPECT_TRUE(board.ActiveSelf());
    EXPECT_EQ(Text(node, "dialog/_groupNotify/tray/txtEmpty"), "盟中大事，皆记于此");
    // A date row and a line above it; the tray takes the rest.
    EXPECT_NEAR(board.RectSize().y, At(node, "dialog/_groupNotify").RectSize().y - (6 + 34 + 4 + 34) - 12,
                0.5f);
}

TEST_F(GuildPagesTest, TheAppointmentDialogOpensVisibleAgainAfterItWasClosed) {
    config.me->guildId = 3;
    PageGuild* page = Open<PageGuild>();
    MsgGetGuildInfo reply = OwnGuild({{config.me->id, 4, "曹孟德"}, {8, 1, "马孟起"}});
    ASSERT_TRUE(Next<MsgGetGuildInfo>());
    Answer(reply);
    engine::Node row;
    // The row is found by the member record attached to it, so the test does not depend on the
    // order in which the page sorts its members.
    for (engine::Node r : At(page->GetNode(), "dialog/_groupMembers/_listMember/content").Children())
        if (auto* m = UniTransform::GetData<Ref<DBGuildMember>>(r); m && *m && (*m)->userId == 8) row = r;
    ASSERT_TRUE(row && row.Get<UniButton>());
    row.Get<UniButton>()->onClick(TouchEvent{.sender = row});
    auto ask = Next<MsgGetUserInfo>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->userId, 8);
    MsgGetUserInfo info;
    info.user = Player(8, "马孟起");
    // The card then asks for the friend links.
    Answer(info, [&] { return Text(page->GetNode(), "_groupUserInfo/dialog/txtName") == "马孟起"; });
    // The card is not finished with the user's data. It also needs the friend links, so this
    // second request has to be answered before the card is used.
    ASSERT_TRUE(Next<MsgGetFriends>());
    Answer(MsgGetFriends{});
    engine::Node dialog = At(page->GetNode(), "_groupChangeJob");
    // The second round is the one that matters: it opens a dialog that the first round has faded
    // out and deactivated. Activating it alone would leave it transparent.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Tap(page, "ClickBtnShowJob");
        engine.Run(0.5);
        EXPECT_TRUE(dialog.ActiveSelf());
        EXPECT_FLOAT_EQ(UniTransform::GetOpacity(dialog), 1);
        // Hide fades the dialog, so the half second after it is needed before the node is
        // inactive.
        UniTransform::Hide(dialog);
        engine.Run(0.5);
        EXPECT_FALSE(dialog.ActiveSelf());
    }
}

TEST_F(GuildPagesTest, AMemberCardOpensOnceItKnowsWhetherTheMemberIsAFriend) {
    config.me->guildId = 3;
    PageGuild* page = Open<PageGuild>();
    ASSERT_TRUE(Next<MsgGetGuildInfo>());
    Answer(OwnGuild({{config.me->id, 4, "曹孟德"}, {8, 1, "马孟起"}, {9, 1, "黄汉升"}}));
    engine::Node card = At(page->GetNode(), "_groupUserInfo");
    engine::Node add = At(card, "dialog/actions/btnAdd@");
    // Member 8 is in the friend links sent below and member 9 is not. Both get the same links, so
    // the difference on the card comes from comparing the ids.
    const std::pair<int, const char*> members[] = {{8, "已是好友"}, {9, "加好友"}};
    for (const auto& [id, text] : members) {
        SCOPED_TRACE(id);
        for (engine::Node r : At(page->GetNode(), "dialog/_groupMembers/_listMember/content").Children())
            if (auto* m = UniTransform::GetData<Ref<DBGuildMember>>(r); m && *m && (*m)->userId == id)
                r.Get<UniButton>()->onClick(TouchEvent{.sender = r});
        ASSERT_TRUE(Next<MsgGetUserInfo>());
        MsgGetUserInfo info;
        info.user = Player(id, id == 8 ? "马孟起" : "黄汉升");
        // The name is filled in while the card is still hidden, so the text can serve as the sign
        // that the user's data has arrived.
        Answer(info, [&] { return Text(card, "dialog/txtName") == info.user->nickName.str(); });
        EXPECT_FALSE(card.ActiveSelf()) << "not before the links are known";
        ASSERT_TRUE(Next<MsgGetFriends>());
        auto link = std::make_shared<DBUserFriend>();
        link->friendId = 8;
        link->friendData = Player(8, "马孟起");
        link->state = 1;
        MsgGetFriends links;
        links.friends.push_back(link);
        Answer(links);
        engine.Run(0.5);
        EXPECT_TRUE(card.ActiveSelf());
        EXPECT_EQ(Text(card, "dialog/actions/btnAdd@/txt"), text);
        // The button is greyed for a friend, since there is nothing left to ask for.
        EXPECT_EQ(UniTransform::GetGray(add), id == 8);
        if (id == 9) {
            Tap(page, "ClickBtnAdd");
            // The wording and the grey change with the tap itself, before any answer to the
            // request is given.
            EXPECT_EQ(Text(card, "dialog/actions/btnAdd@/txt"), "已请求");
            EXPECT_TRUE(UniTransform::GetGray(add));
        }
        // Closes the card and lets the fade end, so that the next round's check for a hidden card
        // starts from a hidden one.
        UniTransform::Hide(card);
        engine.Run(0.5);
    }
}

}  // namespace
}  // namespace scripts::social_test
