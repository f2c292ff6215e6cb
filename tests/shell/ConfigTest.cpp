// Config: its settings from the file and the command line, the start-up hook and the unlock table.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ShellTestSupport.h"
#include "engine/platform/Preferences.h"
#include "framework/bus/UniBus.h"
#include "framework/net/Schedule.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/connections/GameSocket.h"

namespace scripts {
namespace {

using shell_test::ClosedPort;
using shell_test::TempFolder;

// Checks the start-up settings and the Config object built on them. The settings tests feed text
// and command-line pairs through parsing, first value derivation and error reporting, and compare
// the finished fields or the exact message. The Config tests cover which instance is current, the
// level table behind unlocks, and the start-up hook that registers the closing of the game
// connection. Settings pass through in a fixed order, with derived defaults first, then the file,
// then the command line, and a later value replaces an earlier one.
ConfigSettings Parse(std::string_view text, std::vector<std::string> sets = {}) {
    return ConfigSettings::Parse(text, "settings.ini", sets);
}

TEST(ConfigSettingsTest, FirstValuesFollowTheSettingsAboveThem) {
    // The name appears only in failure messages; the other fields are the text to parse and the
    // values expected from it.
    struct Row {
        const char* name;
        std::string text;
        bool streamingAssetsPath;
        bool abMode;
        std::string centerServerUrl;
        std::string updateUrl;
        std::string appUrl;
    };
    // Production and test hosts are both given, so the release switch alone decides which pair is
    // used. One update host carries a port and the other does not, which shows that a port given
    // in the host is kept.
    const std::string hosts =
        "centerServerHost = c.example\ncenterServerTestHost = ct.example\n"
        "updateServerHost = u.example:8080\nupdateServerTestHost = ut.example\n";
    const std::vector<Row> rows = {
        {"nothing given", "", false, true, "", "", ""},
        {"production hosts", hosts, false, true, "http://c.example:72/", "http://u.example:8080/update/",
         "http://u.example:8080/update/velkor.apk"},
        {"test hosts", hosts + "releaseMode = false", false, true, "http://ct.example:72/",
         "http://ut.example/update/", "http://ut.example/update/velkor.apk"},
        {"debug mode", "debugMode = true", true, false, "", "", ""},
        {"phone debug mode", "phoneDebugMode = true", true, true, "", "", ""},
        {"a derived switch given", "debugMode = true\nstreamingAssetsPath = false\nabMode = true", false,
         true, "", "", ""},
        {"a URL given beats the host", hosts + "updateUrl = http://127.0.0.1:9000/update", false, true,
         "http://c.example:72/", "http://127.0.0.1:9000/update/", "http://127.0.0.1:9000/update/velkor.apk"},
    };
    for (const Row& row : rows) {
        ConfigSettings s = Parse(row.text);
        EXPECT_EQ(s.streamingAssetsPath, row.streamingAssetsPath) << row.name;
        EXPECT_EQ(s.abMode, row.abMode) << row.name;
        EXPECT_EQ(s.centerServerUrl, row.centerServerUrl) << row.name;
        EXPECT_EQ(s.updateUrl, row.updateUrl) << row.name;
        EXPECT_EQ(s.appUrl, row.appUrl) << row.name;
    }
    // The defaults are a release build with the other switches off, which is why the row with only
    // hosts picks the production ones.
    const ConfigSettings first = ConfigSettings::Defaults();
    EXPECT_TRUE(first.releaseMode);
    EXPECT_FALSE(first.whiteMode || first.debugMode || first.phoneDebugMode || first.autoLogin);
}

TEST(ConfigSettingsTest, TheCommandLineComesAfterTheFileAndTheLastValueWins) {
    TempFolder folder;
    const auto file = folder.Path() / "settings.ini";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load opens it. The text mixes comments, a blank line, outer spaces and quotes, and
    // sets whiteMode to 1 and then 0, so the last line must win.
    std::ofstream(file) << "# local servers\n"
                           "; another comment\n"
                           "\n"
                           "  centerServerUrl = \"http://127.0.0.1:8072/\"  \n"
                           "whiteMode=1\n"
                           "whiteMode=0\n";
    // The port differs from the one in the file, 9072 against 8072, so the result shows which
    // source won. It also lacks the closing slash that the parser adds.
    const std::vector<std::string> sets = {"autoLogin=true", "centerServerUrl=http://127.0.0.1:9072"};
    ConfigSettings s = ConfigSettings::Load(file, sets);
    EXPECT_EQ(s.centerServerUrl, "http://127.0.0.1:9072/") << "a base gets its closing slash";
    EXPECT_FALSE(s.whiteMode);
    EXPECT_TRUE(s.autoLogin);

    // The pairs from the command line must still be applied when there is no file at all.
    ConfigSettings none = ConfigSettings::Load(folder.Path() / "missing.ini", sets);
    EXPECT_TRUE(none.autoLogin) << "a missing file is no error";
}

TEST(ConfigSettingsTest, AnUnknownKeyOrABadValueIsOneLineThatSaysWhere) {
    struct Row {
        std::string text;
        std::vector<std::string> sets;
        std::string message;
    };
    // A fault in the file is placed by file name and line, so the misspelt key on the second line
    // gives settings.ini:2, while a fault on the command line quotes the whole argument after
    // --set. Switches take true, false, 1 or 0 but not yes.
    const std::vector<Row> rows = {
        {"whiteMode = true\nrelaseMode = false", {}, "settings.ini:2: unknown setting \"relaseMode\""},
        {"",
         {"centreServerUrl=http://x/"},
         "--set centreServerUrl=http://x/: unknown setting \"centreServerUrl\""},
        {"debugMode = yes", {}, "settings.ini:1: debugMode must be true or false, not \"yes\""},
        {"", {"whiteMode"}, "--set whiteMode: expected KEY=VALUE"},
        {"just words", {}, "settings.ini:1: expected KEY = VALUE"},
        {"= true", {}, "settings.ini:1: a setting needs a name before \"=\""},
        {"centerServerUrl = 127.0.0.1:8072",
         {},
         "settings.ini:1: centerServerUrl must be a URL that starts with http:// or https://"},
        {"updateUrl = http://u/update/?x=1",
         {},
         "settings.ini:1: updateUrl must not hold a query or a fragment"},
        {"centerServerHost = http://c.example",
         {},
         "settings.ini:1: centerServerHost must be a host name or address, without a scheme or a path"},
        {"updateServerHost = u.example/update",
         {},
         "settings.ini:1: updateServerHost must be a host name or address, without a scheme or a path"},
    };
    for (const Row& row : rows) {
        try {
            Parse(row.text, row.sets);
            // Reached only if Parse accepts the bad text, since otherwise the exception leaves the
            // block first.
            ADD_FAILURE() << "accepted: " << row.text;
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.what(), row.message);
            // The message has to fit on one line even though some of the inputs span two.
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
}

TEST(ConfigSettingsTest, TheFileLiesInTheUsersConfigFolder) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    // After this the pointer itself only tells whether the variable was set.
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(ConfigSettings::DefaultFile(), std::filesystem::path("/tmp/cfg/velkor/settings.ini"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(ConfigSettings::DefaultFile().filename(), "settings.ini");
    // Position 0 would mean that the path begins with the relative folder, so anything else
    // passes.
    EXPECT_NE(ConfigSettings::DefaultFile().string().rfind("relative", 0), 0u)
        << "a relative folder is ignored";
    // An unset variable is removed again and not left as an empty string, so later tests see the
    // environment as it was.
    if (saved) {
        ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

TEST(ConfigTest, TheCurrentConfigIsTheLastMadeUntilItGoes) {
    Config outer;
    outer.token = "outer";
    {
        // The inner Config is made with its own settings and must not inherit the outer token.
        // When its scope ends, Get has to return the outer one with its token intact.
        ConfigSettings s = ConfigSettings::Defaults();
        s.whiteMode = true;
        Config inner(s);
        EXPECT_TRUE(Config::Get().whiteMode);
        EXPECT_TRUE(Config::Get().token.empty()) << "each Config starts clean";
    }
    EXPECT_EQ(Config::Get().token, "outer");
    // No server address was given to the outer Config, so it reports no central server.
    EXPECT_FALSE(Config::Get().HasCentralServer());
}

TEST(ConfigTest, UnlocksGoByNameAndLevelUpsAnnounceTheFirstRowInTableOrder) {
    Config config;
    config.me = std::make_shared<DBUser>();
    // Level 14 lies between the gates at 12 and 15, so the two checks below differ although the
    // locked function comes first in the table.
    config.me->level = 14;
    EXPECT_FALSE(config.IsFuncOpen("试炼")) << "15, although it stands before the tower";
    EXPECT_TRUE(config.IsFuncOpen("镇龙塔"));
    EXPECT_TRUE(config.IsFuncOpen("日常"));

    struct Row {
        int from, to;
        const char* announced;  // null: nothing
    };
    // The lower level is excluded and the upper included: 9 to 10 announces the function at 10,
    // while 20 to 25 does not announce the one at 20 again. From 11 to 16 the gates at 12 and 15
    // are both crossed, and the one at 15 is named because it stands first in the table.
    for (const Row& row : std::vector<Row>{{11, 16, "试炼"},
                                           {11, 12, "镇龙塔"},
                                           {2, 3, "日常"},
                                           {20, 25, nullptr},
                                           {4, 4, nullptr},
                                           {9, 10, "世界"}}) {
        const NewFunc* f = Config::NewFuncBetween(row.from, row.to);
        if (row.announced == nullptr) {
            EXPECT_EQ(f, nullptr) << row.from << "→" << row.to;
        } else {
            // Stops the test here, since the next line reads through the pointer.
            ASSERT_NE(f, nullptr) << row.from << "→" << row.to;
            EXPECT_EQ(f->name, row.announced) << row.from << "→" << row.to;
        }
    }
    EXPECT_EQ(Config::equips_pos[5], "兵书");
    EXPECT_EQ(Config::FindFunc("竞技场")->level, 20);
}

TEST(ConfigTest, TheStartUpHookLoadsTheBootSceneUnlessInTheTestScene) {
    for (std::string scene : {"test", "start"}) {
        std::vector<std::string> calls;
        // Made anew for each scene, so a hook registered in the first round cannot satisfy the
        // check in the second.
        std::function<void()> quit;
        Config::Initialize({
            .setScreenSleep = [&](bool allowed) { calls.push_back(allowed ? "sleep" : "awake"); },
            .setTargetFrameRate = [&](int fps) { calls.push_back("fps:" + std::to_string(fps)); },
            .activeScene = [&] { return scene; },
            .loadScene = [&](const std::string& name) { calls.push_back("load:" + name); },
            .onQuit = [&](std::function<void()> fn) { quit = std::move(fn); },
        });
        // The order counts: the screen is kept awake and the frame rate set before any scene is
        // loaded. In the test scene these two still happen, but nothing is loaded.
        std::vector<std::string> expected = {"awake", "fps:60"};
        if (scene != "test") expected.emplace_back("load:index");
        EXPECT_EQ(calls, expected) << scene;
        EXPECT_TRUE(quit) << "the quit hook is registered in " << scene;
    }
}

TEST(ConfigTest, QuittingClosesTheGameConnection) {
    TempFolder folder;
    SteppedSchedule clock;
    CountedSpinner spinner;
    UniBus bus;
    engine::Preferences prefs(folder.Path() / "p.json");
    GameUi ui;
    Config config;
    GameSocket game(clock, spinner, prefs, ui);
    std::function<void()> quit;
    // Only the quit hook is given, so Initialize has to work with the others left out. The
    // function it hands over is kept and called by hand below.
    Config::Initialize({.onQuit = [&](std::function<void()> fn) { quit = std::move(fn); }});

    GameSocket::Connect("127.0.0.1", ClosedPort());
    // This copy keeps the socket alive after the game connection has let go of it, so that its
    // final state can still be read.
    std::shared_ptr<UniSocket> socket = GameSocket::socket();
    ASSERT_NE(socket, nullptr);
    // Quitting has to do both: drop the connection's hold on the socket and close the socket
    // itself.
    quit();
    EXPECT_EQ(GameSocket::socket(), nullptr);
    EXPECT_EQ(socket->State(), SocketState::Closed);
}

}  // namespace
}  // namespace scripts
