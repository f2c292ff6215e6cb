// The player panels: the own panel's gift code and feedback, and another player's card with its
// line-up and block button, against a scripted game server and a scripted central server.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ShellPages.h"
#include "ShellTestSupport.h"
#include "framework/net/Schedule.h"
#include "framework/net/UniHttp.h"
#include "framework/net/UniSocket.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/gm/PageGM.h"
#include "shell/info/PageMyInfo.h"
#include "shell/info/PageUserInfo.h"

namespace scripts {
namespace {

using shell_test::ChildAt;
using shell_test::ScriptedHttp;
using shell_test::ScriptedServer;

Ref<DBUserHero> Hero(int id) {
    auto hero = std::make_shared<DBUserHero>();
    hero->id = id;
    hero->roleId = id;
    hero->level = id;
    return hero;
}

Ref<DBUser> Player(int id, std::string_view name) {
    auto user = std::make_shared<DBUser>();
    user->id = id;
    user->nickName = std::string(name);
    user->level = 12;
    user->face = 3;
    user->vip = 2;
    user->fightPower = 4321;
    return user;
}

class InfoPagesTest : public shell_test::PageFixture {
protected:
    InfoPagesTest() {
        config.me = Player(1, "曹孟德");
        config.me->exp = 30;
        config.me->nextLevelExp = 120;
        config.setup = std::make_shared<DBSetup>();
        config.setup->codeNeedLevel = 10;
        config.centerServerUrl = http.Url();
        services.socket = [this] { return socket; };
    }
    ~InfoPagesTest() override {
        if (socket) socket->Disconnect();
    }

    // Connects the page socket to the scripted server and waits for its session id.
    void Connect() {
        socket = UniSocket::Create(schedule, spinner);
        socket->connect("127.0.0.1", server.Port());
        ASSERT_TRUE(server.Accept());
        server.SessionId();
        ASSERT_TRUE(Until([&] { return socket->HasSessionId(); }));
    }
    // Steps the game until `done`, in real time at most five seconds.
    template <class Done>
    bool Until(Done&& done) {
        return net_test::PollUntil([&] { Frame(); }, done);
    }
    template <class T>
    T* Open() {
        T* page = UniPage::Show<T>(true);
        EXPECT_NE(page, nullptr);
        if (page) {
            std::vector<std::string> audit = AuditPage(*page);
            EXPECT_TRUE(audit.empty()) << fmt::format("{}", fmt::join(audit, "\n"));
        }
        Frame(2);
        return page;
    }
    engine::Node Page(std::string_view name) { return canvas.FindChild(name); }
    // Whether a label anywhere under the canvas says `text`.
    bool Shows(std::string_view text) {
        std::vector<engine::Node> open{canvas};
        while (!open.empty()) {
            engine::Node n = open.back();
            open.pop_back();
            if (n.ActiveInHierarchy() && UniTransform::GetText(n).find(text) != std::string::npos)
                return true;
            for (engine::Node c : n.Children()) open.push_back(c);
        }
        return false;
    }
    // Answers the card's own request on the central side and runs until the player sees the toast.
    void AnswerMyInfo() {
        Ref<MsgGetMyInfo> asked = server.ReadAs<MsgGetMyInfo>();
        ASSERT_TRUE(asked);
        server.Reply(MsgGetMyInfo{.round = "第一章 第三关", .heroCount = 7, .achievementCount = 2});
        ASSERT_TRUE(Until([&] { return UniTransform::GetOpacity(Page("PageMyInfo")) > 0.99f; }));
    }

    // Answers the card's question for the friend links and runs until the card has come up.
    void AnswerFriends(const Refs<DBUserFriend>& links) {
        ASSERT_TRUE(server.ReadAs<MsgGetFriends>()) << "the card asks for the friend links first";
        server.Reply(MsgGetFriends{.friends = links});
        ASSERT_TRUE(Until([&] { return UniTransform::GetOpacity(Page("PageUserInfo")) > 0.99f; }));
    }

