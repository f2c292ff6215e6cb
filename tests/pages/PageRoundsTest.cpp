// Every page that shows itself with its reply is opened over the city and closed again, round after
// round: nothing that a page makes may outlive it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageRegistry.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "platform/SecretStore.h"
#include "tools/drive/Client.h"
#include "tools/drive/Driver.h"

namespace {

namespace fs = std::filesystem;

struct Counts {
    size_t nodes{}, timers{}, receivers{}, textures{};
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << c.nodes << " nodes, " << c.timers << " timers, " << c.receivers << " receivers, "
               << c.textures << " textures";
}

engine::Node Canvas() {
    engine::World* world = engine::World::Current();
    for (engine::NodeData* top : world->SceneRoot().children)
        if (engine::Node node = world->Handle(top); node.Name() == "Canvas") return node;
    return {};
}

struct PageRoundsTest : ::testing::Test {
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    fs::path data;
    std::unique_ptr<drive::Headless> headless;
    std::unique_ptr<drive::Driver> driver;
    std::unique_ptr<drive::Client> client;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velkor-pages-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        data = pattern;
        std::string error;
        headless = drive::Headless::Open(engine, error, true);
        ASSERT_TRUE(headless) << error;
        driver = std::make_unique<drive::Driver>(engine, 3);
        drive::ClientOptions o;
        o.data = data;
        o.packaged = VELKOR_PACKED_ASSETS;
        o.seed = 3;
        o.veteran = true;
        o.settings = {{"phoneDebugMode", "true"}};
        o.secrets = platform::SecretStore::InMemory();
        client = drive::OpenClient(engine, o, error);
        ASSERT_TRUE(client) << error;
        driver->SetTraffic(client->GetTraffic());
        driver->Frame();
        std::istringstream login(
            "wait **/SceneLogin/**/_groupLogin/**/btnLogin\n"
            "type **/_inputAccount zhangyide\n"
            "type **/_inputPasswd zhangba18\n"
            "tap **/btnLogin\n"
            "tap **/_groupNotify/**/btnCloseNotify\n"
            "tap **/btnEnter\n"
            "wait **/SceneCity 30\n");
        std::ostringstream answers;
        ASSERT_EQ(drive::RunScript(*driver, login, answers, true), 0) << answers.str();
        city = Canvas().Children();
    }
    void TearDown() override {
        client.reset();
        driver.reset();
        headless.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }

    Counts Count() {
        return {engine.GetWorld().LiveNodes(), engine.GetTimers().Count(), scripts::UniBus::Count(),
                engine::Texture::LiveCount()};
    }

    // Opens a page as the game does and runs frames until it shows itself; false when it does not.
    bool Open(const std::string& name) {
        engine::Node page = scripts::UniPage::Show(name, true);
        for (int i = 0; i < 30 && page.Alive(); ++i) {
            driver->Frame();
            if (auto* p = page.Get<scripts::UniPage>(); p && !p->Opening()) return true;
        }
        return false;
    }
    // Frees whatever hangs over the city now, and lets the frame end.
    void CloseAll() {
        std::set<std::uint64_t> kept;
        for (const engine::Node& n : city) kept.insert(n.Key());
        for (engine::Node n : Canvas().Children())
            if (!kept.contains(n.Key())) scripts::UniTransform::Free(n, 0, 0);
        for (int i = 0; i < 3; ++i) driver->Frame();
    }

    std::vector<engine::Node> city;
};

TEST_F(PageRoundsTest, OpeningAndClosingPagesLeavesNothingBehind) {
    // The pages that fetch their reply and show themselves; the rest need their caller's arguments.
    std::vector<std::string> pages;
    for (const scripts::BehaviourClass* cls : scripts::BehaviourClasses()) {
        if (!cls->page || cls->name.starts_with("Scene") || cls->name == "PageDemo") continue;
        if (Open(cls->name)) pages.push_back(cls->name);
        CloseAll();
    }
    ASSERT_GE(pages.size(), 10u) << "the shell's and the features' pages at least";
    ASSERT_TRUE(Canvas().FindChild("SceneCity")) << "no page left the city";
    // The city's chat panel keeps the last rows of what the server's residents say, and would
    // grow with the time the rounds take; it is closed for them.
    scripts::UniTransform::Free(Canvas().FindChild("PageChat"), 0, 0);
    for (int i = 0; i < 3; ++i) driver->Frame();
    city = Canvas().Children();

    // The first round makes what is made once (templates, pictures, the kit's textures).
    for (const std::string& name : pages) {
        Open(name);
        CloseAll();
    }
    for (int i = 0; i < 60; ++i) driver->Frame();
    const Counts before = Count();
    for (int round = 0; round < 3; ++round)
        for (const std::string& name : pages) {
            EXPECT_TRUE(Open(name)) << name;
            CloseAll();
        }
    for (int i = 0; i < 60; ++i) driver->Frame();
    const Counts after = Count();
    EXPECT_LE(after.nodes, before.nodes) << "before " << before << "; after " << after;
    EXPECT_LE(after.timers, before.timers) << "before " << before << "; after " << after;
    EXPECT_LE(after.receivers, before.receivers) << "before " << before << "; after " << after;
    EXPECT_LE(after.textures, before.textures) << "before " << before << "; after " << after;
}

}  // namespace
