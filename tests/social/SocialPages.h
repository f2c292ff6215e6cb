#pragma once
// What the social page tests share: an engine on a stepped clock with the packed templates and
// pictures, a scripted game server on a real connection, the player and the tuning record, and
// taps by handler name. With VELKOR_SHOTS set to a folder, Shot draws the screen there.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "../shell/ShellTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/net/Schedule.h"
#include "framework/net/UniSocket.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageRegistry.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "social/SocialRows.h"

namespace scripts::social_test {

inline std::filesystem::path PackedAssets() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
}

class PageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        services.loadTemplate = [](std::string_view path, engine::Node parent) {
            return UniAsset::LoadPrefab(path, parent);
        };
        services.socket = [this] { return socket; };
        config.me = std::make_shared<DBUser>();
        config.me->id = 7;
        config.me->level = 20;
        config.me->nickName = "曹孟德";
        config.me->guideIndex = 40;
        config.setup = std::make_shared<DBSetup>();
        config.setup->worldChannelChatTime = 10;
        config.setup->maxFriend = 30;
        socket->connect("127.0.0.1", server.Port());
        ASSERT_TRUE(server.Accept());
        server.SessionId();
        ASSERT_TRUE(RunUntil([this] { return socket->State() == SocketState::Ready; }));
    }
    void TearDown() override {
        socket->Disconnect();
    }

    template <class Done>
    bool RunUntil(Done&& done) {
        return net_test::PollUntil([this] { engine.Step(0.05); }, done);
    }
    // The next request, read as M while the client runs; null when another one came.
    template <class M>
    Ref<M> Next() {
        Ref<M> m;
        std::atomic<bool> done = false;
        std::thread reader([&] {
            m = server.ReadAs<M>();
            done = true;
        });
        while (!done) engine.Step(0.05);
        reader.join();
        return m;
    }
    // Answers the request that is out and runs until the page has taken the answer.
    template <class M>
    void Answer(const M& reply) {
        server.Reply(reply);
        EXPECT_TRUE(RunUntil([this] { return socket->PendingCount() == 0; })) << M::kAction;
        engine.Run(0.5);
    }
    template <class M>
    void Refuse() {
        server.Refuse<M>("不行");
        EXPECT_TRUE(RunUntil([this] { return socket->PendingCount() == 0; })) << M::kAction;
        engine.Run(0.5);
    }
    template <class T>
    void Tap(T* page, const char* handler, engine::Node sender = {}) {
        const auto* click = page->GetClass().FindClick(handler);
        ASSERT_NE(click, nullptr) << handler;
        TouchEvent e;
        e.sender = sender;
        click->call(*page, e);
    }
    template <class T>
    T* Open() {
        T* page = UniPage::Show<T>(true);
        EXPECT_NE(page, nullptr);
        engine.Step(1.0 / 60);
        return page;
    }
    static void ExpectAudited(const UniPage& page) {
        const auto faults = AuditPage(page);
        EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
    }
    // The texts of the toasts on screen, oldest first.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> texts;
        for (engine::Node n : canvas.Children())
            if (n.Name() == "toast") texts.push_back(UniTransform::GetText(n.Find("bg/txt")));
        return texts;
    }
    std::string LastToast() const {
        auto t = Toasts();
        return t.empty() ? "" : t.back();
    }
    // A node at a path below `node`, active or not.
    static engine::Node At(engine::Node node, std::string_view path) { return social::Path(node, path); }
    static std::string Text(engine::Node page, std::string_view path) {
        return UniTransform::GetText(social::Path(page, path));
    }
    void Shot(const char* name) {
        const char* folder = std::getenv("VELKOR_SHOTS");
        if (folder == nullptr) return;
        if (!renderer) {
            renderer = engine::Renderer::Offscreen(static_cast<int>(engine::Screen::kCanvasWidth),
                                                   static_cast<int>(engine::Screen::kCanvasHeight));
            ASSERT_TRUE(renderer);
            renderer->SyncSize(engine.Service<engine::Screen>());
            engine.Service<engine::Painter>().SetRenderer(renderer.get());
        }
        auto& painter = engine.Service<engine::Painter>();
        const std::string file = (std::filesystem::path(folder) / name).string();
        painter.RequestShot(file);
        painter.Invalidate();
        painter.DrawIfNeeded();
        EXPECT_TRUE(std::filesystem::exists(file));
    }

    net_test::LogLines log;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();
    UniBus bus;
    PageServices services;
    UniAssetState assets{UniAssetSettings{.dataFolder = PackedAssets()}};
    Config config;
    EngineSchedule schedule{engine};
    CountedSpinner spinner;
    shell_test::ScriptedServer server;
    std::shared_ptr<UniSocket> socket = UniSocket::Create(schedule, spinner);
    std::unique_ptr<engine::Renderer> renderer;
};

}  // namespace scripts::social_test
