#pragma once
// What the commerce page tests share: the client's services on a stepped engine with the packed
// pictures, the real game connection and native side, and a local server in the test's process on
// a fresh folder, entered with a fresh account (a veteran when asked). Run steps frames until a
// condition holds, within a bounded real time; Shot draws the canvas when VELKOR_SHOTS names a
// folder.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../framework/NetTestSupport.h"
#include "../localserver/TestClient.h"
#include "../shell/ShellTestSupport.h"
#include "../support/OffscreenPainter.h"
#include "../support/PackedAssets.h"
#include "engine/core/ChildAt.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "framework/UniHelper.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/net/Schedule.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniPage.h"
#include "localserver/LocalServer.h"
#include "localserver/Log.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/GameUi.h"
#include "shell/Manager.h"
#include "shell/NativeSDK.h"
#include "shell/connections/GameSocket.h"

namespace scripts::commerce_test {

using testing_support::PackedAssets;

class CommerceTest : public ::testing::Test {
protected:
    void SetUp() override {
        localserver::SetLogSink([](localserver::LogLevel, std::string_view) {});
        services.loadTemplate = [](std::string_view path, engine::Node parent) {
            return UniAsset::LoadPrefab(path, parent);
        };
        services.socket = [] { return GameSocket::socket(); };
        config.releaseMode = false;
        config.debugMode = true;
        // The native payment reports the role with its server.
        config.server = std::make_shared<DBServer>();
        config.server->id = 1;
        config.server->name = "洛阳";
        rec.ui.updateMyInfo = [this](const Ref<DBUser>& u) {
            rec.Note("updateMyInfo");
            Manager::UpdateMyInfo(u);
        };
        rec.ui.openGetItems = [this](const Refs<DropItem>& items) {
            rec.Note("items:" + std::to_string(items.size()));
        };
        rec.ui.toast = [this](const std::string& t) { rec.Note("toast:" + t); };
        game.payWaitTime = 30000;
    }
    void TearDown() override {
        GameSocket::Disconnect();
        server.reset();
        localserver::SetLogSink({});
    }

    // Starts the server, logs a fresh account in and enters the game with it.
    void Enter(bool veteran = false, const std::string& account = "player01") {
        options.dataDir = folder.Path() / "save";
        options.veteran = veteran;
        server = std::make_unique<localserver::LocalServer>(options);
        server->Start();
        auto reply = localserver::test::HttpCall(server->HttpPort(), "/app/login/" + account + "/secret123");
        ASSERT_EQ(reply.status, 200) << reply.body;
        auto login = FromJson<MsgLogin>(reply.body);
        ASSERT_TRUE(login);
        config.token = login->token;
        GameSocket::Connect("127.0.0.1", server->GamePort());
        ASSERT_TRUE(Run([this] { return config.me != nullptr; })) << "entered";
        if (config.me->state == 1) {
            MsgCreateUser create;
            create.nickName = "孙仲谋";
            create.sex = 1;
            create.face = 4;
            bool done = false;
            GameSocket::Send(create, {}, [this, &done](const MsgCreateUser& r) {
                config.me = r.user;
                done = true;
            });
            ASSERT_TRUE(Run([&] { return done; })) << "role created";
        }
        GameSocket::StartWorking();
    }

    // Steps frames (and the connection) until `done`.
    bool Run(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(8)) {
        // A frame every 2 ms of real time at most, so that waiting on the network does not run
        // the game's clock far ahead (the purchase guard reads it).
        auto last = std::chrono::steady_clock::now() - std::chrono::milliseconds(2);
        return net_test::PollUntil(
            [this, &last] {
                if (auto s = GameSocket::socket()) s->Tick();
                auto now = std::chrono::steady_clock::now();
                if (now - last < std::chrono::milliseconds(2)) return;
                last = now;
                engine.Step(1.0 / 60);
            },
            done, limit);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Run([] { return true; });
    }
    // Runs `seconds` of game time.
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (auto s = GameSocket::socket()) s->Tick();
            engine.Step(1.0 / 60);
        }
    }

    template <class T>
    T* Open() {
        T* page = UniPage::Show<T>(true);
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(Run([] {
            return UniPage::GetPage<T>() && UniTransform::GetOpacity(UniPage::GetPage<T>()) >= 1.f;
        })) << T::StaticClass().name
            << " shows itself";
        return page;
    }

    // The node at a path of direct children below the page, inactive ones too.
    template <class T>
    engine::Node Find(std::string_view path) {
        return engine::ChildAt(UniPage::GetPage<T>(), path);
    }
    // A click as the player's tap would make it, on a node with a click action.
    void Tap(engine::Node node) {
        ASSERT_TRUE(node);
        TouchEvent e;
        e.sender = node;
        auto* button = node.Get<UniButton>();
        ASSERT_NE(button, nullptr) << UniTransform::GetPath(node) << " has no click";
        ASSERT_TRUE(button->onClick) << UniTransform::GetPath(node) << " does nothing on a tap";
        button->onClick(e);
    }

    bool Saw(std::string_view what) const { return rec.Count(what) > 0; }
    bool SawPrefix(std::string_view prefix) const {
        return std::any_of(rec.seen.begin(), rec.seen.end(),
                           [&](const std::string& s) { return s.starts_with(prefix); });
    }
    std::int64_t Diamond() const { return config.me ? config.me->diamond : -1; }

    // Asks the server directly, outside any page.
    template <class T>
    Ref<T> Ask(const T& message) {
        Ref<T> got;
        bool done = false;
        GameSocket::SendCallBackError(message, {}, [&](const T* reply, bool) {
            if (reply) got = std::make_shared<T>(*reply);
            done = true;
        });
        EXPECT_TRUE(Run([&] { return done; }));
        return got;
    }

    void Shot(const std::string& name) {
        const char* shots = std::getenv("VELKOR_SHOTS");
        if (!shots) return;
        if (!painter) painter = std::make_unique<testing_support::OffscreenPainter>(engine);
        if (!*painter) return;
        // The reward pop-up of the last claim would cover the page.
        for (const char* popup : {"PageGetItems", "PageHint"})
            if (engine::Node open = UniPage::GetPage(popup)) UniTransform::Free(open, 0);
        Frames(1);
        painter->Shot(std::filesystem::path(shots) / (name + ".png"));
    }

    net_test::LogLines log;
    shell_test::TempFolder folder;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();
    UniHelperState helper{7};
    UniBus bus;
    PageServices services;
    UniAssetState assets{UniAssetSettings{.dataFolder = PackedAssets()}};
    Config config;
    engine::Preferences prefs{folder.Path() / "preferences.json"};
    EngineSchedule schedule{engine};
    CountedSpinner spinner;
    shell_test::UiRecorder rec;
    std::vector<std::string> nativeCalls;
    bool dropOnPay = false;  // the connection drops as the order reaches the native payment
    NativeSDK native{prefs, rec.ui, NativeSDK::Native{.call = [this](const std::string& method, const auto&) {
                         nativeCalls.push_back(method);
                         if (method == "Pay" && dropOnPay) GameSocket::Disconnect();
                     }}};
    GameSocket game{schedule, spinner, prefs, rec.ui};
    localserver::LocalServerOptions options;
    std::unique_ptr<localserver::LocalServer> server;
    std::unique_ptr<testing_support::OffscreenPainter> painter;
};

}  // namespace scripts::commerce_test
