// The login, role-creation and opening pages through their real templates: every member bound,
// every button handled, every picture present, and the player's main paths.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../framework/LoopbackPeers.h"
#include "../framework/NetTestSupport.h"
#include "../support/TempFolder.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/template/Template.h"
#include "engine/ui/Graphics.h"
#include "framework/bus/UniBus.h"
#include "framework/net/Schedule.h"
#include "framework/net/UniHttp.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/NativeSDK.h"
#include "shell/create/NameLists.h"
#include "shell/create/PageBeginStory.h"
#include "shell/create/PageCreate.h"
#include "shell/login/LoginServices.h"
#include "shell/login/SceneLogin.h"

namespace scripts {
namespace {

// Runs the login, role creation and opening pages on templates compiled straight from the asset
// folder. The fixture's loader compiles a template, collects its issues and builds the nodes; Open
// then audits the page's bindings and fails on any issue collected so far. Tests call the page's
// handlers directly, move time by stepping the engine, and read the results from nodes, stored
// preferences and recorded toasts. A second fixture adds a scripted HTTP server and a native login
// that answers by itself, to check which of two logins takes effect.
const std::filesystem::path kAssets = VELKOR_ASSETS_DIR;

// A picture path carries no extension. It counts as present if an .svg or a .png of that name
// exists, or else if the path is a folder.
bool PictureExists(std::string_view path) {
    for (const char* ext : {".svg", ".png"})
        if (std::filesystem::exists(kAssets / (std::string(path) + ext))) return true;
    return std::filesystem::is_directory(kAssets / std::string(path));
}

// The shared style sheet, read once, as the packer reads it.
const engine::tmpl::StyleSheet& Styles() {
    // A local static is filled on first use and then shared by every test in the run, so the sheet
    // is parsed once.
    static const engine::tmpl::StyleSheet sheet = [] {
        std::ifstream in(kAssets / "styles.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::vector<engine::tmpl::Issue> issues;
        return engine::tmpl::StyleSheet::Parse("styles.xml", text.str(), issues, PictureExists);
    }();
    return sheet;
}

class FrontDoorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Takes the place of packed templates. Issues are gathered rather than thrown, so one run
        // can list them all, and an empty result gives a null node instead of a half-built page.
        services.loadTemplate = [this](std::string_view path, engine::Node parent) -> engine::Node {
            std::ifstream in(kAssets / (std::string(path) + ".xml"));
            std::stringstream text;
            text << in.rdbuf();
            engine::tmpl::Sources sources;
            sources.styles = &Styles();
            sources.pictureExists = PictureExists;
            engine::tmpl::Compiled c = engine::tmpl::Compile(path, text.str(), sources);
            // Open checks this list, which is not cleared within a test, so issues from templates
            // loaded by other means show up there as well.
            for (const auto& issue : c.issues) problems.push_back(issue.Text());
            return c.xml.empty() ? engine::Node() : engine::tmpl::Instantiate(c.xml, parent);
        };
        ui.toast = [this](const std::string& t) { toasts.push_back(t); };
        ui.changeScene = [this](const std::string& s) { scenes.push_back(s); };
    }
    // Each step is a sixtieth of a second, so 60 frames move the clock by one second.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    template <class T>
    T* Open() {
        // Shows the page, audits it, checks the template issues and then runs one frame. Failures
        // are recorded without stopping, and the pointer may be null, so callers assert it before
        // use.
        T* page = UniPage::Show<T>(false);
        EXPECT_NE(page, nullptr);
        if (page) {
            std::vector<std::string> audit = AuditPage(*page);
            EXPECT_TRUE(audit.empty()) << fmt::format("{}", fmt::join(audit, "\n"));
        }
        EXPECT_TRUE(problems.empty()) << fmt::format("{}", fmt::join(problems, "\n"));
        Frame();
        return page;
    }
    // The first node below `root`, depth first, along the names of `path` joined by "/", where
    // the first name may lie at any depth.
    static engine::Node Find(engine::Node root, std::string_view path) {
        // The prefix only tells the reader that the node may lie deep. The search goes through all
        // depths with or without it.
        if (path.starts_with("**/")) path.remove_prefix(3);
        std::size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        for (engine::Node child : root.Children()) {
            if (child.Name() == first) {
                // Only the first name is matched here and the rest is looked up from that child.
                // If the rest is missing, the search goes on below the child and then among its
                // siblings, so an early node of the same name does not hide a later full match.
                engine::Node hit = rest.empty() ? child : child.Find(rest);
                if (hit) return hit;
            }
            if (engine::Node deeper = Find(child, path)) return deeper;
        }
        return {};
    }