    shell_test::TempFolder folder;
    engine::Preferences prefs{folder.Path() / "preferences.json"};
    Manager manager{prefs};
    EngineSchedule schedule{engine};
    CountedSpinner spinner;
    UniHttp httpClient{schedule};
    ScriptedServer server;
    ScriptedHttp http;
    std::shared_ptr<UniSocket> socket;
};

TEST_F(InfoPagesTest, TheOwnPanelStaysTransparentUntilItsInfoArrivesThenShowsIt) {
    Connect();
    ASSERT_TRUE(Open<PageMyInfo>());
    engine::Node page = Page("PageMyInfo");
    EXPECT_LT(UniTransform::GetOpacity(page), 0.01f);
    AnswerMyInfo();
    const std::pair<const char*, const char*> lines[] = {
        {"_dialog/who/_name", "曹孟德"},
        {"_dialog/lines/left/lineLevel/_level", "12"},
        {"_dialog/lines/left/lineExp/_exp", "30/120"},
        {"_dialog/lines/right/lineRound/_round", "第一章 第三关"},
        {"_dialog/lines/right/lineTower/_tower", "第1层"},
        {"_dialog/lines/right/lineHeros/_heroCount", "7个"},
        {"_dialog/lines/right/lineGuild/_guild", "未加入"},
    };
    for (const auto& [path, text] : lines)
        EXPECT_EQ(UniTransform::GetText(ChildAt(page, path)), text) << path;
    EXPECT_FLOAT_EQ(UniTransform::GetUIWidth(ChildAt(page, "_dialog/lines/left/lineExp/bar/_progressExp")),
                    PageMyInfo::kExpWidth / 4);
}

TEST_F(InfoPagesTest, FeedbackIsThankedAndErasedOnlyOnceTheCentralServerTookIt) {
    Connect();
    PageMyInfo* page = Open<PageMyInfo>();
    ASSERT_TRUE(page);
    AnswerMyInfo();
    engine::Node root = Page("PageMyInfo");
    engine::Node group = root.FindChild("_groupFeedBack");
    page->ClickBtnFeedBack();
    Frame(30);
    UniTransform::SetText(ChildAt(group, "dialog/_inputFeedBackTitle"), "卡顿");
    UniTransform::SetText(ChildAt(group, "dialog/_inputFeedBack"), "打到第三关时很卡");

    for (int status : {500, 200}) {
        page->ClickBtnSubmitFeedBack();
        std::optional<shell_test::HttpRequest> posted = http.Take();
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->target, "/app/FeedBack");
        EXPECT_NE(posted->body.find("打到第三关时很卡"), std::string::npos);
        http.Respond(status, "{}");
        // The answer (or its failure) has reached the page once the worker has nothing left.
        ASSERT_TRUE(Until([&] { return UniHttp::Running() == 0; }));
        Frame(30);
        const bool took = status == 200;
        EXPECT_EQ(Shows("感谢您的宝贵意见和反馈"), took) << status;
        EXPECT_EQ(UniTransform::GetText(ChildAt(group, "dialog/_inputFeedBackTitle")).empty(), took)
            << status;
        EXPECT_EQ(group.ActiveSelf(), !took) << status;
    }
}

TEST_F(InfoPagesTest, AGiftCodeIsCheckedBeforeItIsSent) {
    Connect();
    PageMyInfo* page = Open<PageMyInfo>();
    ASSERT_TRUE(page);
    AnswerMyInfo();
    engine::Node field = ChildAt(Page("PageMyInfo"), "_groupCode/dialog/_inputCode");
    page->ClickBtnUse();
    Frame();
    EXPECT_TRUE(Shows("请输入礼包码"));
    UniTransform::SetText(field, "VELKOR2026");
    config.me->level = 9;
    page->ClickBtnUse();
    Frame();
    EXPECT_TRUE(Shows("兑换礼包码需要主公等级达到10级"));
    config.me->level = 10;
    page->ClickBtnUse();
    Ref<MsgUseCode> used = server.ReadAs<MsgUseCode>();
    ASSERT_TRUE(used) << "nothing was sent before the checks passed, so this is the first request";
    EXPECT_EQ(used->code, "VELKOR2026");
}

TEST_F(InfoPagesTest, ASecondCardShowsOnlyTheNewPlayersLineUp) {
    PageUserInfo* card = Open<PageUserInfo>();
    ASSERT_TRUE(card);
    engine::Node list = ChildAt(Page("PageUserInfo"), "_dialog/strip/_listHeros");
    card->Init(Player(5, "刘玄德"), {Hero(1), Hero(2), Hero(3)});
    EXPECT_EQ(list.Children().size(), 3u);
    card->Init(Player(6, "孙仲谋"), {Hero(4), Hero(5)});
    EXPECT_EQ(list.Children().size(), 2u);
    EXPECT_EQ(UniTransform::GetText(ChildAt(Page("PageUserInfo"), "_dialog/_txtName")), "孙仲谋");
    EXPECT_EQ(UniTransform::GetText(ChildAt(Page("PageUserInfo"), "_dialog/_txtGuild")), "联盟 未加入");
    EXPECT_EQ(UniTransform::GetText(ChildAt(Page("PageUserInfo"), "_dialog/_txtPower")), "战力   4321");
}

TEST_F(InfoPagesTest, TheVipDigitsStandOnTheBadgeWithNoPictureBehindThem) {
    // A digit holder with a picture of its own paints a blank white box behind the digits.
    Connect();
    PageUserInfo* card = Open<PageUserInfo>();
    ASSERT_TRUE(card);
    card->Init(Player(5, "刘玄德"), {});
    AnswerFriends({});
    ASSERT_TRUE(Open<PageMyInfo>());
    AnswerMyInfo();
    const std::pair<const char*, const char*> holders[] = {
        {"PageUserInfo", "_dialog/_itemUser/vip/text"},
        {"PageMyInfo", "_dialog/who/vip/_txtVip"},
    };
    for (const auto& [page, path] : holders) {
        engine::Node digits = ChildAt(Page(page), path);
        ASSERT_TRUE(digits) << path;
        EXPECT_EQ(digits.Get<engine::Image>(), nullptr) << path;
        EXPECT_GT(digits.ChildCount(), 0) << path << ": the VIP level is drawn";
    }
}

TEST_F(InfoPagesTest, BlockingAsksFirstAndUnblockingOnTheSameCardDoesNot) {
    Connect();
    PageUserInfo* card = Open<PageUserInfo>();
    ASSERT_TRUE(card);
    config.me->blacks = "9";
    card->Init(Player(5, "刘玄德"), {});
    AnswerFriends({});
    engine::Node button = ChildAt(Page("PageUserInfo"), "_dialog/_btnBlack@");
    EXPECT_EQ(UniTransform::GetImageName(button), PageUserInfo::kBlockImage);

    card->ClickBtnBlack();
    Frame(30);
    EXPECT_TRUE(Shows("确定将玩家刘玄德加入黑名单？"));
    engine::Node ok = ChildAt(canvas, "confirm/dialog/btnOK");
    ASSERT_TRUE(ok);
    Tap(ok);
    Ref<MsgBlackFriend> block = server.ReadAs<MsgBlackFriend>();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->targetId, 5);
    server.Reply(MsgBlackFriend{.targetId = 5, .blacks = {9, 5}});
    ASSERT_TRUE(Until([&] { return config.me->blacks == "9,5"; }));
    Frame();
    EXPECT_EQ(UniTransform::GetImageName(button), PageUserInfo::kBlockedImage);
    EXPECT_TRUE(Shows("已把玩家刘玄德加入了黑名单。"));

