/*
 * Runs the whole client against packed assets and checks what a player or the start-up code would
 * notice: services, pop-ups, settings, bundles, hooks, page templates, the loading spinner and the
 * tutorial's targets. The fixture owns an engine on a stepped clock and a temporary data folder; a
 * test opens a client on them and moves game time on itself with Step or Run. Services and pages
 * are then reached through global accessors that the client fills, so a client is ended before the
 * next one is opened. The style sheet test stands apart and reads its file without a client.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>

#include "../support/Pointer.h"
#include "TempFolder.h"
#include "app/Client.h"
#include "engine/assets/ResourcePath.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "framework/UniHelper.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/Owner.h"
#include "framework/bus/UniBus.h"
#include "framework/net/UniHttp.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageRegistry.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "platform/SecretStore.h"
#include "shell/Manager.h"
#include "shell/guide/Guide.h"
#include "shell/guide/PageGuide.h"
#include "shell/levelup/PageLevelUp.h"

namespace {

namespace fs = std::filesystem;

using app_test::TempFolder;

// The scene's top-level canvas, where pages hang.
engine::Node Canvas() {
    engine::World* world = engine::World::Current();
    if (!world) return {};
    for (engine::NodeData* top : world->SceneRoot().children)
        if (engine::Node node = world->Handle(top); node.Name() == "Canvas") return node;
    // The empty handle tests false, which is how a test sees that the scene has gone.
    return {};
}

// Clients are locals of the test bodies, so they end before the engine and the folder they use. A
// client kept as a member would have to be declared below both, since members are destroyed in
// reverse order.
struct ClientTest : ::testing::Test {
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    TempFolder data;

    // A fixed seed makes chance repeatable, and the settings file lies in the test's own folder,
    // so one test's settings do not reach another.
    velkor::ClientOptions Options() {
        velkor::ClientOptions o;
        o.data = data.Path();
        o.packaged = VELKOR_PACKED_ASSETS;
        o.seed = 7;
        o.audio = false;
        o.settingsFile = data.Path() / "settings.ini";
        return o;
    }
    // Returns null after a failed opening: an EXPECT records the reason but does not stop the
    // test, and ASSERT cannot be used in a function that returns a value. The caller has to test
    // the pointer itself.
    std::unique_ptr<velkor::Client> Open(velkor::ClientOptions o) {
        std::string error;
        auto client = velkor::Client::Open(engine, std::move(o), error);
        EXPECT_TRUE(client) << error;
        return client;
    }
};

TEST_F(ClientTest, MakesTheServicesOpensTheSceneAndEndsThemAgain) {
    auto client = Open(Options());
    ASSERT_TRUE(client);
    EXPECT_NE(scripts::UniBus::Current(), nullptr);
    EXPECT_NE(scripts::UniHttp::Current(), nullptr);
    ASSERT_NE(scripts::PageServices::Current(), nullptr);
    EXPECT_EQ(scripts::UniAsset::rootPath(), fs::path(VELKOR_PACKED_ASSETS) / "android");

    engine.Step(1.0 / 60);
    // The options name no scene, so this is the one the client opens by default.
    EXPECT_EQ(engine.SceneName(), "test");
    EXPECT_TRUE(Canvas()) << "the scene's canvas is where pages hang";
    EXPECT_TRUE(scripts::UniAsset::IsOpen("imgs.common.ab")) << "the kit came through the bundles";

    // Ending the client must also clear the global accessors; a pointer left in one would dangle
    // into the next test.
    client.reset();
    EXPECT_EQ(scripts::UniBus::Current(), nullptr);
    EXPECT_EQ(scripts::UniHttp::Current(), nullptr);
    EXPECT_EQ(scripts::PageServices::Current(), nullptr);
    EXPECT_FALSE(Canvas()) << "the scene went before its services";
}

TEST_F(ClientTest, ALevelUpFadesInAndARiseWhileItFadesOutOpensAFreshOne) {
    auto client = Open(Options());
    ASSERT_TRUE(client);
    engine.Step(1.0 / 60);
    const auto& levelUp = scripts::Manager::GetHooks().levelUp;
    ASSERT_TRUE(levelUp);
    // The arguments are the old and the new level; the second is what txt_to shows further down.
    levelUp(4, 5);
    engine.Step(1.0 / 60);
    engine::Node first = scripts::UniPage::GetPage("PageLevelUp");
    ASSERT_TRUE(first);
    // One frame after the rise the fade has barely begun; the half second run next is enough to
    // finish it.
    EXPECT_LT(scripts::UniTransform::GetOpacity(first), 0.5f) << "the pop-up fades in";
    engine.Run(0.5);
    EXPECT_FLOAT_EQ(scripts::UniTransform::GetOpacity(first), 1.0f);

    auto* page = first.Get<scripts::PageLevelUp>();
    ASSERT_NE(page, nullptr);
    // The handler is looked up by name and called directly, so the test depends neither on the
    // layout nor on where a tap would land.
    page->GetClass().FindClick("ClickBg")->call(*page, scripts::TouchEvent{});
    // A single frame starts the closing but leaves the first pop-up in place when the next rise
    // comes. A longer wait would let it go first, and the overlap would not be tested.
    engine.Step(1.0 / 60);
    levelUp(5, 6);
    engine.Run(1.0);
    // The handle can still be asked after its node is gone; the raw page pointer taken from it
    // must not be used from here on.
    EXPECT_FALSE(first.Alive()) << "the closed pop-up went";
    engine::Node second = scripts::UniPage::GetPage("PageLevelUp");
    ASSERT_TRUE(second) << "the later rise has a pop-up of its own";
    EXPECT_EQ(scripts::UniTransform::GetText(second.Find("_dialog/_line1/txt_to")), "6");
    EXPECT_FLOAT_EQ(scripts::UniTransform::GetOpacity(second), 1.0f);
}

TEST_F(ClientTest, TheSeedMakesTheGamesChance) {
    // Eight numbers in a row are compared because a single one could well agree under two
    // different seeds.
    auto draws = [] {
        std::vector<int> out;
        out.reserve(8);
        for (int i = 0; i < 8; ++i) out.push_back(scripts::UniHelper::Random(1000, 0));
        return out;
    };
    auto first = Open(Options());
    std::vector<int> a = draws();
    // The second client has to start the sequence over. Were the generator merely left running,
    // its draws would continue after the first eight and differ.
    first.reset();
    auto second = Open(Options());
    EXPECT_EQ(draws(), a);
    second.reset();
    velkor::ClientOptions other = Options();
    other.seed = 8;
    auto third = Open(other);
    EXPECT_NE(draws(), a);
}

TEST_F(ClientTest, RefusesUnknownSettingsAndScenesBeforeMakingAnything) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> settings;
        std::string scene;
        std::string error;
    };
    const Case cases[] = {
        {{{"centralUrl", "http://x"}}, "test", "--set centralUrl=http://x: unknown setting \"centralUrl\""},
        {{}, "nowhere", "unknown scene \"nowhere\""},
        {{}, "", "unknown scene \"\""},
    };
    // Check and Open must refuse with the same words, so that options can be tested beforehand
    // without opening a client.
    for (const Case& c : cases) {
        velkor::ClientOptions o = Options();
        o.settings = c.settings;
        o.scene = c.scene;
        std::string error;
        EXPECT_FALSE(velkor::Client::Check(o, error));
        EXPECT_EQ(error, c.error);
        // Cleared so that the text left by Check cannot pass for the message of Open.
        error.clear();
        EXPECT_FALSE(velkor::Client::Open(engine, o, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(scripts::UniBus::Current(), nullptr);
    }
}

// The desktop entry starts a local server only when the settings name no central server.
TEST_F(ClientTest, TheSettingsFileAndTheSetsTellWhetherACentralServerIsSet) {
    struct Case {
        const char* file;
        std::vector<std::pair<std::string, std::string>> settings;
        bool central;
    };
    // Either the address or the host counts as a central server, from the file or from the sets.
    // With releaseMode false the host alone no longer counts, a set overrides the same key of the
    // file even with an empty value, and an unknown key gives false.
    const Case cases[] = {
        {nullptr, {}, false},
        {"centerServerUrl = http://central/\n", {}, true},
        {nullptr, {{"centerServerUrl", "http://central/"}}, true},
        {"centerServerHost = central.example\n", {}, true},
        {"centerServerHost = central.example\n", {{"releaseMode", "false"}}, false},
        {"centerServerUrl = http://central/\n", {{"centerServerUrl", ""}}, false},
        {nullptr, {{"centralUrl", "http://x"}}, false},
    };
    for (const Case& c : cases) {
        velkor::ClientOptions o = Options();
        // The cases share one folder, so a file written by an earlier case would otherwise be read
        // by the next one that has none. Removing a file that does not exist is no error.
        std::filesystem::remove(o.settingsFile);
        if (c.file) {
            ASSERT_TRUE(engine::WriteFileReplacing(o.settingsFile, c.file));
        }
        o.settings = c.settings;
        EXPECT_EQ(velkor::Client::HasCentralServer(o), c.central) << (c.file ? c.file : "no file");
    }
}

TEST_F(ClientTest, ADataFolderWithBundlesOfItsOwnIsMountedInstead) {
    const fs::path own = data.Path() / "android";
    fs::create_directories(own);
    // Two files are enough for the folder to be taken: the one named like the folder itself, and
    // updateInfo.json. The next test leaves out the second and gets the packaged folder instead.
    fs::copy_file(fs::path(VELKOR_PACKED_ASSETS) / "android" / "android", own / "android");
    fs::copy_file(fs::path(VELKOR_PACKED_ASSETS) / "android" / "updateInfo.json", own / "updateInfo.json");
    auto client = Open(Options());
    ASSERT_TRUE(client);
    EXPECT_EQ(client->BundleFolder(), own);
    EXPECT_EQ(scripts::UniAsset::rootPath(), own);
}

TEST_F(ClientTest, ACopyCutShortBeforeItsManifestIsNotMounted) {
    const fs::path own = data.Path() / "android";
    fs::create_directories(own);
    fs::copy_file(fs::path(VELKOR_PACKED_ASSETS) / "android" / "android", own / "android");
    auto client = Open(Options());
    ASSERT_TRUE(client);
    EXPECT_EQ(client->BundleFolder(), fs::path(VELKOR_PACKED_ASSETS) / "android");
}

TEST_F(ClientTest, TheNativeSideCanBeReplacedAndDefaultsToTheRunsMemory) {
    // Declared before the client because the replaced call writes into it by reference for as long
    // as the client lives.
    std::vector<std::string> calls;
    velkor::ClientOptions o = Options();
    // Only this member is filled in; the secrets and quit used below are the client's own
    // defaults.
    o.native.call = [&calls](const std::string& method, const std::vector<velkor::NativeSide::Value>&) {
        calls.push_back(method);
    };
    auto client = Open(o);
    ASSERT_TRUE(client);
    client->Native().call("Login", {});
    EXPECT_EQ(calls, std::vector<std::string>{"Login"});
    client->Native().storeSecret("passwd", "s3cret");
    EXPECT_EQ(client->Native().loadSecret("passwd"), "s3cret");
    client->Native().storeSecret("passwd", "");
    EXPECT_EQ(client->Native().loadSecret("passwd"), "");
    EXPECT_FALSE(client->GetPreferences().HasKey("passwd"));
    EXPECT_FALSE(client->QuitRequested());
    // Quitting raises a flag for the caller to read and does not end the process, so the test can
    // go on.
    client->Native().quit();
    EXPECT_TRUE(client->QuitRequested());
}

TEST_F(ClientTest, EveryHookMakerAndRouteIsFilled) {
    // An empty hook fails without a word: a page that never opens, a toast that never shows.
    for (bool desktop : {false, true}) {
        velkor::ClientOptions o = Options();
        o.desktop = desktop;
        o.secretStore = platform::SecretStore::InMemory();
        auto client = Open(o);
        ASSERT_TRUE(client);
        engine.Step(1.0 / 60);
        // Each empty hook is a failure of its own that does not stop the loop, so one run lists
        // them all.
        for (const std::string& hook : client->EmptyHooks())
            ADD_FAILURE() << hook << (desktop ? " (desktop)" : "");
        EXPECT_EQ(client->FrameRate(), 60) << "the start-up hook asked for 60 frames a second";
    }
}

TEST_F(ClientTest, AFailedPostTellsThePlayer) {
    auto client = Open(Options());
    ASSERT_TRUE(client);
    engine.Step(1.0 / 60);
    // Nothing listens on port 1 of this machine: the connection is refused.
    scripts::UniHttp::Post("http://127.0.0.1:1/app/FeedBack", std::string("x"), scripts::Owner(),
                           [](const std::string&) { ADD_FAILURE() << "a failed POST calls nothing back"; });
    // The request runs in real time while the engine's clock moves only by steps, so the limit is
    // taken from the steady clock. It keeps a request that never finishes from hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (scripts::UniHttp::Running() > 0 && std::chrono::steady_clock::now() < deadline)
        engine.Step(1.0 / 60);
    // One more frame after the last request has ended, so that its outcome is on the canvas before
    // the toasts are read.
    engine.Step(1.0 / 60);
    std::vector<std::string> toasts;
    for (engine::Node n : Canvas().Children())
        if (n.Name() == "toast") toasts.push_back(scripts::UniTransform::GetText(n.Find("bg/txt")));
    // Comparing the whole list also fails when the message is shown twice or another toast stands
    // beside it.
    EXPECT_EQ(toasts, std::vector<std::string>{"posthttp请求错误"});
}

TEST_F(ClientTest, EveryRegisteredPageFitsItsTemplate) {
    auto client = Open(Options());
    engine.Step(1.0 / 60);
    // Without this an empty register would give no problems and the audit would pass without
    // looking at a page.
    ASSERT_TRUE(scripts::FindBehaviourClass("PageDemo")) << "the development scene's page is registered";
    const auto problems = scripts::AuditPages();
    for (const auto& [page, lines] : problems)
        for (const std::string& line : lines) ADD_FAILURE() << line;
}

// The shared sheet's type, the small styles' included, stays at least 20 px: the canvas shows at
// 1000/1280 in the narrowest window, and smaller type is hard to read there.
TEST(SharedStyles, NoStyleSetsTypeBelowTwentyPixels) {
    std::ifstream in(fs::path(VELKOR_ASSETS_DIR) / "styles.xml");
    ASSERT_TRUE(in) << "the shared style sheet";
    const std::string sheet{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Finds styles whose name is the first attribute and whose font-size follows within the same
    // tag, since [^>]* cannot pass the tag's end. Group 1 is the name, group 2 the size; a style
    // without a size is not matched.
    const std::regex size(R"re(<style name="([^"]+)"[^>]*\sfont-size="([0-9.]+)")re");
    std::set<std::string> sized;
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), size); it != std::sregex_iterator();
         ++it) {
        sized.insert((*it)[1]);
        EXPECT_GE(std::stof((*it)[2]), 20.f) << "style " << (*it)[1];
    }
    // Guards the pattern itself: if it stopped matching, the loop above would check nothing and
    // still pass.
    for (const char* name : {"text", "text-small", "text-lacquer", "text-lacquer-small"})
        EXPECT_TRUE(sized.contains(name)) << name << " sets its own size";
}

// Not a check but a list for the pages' owners: every page's labels whose type reads small in the
// smallest window, each page opened and given a second to settle. Run it with
//   app_tests --gtest_also_run_disabled_tests --gtest_filter='*SmallText*'
TEST_F(ClientTest, DISABLED_ListThePagesSmallText) {
    auto client = Open(Options());
    engine.Step(1.0 / 60);
    // The audit opens the pages but the fixture owns the engine, so it is handed a way to let time
    // pass: 60 frames of 1/60 second.
    const auto small = scripts::SmallTextOfPages([this] {
        for (int i = 0; i < 60; ++i) engine.Step(1.0 / 60);
    });
    for (const auto& [page, lines] : small)
        for (const std::string& line : lines) std::cout << line << "\n";
}

TEST_F(ClientTest, EveryRegisteredPageOpensWithAllItsAssets) {
    // Every page the client registers, the features' included, is opened from its packed template
    // as the game opens it; a missing bundle, template or picture is logged as an error.
    auto client = Open(Options());
    engine.Step(1.0 / 60);
    std::vector<std::string> errors;
    // Declared after the list it writes to, so it is destroyed first. Errors logged while the
    // client was opening came before it and are not collected.
    engine::LogHook hook([&errors](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Error) errors.emplace_back(line);
    });
    int pages = 0;
    for (const scripts::BehaviourClass* cls : scripts::BehaviourClasses()) {
        if (!cls->page) continue;
        ++pages;
        // Emptied for each page, so that an error is reported under the page that caused it.
        errors.clear();
        const std::vector<std::string> problems = scripts::AuditPage(cls->name);
        for (const std::string& line : problems) ADD_FAILURE() << line;
        for (const std::string& line : errors) ADD_FAILURE() << cls->name << ": " << line;
    }
    // A loop over an empty register would otherwise pass.
    EXPECT_GT(pages, 10) << "the shell's pages at least";
}

}  // namespace

TEST_F(ClientTest, TheSpinnerIsATurningRingThatTakesTheTouchesBeneathIt) {
    auto client = Open(Options());
    engine.Step(1.0 / 60);
    engine::Node canvas = Canvas();
    ASSERT_TRUE(canvas);
    // A button over the middle of the screen, as a page's would be.
    engine::Node button = engine::build::Image(canvas, "button", nullptr, {400, 400});
    int clicks = 0;
    button.GetOrAdd<scripts::UniButton>()->onClick = [&](const scripts::TouchEvent&) { ++clicks; };
    // This tap proves that the button can be hit at all; without it, an unchanged count under the
    // spinner would tell nothing.
    testing_support::TapAt(engine, {0, 0});
    ASSERT_EQ(clicks, 1) << "nothing covers the button yet";

    std::vector<std::string> errors;
    engine::LogHook hook([&errors](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Error) errors.emplace_back(line);
    });
    scripts::UniHelper::ShowLoading(0);
    engine.Step(1.0 / 60);
    engine::Node spinner = scripts::UniHelper::Loading();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner.Parent(), canvas);
    EXPECT_TRUE(spinner.ActiveInHierarchy());
    engine::Node ring = spinner.FindChild("ring");
    ASSERT_TRUE(ring);
    const auto* picture = ring.Get<engine::Image>();
    ASSERT_TRUE(picture && picture->Sprite()) << "the ring has its picture";
    const float before = ring.Rotation().z;
    engine.Run(0.3);
    EXPECT_NE(ring.Rotation().z, before) << "the ring turns";

    testing_support::TapAt(engine, {0, 0});
    testing_support::TapAt(engine, {500, -250});
    // Still 1 from the tap before the spinner: had the one at (0, 0) reached the button, it would
    // be 2.
    EXPECT_EQ(clicks, 1) << "the spinner takes every tap while it shows";
    scripts::UniHelper::HideLoading();
    // A frame passes between hiding the spinner and the next tap, so that the canvas is up to date
    // when the tap is aimed.
    engine.Step(1.0 / 60);
    testing_support::TapAt(engine, {0, 0});
    EXPECT_EQ(clicks, 2) << "and lets them through once it is gone";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ClientTest, EveryTutorialTargetIsInItsPagesTemplate) {
    // The nodes that pages make at run time: the summon result and the line-up's hero cells.
    const std::set<std::string_view> madeLater = {"_groupResult", "hero2"};
    auto client = Open(Options());
    engine.Step(1.0 / 60);
    // A target reads as Canvas, page, then the path inside the page: "Canvas/PageX/_dialog/btn"
    // gives page "PageX" and rest "_dialog/btn". The code relies on this form, cutting the first
    // seven characters unchecked and expecting a slash after the page's name.
    for (const scripts::Guide& g : scripts::GuideTable()) {
        std::string_view path = g.目标按钮;
        if (path.empty()) continue;
        path.remove_prefix(std::string_view("Canvas/").size());
        const std::string page(path.substr(0, path.find('/')));
        const std::string_view rest = path.substr(page.size() + 1);
        // Compares the last name of the path. Without a slash rfind gives npos, which plus 1 wraps
        // to 0, so the whole rest is taken.
        if (madeLater.contains(rest.substr(rest.rfind('/') + 1))) continue;
        // SceneCity is not shown as a page: its prefab is loaded straight under the canvas.
        engine::Node node = page == "SceneCity" ? engine::Node{} : scripts::UniPage::Show(page, true);
        if (page == "SceneCity") {
            node = scripts::UniAsset::LoadPrefab("pages/SceneCity/SceneCity", Canvas());
        }
        ASSERT_TRUE(node) << page;
        EXPECT_TRUE(scripts::PageGuide::FindTarget(node, rest, false))
            << "guide " << g.顺序 << ": " << g.目标按钮;
        // The page is freed and a frame passes before the next guide, so each target is sought in
        // a newly opened page, even when several guides point into the same one.
        scripts::UniTransform::Free(node, 0, 0);
        engine.Step(1.0 / 60);
    }
}