    net_test::LogLines log;
    // Time moves only when a test steps this clock, so waits of many seconds cost little and end
    // at the same frame on each run. The members below are built in this order and destroyed in
    // reverse, which puts the engine before the canvas and the preferences before the services
    // made from them.
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();
    UniBus bus;
    PageServices services;
    Config config;
    GameUi ui;
    testing_support::TempFolder folder{"velkor-frontdoor"};
    engine::Preferences preferences{folder / "prefs.json"};
    NativeSDK bridge{preferences, ui};
    LoginServices login{preferences, ui};
    std::vector<std::string> problems, toasts, scenes;
};

TEST_F(FrontDoorTest, RoleCreationKeepsFaceAndSexTogetherAndChecksTheName) {
    PageCreate* page = Open<PageCreate>();
    ASSERT_NE(page, nullptr);
    // Faces are numbered in threes by sex: 1 to 3 for sex 0 and 4 to 6 for sex 1. The page chooses
    // the first sex itself, so the check uses the formula and not a fixed number.
    EXPECT_GE(page->face, page->sex * 3 + 1);
    EXPECT_LE(page->face, page->sex * 3 + 3);
    // An empty text from the check means that the name is accepted, so the name offered at the
    // start must already be valid.
    EXPECT_EQ(CheckNickName(page->NickName()), "") << page->NickName();

    // Puts the page in a known state, since choosing the sex that is already chosen must keep both
    // name and face.
    page->SelectSex(1, false);
    std::string name = page->NickName();
    int face = page->face;
    page->ClickMale();
    EXPECT_EQ(page->NickName(), name) << "male while male changes nothing";
    EXPECT_EQ(page->face, face);
    page->ClickFemale();
    EXPECT_EQ(page->sex, 0);
    EXPECT_GE(page->face, 1);
    EXPECT_LE(page->face, 3);

    page->SelectSex(1, false);
    TouchEvent slot2;
    // The handler learns which slot was tapped from the sender node. Slot 2 with sex 1 gives face
    // 1 * 3 + 2 = 5.
    slot2.sender = Find(page->GetNode(), "**/_face@2");
    page->ClickFace(slot2);
    EXPECT_EQ(page->face, 5);
    engine::Node root = page->GetNode();
    EXPECT_TRUE(Find(root, "**/_face@2/selected").ActiveSelf());
    EXPECT_FALSE(Find(root, "**/_face@1/selected").ActiveSelf());

    // One character is too few. The second name is long enough but has a space in it, so it gets
    // past the length check and fails on the characters.
    UniTransform::SetText(Find(root, "**/_inputNickName"), "关");
    page->ClickBtnCreate();
    UniTransform::SetText(Find(root, "**/_inputNickName"), "关 羽");
    page->ClickBtnCreate();
    EXPECT_EQ(toasts, (std::vector<std::string>{"角色昵称不能少于2个字符。",
                                                "角色昵称只能由数字、英文或中文组成。"}));
}

TEST_F(FrontDoorTest, TheSlideshowWalksNineSlidesThenEntersTheCity) {
    int entered = 0;
    // Counts entries rather than noting one, so that a repeated event would be seen.
    UniBus::On<BusEventType::EventEnterCity>(canvas, [&](bool) { ++entered; });
    PageBeginStory* page = Open<PageBeginStory>();
    ASSERT_NE(page, nullptr);
    // Each slide lasts 6 seconds, so the ninth appears after 8 changes, at 48 s, and one second
    // more keeps the check off the boundary. The next 6 seconds pass its end at 54 s, when the
    // city is entered.
    engine.Run(6.0 * 8 + 1);
    EXPECT_EQ(page->slide, 9);
    EXPECT_EQ(entered, 0);
    engine.Run(6.0);
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(UniPage::GetPage<PageBeginStory>());
}

TEST_F(FrontDoorTest, SkippingTheSlideshowEntersTheCityOnce) {
    int entered = 0;
    UniBus::On<BusEventType::EventEnterCity>(canvas, [&](bool) { ++entered; });
    PageBeginStory* page = Open<PageBeginStory>();
    ASSERT_NE(page, nullptr);
    // Stops at 53.9 s, a tenth of a second before the last slide would end by itself, so that the
    // tap and the natural end compete.
    engine.Run(6.0 * 8 + 5.9);
    page->ClickBtnSkip();
    page->ClickBtnSkip();
    // Now at 54.1 s, the slide's own end has passed but the 0.3 s after the tap has not. An entry
    // here would mean that the skip had left the slide timer running.
    engine.Run(0.2);
    EXPECT_EQ(entered, 0) << "the city follows 0.3 s after the tap";
    engine.Run(1.0);
    EXPECT_EQ(entered, 1) << "neither the second tap nor the last slide enters again";
}

TEST_F(FrontDoorTest, ALoginReplyFillsTheServerListAndARefusalLeavesTheForm) {
    config.phoneDebugMode = true;
    SceneLogin* page = Open<SceneLogin>();
    ASSERT_NE(page, nullptr);
    engine::Node root = page->GetNode();
    EXPECT_TRUE(Find(root, "_groupLogin").ActiveSelf()) << "no stored account: the form";

    MsgLogin refused;
    refused.code = 1;
    refused.msg = "密码错误";
    // The form is hidden by hand first, so that finding it active afterwards proves the refusal
    // brought it back.
    UniTransform::SetActive(Find(root, "_groupLogin"), false);
    page->EventOnLogined(refused);
    EXPECT_EQ(toasts.back(), "密码错误");
    EXPECT_TRUE(Find(root, "_groupLogin").ActiveSelf()) << "something left to tap";

    MsgLogin reply;
    reply.token = "t";
    reply.setup = std::make_shared<DBSetup>();
    // With these limits the user counts below, 8, 16 and 24, fall under the first, between the two
    // and over the second.
    reply.setup->serverYellowCount = 10;
    reply.setup->serverRedCount = 20;
    reply.account = std::make_shared<DBAccount>();
    reply.account->userName = "player01";
    reply.account->passwd = "Secret99";
    for (int g : {1, 2}) {
        auto group = std::make_shared<DBServerGroup>();
        group->id = g;
        group->name = fmt::format("第{}区", g);
        reply.serverGroups.push_back(group);
    }
    for (int id : {1, 2, 3}) {
        auto s = std::make_shared<DBServer>();
        s->id = id;
        // Servers 1 and 2 go to the first group and server 3 to the second, so a group's list can
        // be told from the full list.
        s->groupId = id == 3 ? 2 : 1;
        s->name = fmt::format("{}服", id);
        s->userCount = id * 8;
        reply.servers.push_back(s);
    }
    reply.serverId = 2;
    for (int id : {4, 5}) {
        auto n = std::make_shared<DBNotify>();
        n->id = id;
        n->name = fmt::format("公告{}", id);
        n->content = "内容";
        reply.notifys.push_back(n);
    }
    // The same reply is handled twice, because the lists have to be rebuilt and not added to.
    for (int twice = 0; twice < 2; ++twice) page->EventOnLogined(reply);
    Frame();
    EXPECT_EQ(UniTransform::GetText(Find(root, "**/_txtServer@")), "2服");
    // Two groups and the recent tab make three; adding to the old list would give more.
    EXPECT_EQ(Find(root, "**/_listServerGroup").Children().size(), 3u) << "no tab doubled";
    EXPECT_EQ(Find(root, "**/_listTitle").Children().size(), 2u);
    EXPECT_EQ(Find(root, "**/_listServer").Children().size(), 1u) << "the recent tab: the last server";
    EXPECT_EQ(UniTransform::GetText(Find(root, "**/_txtTitle")), "公告4");
    EXPECT_TRUE(Find(root, "_groupServer").ActiveSelf());
    EXPECT_EQ(preferences.GetString("account"), "player01");
    // The stored value is the sum of the notice ids, 4 + 5 = 9.
    EXPECT_EQ(preferences.GetString("notifyId"), "9");
    EXPECT_EQ(NativeSDK::Passwd(), "Secret99");

    // The first group holds servers 1 and 2, so its tab replaces the single recent row with two.
    page->OnServerGroupClick(reply.serverGroups[0]);
    engine::Node rows = Find(root, "**/_listServer");
    ASSERT_EQ(rows.Children().size(), 2u);

    // One tap takes the agreement away, so entering has to be refused with the toast.
    page->ClickCheckAgreement();
    page->ClickBtnEnter();
    EXPECT_EQ(toasts.back(), SceneLogin::kAgreementToast);

    // Going back also clears the stored account.
    page->ClickBtnBack();
    EXPECT_EQ(preferences.GetString("account"), "");
    EXPECT_TRUE(Find(root, "_groupLogin").ActiveSelf()) << "back shows the form";
}

TEST_F(FrontDoorTest, TheServerListDimsTheSceneAndPutsTheLogoAsideUntilItCloses) {
    SceneLogin* page = Open<SceneLogin>();
    ASSERT_NE(page, nullptr);
    engine::Node root = page->GetNode();
    engine::Node logo = Find(root, "_groupLogo/logo");
    engine::Node shade = Find(root, "serverShade");
    // The second round shows that closing restores everything that opening needs.
    for (int time = 0; time < 2; ++time) {
        page->ClickTxtServer();
        EXPECT_TRUE(Find(root, "_dialogServer").ActiveSelf());
        EXPECT_TRUE(shade.ActiveSelf());
        EXPECT_FALSE(logo.ActiveSelf());
        page->ClickBtnCloseServer();
        EXPECT_FALSE(Find(root, "_dialogServer").ActiveSelf());
        EXPECT_FALSE(shade.ActiveSelf());
        EXPECT_TRUE(logo.ActiveSelf());
    }
}

// The account road against a scripted central server, beside a native side that answers "Login" at
// once for an account of its own, as the desktop's does.
class LoginRoadTest : public FrontDoorTest {
protected:
    void SetUp() override {
        // The base fixture sets up the template loader and the recorders, without which no page
        // here could open.
        FrontDoorTest::SetUp();
        config.phoneDebugMode = true;
        config.centerServerUrl = central.Url("/");
    }
    // The smallest reply that counts as a login: one server, which is also the last one used. The
    // token is passed in so that a test can tell whose login took effect.
    static MsgLogin Reply(const std::string& account, const std::string& token) {
        MsgLogin reply;
        reply.token = token;
        reply.setup = std::make_shared<DBSetup>();
        reply.account = std::make_shared<DBAccount>();
        reply.account->userName = account;
        reply.account->passwd = "Secret99";
        auto server = std::make_shared<DBServer>();
        server->id = 1;
        server->name = "1服";
        reply.servers.push_back(server);
        reply.serverId = 1;
        return reply;
    }
    // The path of the next request to the central server, answered with a login of `account`.
    std::string AnswerLogin(const std::string& account) {
        // With no request, a plain text comes back in place of the path, so the caller's
        // comparison fails with a readable message.
        std::optional<net_test::HttpRequest> asked = central.Take();
        if (!asked) return "no request";
        central.Respond(200, ToJson(Reply(account, "token-" + account)));
        // Frames have to keep running during the wait, because the HTTP client works on the
        // engine's schedule. The 30 frames afterwards give the page half a second to react.
        EXPECT_TRUE(net_test::PollUntil([&] { Frame(); }, [] { return UniHttp::Running() == 0; }));
        Frame(30);
        return asked->target;
    }
    bool Active(engine::Node root, std::string_view path) { return Find(root, path).ActiveSelf(); }