    card->ClickBtnBlack();
    Ref<MsgResumeFriend> resume = server.ReadAs<MsgResumeFriend>();
    ASSERT_TRUE(resume) << "an unblock goes out without a question";
    server.Reply(MsgResumeFriend{.targetId = 5, .blacks = {9}});
    ASSERT_TRUE(Until([&] { return config.me->blacks == "9"; }));
    Frame();
    EXPECT_EQ(UniTransform::GetImageName(button), PageUserInfo::kBlockImage);
}

Ref<DBUserFriend> Link(int id, int state) {
    auto link = std::make_shared<DBUserFriend>();
    link->friendId = id;
    link->friendData = Player(id, "友人");
    link->state = state;
    return link;
}

TEST_F(InfoPagesTest, TheFriendButtonSaysWhetherThePlayerIsAFriendAlready) {
    struct Row {
        const char* why;
        int state;  // the link to player 5; -1 for none
        const char* text;
        bool offered;  // the button asks to be tapped
    };
    const Row rows[] = {
        {"a friend", 1, "已是好友", false},
        {"a request of theirs", 0, "加为好友", true},
        {"blocked", 2, "加为好友", true},
        {"a stranger", -1, "加为好友", true},
    };
    Connect();
    for (const Row& row : rows) {
        PageUserInfo* card = Open<PageUserInfo>();
        ASSERT_TRUE(card) << row.why;
        card->Init(Player(5, "刘玄德"), {});
        Refs<DBUserFriend> links;
        links.push_back(Link(7, 1));
        if (row.state >= 0) links.push_back(Link(5, row.state));
        AnswerFriends(links);
        engine::Node add = ChildAt(Page("PageUserInfo"), "_dialog/buttons/_btnAdd@");
        EXPECT_EQ(UniTransform::GetText(add.FindChild("txt")), row.text) << row.why;
        EXPECT_EQ(UniTransform::GetGray(add), !row.offered) << row.why;
        if (row.offered) {
            Tap(add);
            EXPECT_EQ(UniTransform::GetText(add.FindChild("txt")), "已请求") << row.why;
            EXPECT_TRUE(UniTransform::GetGray(add)) << row.why;
        }
        UniTransform::Free(Page("PageUserInfo"));
        Frame(30);
    }
}

TEST_F(InfoPagesTest, BlockingAFriendTurnsTheButtonBackToAdding) {
    Connect();
    PageUserInfo* card = Open<PageUserInfo>();
    ASSERT_TRUE(card);
    card->Init(Player(5, "刘玄德"), {});
    AnswerFriends({Link(5, 1)});
    engine::Node add = ChildAt(Page("PageUserInfo"), "_dialog/buttons/_btnAdd@");
    EXPECT_EQ(UniTransform::GetText(add.FindChild("txt")), "已是好友");
    card->ClickBtnBlack();
    Frame(30);
    Tap(ChildAt(canvas, "confirm/dialog/btnOK"));
    ASSERT_TRUE(server.ReadAs<MsgBlackFriend>());
    server.Reply(MsgBlackFriend{.targetId = 5, .blacks = {5}, .friends = {Link(5, 2)}});
    ASSERT_TRUE(Until([&] { return UniTransform::GetText(add.FindChild("txt")) == "加为好友"; }));
    EXPECT_FALSE(UniTransform::GetGray(add));
}

TEST_F(InfoPagesTest, TheOwnCardOffersNoFriendChatOrBlock) {
    Connect();
    PageUserInfo* card = Open<PageUserInfo>();
    ASSERT_TRUE(card);
    card->Init(Player(1, "曹孟德"), {});
    ASSERT_TRUE(Until([&] { return UniTransform::GetOpacity(Page("PageUserInfo")) > 0.99f; }));
    for (const char* path : {"_dialog/buttons/_btnAdd@", "_dialog/buttons/_btnChat@", "_dialog/_btnBlack@"})
        EXPECT_FALSE(ChildAt(Page("PageUserInfo"), path).ActiveSelf()) << path;
    EXPECT_FALSE(server.Read(std::chrono::milliseconds(200))) << "nothing is asked for one's own card";
}

TEST_F(InfoPagesTest, TheDeveloperPageListsTheServersTemplatesOrSaysThereAreNone) {
    const std::vector<std::vector<std::string>> offers = {{}, {"关羽", "张飞"}};
    Connect();
    for (const auto& names : offers) {
        ASSERT_TRUE(Open<PageGM>());
        ASSERT_TRUE(server.ReadAs<MsgGMGetRoles>());
        MsgGMGetRoles reply;
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto role = std::make_shared<DBRole>();
            role->id = static_cast<int>(i) + 1;
            role->name = names[i];
            reply.roles.push_back(role);
        }
        server.Reply(reply);
        engine::Node dialog = ChildAt(Page("PageGM"), "_dialog");
        engine::Node list = ChildAt(dialog, "scroll/content/_list_roles");
        ASSERT_TRUE(list);
        // The reply has been read once either the rows or the note stand in the list's place.
        ASSERT_TRUE(
            Until([&] { return !list.Children().empty() || dialog.FindChild("emptyRoles").ActiveSelf(); }));
        Frame(30);
        EXPECT_EQ(list.Children().size(), names.size());
        for (const std::string& name : names) EXPECT_TRUE(Shows(name)) << name;
        EXPECT_EQ(Shows("暂无可发放的武将"), names.empty()) << names.size();
        EXPECT_EQ(Shows("点击武将即可获得"), !names.empty()) << names.size();
        UniTransform::Free(Page("PageGM"));
        Frame(2);
    }
}

TEST_F(InfoPagesTest, TheDeveloperLogRestsUnderItsLedgerUntilTheFirstReportTakesItsPlace) {
    Connect();
    auto* page = Open<PageGM>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(server.ReadAs<MsgGMGetRoles>());
    server.Reply(MsgGMGetRoles{});
    const engine::Node frame = ChildAt(Page("PageGM"), "_dialog/side/device/logFrame");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame.FindChild("idle").ActiveSelf());
    EXPECT_TRUE(Shows("纹理格式"));
    page->ClickBtnCall();
    Frame(2);
    EXPECT_FALSE(frame.FindChild("idle").ActiveSelf()) << "the report is not drawn over the ledger";
    EXPECT_TRUE(Shows("是否支持ETC")) << "the report stands in the log";
    UniTransform::Free(Page("PageGM"));
    Frame(2);
}

TEST(PageGMTest, TheTextureReportNamesEveryFormatInOrder) {
    const bool answers[6] = {true, false, false, true, true, false};
    EXPECT_EQ(PageGM::FormatReport(answers),
              "是否支持ASTC4X4:True\n是否支持ASTC6X6:False\n是否支持ASTC12X12:False\n是否支持ETC:True\n"
              "是否支持ETC2:True\n是否支持PVRTC4:False\n");
}

}  // namespace
}  // namespace scripts