    EngineSchedule schedule{engine};
    UniHttp http{schedule};
    net_test::ScriptedHttp central;
    int nativeLogins = 0;
    // Members of this class are built after the base's bridge, so this is the later of two native
    // bridges. The count of native logins below shows that the page reaches this one.
    NativeSDK desktop{preferences, ui,
                      NativeSDK::Native{.call = [this](const std::string& method, const NativeParams&) {
                          // Other native calls are ignored, so only a login request produces an
                          // answer.
                          if (method != "Login") return;
                          ++nativeLogins;
                          UniBus::Post<BusEventType::EventOnLogined>(Reply("desktop01", "token-desktop"));
                      }}};
};

TEST_F(LoginRoadTest, TheStoredAccountTravelsEscapedAndBackKeepsTheFormUntilThePlayerLogsIn) {
    // Both values hold characters that would break a path. The space becomes %20, the slash %2F
    // and the hash %23; left as they are, the slash would add a path segment and the hash would
    // cut off the rest.
    preferences.SetString("account", "a b");
    NativeSDK::SetPasswd("p/#1");
    SceneLogin* page = Open<SceneLogin>();
    ASSERT_NE(page, nullptr);
    engine::Node root = page->GetNode();
    EXPECT_EQ(AnswerLogin("a b"), "/app/login/a%20b/p%2F%231") << "the stored account, at once";
    EXPECT_TRUE(Active(root, "_groupServer"));
    EXPECT_FALSE(Active(root, "_groupLogin"));

    // Going back starts a native login that answers for another account. That answer has to be
    // dropped, or it would log the player in behind the form, so the token and the stored account
    // are expected to be empty.
    page->ClickBtnBack();
    Frame(60);
    EXPECT_EQ(nativeLogins, 1) << "back starts the native login";
    EXPECT_TRUE(Active(root, "_groupLogin")) << "the form is up";
    EXPECT_FALSE(Active(root, "_groupServer")) << "and no other account logged in behind it";
    EXPECT_EQ(config.token, "");
    EXPECT_EQ(preferences.GetString("account"), "");

    // A login typed into the form has to go through again, even though the native answer before it
    // was ignored.
    UniTransform::SetText(Find(root, "**/_inputAccount"), "player01");
    UniTransform::SetText(Find(root, "**/_inputPasswd"), "Secret99");
    page->ClickBtnLogin();
    EXPECT_EQ(AnswerLogin("player01"), "/app/login/player01/Secret99");
    EXPECT_EQ(config.token, "token-player01");
    EXPECT_EQ(preferences.GetString("account"), "player01");
    EXPECT_TRUE(Active(root, "_groupServer"));
    EXPECT_FALSE(Active(root, "_groupLogin"));

    // A later native answer, once the form has done its work, is the ordinary login road again.
    UniBus::Post<BusEventType::EventOnLogined>(Reply("desktop01", "token-desktop"));
    EXPECT_EQ(config.token, "token-desktop");
}

}  // namespace
}  // namespace scripts
